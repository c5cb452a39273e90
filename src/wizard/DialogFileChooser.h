#pragma once

#include "FileChooser.h"

class QWidget;

// The system's open, save and folder dialogs.
class DialogFileChooser : public FileChooser
{
public:
    explicit DialogFileChooser(QWidget* parent = nullptr);

    std::optional<QString> openFile(const Request& request) override;
    std::optional<QString> saveFile(const Request& request) override;
    std::optional<QString> folder(const Request& request) override;
    QString selectedFilter() const override { return m_selectedFilter; }
    // The window a dialog stands over when no modal window is open.
    void setParent(QWidget* parent) { m_parent = parent; }

private:
    QWidget* parent() const;

    QWidget* m_parent;
    QString m_selectedFilter;
};
