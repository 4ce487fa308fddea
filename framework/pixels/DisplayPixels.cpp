/*
 * Interleaves planar 8-bit samples into four-byte pixels along two routes that share
 * InterleaveRow. On the scanner route a front checks sample sizes, picks a callback by the
 * source's plane count and starts a scan; the callback runs its kernel on the two operands' views
 * and then marks the destination changed. On the direct route a converter gets both views and
 * their common size from Views and loops over the rows inside it. The per-segment kernels check
 * nothing, so sample size and plane count must be settled before they run. The blend table is the
 * one object shared between calls.
 */
#include "framework/pixels/DisplayPixels.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/pixels/CBlendTable.h"
#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScanner.h"
#include "framework/pixels/CPixmap.h"

namespace Kalvex {

namespace {

// a x v / 255 rounded, as the blend table holds it, without the table.
inline unsigned Mul255(unsigned a, unsigned v)
{
    // Adding t >> 8 before the last shift turns a division by 256 into a rounded division by 255.
    // With a = 128 and v = 200, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100 (exactly
    // 100.39). For 255 and 255 the sum peaks at 65407, so every step fits in 16 unsigned bits,
    // which the vector form in InterleaveRow depends on.
    const unsigned t = a * v + 128;
    return (t + (t >> 8)) >> 8;
}

// Row kernels over n pixels; null alpha means 255, null green and blue mean
// gray from red. With premultiply the colours are scaled by alpha.
template <bool Premultiply>
void InterleaveRow(unsigned char* d, const unsigned char* a, const unsigned char* r, const unsigned char* g,
                   const unsigned char* b, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // The vector loop loads from alpha, green and blue without testing them, so a row that lacks
    // one of the three goes wholly through the scalar loop.
    if (a && g && b) {
        const __m128i zero = _mm_setzero_si128();
        [[maybe_unused]] const __m128i bias = _mm_set1_epi16(128);
        for (; i + 16 <= n; i += 16) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            __m128i vr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
            __m128i vg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i));
            __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if constexpr (Premultiply) {
                const __m128i alo = _mm_unpacklo_epi8(va, zero), ahi = _mm_unpackhi_epi8(va, zero);
                auto mul = [&](__m128i c) {
                    // Same arithmetic as Mul255 in eight 16-bit lanes. The low half of the product
                    // is enough because 255 * 255 + 128 = 65153 stays below 65536; the shifts must
                    // be logical, since such values have the top bit set. Results are at most 255,
                    // so the final pack never saturates.
                    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), alo), bias);
                    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), ahi), bias);
                    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
                    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
                    return _mm_packus_epi16(lo, hi);
                };
                vr = mul(vr);
                vg = mul(vg);
                vb = mul(vb);
            }
            // Two rounds of unpacking build the pixels: bytes pair up as a,r and g,b, then those
            // pairs join as a,r,g,b. The low halves carry pixels 0 to 7 and the high halves 8 to
            // 15, so the four stores below must keep this order.
            const __m128i arLo = _mm_unpacklo_epi8(va, vr), arHi = _mm_unpackhi_epi8(va, vr);
            const __m128i gbLo = _mm_unpacklo_epi8(vg, vb), gbHi = _mm_unpackhi_epi8(vg, vb);
            __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
            _mm_storeu_si128(out, _mm_unpacklo_epi16(arLo, gbLo));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(arLo, gbLo));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(arHi, gbHi));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(arHi, gbHi));
        }
    }
#endif
    // Continues at the i the vector loop reached, or at 0 if it did not run. With n = 37 and all
    // planes present, pixels 0 to 31 are done above and 32 to 36 here; both loops must round alike
    // or the row's tail would differ.
    for (; i < n; ++i) {
        const unsigned av = a ? a[i] : 255u;
        unsigned rv = r[i], gv = g ? g[i] : rv, bv = b ? b[i] : rv;
        if constexpr (Premultiply) {
            rv = Mul255(av, rv);
            gv = Mul255(av, gv);
            bv = Mul255(av, bv);
        }
        d[4 * i] = static_cast<unsigned char>(av);
        d[4 * i + 1] = static_cast<unsigned char>(rv);
        d[4 * i + 2] = static_cast<unsigned char>(gv);
        d[4 * i + 3] = static_cast<unsigned char>(bv);
    }
}

