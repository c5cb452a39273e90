#include "Utf8Decoder.h"

#include "PieceDecoding.h"
#include "ProcessorFeatures.h"

#include <QtEndian>

#include <cstring>

#if defined(MONDORA_SSSE3_PATHS)
#include <tmmintrin.h>
#endif

namespace {

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// The character of a lead byte and two continuation bytes, packed from the
// lowest byte up.
uint threeByteCharacter(uint bytes)
{
    return ((bytes & 0x0F) << 12) | ((bytes & 0x3F00) >> 2) | ((bytes >> 16) & 0x3F);
}

// Not an overlong form nor a surrogate.
bool isThreeByteCharacter(uint cp)
{
    return cp >= 0x800 && cp - 0xD800 >= 0x800;
}

#if defined(MONDORA_SSSE3_PATHS)
// Four three-byte characters from each sixteen-byte load, while the next
// twelve bytes are four of them and none is an overlong form or a
// surrogate; anything else is left where it stands for the loop below.
MONDORA_SSSE3_FUNCTION const uchar* threeByteRun(const uchar* p, const uchar* end, char16_t*& out)
{
    const __m128i formMask =
        _mm_setr_epi8(char(0xF0), char(0xC0), char(0xC0), char(0xF0), char(0xC0), char(0xC0), char(0xF0), char(0xC0),
                      char(0xC0), char(0xF0), char(0xC0), char(0xC0), 0, 0, 0, 0);
    const __m128i form =
        _mm_setr_epi8(char(0xE0), char(0x80), char(0x80), char(0xE0), char(0x80), char(0x80), char(0xE0), char(0x80),
                      char(0x80), char(0xE0), char(0x80), char(0x80), 0, 0, 0, 0);
    // Each character's bytes into a 32-bit lane, last byte lowest.
    const __m128i toLanes = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i toUnits = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, formMask), form)) != 0xFFFF)
            break;
        const __m128i lanes = _mm_shuffle_epi8(bytes, toLanes);
        const __m128i cp = _mm_or_si128(_mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(0x3F)),
                                                     _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0x0FC0))),
                                        _mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000)));
        const __m128i overlong = _mm_cmplt_epi32(cp, _mm_set1_epi32(0x800));
        const __m128i surrogate = _mm_cmpeq_epi32(_mm_and_si128(cp, _mm_set1_epi32(0xF800)), _mm_set1_epi32(0xD800));
        if (_mm_movemask_epi8(_mm_or_si128(overlong, surrogate)) != 0)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(cp, toUnits));
        out += 4;
        p += 12;
    }
    return p;
}
#endif

} // namespace

Utf8Decoder::Result Utf8Decoder::decode(QByteArrayView bytes)
{
    Result result;
    result.valid = decodeInto(bytes, result.text, &result.multiByte);
    if (!result.valid)
        result.text.clear();
    return result;
}

bool Utf8Decoder::decodeInto(QByteArrayView bytes, QString& text, bool* multiByte)
{
    // Every byte gives at most one UTF-16 unit, a four-byte character two.
    // A long text is read in pieces; a short one, as a workbook has
    // thousands of, is read here without the pieces' bookkeeping.
    if (bytes.size() >= 2 * PieceDecoding::pieceSize) {
        if (!PieceDecoding::decode(bytes, text, decodeTo))
            return false;
    } else {
        text.resize(bytes.size());
        char16_t* const start = reinterpret_cast<char16_t*>(text.data());
        const char16_t* const end = decodeTo(bytes, start);
        if (!end)
            return false;
        text.truncate(end - start);
    }
    if (multiByte)
        *multiByte = text.size() < bytes.size();
    return true;
}

char16_t* Utf8Decoder::decodeTo(QByteArrayView bytes, char16_t* out)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            // Runs of ASCII, most of the bytes of a table, go eight at a time.
            quint64 word;
            if (end - p >= 8 && (std::memcpy(&word, p, sizeof word), !(word & 0x8080808080808080ULL))) {
                for (int k = 0; k < 8; ++k)
                    out[k] = p[k];
                p += 8;
                out += 8;
            } else {
                *out++ = c;
                ++p;
            }
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            // Three bytes: every kana and kanji. Japanese text is runs of
            // them: four at a time where the processor can, then two at a
            // time from one load while eight bytes are left.
#if defined(MONDORA_SSSE3_PATHS)
            if (ProcessorFeatures::hasSsse3())
                p = threeByteRun(p, end, out);
#endif
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, sizeof word);
                word = qFromLittleEndian(word);
                if ((word & 0xC0C0F0C0C0F0ULL) != 0x8080E08080E0ULL)
                    break;
                const uint a = threeByteCharacter(uint(word));
                const uint b = threeByteCharacter(uint(word >> 24));
                if (!isThreeByteCharacter(a) || !isThreeByteCharacter(b))
                    return nullptr;
                out[0] = char16_t(a);
                out[1] = char16_t(b);
                out += 2;
                p += 6;
            }
            if (p == end || (*p & 0xF0) != 0xE0)
                continue;
            if (end - p < 3)
                return nullptr;
            const uint second = p[1];
            const uint third = p[2];
            // Both continuation bytes tested at once.
            if (((second | (third << 8)) & 0xC0C0) != 0x8080)
                return nullptr;
            const uint cp = threeByteCharacter(*p | (second << 8) | (third << 16));
            if (!isThreeByteCharacter(cp))
                return nullptr;
            *out++ = char16_t(cp);
            p += 3;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !isContinuation(p[1]))
                return nullptr;
            *out++ = char16_t((char32_t(c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return nullptr;
            const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                                (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return nullptr;
            *out++ = QChar::highSurrogate(cp);
            *out++ = QChar::lowSurrogate(cp);
            p += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}
