/*
 * Copies, swaps, fills and inverts planes of 8, 16 or 32-bit samples. The pixmap functions build a
 * CPixScanner over the rectangles, pick the callback for the sample width and pass it to Scan; the
 * callback takes views from its operands, runs a plane loop on them and marks what it wrote with
 * Changed. The functions on CPixels run plane loops directly on the views they are given. SSE2
 * only speeds up the row loops: the plain loops after them finish the tail, or do the whole row
 * where SSE2 is absent.
 */
#include "framework/pixels/CopyPixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/pixels/CPixScanner.h"
#include "framework/pixels/CPixels.h"
#include "framework/pixels/CPixmap.h"

namespace Kalvex {

namespace {

using Byte = unsigned char;

// The row is widened before the multiply, so that on 64-bit platforms the byte offset is not
// limited to int.
inline Byte* Row(const CPixels& view, int plane, int row)
{
    return view.planes[plane] + static_cast<std::ptrdiff_t>(row) * view.rowBytes;
}

// Byte ranges [a, a + n) and [b, b + n) share a byte.
inline bool Overlap(const Byte* a, const Byte* b, std::size_t n)
{
    return a < b + n && b < a + n;
}

// Rows stored end to end, so that the plane can move at once.
inline bool Contiguous(const CPixels& view, std::size_t rowLength)
{
    return static_cast<std::size_t>(view.rowBytes) == rowLength;
}

// The size comes from dst, so src must be at least as wide and high. With 100 samples of 2 bytes,
// length is 200: rowBytes of 200 on both sides lets a disjoint plane move in one step, while 208
// goes row by row and leaves the 8 bytes after each row alone.
void CopyPlanes(CPixels& dst, const CPixels& src, int planes, int bytes)
{
    const int w = dst.width;
    const int h = dst.height;
    if (planes < 1 || w < 1 || h < 1)
        return;
    const std::size_t length = static_cast<std::size_t>(w) * bytes;
    const std::size_t whole = length * h;
    for (int i = 0; i < planes; ++i) {
        Byte* d = dst.planes[i];
        const Byte* s = src.planes[i];
        // Row by row, top to bottom, is what an overlapping copy must repeat.
        if (Contiguous(dst, length) && Contiguous(src, length) && !Overlap(d, s, whole)) {
            std::memcpy(d, s, whole);
            continue;
        }
        // memmove allows a row to overlap its own source, which memcpy does not.
        for (int r = 0; r < h; ++r)
            std::memmove(Row(dst, i, r), Row(src, i, r), length);
    }
}

// Exchanges two disjoint byte ranges.
void SwapBytes(Byte* a, Byte* b, std::size_t n)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    // Both sides are loaded before either is stored. For n = 70 this loop covers 64 bytes and the
    // one below the last 6.
    for (; x + 32 <= n; x += 32) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + x), b0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + x + 16), b1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), a0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x + 16), a1);
    }
#endif
    for (; x < n; ++x)
        std::swap(a[x], b[x]);
}

// Planes, rows and overlapping samples go from last to first, and this order is part of the result
// once the views overlap.
template <typename T>
void SwapPlanes(CPixels& a, CPixels& b, int planes)
{
    const int w = a.width;
    const int h = a.height;
    if (planes < 1 || w < 1 || h < 1)
        return;
    const std::size_t length = static_cast<std::size_t>(w) * sizeof(T);
    for (int i = planes - 1; i >= 0; --i) {
        for (int r = h - 1; r >= 0; --r) {
            Byte* ra = Row(a, i, r);
            Byte* rb = Row(b, i, r);
            // A row swapped with itself also counts as overlapping and comes out unchanged.
            if (!Overlap(ra, rb, length)) {
                SwapBytes(ra, rb, length);
                continue;
            }
            // Overlapping rows: sample by sample from the last, which decides the result.
            for (int x = w - 1; x >= 0; --x) {
                // memcpy is used because a row need not be aligned for T. With bytes 1 2 3 4, ra
                // on the first three and rb one byte further, the steps give 1 2 4 3, then 1 4 2
                // 3, then 4 1 2 3.
                T sa, sb;
                std::memcpy(&sa, ra + x * sizeof(T), sizeof(T));
                std::memcpy(&sb, rb + x * sizeof(T), sizeof(T));
                std::memcpy(ra + x * sizeof(T), &sb, sizeof(T));
                std::memcpy(rb + x * sizeof(T), &sa, sizeof(T));
            }
        }
    }
}

