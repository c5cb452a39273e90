#pragma once

#include <QString>
#include <QStringView>

// Control characters have no place in an author's text: a NUL or an escape
// written into data.js would end up in every page. Tab passes; line breaks
// are the readers' own concern.
class ControlCharacters
{
public:
    // A unit as messages name a character: "U+001B".
    static QString nameOf(char16_t u);
    // The first control character of the text as "U+XXXX", or nothing.
    static QString find(QStringView text);
    // Whether any unit is below U+0020, tabs and line breaks included, or
    // DEL: one quick look that nearly every text passes.
    static bool mayHoldOne(QStringView text);
    // Whether the unit is one of them.
    static bool isControl(char16_t u) { return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F; }
};
