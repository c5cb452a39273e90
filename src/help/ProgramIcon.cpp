/*
 * Gathers seven sizes from the program's resources into one icon, 16 to 256 pixels.
 */
#include "ProgramIcon.h"

using namespace Qt::Literals::StringLiterals;

QIcon ProgramIcon::icon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/icon/mondora-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}
