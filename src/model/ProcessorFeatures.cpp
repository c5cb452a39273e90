/*
 * Asks the processor once and keeps the answer in a function-local static.
 */
#include "ProcessorFeatures.h"

bool ProcessorFeatures::hasSsse3()
{
#if defined(MONDORA_SSSE3_PATHS)
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
#else
    return false;
#endif
}
