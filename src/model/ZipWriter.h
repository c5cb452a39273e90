#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A zip archive built in memory, so it reaches the disk in one atomic save
// like every other file: its entries, made beforehand, go through a
// ZipStream, a large one deflated in pieces on every core, what does not
// shrink stored. Names are stored as UTF-8. Only the modules link it.
class ZipWriter
{
public:
    struct Entry
    {
        QString name;
        QByteArray bytes;
    };
    struct Result
    {
        QByteArray bytes;
        // Why the archive could not be built, or nothing.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    static Result archive(const QList<Entry>& entries);
};
