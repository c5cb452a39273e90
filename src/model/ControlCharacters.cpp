#include "ControlCharacters.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether any of the eight units from p on is below U+0020 or DEL: a
// text's tabs and line breaks are rare enough to be told apart one by one.
bool mayHoldControl(const char16_t* p)
{
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(0x1F)), _mm_setzero_si128());
    const __m128i del = _mm_cmpeq_epi16(x, _mm_set1_epi16(0x7F));
    return _mm_movemask_epi8(_mm_or_si128(low, del)) != 0;
#else
    for (int k = 0; k < 8; ++k) {
        if (p[k] < 0x20 || p[k] == 0x7F)
            return true;
    }
    return false;
#endif
}

} // namespace

QString ControlCharacters::nameOf(char16_t u)
{
    return u"U+%1"_s.arg(uint(u), 4, 16, QChar(u'0')).toUpper();
}

bool ControlCharacters::mayHoldOne(QStringView text)
{
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    if (n < 8)
        return std::any_of(units, units + n, [](char16_t u) { return u < 0x20 || u == 0x7F; });
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        if (mayHoldControl(units + i))
            return true;
    }
    // The last few with the units before them, looked at again.
    return i < n && mayHoldControl(units + n - 8);
}

QString ControlCharacters::find(QStringView text)
{
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        if (!mayHoldControl(units + i))
            continue;
        for (int k = 0; k < 8; ++k) {
            if (isControl(units[i + k]))
                return nameOf(units[i + k]);
        }
    }
    for (; i < n; ++i) {
        if (isControl(units[i]))
            return nameOf(units[i]);
    }
    return {};
}
