/*
 * Takes the C library's text for ENOENT, decoded from the locale's encoding.
 */
#include "SystemReasons.h"

#include <cerrno>
#include <cstring>

QString SystemReasons::noSuchFolder()
{
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}
