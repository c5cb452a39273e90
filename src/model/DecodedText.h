#pragma once

#include <QString>

// Text read from bytes, and whether some of the bytes could not be read
// (each such place holds U+FFFD).
struct DecodedText
{
    QString text;
    bool hadUndecodableBytes = false;
    // Read as UTF-8 rather than code page 932.
    bool utf8 = false;
};