// Colour bytes 1..3 only; byte 0 stays.
void ColorBytesRow(unsigned char* d, const unsigned char* r, const unsigned char* g, const unsigned char* b, int n)
{
    // Green and blue may each be null and then repeat red, which is how the gray converter with a
    // mask calls this. The destination is read as well as written in the vector loop, because byte
    // 0 has to survive.
    int i = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: (r, g, b, 0) words moved up a byte over the kept byte 0.
    const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi32(0xFF);
    for (; i + 16 <= n; i += 16) {
        const __m128i vr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
        const __m128i vg = g ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i)) : vr;
        const __m128i vb = b ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)) : vr;
        // Each 32-bit word ends up as r, g, b, 0 from its lowest byte. The zero on top is what the
        // shift by 8 pushes out, leaving byte 0 clear for the kept value to be or-ed in.
        const __m128i rgLo = _mm_unpacklo_epi8(vr, vg), rgHi = _mm_unpackhi_epi8(vr, vg);
        const __m128i bLo = _mm_unpacklo_epi8(vb, zero), bHi = _mm_unpackhi_epi8(vb, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(rgLo, bLo), _mm_unpackhi_epi16(rgLo, bLo),
                                  _mm_unpacklo_epi16(rgHi, bHi), _mm_unpackhi_epi16(rgHi, bHi)};
        __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
        for (int k = 0; k < 4; ++k) {
            const __m128i kept = _mm_and_si128(_mm_loadu_si128(out + k), keep);
            _mm_storeu_si128(out + k, _mm_or_si128(kept, _mm_slli_epi32(words[k], 8)));
        }
    }
#endif
    for (; i < n; ++i) {
        d[4 * i + 1] = r[i];
        d[4 * i + 2] = g ? g[i] : r[i];
        d[4 * i + 3] = b ? b[i] : r[i];
    }
}

// A view pair that the converters can walk: the common size of two views, the
// source holding at least planes planes.
struct Walk {
    int width = 0, height = 0;
};

// Takes the smaller width and the smaller height: a 100 x 50 destination and an 80 x 60 source
// give a walk of 80 x 50. Returns false for views without planes, too few source planes or an
// empty size; w is meaningful only after true.
bool Common(const CPixels& d, const CPixels& s, int planes, Walk& w)
{
    if (!d.planes || !s.planes || s.planeCount < planes || d.planeCount < 1)
        return false;
    w.width = std::min(d.width, s.width);
    w.height = std::min(d.height, s.height);
    return w.width > 0 && w.height > 0;
}

// Compares the width of one whole destination pixel: 32 for the four-byte layouts, 8 for inverted
// gray and for masks.
bool DisplayBits(const CPixels& d, int bits)
{
    return d.columnBits == bits;
}

// The row offset is multiplied in pointer width, so a tall view with long rows does not overflow
// int. The plane index and y are not checked here.
const unsigned char* Row(const CPixels& p, int plane, int y)
{
    return p.planes[plane] + std::intptr_t(y) * p.rowBytes;
}
unsigned char* Row(CPixels& p, int plane, int y)
{
    return p.planes[plane] + std::intptr_t(y) * p.rowBytes;
}

// Views of every plane over the two rectangles, or false when there is nothing to convert.
bool Views(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr, const CRectL& dr, int planes,
           int bits, CPixels& s, CPixels& d, Walk& w)
{
    // Both views are made before anything is judged; the sample sizes are then tested ahead of the
    // common size. Callers must not touch s, d or w when this returns false.
    source.MakeSubPixels(s, sr, 0, -1);
    destination.MakeSubPixels(d, dr, 0, -1);
    return source.GetPixBits() == 8 && DisplayBits(d, bits) && Common(d, s, planes, w);
}

// Visits rows from the last to the first. The row bodies used here carry nothing from one row to
// the next, so no result hangs on that direction.
template <typename F>
void ForRows(const Walk& w, F&& row)
{
    for (int y = w.height - 1; y >= 0; --y)
        row(y);
}

} // namespace

// Walks the destination's size, so the source view must be at least as large and hold three
// planes. A null alpha makes InterleaveRow write 255 into byte 0; the second pass then clears it,
// and must therefore come after.
void MakeRGBDisplayPix_RGB(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y) {
        unsigned char* out = Row(d, 0, y);
        InterleaveRow<false>(out, nullptr, Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), d.width);
        for (int x = 0; x < d.width; ++x)
            out[4 * x] = 0;
    }
}

