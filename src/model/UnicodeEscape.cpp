#include "UnicodeEscape.h"

#include <QChar>

namespace {

QByteArray escapeUnit(char16_t unit)
{
    return "\\u" + QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
}

} // namespace

QByteArray UnicodeEscape::escape(char32_t c)
{
    if (QChar::requiresSurrogates(c))
        return escapeUnit(QChar::highSurrogate(c)) + escapeUnit(QChar::lowSurrogate(c));
    return escapeUnit(char16_t(c));
}
