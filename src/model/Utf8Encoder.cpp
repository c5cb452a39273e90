#include "Utf8Encoder.h"

#include <cstring>

char* Utf8Encoder::write(QStringView text, char* out)
{
    auto* p = reinterpret_cast<uchar*>(out);
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            *p++ = uchar(c);
        } else if (c < 0x800) {
            *p++ = uchar(0xC0 | (c >> 6));
            *p++ = uchar(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            p[0] = uchar(0xE0 | (c >> 12));
            p[1] = uchar(0x80 | ((c >> 6) & 0x3F));
            p[2] = uchar(0x80 | (c & 0x3F));
            p += 3;
        } else if (c < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // A pair's four bytes take the room of its two units.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00);
            p[0] = uchar(0xF0 | (cp >> 18));
            p[1] = uchar(0x80 | ((cp >> 12) & 0x3F));
            p[2] = uchar(0x80 | ((cp >> 6) & 0x3F));
            p[3] = uchar(0x80 | (cp & 0x3F));
            p += 4;
        } else {
            *p++ = '?';
        }
    }
    return reinterpret_cast<char*>(p);
}

QByteArray Utf8Encoder::encode(QStringView text)
{
    return encode({}, text);
}

QByteArray Utf8Encoder::encode(QByteArrayView prefix, QStringView text)
{
    QByteArray bytes(prefix.size() + roomFor(text.size()), Qt::Uninitialized);
    if (!prefix.isEmpty())
        std::memcpy(bytes.data(), prefix.data(), size_t(prefix.size()));
    const char* end = write(text, bytes.data() + prefix.size());
    bytes.truncate(end - bytes.constData());
    // A large file keeps no room it does not use.
    if (bytes.capacity() - bytes.size() > 4096)
        bytes.squeeze();
    return bytes;
}
