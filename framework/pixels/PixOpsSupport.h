#pragma once
// Row addressing and overlap tests shared by the 8-bit kernel families.
#include <cstddef>
#include <cstdint>

#include "framework/pixels/CPixels.h"

namespace Kalvex::pixops {

inline unsigned char* Row(const CPixels& v, int plane, int y)
{
    return v.planes[plane] + static_cast<std::ptrdiff_t>(y) * v.rowBytes;
}

// Whether the byte ranges [a, a + an) and [b, b + bn) share a byte.
inline bool Overlap(const void* a, std::size_t an, const void* b, std::size_t bn)
{
    auto pa = reinterpret_cast<std::uintptr_t>(a);
    auto pb = reinterpret_cast<std::uintptr_t>(b);
    return pa < pb + bn && pb < pa + an;
}

// Whether a position-by-position row operation may take its samples in any
// order: the rows are apart, or the source row is the destination row itself.
inline bool FreeOrder(const unsigned char* d, const unsigned char* s, int width)
{
    return d == s || !Overlap(d, static_cast<std::size_t>(width), s, static_cast<std::size_t>(width));
}

inline bool Empty(const CPixels& v)
{
    return v.width <= 0 || v.height <= 0 || v.planeCount <= 0 || !v.planes;
}
inline bool NoArea(const CPixels& v)
{
    return v.width <= 0 || v.height <= 0 || !v.planes;
}

inline unsigned char Pin(int v)
{
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace Kalvex::pixops
