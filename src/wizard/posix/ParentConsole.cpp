#include "ParentConsole.h"

void ParentConsole::attach()
{
    // Standard output and error are the terminal's, or where they were sent.
}
