#pragma once

// What the processor can do beyond the build's baseline (SSE2 on x86-64),
// asked once a run: the text converters take their wider paths only where
// it can.
class ProcessorFeatures
{
public:
    static bool hasSsse3();
};

// GCC and Clang build a function for SSSE3 on its own (and the caller asks
// hasSsse3 first); elsewhere the wider paths are left out.
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define MONDORA_SSSE3_PATHS 1
#define MONDORA_SSSE3_FUNCTION __attribute__((target("ssse3")))
#endif
