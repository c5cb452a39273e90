#include "OutputFolder.h"

#include <QDir>

QString OutputFolder::normalized(const QString& folder)
{
    // No folder stays no folder, never the root.
    if (folder.isEmpty())
        return {};
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!path.endsWith(u'/'))
        path += u'/';
    return QDir::toNativeSeparators(path);
}

QString OutputFolder::filePath(const QString& folder, const QString& fileName)
{
    return normalized(folder) + fileName;
}
