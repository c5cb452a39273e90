#pragma once

#include <QByteArray>
#include <QStringView>

// Text to UTF-8 in one pass into room made once, kana and kanji (three
// bytes each) on a path of their own. A lone surrogate becomes "?", as Qt
// writes it.
class Utf8Encoder
{
public:
    // The room a text of that many UTF-16 units needs: at most three bytes
    // a unit, and one to spare for the last character's store.
    static qsizetype roomFor(qsizetype units) { return units * 3 + 1; }
    // Writes the text at out, which has roomFor(text.size()) bytes; returns
    // the end of what was written.
    static char* write(QStringView text, char* out);
    static QByteArray encode(QStringView text);
    // The same after prefix (a byte order mark), in one array.
    static QByteArray encode(QByteArrayView prefix, QStringView text);
};
