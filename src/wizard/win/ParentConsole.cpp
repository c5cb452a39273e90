#include "ParentConsole.h"

#include <cstdio>
#include <windows.h>

void ParentConsole::attach()
{
    // A handle the parent gave (a file, a pipe) is kept; only one that goes
    // nowhere is pointed at the parent's console, when there is one.
    const bool outputGoesNowhere = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
    const bool errorsGoNowhere = GetStdHandle(STD_ERROR_HANDLE) == nullptr;
    if (!(outputGoesNowhere || errorsGoNowhere) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (outputGoesNowhere)
        std::freopen("CONOUT$", "w", stdout);
    if (errorsGoNowhere)
        std::freopen("CONOUT$", "w", stderr);
}
