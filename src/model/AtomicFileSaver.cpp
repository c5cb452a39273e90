#include "AtomicFileSaver.h"

#include "FileErrors.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes every byte to the descriptor; the system's reason when it cannot
// (a full disk, a file-size limit), else nothing.
QString writeOut(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return systemReason(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    // The data is on the disk before the new file takes the old one's place.
    if (::fsync(fd) != 0)
        return systemReason(errno);
    return {};
}

// The rename that put the new file in place is itself made to last; a
// folder that cannot be synced leaves the file saved all the same.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileWriteResult AtomicFileSaver::save(const QString& path, const Body& body)
{
    // The body is written to memory first: QSaveFile writes its last buffer
    // only in commit(), where a failed write goes unnoticed, so the bytes go
    // out here, where every failure is seen with its reason.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!body(buffer))
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, buffer.errorString()));

    const QFileInfo existing(path);
    const bool replacing = existing.exists();
    // The "user" flags say what this process may do; setting them would set
    // the owner's bits too.
    const QFile::Permissions permissions =
        existing.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file.errorString()));
    const QString reason = writeOut(file.handle(), buffer.data());
    if (!reason.isEmpty()) {
        file.cancelWriting();
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    }
    if (!file.commit())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file.errorString()));
    syncFolderOf(path);
    // A replaced file keeps its mode, read-only included.
    if (replacing)
        QFile::setPermissions(path, permissions);
    return FileWriteResult::written(path);
}

FileWriteResult AtomicFileSaver::save(const QString& path, const QByteArray& bytes)
{
    return save(path, [&bytes](QIODevice& device) { return writeAll(device, bytes); });
}

bool AtomicFileSaver::writeAll(QIODevice& device, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