// Null green and blue make InterleaveRow repeat plane 0 in all three colour bytes; byte 0 is
// cleared afterwards as in the RGB kernel.
void MakeRGBDisplayPix_Gray(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y) {
        unsigned char* out = Row(d, 0, y);
        InterleaveRow<false>(out, nullptr, Row(s, 0, y), nullptr, nullptr, d.width);
        for (int x = 0; x < d.width; ++x)
            out[4 * x] = 0;
    }
}

// Alpha is the fourth source plane but the first byte of the pixel, hence plane 3 is passed ahead
// of planes 0 to 2.
void MakeARGBDisplayPix_ARGB(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y)
        InterleaveRow<false>(Row(d, 0, y), Row(s, 3, y), Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), d.width);
}

void MakeARGBDisplayPix_RGB(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y)
        InterleaveRow<false>(Row(d, 0, y), nullptr, Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), d.width);
}

// In a two-plane source plane 0 is gray and plane 1 alpha.
void MakeARGBDisplayPix_AGray(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y)
        InterleaveRow<false>(Row(d, 0, y), Row(s, 1, y), Row(s, 0, y), nullptr, nullptr, d.width);
}

void MakeARGBDisplayPix_Gray(CPixels& d, const CPixels& s)
{
    for (int y = 0; y < d.height; ++y)
        InterleaveRow<false>(Row(d, 0, y), nullptr, Row(s, 0, y), nullptr, nullptr, d.width);
}

// Bytes 1, 2, 3, 4 become 4, 3, 2, 1. A second run over the same pixels restores them.
void SwapRGBDisplayPix(CPixels& p)
{
    for (int y = 0; y < p.height; ++y) {
        unsigned char* row = Row(p, 0, y);
        for (int x = 0; x < p.width; ++x) {
            unsigned char* q = row + 4 * x;
            std::swap(q[0], q[3]);
            std::swap(q[1], q[2]);
        }
    }
}

namespace {

// Common body of the conversion callbacks; the kernel is a template argument, so each callback is
// its own plain function. Operand 0 is written and operand 1 read, and Changed() follows the
// kernel so that the mark covers finished pixels.
template <void (*Kernel)(CPixels&, const CPixels&)>
bool PairScan(const CPixScanner& scanner)
{
    if (scanner.GetOperandCount() < 2)
        return false;
    CPixIterator& destination = scanner.GetOperand(0);
    CPixIterator& source = scanner.GetOperand(1);
    Kernel(destination.GetPixels(), source.GetPixels());
    destination.Changed();
    return true;
}

// The kernels read 8-bit planes and write one plane of 32-bit pixels.
bool Displayable(const CPixmap& destination, const CPixmap& source)
{
    // The kernels step four bytes per destination pixel and one byte per source sample, so any
    // other sample size would make them address wrong memory.
    return destination.GetPixBits() == 32 && source.GetPixBits() == 8 && source.GetPlanes() >= 1;
}

// The destination goes in first because PairScan takes operand 0 as its target. One destination
// plane is scanned against the first planes source planes, so planes must cover what the chosen
// kernel reads.
void ScanPair(CPixmap& destination, const CPixmap& source, const CRectL& dr, const CRectL& sr, int planes,
              CPixScanner::Callback callback)
{
    // The source is only read: its iterator checks its tiles in unchanged.
    CPixScanner scanner(destination, const_cast<CPixmap&>(source), dr, sr, 0, 1, 0, planes);
    scanner.Scan(callback, nullptr);
}

} // namespace

// These adapters give each kernel the scanner's callback signature. The data pointer is ignored,
// and ScanPair passes null for it.
bool MakeRGBDisplayScan_RGB(const CPixScanner& s, void*)
{
    return PairScan<MakeRGBDisplayPix_RGB>(s);
}
bool MakeRGBDisplayScan_Gray(const CPixScanner& s, void*)
{
    return PairScan<MakeRGBDisplayPix_Gray>(s);
}
bool MakeARGBDisplayScan_ARGB(const CPixScanner& s, void*)
{
    return PairScan<MakeARGBDisplayPix_ARGB>(s);
}
bool MakeARGBDisplayScan_RGB(const CPixScanner& s, void*)
{
    return PairScan<MakeARGBDisplayPix_RGB>(s);
}
bool MakeARGBDisplayScan_AGray(const CPixScanner& s, void*)
{
    return PairScan<MakeARGBDisplayPix_AGray>(s);
}
bool MakeARGBDisplayScan_Gray(const CPixScanner& s, void*)
{
    return PairScan<MakeARGBDisplayPix_Gray>(s);
}

