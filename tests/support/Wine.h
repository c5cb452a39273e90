#pragma once

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Whether the test runs under Wine rather than on Windows itself: Wine's
// sockets each pass through its server, which sets a pace of its own.
inline bool runningUnderWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}
