#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

// Finds the ends of the quoted texts of a data.js line the way a script
// reads them: a backslash and the character after it are one unit, so an
// escaped quote never ends a text. Lines that older files wrote with a lone
// backslash before a closing quote do not parse so; the readers then fall
// back to plain text searches, as those files were read before.
class ScriptStringScan
{
public:
    // The first place of needle at or after from, or -1: its first
    // character is looked for by the library's vector search, which the
    // markers' ASCII letters rarely stop among Japanese text.
    static qsizetype find(QStringView line, QStringView needle, qsizetype from = 0);

    // The position of the first quote at or after from that no backslash
    // escapes and that begins end, or -1. end starts with a double quote.
    static qsizetype findEnd(QStringView line, qsizetype from, QStringView end);

    // The texts of a quoted list starting at from (just after its opening
    // quote), separated by "," and closed by the first other quote that no
    // backslash escapes. Returns the closing quote's position when tail
    // begins there, else -1 with texts untouched. Texts beyond the first
    // maxTexts are passed over, not kept.
    static qsizetype splitList(QStringView line, qsizetype from, QStringView tail, QStringList& texts,
                               qsizetype maxTexts = std::numeric_limits<qsizetype>::max());
};
