/*
 * Reads a file into memory under a byte limit, or compares a file with bytes already held. Reading
 * refuses early on the reported size, then counts what really arrives, since a pipe or device has
 * no useful size to report. On failure the result carries a message and no bytes.
 */
#include "InputFile.h"

#include "FileErrors.h"

#include <QFile>

InputFile::Result InputFile::read(const QString& path, qint64 limit)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = FileErrors::cannotRead(path, file.errorString());
        return result;
    }
    if (file.size() > limit) {
        result.error = FileErrors::tooLarge(path);
        return result;
    }
    // A regular file is read into room of its size; anything beyond (a file
    // that grows, a device, a pipe) in steps, up to the limit.
    constexpr qint64 step = 1024 * 1024;
    QByteArray& bytes = result.bytes;
    bytes.resize(qsizetype(file.size()));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (qint64(filled) > limit) {
                result = {{}, FileErrors::tooLarge(path)};
                return result;
            }
            // Room is made for up to one byte past the limit, which tells a full file from one too
            // long: with limit 10 and 10 filled, one more byte is asked for, and getting it means
            // too large.
            bytes.resize(filled + qsizetype(std::min<qint64>(step, limit + 1 - filled)));
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            result = {{}, FileErrors::cannotRead(path, file.errorString())};
            return result;
        }
        if (got == 0)
            break;
        filled += qsizetype(got);
    }
    bytes.truncate(filled);
    if (bytes.capacity() > filled + step)
        bytes.squeeze();
    return result;
}

bool InputFile::holds(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A missing file has size 0 and so matches empty bytes here; failing to open then gives false.
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}
