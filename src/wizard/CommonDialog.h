#pragma once

#include "SiteEncoding.h"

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
    // The encoding may be chosen among the file types; by default the
    // document keeps the one it has.
    std::optional<QString> ShowSave(SiteEncoding::Kind& encoding);

    QString FileName() const { return m_fileName; }
    static QString filter();
    // The save dialog's types: the file as it was, then in each encoding.
    static QString saveFilter();
    static QString saveFilterFor(SiteEncoding::Kind encoding);

private:
    std::optional<QString> remember(std::optional<QString> path);

    FileChooser& m_files;
    QString m_fileName;
};
