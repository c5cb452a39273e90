/*
 * Decodes the code page bytes, then walks the text once from left to right, replacing escapes, and
 * encodes the result as UTF-8 behind the mark.
 */
#include "Utf8Listing.h"

#include "CodePage.h"

#include <QString>

QByteArray Utf8Listing::of(const QByteArray& shiftJis)
{
    const QString text = CodePage::cp932()->decode(shiftJis).text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') {
            out += text.sliced(i, 2);
            ++i;
        } else if (text[i] == u'\\' && i + 5 < text.size() && text[i + 1] == u'u') {
            bool ok = false;
            const ushort code = text.sliced(i + 2, 4).toUShort(&ok, 16);
            out += ok ? QString(QChar(code)) : text.sliced(i, 6);
            // An escape is six characters long: five are skipped here and the sixth by the loop.
            i += 5;
        } else {
            out += text[i];
        }
    }
    return "\xEF\xBB\xBF" + out.toUtf8();
}