template <typename T>
void FillRow(Byte* row, std::size_t w, T value)
{
    // memset repeats one byte, so it serves only 1-byte samples; a wider value such as 0x1234 has
    // unequal bytes.
    if (sizeof(T) == 1) {
        std::memset(row, static_cast<int>(value), w);
        return;
    }
    std::size_t x = 0;
#if defined(__SSE2__)
    __m128i v;
    if (sizeof(T) == 2) {
        v = _mm_set1_epi16(static_cast<short>(value));
    } else {
        v = _mm_set1_epi32(static_cast<int>(value));
    }
    // That is 8 samples of 2 bytes or 4 of 4 bytes: a row of 21 16-bit samples takes two stores
    // and five single writes.
    constexpr std::size_t kPerStore = 16 / sizeof(T);
    for (; x + kPerStore <= w; x += kPerStore)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * sizeof(T)), v);
#endif
    for (; x < w; ++x)
        std::memcpy(row + x * sizeof(T), &value, sizeof(T));
}

// values holds one T per plane, packed, starting with the first plane of the view; null fills with
// 0.
template <typename T>
void FillPlanesOf(CPixels& pixels, const void* values, int planes)
{
    const int w = pixels.width;
    const int h = pixels.height;
    if (planes < 1 || w < 1 || h < 1)
        return;
    const std::size_t length = static_cast<std::size_t>(w) * sizeof(T);
    for (int i = 0; i < planes; ++i) {
        T value = 0;
        if (values)
            std::memcpy(&value, static_cast<const Byte*>(values) + i * sizeof(T), sizeof(T));
        // With no gap between rows the plane is filled as one row of w * h samples; otherwise each
        // row is filled apart, so bytes past its width keep their contents.
        if (Contiguous(pixels, length)) {
            FillRow<T>(pixels.planes[i], static_cast<std::size_t>(w) * h, value);
            continue;
        }
        for (int r = 0; r < h; ++r)
            FillRow<T>(Row(pixels, i, r), static_cast<std::size_t>(w), value);
    }
}

// d may equal s, as each block is loaded before it is stored, but may not overlap it partly: a
// store could then change source bytes of a later block.
void InvertBytes(Byte* d, const Byte* s, std::size_t n)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi32(-1);
    for (; x + 32 <= n; x += 32) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_xor_si128(s0, ones));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 16), _mm_xor_si128(s1, ones));
    }
#endif
    // ~ works on int, so the cast keeps the low byte: 0x0F becomes 0xF0.
    for (; x < n; ++x)
        d[x] = static_cast<Byte>(~s[x]);
}

// The complement of every sample is the complement of every byte, whatever the width.
void InvertInPlace(CPixels& pixels, int planes, int bytes)
{
    const int w = pixels.width;
    const int h = pixels.height;
    if (planes < 1 || w < 1 || h < 1)
        return;
    const std::size_t length = static_cast<std::size_t>(w) * bytes;
    for (int i = 0; i < planes; ++i) {
        if (Contiguous(pixels, length)) {
            InvertBytes(pixels.planes[i], pixels.planes[i], length * h);
            continue;
        }
        for (int r = 0; r < h; ++r)
            InvertBytes(Row(pixels, i, r), Row(pixels, i, r), length);
    }
}

// Serves 1-byte samples only, as the row length is the width itself.
void InvertFrom(CPixels& dst, const CPixels& src, int planes)
{
    const int w = dst.width;
    const int h = dst.height;
    if (planes < 1 || w < 1 || h < 1)
        return;
    const std::size_t length = static_cast<std::size_t>(w);
    for (int i = planes - 1; i >= 0; --i) {
        for (int r = h - 1; r >= 0; --r) {
            Byte* d = Row(dst, i, r);
            const Byte* s = Row(src, i, r);
            // The same row or disjoint rows suit InvertBytes. A partial overlap goes byte by byte
            // from the right, so with d one byte past s each source byte is read before it is
            // overwritten.
            if (d == s || !Overlap(d, s, length)) {
                InvertBytes(d, s, length);
                continue;
            }
            for (int x = w - 1; x >= 0; --x)
                d[x] = static_cast<Byte>(~s[x]);
        }
    }
}

// The fronts' scan callbacks. A scan whose operands did not all join (an empty or
// mismatched rectangle) does nothing; planes beyond the shorter view are left alone.

template <int Bytes>
bool CopyPixelsScan(const CPixScanner& scanner, void*)
{
    if (scanner.GetOperandCount() < 2)
        return false;
    CPixIterator& dst = scanner.GetOperand(0);
    CPixIterator& src = scanner.GetOperand(1);
    CopyPlanes(dst.GetPixels(), src.GetPixels(), std::min(dst.GetPlaneCount(), src.GetPlaneCount()), Bytes);
    dst.Changed();
    return true;
}

