/*
 * Asks Windows for its text for ERROR_PATH_NOT_FOUND, in the user's language where there is one.
 */
#include "SystemReasons.h"

#include <windows.h>

QString SystemReasons::noSuchFolder()
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, ERROR_PATH_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // System messages end in a line break, which trimmed() takes off.
    const QString reason = QString::fromWCharArray(text, int(length)).trimmed();
    // FormatMessageW allocated the buffer, and the caller has to free it.
    LocalFree(text);
    return reason;
}
