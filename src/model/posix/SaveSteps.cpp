/*
 * Carries out the steps of a save on POSIX systems: the bytes go into a temporary copy and are
 * synced, the copy is renamed over the target, and the folder is synced so that the new name lasts
 * too. The sync has to come before the rename, or a crash could leave the target's name on
 * incomplete contents. Steps that report failure return the system's reason; an empty string means
 * success.
 */
#include "SaveSteps.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString SaveSteps::notWritable()
{
    return systemReason(EACCES);
}

// Qt creates a temporary file with mode 0600; this gives it a new file's mode, so a umask of 022
// makes it 0644.
void SaveSteps::giveNewFileMode(QTemporaryFile& copy)
{
    // The umask can be read only by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(int(copy.handle()), 0666 & ~mask);
}

QString SaveSteps::writeAll(QTemporaryFile& copy, const QByteArray& bytes)
{
    // Written past Qt's buffer, so the system's own reason reaches the author.
    const int fd = int(copy.handle());
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk.
        if (n <= 0)
            return systemReason(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    return {};
}

void SaveSteps::startWriting(QTemporaryFile& copy)
{
#if defined(__linux__)
    // Only a hint: the sync that follows is what makes the data last.
    ::sync_file_range(int(copy.handle()), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(copy);
#endif
}

QString SaveSteps::sync(QTemporaryFile& copy)
{
    if (::fsync(int(copy.handle())) != 0)
        return systemReason(errno);
    return {};
}

QString SaveSteps::rename(std::unique_ptr<QTemporaryFile>& copy, const QString& target)
{
    // The name is asked for before closing: a copy without one gets it now.
    const QByteArray from = QFile::encodeName(copy->fileName());
    copy->close();
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        return systemReason(errno);
    // The old name is no longer the copy's, so nothing may be removed by it.
    copy->setAutoRemove(false);
    return {};
}

void SaveSteps::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Compares the names as encoded bytes; a folder that cannot be opened gives an empty list.
QStringList SaveSteps::namesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList names;
    const QByteArray start = QFile::encodeName(prefix);
    DIR* const entries = ::opendir(QFile::encodeName(folder).constData());
    if (!entries)
        return names;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) == 0)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(entries);
    return names;
}
