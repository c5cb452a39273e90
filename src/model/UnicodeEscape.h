#pragma once

#include <QByteArray>

// Script escapes for characters that the code page cannot hold: \uXXXX with
// four upper-case hex digits, two of them (a surrogate pair) beyond the BMP.
// The browser turns them back into the character.
class UnicodeEscape
{
public:
    static QByteArray escape(char32_t c);
};
