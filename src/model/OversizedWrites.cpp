/*
 * Ignores SIGXFSZ for the whole process, where the platform defines it.
 */
#include "OversizedWrites.h"

#include <csignal>

void OversizedWrites::reportAsErrors()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
