#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;

// The steps of replacing a file that each platform takes its own way; each
// gives the system's reason when it fails, else nothing.
class SaveSteps
{
public:
    // Why a file the user may not write cannot be replaced.
    static QString notWritable();
    // A new file's copy is given the mode the user's new files get, so a
    // web server may read the site, not only its owner.
    static void giveNewFileMode(QTemporaryFile& copy);
    // Every byte, or the reason (a full disk, a file-size limit).
    static QString writeAll(QTemporaryFile& copy, const QByteArray& bytes);
    // Starts writing the copy's data to the disk without waiting for it,
    // where the system can: copies synced one after another then wait for
    // the disk once, not once each.
    static void startWriting(QTemporaryFile& copy);
    // The copy's data made to last before it takes the target's place.
    static QString sync(QTemporaryFile& copy);
    // The copy takes the target's place in one step; it may be let go of.
    static QString rename(std::unique_ptr<QTemporaryFile>& copy, const QString& target);
    // Makes the renames in the folder last where the system needs that; a
    // folder that cannot be synced leaves the files saved all the same.
    static void syncFolder(const QString& folder);
    // The names of the folder's entries that start with prefix, as the
    // system lists them: a folder of thousands is read in well under a
    // millisecond. Nothing when the folder cannot be read.
    static QStringList namesStartingWith(const QString& folder, const QString& prefix);
};
