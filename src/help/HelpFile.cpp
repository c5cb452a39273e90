#include "HelpFile.h"

#include "AppIdentity.h"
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
