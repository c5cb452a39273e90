#include "ShortRunMemory.h"

#include <cstdlib> // says which C library this is
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool leftToExit = false;

} // namespace

void ShortRunMemory::keepFreedMemory()
{
#if defined(__GLIBC__)
    // Above these sizes glibc maps a buffer of its own and gives freed memory
    // back at once; the largest buffer a command holds (a file's text) stays
    // well below them.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void ShortRunMemory::leaveValuesToExit()
{
    leftToExit = true;
}

bool ShortRunMemory::valuesLeftToExit()
{
    return leftToExit;
}

void ShortRunMemory::keep(std::shared_ptr<void> value)
{
    // Never freed, nor torn down at exit (which would free each value after
    // all): the list stays reachable, so leak checkers do not count it.
    static auto* const kept = new std::vector<std::shared_ptr<void>>;
    kept->push_back(std::move(value));
}
