#pragma once

#include <QString>
#include <QStringList>

// Finds the files the program brings with it (the timer images, the help
// book). They are looked for first beside the executable (a build tree, a
// portable copy, or images an author put there to replace ours), then in
// ../share/mondora relative to it, where an installed copy keeps them. No
// path is compiled in, so a moved installation still finds its files.
class ProgramFiles
{
public:
    // The folders looked in, in order.
    static QStringList folders();
    static QStringList folders(const QString& executableFolder);
    // The first folder that holds every one of the files (paths relative to
    // the folder); the first folder looked in when none does.
    static QString folderHolding(const QStringList& files);
    static QString folderHolding(const QStringList& files, const QStringList& folders);
    // Where a file was looked for: in each of the folders, or, for a folder
    // that is not one of them (a test's, a moved file's), only there.
    static QStringList pathsLookedAt(const QString& file, const QString& folder);
};
