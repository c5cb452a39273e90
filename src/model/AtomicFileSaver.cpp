#include "AtomicFileSaver.h"

#include "AtomicSaveBatch.h"
#include "FileErrors.h"
#include "SaveSteps.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    for (const QString& name : SaveSteps::namesStartingWith(folder.path(), prefix)) {
        const QStringView tail = QStringView(name).sliced(prefix.size());
        if (tail.size() == 6 &&
            std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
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
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, SaveSteps::notWritable()));
    removeLeftovers(existing);
    auto file = std::make_unique<QTemporaryFile>(temporaryTemplate(existing));
    if (!file->open())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, file->errorString()));
    // A new file is readable as any new file of the user's is (a web
    // server must read the site), not only by its owner as a temporary one.
    if (!replacing)
        SaveSteps::giveNewFileMode(*file);
    if (const QString reason = SaveSteps::writeAll(*file, bytes); !reason.isEmpty())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    if (AtomicSaveBatch* batch = AtomicSaveBatch::current()) {
        batch->defer({path, target, std::move(file), replacing, int(permissions)});
        return FileWriteResult::written(path);
    }
    // The data is on the disk before the new file takes the old one's place.
    QString reason = SaveSteps::sync(*file);
    if (reason.isEmpty())
        reason = SaveSteps::rename(file, target);
    if (!reason.isEmpty())
        return FileWriteResult::failed(path, FileErrors::cannotWrite(path, reason));
    SaveSteps::syncFolder(QFileInfo(target).absolutePath());
    // A replaced file keeps its mode, read-only included.
    if (replacing)
        QFile::setPermissions(target, permissions);
    return FileWriteResult::written(path);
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
