#pragma once

#include <QByteArray>
#include <QString>

// Reads an input file whole, never more than a hard limit: the limit holds
// while reading, so a pipe, /dev/zero or a file that grows cannot fill the
// memory. Nothing the editor writes comes near the limit.
class InputFile
{
public:
    static constexpr qint64 Limit = 256 * 1024 * 1024;

    struct Result
    {
        QByteArray bytes;
        // The message for the author (naming the file) when it could not be
        // read whole; empty on success.
        QString error;

        bool ok() const { return error.isEmpty(); }
    };

    static Result read(const QString& path, qint64 limit = Limit);
    // Whether the file is there and holds exactly bytes, so that writing
    // them again can be left out.
    static bool holds(const QString& path, const QByteArray& bytes);
};
