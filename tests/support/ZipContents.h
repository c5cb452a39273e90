#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// A zip archive as libzip reads it, with its consistency check: each local
// header against the directory, each entry's checksum as it is read.
class ZipContents
{
public:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        bool deflated = false;
        // Read to its size and no further, with the directory's checksum.
        bool whole = false;
    };

    // Nothing when libzip cannot open the archive.
    static QList<Entry> read(const QByteArray& archive);
    static QMap<QString, QByteArray> byName(const QByteArray& archive);
};
