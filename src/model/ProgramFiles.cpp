/*
 * Derives the candidate folders from the executable's own folder and checks files against them on
 * disk at each call, with nothing cached. The overloads without a folder argument ask
 * QCoreApplication, so the application object must exist first.
 */
#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QStringList ProgramFiles::folders()
{
    return folders(QCoreApplication::applicationDirPath());
}

QStringList ProgramFiles::folders(const QString& executableFolder)
{
    const QDir beside(executableFolder);
    return {beside.path(), QDir::cleanPath(beside.filePath(u"../share/mondora"_s))};
}

QString ProgramFiles::folderHolding(const QStringList& files)
{
    return folderHolding(files, folders());
}

QString ProgramFiles::folderHolding(const QStringList& files, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // An empty list of files is held by the first folder, even one that does not exist.
        if (std::all_of(files.begin(), files.end(),
                        [&](const QString& f) { return QFileInfo(dir.filePath(f)).isFile(); }))
            return folder;
    }
    return folders.value(0);
}

QStringList ProgramFiles::pathsLookedAt(const QString& file, const QString& folder)
{
    QStringList searched = folders();
    // Cleaned first, so a trailing slash does not hide a match.
    if (!searched.contains(QDir::cleanPath(folder)))
        searched = {folder};
    QStringList paths;
    for (const QString& f : searched)
        paths << QDir(f).filePath(file);
    return paths;
}
