#pragma once

#include <QString>
#include <QStringView>

// Control characters have no place in an author's text: a NUL or an escape
// written into data.js would end up in every page. Tab passes; line breaks
// are the readers' own concern.
class ControlCharacters
{
public:
    // The first control character of the text as "U+XXXX", or nothing.
    static QString find(QStringView text);
};
