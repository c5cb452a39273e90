#include "TextDecoding.h"

#include "CodePage.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// One pass over the bytes: whether they are UTF-8 with at least one
// multi-byte sequence, without building any text. Overlong forms,
// surrogates and code points beyond U+10FFFF are not UTF-8.
bool isMultiByteUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const auto* end = p + bytes.size();
    bool multiByte = false;
    while (p < end) {
        // Runs of ASCII, most of a file's bytes, are passed eight at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += more + 1;
        multiByte = true;
    }
    return multiByte;
}

DecodedText decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    DecodedText result;
    result.text = decoder.decode(bytes);
    result.hadUndecodableBytes = decoder.hasError();
    result.utf8 = true;
    return result;
}

} // namespace

DecodedText TextDecoding::decode(const QByteArray& bytes, const CodePage& codePage)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(QByteArrayView(bytes).sliced(3));
    if (isMultiByteUtf8(bytes))
        return decodeUtf8(bytes);
    return codePage.decode(bytes);
}
