#include "ShortRunMemory.h"

#include <cstdlib> // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