// Works on a single operand that is both read and written, so it needs no source and marks the
// same iterator it has just changed.
bool SwapRGBDisplayScan(const CPixScanner& scanner, void*)
{
    if (scanner.GetOperandCount() < 1)
        return false;
    CPixIterator& it = scanner.GetOperand(0);
    SwapRGBDisplayPix(it.GetPixels());
    it.Changed();
    return true;
}

void MakeRGBDisplayPixels(CPixmap& destination, const CPixmap& source)
{
    MakeRGBDisplayPixels(destination, source, destination.Bounds(), source.Bounds());
}

void MakeRGBDisplayPixels(CPixmap& destination, const CPixmap& source, const CRectL& dr, const CRectL& sr)
{
    if (!Displayable(destination, source))
        return;
    // A two-plane source takes the gray branch: only plane 0 is scanned and its second plane is
    // left out. Planes beyond the third are likewise not scanned.
    if (source.GetPlanes() >= 3)
        ScanPair(destination, source, dr, sr, 3, MakeRGBDisplayScan_RGB);
    else
        ScanPair(destination, source, dr, sr, 1, MakeRGBDisplayScan_Gray);
}

void MakeARGBDisplayPixels(CPixmap& destination, const CPixmap& source)
{
    MakeARGBDisplayPixels(destination, source, destination.Bounds(), source.Bounds());
}

void MakeARGBDisplayPixels(CPixmap& destination, const CPixmap& source, const CRectL& dr, const CRectL& sr)
{
    if (!Displayable(destination, source))
        return;
    // The plane count doubles as the table index, so kScans must stay ordered by planes: 2 planes
    // pick entry 1, gray with alpha. A source of 5 planes is clamped to 4 and its last plane
    // ignored.
    const int planes = std::clamp(source.GetPlanes(), 1, 4);
    static constexpr CPixScanner::Callback kScans[] = {MakeARGBDisplayScan_Gray, MakeARGBDisplayScan_AGray,
                                                       MakeARGBDisplayScan_RGB, MakeARGBDisplayScan_ARGB};
    ScanPair(destination, source, dr, sr, planes, kScans[planes - 1]);
}

void SwapRGBDisplayPixels(CPixmap& pixmap)
{
    SwapRGBDisplayPixels(pixmap, pixmap.Bounds());
}

void SwapRGBDisplayPixels(CPixmap& pixmap, const CRectL& rect)
{
    // Each sample is handled as four separate bytes, so maps of another sample size are left as
    // they are.
    if (pixmap.GetPixBits() != 32)
        return;
    CPixScanner scanner(pixmap, rect, 0, -1);
    scanner.Scan(SwapRGBDisplayScan, nullptr);
}

void PrepareDisplayGray(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr, const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 1, 8, s, d, w))
        return;
    // The only converter here with a one-byte destination pixel. Gray 0 becomes 255, 255 becomes 0
    // and 100 becomes 155.
    ForRows(w, [&](int y) {
        const unsigned char* g = Row(s, 0, y);
        unsigned char* out = Row(d, 0, y);
        for (int x = w.width - 1; x >= 0; --x)
            out[x] = static_cast<unsigned char>(255 - g[x]);
    });
}

void PrepareDisplayGrayAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr,
                             const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 2, 32, s, d, w))
        return;
    // Plane 1 goes to byte 0 unchanged and gray is not scaled by it.
    ForRows(w,
            [&](int y) { InterleaveRow<false>(Row(d, 0, y), Row(s, 1, y), Row(s, 0, y), nullptr, nullptr, w.width); });
}