template <typename T>
bool SwapPixelsScan(const CPixScanner& scanner, void*)
{
    if (scanner.GetOperandCount() < 2)
        return false;
    CPixIterator& a = scanner.GetOperand(0);
    CPixIterator& b = scanner.GetOperand(1);
    SwapPlanes<T>(a.GetPixels(), b.GetPixels(), std::min(a.GetPlaneCount(), b.GetPlaneCount()));
    // Both sides were written, so both are marked.
    a.Changed();
    b.Changed();
    return true;
}

// values is the second argument given to Scan. Each call reads it from the first entry again, so
// separate calls fill alike.
template <typename T>
bool FillPlanesScan(const CPixScanner& scanner, void* values)
{
    if (scanner.GetOperandCount() < 1)
        return false;
    CPixIterator& it = scanner.GetOperand(0);
    FillPlanesOf<T>(it.GetPixels(), values, it.GetPlaneCount());
    it.Changed();
    return true;
}

template <int Bytes>
bool InvertPixelsScan(const CPixScanner& scanner, void*)
{
    if (scanner.GetOperandCount() < 1)
        return false;
    CPixIterator& it = scanner.GetOperand(0);
    InvertInPlace(it.GetPixels(), it.GetPlaneCount(), Bytes);
    it.Changed();
    return true;
}

// Plain functions of the Callback shape, one for each operation and sample width; d matters only
// to the fills, which read their values from it.
bool CopyPixelsScan_8(const CPixScanner& s, void* d)
{
    return CopyPixelsScan<1>(s, d);
}
bool CopyPixelsScan_16(const CPixScanner& s, void* d)
{
    return CopyPixelsScan<2>(s, d);
}
bool CopyPixelsScan_32(const CPixScanner& s, void* d)
{
    return CopyPixelsScan<4>(s, d);
}
bool SwapPixelsScan_8(const CPixScanner& s, void* d)
{
    return SwapPixelsScan<std::uint8_t>(s, d);
}
bool SwapPixelsScan_16(const CPixScanner& s, void* d)
{
    return SwapPixelsScan<std::uint16_t>(s, d);
}
bool SwapPixelsScan_32(const CPixScanner& s, void* d)
{
    return SwapPixelsScan<std::uint32_t>(s, d);
}
bool FillPlanesScan_8(const CPixScanner& s, void* d)
{
    return FillPlanesScan<std::uint8_t>(s, d);
}
bool FillPlanesScan_16(const CPixScanner& s, void* d)
{
    return FillPlanesScan<std::uint16_t>(s, d);
}
bool FillPlanesScan_32(const CPixScanner& s, void* d)
{
    return FillPlanesScan<std::uint32_t>(s, d);
}
bool InvertPixelsScan_8(const CPixScanner& s, void* d)
{
    return InvertPixelsScan<1>(s, d);
}
bool InvertPixelsScan_16(const CPixScanner& s, void* d)
{
    return InvertPixelsScan<2>(s, d);
}
bool InvertPixelsScan_32(const CPixScanner& s, void* d)
{
    return InvertPixelsScan<4>(s, d);
}

using Callback = CPixScanner::Callback;

// Another sample width gives null, and the callers then skip the scan and leave the pixels as they
// were.
Callback PickBySampleBits(int bits, Callback c8, Callback c16, Callback c32)
{
    switch (bits) {
    case 8:
        return c8;
    case 16:
        return c16;
    case 32:
        return c32;
    default:
        return nullptr;
    }
}

} // namespace

