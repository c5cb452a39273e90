/*
 * Turns the raw contents of a script string literal into the text it denotes. One pass copies
 * ordinary characters and resolves each backslash with what follows it, while a helper parses the
 * hexadecimal digits of numeric escapes and reports failure as -1. A malformed numeric escape is
 * not an error: its letter is kept and the scan goes on after it.
 */
#include "ScriptStringValue.h"

namespace {

// The value of count hexadecimal digits at at, or -1.
qint64 hexAt(const QString& text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return -1;
    bool ok = false;
    const uint value = text.mid(at, count).toUInt(&ok, 16);
    return ok ? qint64(value) : -1;
}

} // namespace

QString ScriptStringValue::of(const QString& literal)
{
    if (!literal.contains(u'\\'))
        return literal;
    QString out;
    out.reserve(literal.size());
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == literal.size()) {
            out += c;
            continue;
        }
        const QChar e = literal.at(++i);
        switch (e.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case 'b':
            out += u'\b';
            break;
        case 'f':
            out += u'\f';
            break;
        case 'v':
            out += u'\v';
            break;
        case 'x':
            if (const qint64 v = hexAt(literal, i + 1, 2); v >= 0) {
                out += QChar(char16_t(v));
                // With the loop's own step this passes both digits: \x41 gives A.
                i += 2;
            } else {
                out += e;
            }
            break;
        case 'u':
            if (i + 1 < literal.size() && literal.at(i + 1) == u'{') {
                const qsizetype close = literal.indexOf(u'}', i + 2);
                const qint64 v = close > i + 2 ? hexAt(literal, i + 2, close - i - 2) : -1;
                if (v >= 0 && v <= 0x10FFFF) {
                    const char32_t code = char32_t(v);
                    // A code above U+FFFF becomes two UTF-16 units.
                    out += QString::fromUcs4(&code, 1);
                    i = close;
                    break;
                }
            } else if (const qint64 v = hexAt(literal, i + 1, 4); v >= 0) {
                out += QChar(char16_t(v));
                i += 4;
                break;
            }
            out += e;
            break;
        default:
            out += e;
            break;
        }
    }
    return out;
}
