#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A regular file opened to be served, with what the browser's cache is
// told of it; the descriptor is handed to the HTTP daemon, which closes it.
struct ServedFile
{
    int descriptor = -1;
    quint64 size = 0;
    // Seconds since 1970, for Last-Modified.
    qint64 modified = 0;
    // Changes whenever the file does (size, time to the finest step the
    // system keeps, and where the system keeps it), for the entity tag.
    QByteArray identity;

    // The file, when the path names a regular one that can be read.
    static std::optional<ServedFile> open(const QString& path);
    static void close(int descriptor);
};
