#pragma once

#include <QStringView>

#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finds the first of a few ASCII marks in a text, eight units at a time where
// SSE2 is at hand. A mark-up's separators stand among long runs of Japanese,
// which a search for one character at a time would stop and start around.
class UnitSearch
{
public:
    // The first place at or after from that holds one of units, or -1.
    template <std::size_t N>
    static qsizetype findAny(QStringView text, qsizetype from, const std::array<char16_t, N>& units)
    {
        const char16_t* const begin = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = from < 0 ? 0 : from;
#if defined(__SSE2__)
        __m128i wanted[N];
        for (std::size_t k = 0; k < N; ++k)
            wanted[k] = _mm_set1_epi16(short(units[k]));
        for (; i + 8 <= n; i += 8) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
            __m128i hit = _mm_cmpeq_epi16(x, wanted[0]);
            for (std::size_t k = 1; k < N; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, wanted[k]));
            if (const int mask = _mm_movemask_epi8(hit))
                return i + __builtin_ctz(unsigned(mask)) / 2;
        }
#endif
        for (; i < n; ++i) {
            for (const char16_t unit : units) {
                if (begin[i] == unit)
                    return i;
            }
        }
        return -1;
    }

    // The first place at or after from that holds a unit from low to high,
    // or -1.
    static qsizetype findInRange(QStringView text, qsizetype from, char16_t low, char16_t high)
    {
        const char16_t* const begin = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = from < 0 ? 0 : from;
        const char16_t width = char16_t(high - low);
#if defined(__SSE2__)
        // Shifted so the range starts at 0, a unit is in it when taking the
        // range's width away leaves nothing.
        const __m128i start = _mm_set1_epi16(short(low));
        const __m128i span = _mm_set1_epi16(short(width));
        for (; i + 8 <= n; i += 8) {
            const __m128i x = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i)), start);
            const __m128i in = _mm_cmpeq_epi16(_mm_subs_epu16(x, span), _mm_setzero_si128());
            if (const int mask = _mm_movemask_epi8(in))
                return i + __builtin_ctz(unsigned(mask)) / 2;
        }
#endif
        for (; i < n; ++i) {
            if (char16_t(begin[i] - low) <= width)
                return i;
        }
        return -1;
    }
};
