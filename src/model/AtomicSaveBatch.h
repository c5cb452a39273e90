#pragma once

#include "FileWriteResult.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QTemporaryFile;

// Saves made while a batch is open on this thread are written at once but
// put in place together when it finishes: every file synced, every file
// renamed over its target, then each folder synced once. A site of eight
// files costs nine syncs, not sixteen, and nothing is replaced before all
// its files were written. A batch dropped unfinished replaces nothing.
class AtomicSaveBatch
{
public:
    AtomicSaveBatch();
    ~AtomicSaveBatch();
    AtomicSaveBatch(const AtomicSaveBatch&) = delete;
    AtomicSaveBatch& operator=(const AtomicSaveBatch&) = delete;

    // Puts every file in place; what became of those that could not be.
    QList<FileWriteResult> finish();

    // The batch open on this thread, or nothing.
    static AtomicSaveBatch* current();

    // A written copy that waits for finish() to take the target's place.
    struct Pending
    {
        QString path;
        QString target;
        std::unique_ptr<QTemporaryFile> copy;
        // A replaced file keeps its mode.
        bool replacing = false;
        int permissions = 0;
    };
    void defer(Pending pending);

private:
    QList<FileWriteResult> putInPlace();

    std::vector<Pending> m_pending;
    AtomicSaveBatch* m_outer;
};