// The plane count is taken from dst alone, where the scans use the smaller of two counts, so src
// must have at least as many planes.
void CopyPix_8(CPixels& dst, const CPixels& src)
{
    CopyPlanes(dst, src, dst.planeCount, 1);
}
void CopyPix_16(CPixels& dst, const CPixels& src)
{
    CopyPlanes(dst, src, dst.planeCount, 2);
}
void CopyPix_32(CPixels& dst, const CPixels& src)
{
    CopyPlanes(dst, src, dst.planeCount, 4);
}
// The size and plane count come from a; b must match or exceed both.
void SwapPix_8(CPixels& a, CPixels& b)
{
    SwapPlanes<std::uint8_t>(a, b, a.planeCount);
}
void SwapPix_16(CPixels& a, CPixels& b)
{
    SwapPlanes<std::uint16_t>(a, b, a.planeCount);
}
void SwapPix_32(CPixels& a, CPixels& b)
{
    SwapPlanes<std::uint32_t>(a, b, a.planeCount);
}
void FillPix_8(CPixels& pixels, const void* values)
{
    FillPlanesOf<std::uint8_t>(pixels, values, pixels.planeCount);
}
void FillPix_16(CPixels& pixels, const void* values)
{
    FillPlanesOf<std::uint16_t>(pixels, values, pixels.planeCount);
}
void FillPix_32(CPixels& pixels, const void* values)
{
    FillPlanesOf<std::uint32_t>(pixels, values, pixels.planeCount);
}
void InvertPix_8(CPixels& pixels)
{
    InvertInPlace(pixels, pixels.planeCount, 1);
}
// Unlike the one-view form, this starts at the last plane and row, which matters only for
// overlapping views.
void InvertPix_8(CPixels& dst, const CPixels& src)
{
    InvertFrom(dst, src, dst.planeCount);
}
void InvertPix_16(CPixels& pixels)
{
    InvertInPlace(pixels, pixels.planeCount, 2);
}
void InvertPix_32(CPixels& pixels)
{
    InvertInPlace(pixels, pixels.planeCount, 4);
}

void CopyPixels(CPixmap& dst, const CPixmap& src, const CRectL& dstRect, const CRectL& srcRect, int dstFirstPlane,
                int dstPlanes, int srcFirstPlane, int srcPlanes)
{
    // The source is only read: its iterator checks its tiles in unchanged.
    CPixScanner scanner(dst, const_cast<CPixmap&>(src), dstRect, srcRect, dstFirstPlane, dstPlanes, srcFirstPlane,
                        srcPlanes);
    // Only dst is asked for its sample width, so src must have the same one: the 16-bit callback
    // reads 2 bytes per sample from the source too.
    if (Callback scan = PickBySampleBits(dst.GetPixBits(), CopyPixelsScan_8, CopyPixelsScan_16, CopyPixelsScan_32))
        scanner.Scan(scan, nullptr);
}

void CopyPixels(CPixmap& dst, const CPixmap& src, int dstFirstPlane, int dstPlanes, int srcFirstPlane, int srcPlanes)
{
    CopyPixels(dst, src, dst.Bounds(), src.Bounds(), dstFirstPlane, dstPlanes, srcFirstPlane, srcPlanes);
}

void SwapPixels(CPixmap& a, CPixmap& b, const CRectL& aRect, const CRectL& bRect, int aFirstPlane, int aPlanes,
                int bFirstPlane, int bPlanes)
{
    CPixScanner scanner(a, b, aRect, bRect, aFirstPlane, aPlanes, bFirstPlane, bPlanes);
    // The width of a alone decides the callback, so b must have samples of the same width.
    if (Callback scan = PickBySampleBits(a.GetPixBits(), SwapPixelsScan_8, SwapPixelsScan_16, SwapPixelsScan_32))
        scanner.Scan(scan, nullptr);
}

void SwapPixels(CPixmap& a, CPixmap& b)
{
    SwapPixels(a, b, a.Bounds(), b.Bounds(), 0, -1, 0, -1);
}

void FillPlanes(CPixmap& pixmap, const CRectL& rect, const void* values, int firstPlane, int planes)
{
    CPixScanner scanner(pixmap, rect, firstPlane, planes);
    // The cast only fits the callback's void*; FillPlanesOf copies from values and never writes to
    // it.
    if (Callback scan = PickBySampleBits(pixmap.GetPixBits(), FillPlanesScan_8, FillPlanesScan_16, FillPlanesScan_32))
        scanner.Scan(scan, const_cast<void*>(values));
}

void FillPlanes(CPixmap& pixmap, const void* values, int firstPlane, int planes)
{
    FillPlanes(pixmap, pixmap.Bounds(), values, firstPlane, planes);
}

// Inverting the same area twice restores it: a 16-bit 0x00FF becomes 0xFF00 and then 0x00FF again.
void InvertPixels(CPixmap& pixmap, const CRectL& rect, int firstPlane, int planes)
{
    CPixScanner scanner(pixmap, rect, firstPlane, planes);
    if (Callback scan =
            PickBySampleBits(pixmap.GetPixBits(), InvertPixelsScan_8, InvertPixelsScan_16, InvertPixelsScan_32))
        scanner.Scan(scan, nullptr);
}

void InvertPixels(CPixmap& pixmap)
{
    InvertPixels(pixmap, pixmap.Bounds(), 0, -1);
}

} // namespace Kalvex
