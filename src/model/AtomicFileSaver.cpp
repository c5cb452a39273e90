#include "AtomicFileSaver.h"

#include "AtomicSaveBatch.h"
#include "FileErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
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
    return {};
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary copy's name: hidden, so that a copy left by a killed save is
// neither served by a web server nor taken for the quiz by its author.
QString temporaryTemplate(const QFileInfo& target)
{
    return target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s;
}

// Copies that earlier saves of the same file left when they were killed
// between writing and renaming: the target's hidden name, a dot and six
// letters or digits, as the template makes them.
void removeLeftovers(const QFileInfo& target)
{
    QDir folder = target.absoluteDir();
    const QString prefix = u"."_s + target.fileName() + u'.';
    const QStringList names = folder.entryList({prefix + u"??????"_s}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QStringView tail = QStringView(name).sliced(prefix.size());
        if (std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            folder.remove(name);
    }
}

} // namespace

FileWriteResult AtomicFileSaver::save(const QString& path, const Body& body)
{
    // The body is written to memory first, so that every failure of the
    // disk is seen where the bytes go out, with its reason.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!body(buffer))
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, buffer.errorString()));
    return save(path, buffer.data());
}

FileWriteResult AtomicFileSaver::save(const QString& path, const QByteArray& bytes)
{
    // A link keeps pointing where it pointed: the file it names is replaced.
    const QFileInfo given(path);
    QString target = path;
    if (given.isSymLink()) {
        // Through every link of a chain; a dangling one names its target.
        target = given.canonicalFilePath();
        if (target.isEmpty())
            target = given.symLinkTarget();
    }
    const QFileInfo existing(target);
    const bool replacing = existing.exists();
    // The "user" flags say what this process may do; setting them would set
    // the owner's bits too.
    const QFile::Permissions permissions =
        existing.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Whoever may not write the file may not replace it.
    if (replacing && !existing.isWritable())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, systemReason(EACCES)));
    removeLeftovers(existing);
    auto file = std::make_unique<QTemporaryFile>(temporaryTemplate(existing));
    if (!file->open())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file->errorString()));
    // A new file is readable as any new file of the user's is (a web
    // server must read the site), not only by its owner as a temporary one.
    if (!replacing)
        ::fchmod(int(file->handle()), newFileMode());
    if (const QString reason = writeOut(int(file->handle()), bytes); !reason.isEmpty())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    if (AtomicSaveBatch* batch = AtomicSaveBatch::current()) {
        batch->defer({path, target, std::move(file), replacing, int(permissions)});
        return FileWriteResult::written(path);
    }
    // The data is on the disk before the new file takes the old one's place.
    QString reason = sync(*file);
    if (reason.isEmpty())
        reason = rename(*file, target);
    if (!reason.isEmpty())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    syncFolder(QFileInfo(target).absolutePath());
    // A replaced file keeps its mode, read-only included.
    if (replacing)
        QFile::setPermissions(target, permissions);
    return FileWriteResult::written(path);
}

QString AtomicFileSaver::sync(QTemporaryFile& copy)
{
    if (::fsync(int(copy.handle())) != 0)
        return systemReason(errno);
    return {};
}

QString AtomicFileSaver::rename(QTemporaryFile& copy, const QString& target)
{
    // The name is asked for before closing: a copy without one gets it now.
    const QByteArray from = QFile::encodeName(copy.fileName());
    copy.close();
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        return systemReason(errno);
    copy.setAutoRemove(false);
    return {};
}

void AtomicFileSaver::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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
