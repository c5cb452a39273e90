/*
 * Chooses the means by the effective user, and the destructor undoes the one that took effect.
 */
#include "UnwritableFolder.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

UnwritableFolder::UnwritableFolder(QString path) : m_path(std::move(path))
{
    if (geteuid() == 0) {
        m_immutable = setImmutable(true);
        m_effective = m_immutable;
    } else {
        // The owner can still list the folder and open files in it; only adding and removing
        // entries is refused.
        m_effective = QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
}

UnwritableFolder::~UnwritableFolder()
{
    // A folder left in this state could not be emptied and removed by its owner.
    if (m_immutable)
        setImmutable(false);
    else if (m_effective)
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool UnwritableFolder::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // Fails on file systems without such flags, which leaves the folder writable and isEffective()
    // false.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // FS_IOC_SETFLAGS replaces the whole set, so the flags just read are kept and one bit
        // changes.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
