#pragma once

#include <QString>
#include <QStringList>

// The texts that tell the author a file could not be read or written. Each
// names the file and carries the system's reason.
class FileErrors
{
public:
    static QString cannotWrite(const QString& path, const QString& reason);
    static QString cannotRead(const QString& path, const QString& reason);
    static QString cannotCreateFolder(const QString& path, const QString& reason);
    static QString tooLarge(const QString& path);
    // A file the program brings with it was at none of the places it looks.
    static QString programFileNotFound(const QString& file, const QStringList& pathsLookedAt);
    // Some bytes could not be read and stand as U+FFFD.
    static QString unreadableBytes(const QString& path);
};
