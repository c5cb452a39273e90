#pragma once

#include <QString>

#include <optional>

// Asks the author for a file or a folder. The editor answers with the
// system's dialogs, tests from a script; nothing else ever opens one.
class FileChooser
{
public:
    struct Request
    {
        QString caption;
        // In Qt's form: "description (pattern)".
        QString filter;
        // The file name or folder the dialog starts from.
        QString initialPath;

        bool operator==(const Request&) const = default;
    };

    virtual ~FileChooser() = default;

    // The full path chosen, or nothing when the author cancelled.
    virtual std::optional<QString> openFile(const Request& request) = 0;
    virtual std::optional<QString> saveFile(const Request& request) = 0;
    virtual std::optional<QString> folder(const Request& request) = 0;
    // The filter the author chose in the last file dialog that was not
    // cancelled; empty when it offered none.
    virtual QString selectedFilter() const { return {}; }
};
