#pragma once

#include <QIcon>

// The program's icon, at every size it is drawn in; every window wears it.
class ProgramIcon
{
public:
    static QIcon icon();
};
