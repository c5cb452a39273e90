#include "ControlCharacters.h"

using namespace Qt::Literals::StringLiterals;

QString ControlCharacters::find(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isControl(u))
            return u"U+%1"_s.arg(uint(u), 4, 16, QChar(u'0')).toUpper();
    }
    return {};
}
