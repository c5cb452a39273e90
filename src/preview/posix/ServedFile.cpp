/*
 * Opens a path read-only, judges and measures the file through the open descriptor, and returns
 * both together. Paths that cannot be opened or are not regular files give nothing, with no
 * descriptor left open.
 */
#include "ServedFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<ServedFile> ServedFile::open(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status
    {};
    // Asking the descriptor, not the path, keeps these facts about the very file opened, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    ServedFile file;
    file.descriptor = fd;
    file.size = quint64(status.st_size);
    file.modified = qint64(status.st_mtim.tv_sec);
    // Hexadecimal fields: a size of 255 starts the identity with "ff-". The nanoseconds tell apart
    // two writes within one second.
    file.identity = QByteArray::number(qulonglong(status.st_size), 16) + '-' +
                    QByteArray::number(qulonglong(status.st_mtim.tv_sec), 16) + '.' +
                    QByteArray::number(qulonglong(status.st_mtim.tv_nsec), 16) + '-' +
                    QByteArray::number(qulonglong(status.st_ino), 16);
    return file;
}

// The leading :: reaches the system call; without it this method would call itself.
void ServedFile::close(int descriptor)
{
    ::close(descriptor);
}
