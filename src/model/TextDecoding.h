#pragma once

#include "DecodedText.h"

#include <QByteArray>

class CodePage;

// Reads text files as today's editors and spreadsheets write them: UTF-8
// when the file starts with a byte order mark or is valid UTF-8 with at
// least one multi-byte sequence, otherwise code page 932.
class TextDecoding
{
public:
    static DecodedText decode(const QByteArray& bytes, const CodePage& codePage);
};
