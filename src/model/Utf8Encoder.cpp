#include "Utf8Encoder.h"

#include "ProcessorFeatures.h"

#include <QtEndian>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(MONDORA_SSSE3_PATHS)
#include <tmmintrin.h>
#endif

namespace {

// The three bytes in one store of four; the fourth is written over by what
// follows, or lies in the one byte of room to spare.
uchar* putThreeBytes(uchar* p, char16_t c)
{
    const quint32 bytes = 0x0080'80E0u | (c >> 12) | ((quint32(c) << 2) & 0x3F00) | ((quint32(c) & 0x3F) << 16);
    const quint32 little = qToLittleEndian(bytes);
    std::memcpy(p, &little, sizeof little);
    return p + 3;
}

// Which of the eight units from units on are characters of three bytes (from
// U+0800 up, and no surrogate) and which are ASCII: a bit for each, the
// first unit's lowest.
struct Forms
{
    unsigned threeBytes = 0;
    unsigned ascii = 0;
};

Forms formsOf(const char16_t* units)
{
    Forms forms;
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i zero = _mm_setzero_si128();
    const __m128i below = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(0x07FF)), zero);
    const __m128i surrogate =
        _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(0x007F)), zero);
    // A byte a unit: the low eight bits of each mask.
    forms.threeBytes = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_or_si128(below, surrogate), zero))) & 0xFF;
    forms.ascii = unsigned(_mm_movemask_epi8(_mm_packs_epi16(ascii, zero)));
#else
    for (int k = 0; k < 8; ++k) {
        if (units[k] >= 0x800 && (units[k] & 0xF800) != 0xD800)
            forms.threeBytes |= 1u << k;
        if (units[k] < 0x80)
            forms.ascii |= 1u << k;
    }
#endif
    return forms;
}

// Eight ASCII units into eight bytes.
uchar* putEightAscii(uchar* p, const char16_t* units)
{
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(x, x));
#else
    for (int k = 0; k < 8; ++k)
        p[k] = uchar(units[k]);
#endif
    return p + 8;
}

#if defined(MONDORA_SSSE3_PATHS)
// Eight characters of three bytes each into twenty-four bytes: the three
// parts of every unit at once, then two shuffles put them in order.
MONDORA_SSSE3_FUNCTION uchar* putEightThreeBytes(uchar* p, const char16_t* units)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i low6 = _mm_set1_epi16(0x3F);
    const __m128i follow = _mm_set1_epi16(0x80);
    const __m128i leads = _mm_or_si128(_mm_srli_epi16(x, 12), _mm_set1_epi16(0xE0));
    const __m128i middles = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 6), low6), follow);
    const __m128i lasts = _mm_or_si128(_mm_and_si128(x, low6), follow);
    // Leads in bytes 0-7 and middles in 8-15; lasts in 0-7.
    const __m128i a = _mm_packus_epi16(leads, middles);
    const __m128i b = _mm_packus_epi16(lasts, lasts);
    const __m128i first =
        _mm_or_si128(_mm_shuffle_epi8(a, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5)),
                     _mm_shuffle_epi8(b, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
    const __m128i rest =
        _mm_or_si128(_mm_shuffle_epi8(a, _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                     _mm_shuffle_epi8(b, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), rest);
    return p + 24;
}
#endif

// One character from units[i] on, a pair of surrogates taking two units:
// the place after it.
qsizetype putOne(const char16_t* units, qsizetype n, qsizetype i, uchar*& p)
{
    const char16_t c = units[i];
    if (c < 0x80) {
        *p++ = uchar(c);
    } else if (c < 0x800) {
        *p++ = uchar(0xC0 | (c >> 6));
        *p++ = uchar(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
        p = putThreeBytes(p, c);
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
    return i + 1;
}

} // namespace

char* Utf8Encoder::write(QStringView text, char* out)
{
    auto* p = reinterpret_cast<uchar*>(out);
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
#if defined(MONDORA_SSSE3_PATHS)
    const bool ssse3 = ProcessorFeatures::hasSsse3();
#endif
    qsizetype i = 0;
    while (n - i >= 8) {
        // Kana and kanji come in runs: eight at a time while all eight take
        // three bytes. A page's script and mark-up are runs of ASCII. In
        // eight of mixed forms, the units of the first one's form go at
        // once, and the next look starts at the first of another form: a
        // run after a comma is taken eight at a time again.
        const Forms forms = formsOf(units + i);
        if (forms.threeBytes == 0xFF) {
#if defined(MONDORA_SSSE3_PATHS)
            if (ssse3) {
                p = putEightThreeBytes(p, units + i);
                i += 8;
                continue;
            }
#endif
            for (int k = 0; k < 8; ++k)
                p = putThreeBytes(p, units[i + k]);
            i += 8;
        } else if (forms.ascii == 0xFF) {
            p = putEightAscii(p, units + i);
            i += 8;
        } else if (forms.threeBytes & 1) {
            const int run = __builtin_ctz(~forms.threeBytes);
            for (int k = 0; k < run; ++k)
                p = putThreeBytes(p, units[i + k]);
            i += run;
        } else if (forms.ascii & 1) {
            const int run = __builtin_ctz(~forms.ascii);
            for (int k = 0; k < run; ++k)
                *p++ = uchar(units[i + k]);
            i += run;
        } else {
            // A character of two bytes or a surrogate.
            i = putOne(units, n, i, p);
        }
    }
    while (i < n)
        i = putOne(units, n, i, p);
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
