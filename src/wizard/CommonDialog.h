#pragma once

#include <QString>

#include <optional>

class FileChooser;

// The main window's one file dialog for opening and saving data.js. It keeps
// the file name last chosen, so the save dialog starts with the file just
// opened and the next open dialog with the file last saved.
class CommonDialog
{
public:
    explicit CommonDialog(FileChooser& files);

    std::optional<QString> ShowOpen();
    std::optional<QString> ShowSave();

    QString FileName() const { return m_fileName; }
    static QString filter();

private:
    std::optional<QString> remember(std::optional<QString> path);

    FileChooser& m_files;
    QString m_fileName;
};
