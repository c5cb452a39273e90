/*
 * Builds the help book's full path from the help-file setting and the text shown when the book is
 * missing. An empty setting gives an empty path before any folder is searched.
 */
#include "HelpFile.h"

#include "AppIdentity.h"
#include "FileErrors.h"
#include "ProgramFiles.h"

#include <QDir>

QString HelpFile::path(const QString& programFolder)
{
    const QString setting = AppIdentity::helpFileSetting();
    if (setting.isEmpty())
        return {};
    return QDir(programFolder).filePath(setting);
}

QString HelpFile::find()
{
    const QString setting = AppIdentity::helpFileSetting();
    if (setting.isEmpty())
        return {};
    return path(ProgramFiles::folderHolding({setting}));
}

QString HelpFile::notFound(const QString& path)
{
    const QString setting = AppIdentity::helpFileSetting();
    const QString file = QDir::cleanPath(path);
    const QString relative = QDir::cleanPath(setting);
    // With the setting help/a.html and /opt/p/help/a.html as path, 12 characters are cut and
    // /opt/p is left as the folder.
    const QStringList looked = file.endsWith(u'/' + relative)
                                   ? ProgramFiles::pathsLookedAt(setting, file.chopped(relative.size() + 1))
                                   : QStringList{path};
    return FileErrors::programFileNotFound(setting, looked);
}
