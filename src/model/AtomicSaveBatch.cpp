#include "AtomicSaveBatch.h"

#include "FileErrors.h"
#include "SaveSteps.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

namespace {

thread_local AtomicSaveBatch* openBatch = nullptr;

} // namespace

AtomicSaveBatch::AtomicSaveBatch() : m_outer(openBatch)
{
    openBatch = this;
}

AtomicSaveBatch::~AtomicSaveBatch()
{
    // Copies never put in place remove themselves.
    openBatch = m_outer;
}

AtomicSaveBatch* AtomicSaveBatch::current()
{
    return openBatch;
}

void AtomicSaveBatch::defer(Pending pending)
{
    m_pending.push_back(std::move(pending));
}

QList<FileWriteResult> AtomicSaveBatch::finish()
{
    // Saves made from here on are each put in place at once.
    if (openBatch == this)
        openBatch = m_outer;
    QList<FileWriteResult> failures = putInPlace();
    m_pending.clear();
    return failures;
}

QList<FileWriteResult> AtomicSaveBatch::putInPlace()
{
    QList<FileWriteResult> failures;
    // Every copy's data is on the disk before any takes its file's place.
    for (Pending& pending : m_pending)
        SaveSteps::startWriting(*pending.copy);
    std::vector<Pending*> synced;
    for (Pending& pending : m_pending) {
        if (const QString reason = SaveSteps::sync(*pending.copy); !reason.isEmpty())
            failures << FileWriteResult::failed(pending.path, FileErrors::cannotWrite(pending.path, reason));
        else
            synced.push_back(&pending);
    }
    QSet<QString> folders;
    for (Pending* pending : synced) {
        if (const QString reason = SaveSteps::rename(pending->copy, pending->target); !reason.isEmpty()) {
            failures << FileWriteResult::failed(pending->path, FileErrors::cannotWrite(pending->path, reason));
            continue;
        }
        folders.insert(QFileInfo(pending->target).absolutePath());
        // A replaced file keeps its mode, read-only included.
        if (pending->replacing)
            QFile::setPermissions(pending->target, QFile::Permissions(pending->permissions));
    }
    for (const QString& folder : folders)
        SaveSteps::syncFolder(folder);
    return failures;
}
