/*
 * Hands each libFuzzer input to the xlsxParts harness without copying it.
 */
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTargets::xlsxParts(QByteArrayView(data, qsizetype(size)));
    return 0;
}