void PrepareDisplayGrayAlpha(const CMemoryPixmap& source, CDisplayPixmap& color, CDisplayPixmap& mask, const CRectL& sr,
                             const CRectL& dr)
{
    CPixels s, d, m;
    Walk w, wm;
    if (!Views(source, color, sr, dr, 2, 32, s, d, w))
        return;
    // The mask is checked before the first write, so an unfit mask leaves the colour pixmap
    // untouched too.
    mask.MakeSubPixels(m, dr, 0, -1);
    if (!DisplayBits(m, 8) || !Common(m, s, 2, wm))
        return;
    // Both outputs are cut to the area they share: colour 100 wide and mask 80 wide gives 80
    // columns in each, which keeps every mask byte paired with a colour pixel.
    w.width = std::min(w.width, wm.width);
    w.height = std::min(w.height, wm.height);
    ForRows(w, [&](int y) {
        ColorBytesRow(Row(d, 0, y), Row(s, 0, y), nullptr, nullptr, w.width);
        std::copy_n(Row(s, 1, y), w.width, Row(m, 0, y));
    });
}

void PrepareDisplayGrayToRGBNoAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr,
                                    const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 1, 32, s, d, w))
        return;
    // A null alpha gives the opaque 255 in byte 0, whatever further planes the source has.
    ForRows(w, [&](int y) { InterleaveRow<false>(Row(d, 0, y), nullptr, Row(s, 0, y), nullptr, nullptr, w.width); });
}

void PrepareDisplayRGB(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr, const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 3, 32, s, d, w))
        return;
    // Uses ColorBytesRow rather than InterleaveRow because byte 0 must keep what the destination
    // already holds.
    ForRows(w, [&](int y) { ColorBytesRow(Row(d, 0, y), Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), w.width); });
}

void PrepareDisplayRGBAlphaNoBlend(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr,
                                   const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 4, 32, s, d, w))
        return;
    // Colours are stored as they are in the source; the premultiplying variant differs only in the
    // template argument and the table request.
    ForRows(w, [&](int y) {
        InterleaveRow<false>(Row(d, 0, y), Row(s, 3, y), Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), w.width);
    });
}

void PrepareDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr,
                            const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 4, 32, s, d, w))
        return;
    // The table is made as users expect it to exist afterwards; the rows compute
    // its entries exactly instead of looking them up.
    CBlendTable::Get(true);
    // Alpha 128 with red 200 stores 128 and 100; alpha 0 makes all colour bytes 0, and alpha 255
    // leaves them unchanged.
    ForRows(w, [&](int y) {
        InterleaveRow<true>(Row(d, 0, y), Row(s, 3, y), Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), w.width);
    });
}

void PrepareDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& color, CDisplayPixmap& mask, const CRectL& sr,
                            const CRectL& dr)
{
    CPixels s, d, m;
    Walk w, wm;
    if (!Views(source, color, sr, dr, 4, 32, s, d, w))
        return;
    // Same order as the gray version with a mask: colour and mask must both pass before anything
    // is written, and the smaller size rules. Alpha comes from plane 3 here and goes only into the
    // mask.
    mask.MakeSubPixels(m, dr, 0, -1);
    if (!DisplayBits(m, 8) || !Common(m, s, 4, wm))
        return;
    w.width = std::min(w.width, wm.width);
    w.height = std::min(w.height, wm.height);
    ForRows(w, [&](int y) {
        ColorBytesRow(Row(d, 0, y), Row(s, 0, y), Row(s, 1, y), Row(s, 2, y), w.width);
        std::copy_n(Row(s, 3, y), w.width, Row(m, 0, y));
    });
}

void MatDisplayRGBAlpha(const CMemoryPixmap& source, CDisplayPixmap& destination, const CRectL& sr, const CRectL& dr)
{
    CPixels s, d;
    Walk w;
    if (!Views(source, destination, sr, dr, 1, 32, s, d, w))
        return;
    const CBlendTable* table = CBlendTable::Get(true);
    // Unlike PrepareDisplayRGBAlpha this converter looks its products up, so without a table it
    // leaves the destination unchanged.
    if (!table)
        return;
    const unsigned char* t = table->Table();
    ForRows(w, [&](int y) {
        const unsigned char* matte = Row(s, 0, y);
        unsigned char* out = Row(d, 0, y);
        for (int x = w.width - 1; x >= 0; --x) {
            // The table has one 256-byte row per matte value, indexed by colour. Matte 128 starts
            // at offset 32768, and entry 200 of that row holds 100. The colours are read from the
            // destination and replaced in place, so running this twice scales them twice.
            const unsigned char* row = t + matte[x] * 256;
            unsigned char* p = out + 4 * x;
            p[0] = matte[x];
            p[1] = row[p[1]];
            p[2] = row[p[2]];
            p[3] = row[p[3]];
        }
    });
}

} // namespace Kalvex
