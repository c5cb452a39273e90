/*
 * On POSIX systems QFile::link makes a true symbolic link, so it is enough.
 */
#include "SymbolicLink.h"

#include <QFile>

bool SymbolicLink::make(const QString& target, const QString& link)
{
    return QFile::link(target, link);
}
