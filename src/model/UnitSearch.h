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
        const auto hits = [&](qsizetype at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
            __m128i hit = _mm_cmpeq_epi16(x, wanted[0]);
            for (std::size_t k = 1; k < N; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, wanted[k]));
            return unsigned(_mm_movemask_epi8(hit));
        };
        if (n >= 8)
            return searched(i, n, hits);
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
        const auto hits = [&](qsizetype at) {
            const __m128i x = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at)), start);
            return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(x, span), _mm_setzero_si128())));
        };
        if (n >= 8)
            return searched(i, n, hits);
#endif
        for (; i < n; ++i) {
            if (char16_t(begin[i] - low) <= width)
                return i;
        }
        return -1;
    }

private:
#if defined(__SSE2__)
    // Looks at eight units at a time from i, hits(at) giving two bits for
    // each of the eight at at that is sought, for a text of n units, at
    // least eight. The last few are looked at with the seven before them,
    // which leaves no unit to be compared one by one; those before i are
    // masked off.
    template <typename Hits>
    static qsizetype searched(qsizetype i, qsizetype n, const Hits& hits)
    {
        for (; i + 8 <= n; i += 8) {
            if (const unsigned mask = hits(i))
                return i + __builtin_ctz(mask) / 2;
        }
        if (i >= n)
            return -1;
        const qsizetype last = n - 8;
        const unsigned mask = hits(last) & (~0u << (2 * (i - last)));
        return mask ? last + __builtin_ctz(mask) / 2 : -1;
    }
#endif
};
