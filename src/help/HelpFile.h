#pragma once

#include <QString>

// Where the program's help book lies: the help-file setting taken relative to
// the program folder. Empty when the program ships without help.
class HelpFile
{
public:
    static QString path(const QString& programFolder);
};
