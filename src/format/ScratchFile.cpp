/*
 * Makes a temporary file without a name where the system can, otherwise a named one that the
 * destructor removes.
 */
#include "ScratchFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

ScratchFile::ScratchFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
#ifdef O_TMPFILE
    m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        // This path leads to the open descriptor, so it works only in this process and only while
        // m_fd stays open.
        m_path = "/proc/self/fd/" + QByteArray::number(m_fd);
        return;
    }
#endif
    QByteArray name = folder + "/mondora-XXXXXX";
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) {
        m_problem = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_path = name;
}

ScratchFile::~ScratchFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // A nameless file goes with its last descriptor; only mkstemp's has a name to remove.
    if (!m_path.startsWith("/proc/"))
        ::unlink(m_path.constData());
}

QByteArray ScratchFile::readAll(QString& problem) const
{
    QFile file(QFile::decodeName(m_path));
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return {};
    }
    return file.readAll();
}
