#pragma once

#include <QString>

// The folder a site is written into. The path kept for it ends with exactly
// one separator, so a file's path is the folder followed by the file name.
class OutputFolder
{
public:
    static QString normalized(const QString& folder);
    static QString filePath(const QString& folder, const QString& fileName);
    // Creates the folder (with the folders above it when parents is set);
    // the message that says why it could not be, or nothing.
    static QString create(const QString& folder, bool parents);
};
