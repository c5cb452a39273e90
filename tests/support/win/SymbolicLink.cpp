/*
 * Makes the link through the Win32 call, which takes the link first and the target second, the
 * reverse of make.
 */
#include "SymbolicLink.h"

#include <QDir>

#include <windows.h>

bool SymbolicLink::make(const QString& target, const QString& link)
{
    const QString from = QDir::toNativeSeparators(link);
    const QString to = QDir::toNativeSeparators(target);
    // Windows 10 and later let anyone make links in developer mode.
    const DWORD unprivileged = 0x2;
    const auto make = [&](DWORD flags) {
        return CreateSymbolicLinkW(reinterpret_cast<const wchar_t*>(from.utf16()),
                                   reinterpret_cast<const wchar_t*>(to.utf16()), flags) != 0;
    };
    // A system that does not know the flag refuses the first call, so a plain one follows, which
    // needs the right to make links.
    return make(unprivileged) || make(0);
}
