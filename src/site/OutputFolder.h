#pragma once

#include <QString>

// The folder a site is written into. The path kept for it ends with exactly
// one separator, so a file's path is the folder followed by the file name.
class OutputFolder
{
public:
    static QString normalized(const QString& folder);
    static QString filePath(const QString& folder, const QString& fileName);
};
