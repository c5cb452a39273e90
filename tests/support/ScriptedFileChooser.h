#pragma once

#include "FileChooser.h"

#include <QList>

// Answers file dialogs from a script and records every request. An answer of
// nothing stands for Cancel; a dialog beyond the script is cancelled.
class ScriptedFileChooser : public FileChooser
{
public:
    enum class Kind { Open, Save, Folder };
    struct Asked
    {
        Kind kind;
        Request request;
    };

    explicit ScriptedFileChooser(QList<std::optional<QString>> answers = {});

    void answer(std::optional<QString> path) { m_answers.append(std::move(path)); }
    // The filter the author is taken to have chosen in every dialog.
    void chooseFilter(const QString& filter) { m_filter = filter; }
    QString selectedFilter() const override { return m_filter; }

    std::optional<QString> openFile(const Request& request) override;
    std::optional<QString> saveFile(const Request& request) override;
    std::optional<QString> folder(const Request& request) override;

    const QList<Asked>& asked() const { return m_asked; }

private:
    std::optional<QString> next(Kind kind, const Request& request);

    QList<std::optional<QString>> m_answers;
    QList<Asked> m_asked;
    QString m_filter;
};
