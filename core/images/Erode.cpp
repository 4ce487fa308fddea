#include "core/images/Erode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

int erodeOne(PixelMap<unsigned char>& map, unsigned char level)
{
    int const w = map.Width(), h = map.Height();
    // Nothing lies below level 0.
    if (w < 3 || h < 3 || level == 0)
        return 0;
    int changed = 0;
    for (int y = 1; y < h - 1; ++y) {
        unsigned char const* above = map[y - 1];
        unsigned char* row = map[y];
        unsigned char const* below = map[y + 1];
        int x = 1;
#if defined(__SSE2__)
        // Sixteen samples at a time. A sample marked in this pass holds the
        // level, which is not below it, and held 255 before, which is not
        // either: whether a neighbour was marked already makes no difference.
        __m128i const untouched = _mm_set1_epi8(static_cast<char>(255));
        __m128i const below1 = _mm_set1_epi8(static_cast<char>(level - 1));
        __m128i const mark = _mm_set1_epi8(static_cast<char>(level));
        for (; x + 16 <= w - 1; x += 16) {
            __m128i const c = _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + x));
            __m128i const open = _mm_cmpeq_epi8(c, untouched);
            if (_mm_movemask_epi8(open) == 0)
                continue;
            __m128i const u = _mm_loadu_si128(reinterpret_cast<__m128i const*>(above + x));
            __m128i const d = _mm_loadu_si128(reinterpret_cast<__m128i const*>(below + x));
            __m128i const l = _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + x - 1));
            __m128i const r = _mm_loadu_si128(reinterpret_cast<__m128i const*>(row + x + 1));
            __m128i const lowest = _mm_min_epu8(_mm_min_epu8(u, d), _mm_min_epu8(l, r));
            // lowest < level: its maximum with level - 1 is level - 1.
            __m128i const set = _mm_and_si128(open, _mm_cmpeq_epi8(_mm_max_epu8(lowest, below1), below1));
            int const bits = _mm_movemask_epi8(set);
            if (bits == 0)
                continue;
            changed += __builtin_popcount(static_cast<unsigned>(bits));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                             _mm_or_si128(_mm_and_si128(set, mark), _mm_andnot_si128(set, c)));
        }
#endif
        for (; x < w - 1; ++x) {
            if (row[x] != 255)
                continue;
            if (above[x] < level || below[x] < level || row[x + 1] < level || row[x - 1] < level) {
                row[x] = level;
                ++changed;
            }
        }
    }
    return changed;
}

int erode(PixelMap<unsigned char>& map)
{
    int const w = map.Width(), h = map.Height();
    for (int y = 0; y < h; ++y) {
        unsigned char* row = map[y];
        for (int x = 0; x < w; ++x)
            row[x] = (y == 0 || y == h - 1 || x == 0 || x == w - 1 || row[x] == 0) ? 0 : 255;
    }
    int passes = 0;
    int level = 1;
    for (;;) {
        if (level == 255) {
            // The level byte is spent: earlier rings all become 1, still below
            // the next level and still apart from outside (0) and untouched (255).
            for (int y = 0; y < h; ++y) {
                unsigned char* row = map[y];
                for (int x = 0; x < w; ++x)
                    if (row[x] != 0 && row[x] != 255)
                        row[x] = 1;
            }
            level = 2;
        }
        ++passes;
        if (erodeOne(map, static_cast<unsigned char>(level)) == 0)
            return passes;
        ++level;
    }
}

} // namespace Tavolin
