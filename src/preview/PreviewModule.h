#pragma once

#include "PreviewService.h"

#include <QString>
#include <QStringList>

#include <memory>

// Finds and loads the preview module, beside the program in the build tree
// and where the installation puts it; once loaded it stays for the life of
// the process.
class PreviewModule
{
public:
    // A service for the folder, or nothing with the reason (naming every
    // place looked at) in problem.
    static std::unique_ptr<PreviewService> serve(const QString& folder, QString& problem);
    // Where the module is looked for, in order.
    static QStringList pathsLookedAt();
};
