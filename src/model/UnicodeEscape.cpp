#include "UnicodeEscape.h"

#include "CodePage.h"

#include <QChar>
#include <QHash>

namespace {

QByteArray escapeUnit(char16_t unit)
{
    return "\\u" + QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The unit of a backslash, "u" and four hex digits at position i, or -1.
int escapedUnitAt(const QString& text, qsizetype i)
{
    if (i + 6 > text.size() || text[i] != u'\\' || text[i + 1] != u'u')
        return -1;
    int unit = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int digit = hexValue(text[k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

} // namespace

QByteArray UnicodeEscape::escape(char32_t c)
{
    if (QChar::requiresSurrogates(c))
        return escapeUnit(QChar::highSurrogate(c)) + escapeUnit(QChar::lowSurrogate(c));
    return escapeUnit(char16_t(c));
}

namespace {

// Whether a backslash is followed by "u" anywhere: the backslashes are
// found by the fast search for one character.
bool mayHoldEscape(const QString& text)
{
    for (qsizetype i = text.indexOf(u'\\'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'\\', i + 1)) {
        if (text[i + 1] == u'u')
            return true;
    }
    return false;
}

} // namespace

QString UnicodeEscape::unescapeUnwritable(const QString& text, const CodePage& codePage)
{
    if (!mayHoldEscape(text))
        return text;
    QHash<char32_t, bool> writable;
    auto canWrite = [&](char32_t c) {
        auto it = writable.constFind(c);
        if (it == writable.constEnd())
            it = writable.insert(c, codePage.canWrite(c));
        return *it;
    };

    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A backslash and the character after it are one unit, so the "u"
        // of a doubled backslash never starts an escape.
        const int unit = escapedUnitAt(text, i);
        if (unit < 0) {
            const qsizetype length = text[i] == u'\\' && i + 1 < text.size() ? 2 : 1;
            out.append(QStringView(text).mid(i, length));
            i += length;
            continue;
        }
        char32_t c = char32_t(unit);
        qsizetype length = 6;
        const int low = QChar::isHighSurrogate(c) ? escapedUnitAt(text, i + 6) : -1;
        if (low >= 0 && QChar::isLowSurrogate(char32_t(low))) {
            c = QChar::surrogateToUcs4(char16_t(unit), char16_t(low));
            length = 12;
        }
        if (canWrite(c)) {
            out.append(QStringView(text).mid(i, length));
        } else if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
        i += length;
    }
    return out;
}
