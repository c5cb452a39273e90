#include "CodePage.h"

#include "IconvCodePage.h"

#include <QHash>

namespace {

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

char32_t CodePage::microsoftForm(char32_t c)
{
    switch (c) {
    case 0x301C: // WAVE DASH
        return 0xFF5E;
    case 0x2212: // MINUS SIGN
        return 0xFF0D;
    case 0x2016: // DOUBLE VERTICAL LINE
        return 0x2225;
    case 0x00A2: // CENT SIGN
        return 0xFFE0;
    case 0x00A3: // POUND SIGN
        return 0xFFE1;
    case 0x00AC: // NOT SIGN
        return 0xFFE2;
    case 0x2014: // EM DASH
        return 0x2015;
    default:
        return c;
    }
}

QByteArray CodePage::encode(QStringView text, const Fallback& fallback) const
{
    // Texts repeat their characters, so each distinct one is converted and
    // checked once.
    QHash<char32_t, QByteArray> known;
    QByteArray out;
    out.reserve(text.size() * 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out.append(char(unit));
            continue;
        }
        // A lone surrogate is kept as it stands so the fallback can still write it.
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            c = QChar::surrogateToUcs4(unit, text[++i].unicode());
        const char32_t form = microsoftForm(c);
        auto it = known.constFind(form);
        if (it == known.constEnd())
            it = known.insert(form, faithfulBytes(form));
        if (!it->isEmpty())
            out.append(*it);
        else if (fallback)
            out.append(fallback(c));
        else
            out.append('?');
    }
    return out;
}

bool CodePage::canWrite(char32_t c) const
{
    return c < 0x80 || !faithfulBytes(microsoftForm(c)).isEmpty();
}

QByteArray CodePage::faithfulBytes(char32_t c) const
{
    if (isSurrogate(c) || c > 0x10FFFF)
        return {};
    QByteArray bytes = encodeCharacter(c);
    if (!bytes.isEmpty() && decodeBytes(bytes).text != QString::fromUcs4(&c, 1))
        bytes.clear();
    return bytes;
}

DecodedText CodePage::decode(QByteArrayView bytes) const
{
    return decodeBytes(bytes);
}

std::unique_ptr<CodePage> CodePage::cp932()
{
    return std::make_unique<IconvCodePage>("CP932");
}
