#pragma once

#include <QString>

// A symbolic link as the file system makes it, not a shortcut file: on
// Windows QFile::link writes a .lnk, which is an ordinary file to every
// program but Explorer.
namespace SymbolicLink {
// False when the system refuses (Windows without developer mode or the
// right to make links).
bool make(const QString& target, const QString& link);
} // namespace SymbolicLink
