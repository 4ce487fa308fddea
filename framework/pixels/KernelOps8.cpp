/*
 * Computes each output sample from a 3 x 3 neighbourhood, either of the image itself or of a
 * separate texture. Three row pointers are set up per destination row and slide along with x. For
 * the directional operations the direction is resolved once, outside the loops, into a template
 * constant that selects which neighbours are added and which subtracted. The differences pass
 * through a caller's gain table, indexed by sums of samples, before the result is limited to a
 * byte. Softening uses no table and keeps the low byte of its quotient instead.
 */
#include "framework/pixels/KernelOps8.h"

#include <cstdint>

#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

using pixops::Pin;
using pixops::Row;

namespace {

// The three source rows around destination row y: above, centre, below.
struct Rows3 {
    // All three point at the left border column, so the centre for destination x is c[x + 1].
    const unsigned char* n;
    const unsigned char* c;
    const unsigned char* s;
};

inline Rows3 RowsAt(const CPixels& v, int plane, int y)
{
    // The last destination row, H - 1, reads source row H + 1, which is why the source needs H + 2
    // rows.
    return Rows3{Row(v, plane, y), Row(v, plane, y + 1), Row(v, plane, y + 2)};
}

// The two sums of a direction at destination x (source columns x .. x + 2).
template <unsigned int D>
inline void Sides(const Rows3& r, int x, int& a, int& b)
{
    // All neighbours are loaded before the caller writes its result, so a destination sample may
    // lie on one of them.
    const int nw = r.n[x], n = r.n[x + 1], ne = r.n[x + 2];
    const int w = r.c[x], e = r.c[x + 2];
    const int sw = r.s[x], s = r.s[x + 1], se = r.s[x + 2];
    // Each sum has three samples and so lies in 0 .. 765. For Down, a bottom row of 10, 20, 30
    // gives a = 60 and a top row of 1, 2, 3 gives b = 6.
    if constexpr (D == kDirection_Right) {
        a = ne + e + se, b = nw + w + sw;
    } else if constexpr (D == kDirection_Down) {
        a = sw + s + se, b = nw + n + ne;
    } else if constexpr (D == kDirection_Left) {
        a = nw + w + sw, b = ne + e + se;
    } else if constexpr (D == kDirection_Up) {
        a = nw + n + ne, b = sw + s + se;
    } else if constexpr (D == kDirection_DownRight) {
        a = e + se + s, b = w + nw + n;
    } else if constexpr (D == kDirection_DownLeft) {
        a = s + sw + w, b = n + ne + e;
    } else if constexpr (D == kDirection_UpLeft) {
        a = w + nw + n, b = e + se + s;
    } else {
        a = n + ne + e, b = w + sw + s;
    }
}

// Calls body.template operator()<D>() with the direction as a constant, so
// each direction has its own loop.
template <typename Body>
void Dispatch(EDirection direction, Body body)
{
    // Compared as unsigned, so a value outside the enumeration reaches the default instead of
    // matching a case.
    switch (static_cast<unsigned int>(direction)) {
    case kDirection_Right:
        body.template operator()<kDirection_Right>();
        break;
    case kDirection_Down:
        body.template operator()<kDirection_Down>();
        break;
    case kDirection_Left:
        body.template operator()<kDirection_Left>();
        break;
    case kDirection_Up:
        body.template operator()<kDirection_Up>();
        break;
    case kDirection_DownRight:
        body.template operator()<kDirection_DownRight>();
        break;
    case kDirection_DownLeft:
        body.template operator()<kDirection_DownLeft>();
        break;
    case kDirection_UpRight:
        body.template operator()<kDirection_UpRight>();
        break;
    default:
        body.template operator()<kDirection_UpLeft>();
        break;
    }
}

// Relief of texture plane 0 added to base(plane, y, x) for planes 0 .. n - 1.
template <int N, typename Base>
void Texturize(CPixels& dst, const CPixels& texture, const int* gain, EDirection direction, Base base)
{
    // The plane count is not consulted: dst must have at least N planes.
    if (pixops::NoArea(dst))
        return;
    Dispatch(direction, [&]<unsigned int D>() {
        for (int y = 0; y < dst.height; ++y) {
            Rows3 t = RowsAt(texture, 0, y);
            unsigned char* d[N];
            for (int p = 0; p < N; ++p)
                d[p] = Row(dst, p, y);
            for (int x = 0; x < dst.width; ++x) {
                int a, b;
                Sides<D>(t, x, a, b);
                // A flat texture has a equal to b, so the relief is 0 and the base shows through
                // unchanged.
                const int relief = gain[a] - gain[b];
                // The relief is computed once and shared by the planes. The base is read just
                // before its own position is written, so it may come from dst itself.
                for (int p = 0; p < N; ++p)
                    d[p][x] = Pin(base(p, y, x) + relief);
            }
        }
    });
}

} // namespace

void Sharp3x3Gain_8(CPixels& dst, const CPixels& src, const int* gain)
{
    if (pixops::Empty(dst))
        return;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            Rows3 r = RowsAt(src, p, y);
            unsigned char* d = Row(dst, p, y);
            // Rows run down and samples to the right for a reason: if dst and src share planes and
            // row size, result (x, y) lands on the top-left corner of its neighbourhood, which no
            // later position reads. Another order would feed results back into the filter.
            for (int x = 0; x < dst.width; ++x) {
                const int c = r.c[x + 1];
                const int around = r.n[x + 1] + r.s[x + 1] + r.c[x] + r.c[x + 2];
                // In a flat area 4c equals around and the gains cancel. With gain[i] = i / 4, c =
                // 100 and around = 360 give 100 + 100 - 90 = 110.
                d[x] = Pin(c + gain[4 * c] - gain[around]);
            }
        }
}

void Soften3x3Scale_8(CPixels& dst, const CPixels& src, int weight)
{
    // The divisor would be 0.
    if (weight == -4 || pixops::Empty(dst))
        return;
    // Widened before adding, since a weight near the top of the int range would overflow; the
    // products below are widened likewise.
    const std::int64_t divisor = static_cast<std::int64_t>(weight) + 4;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int y = 0; y < dst.height; ++y) {
            Rows3 r = RowsAt(src, p, y);
            unsigned char* d = Row(dst, p, y);
            for (int x = 0; x < dst.width; ++x) {
                const std::int64_t sum = static_cast<std::int64_t>(r.n[x + 1]) + r.s[x + 1] + r.c[x] + r.c[x + 2]
                    + static_cast<std::int64_t>(weight) * r.c[x + 1];
                // The quotient wraps rather than pins. Weight -2, neighbours totalling 40 and a
                // centre of 100 give (40 - 200) / 2 = -80, stored as 176.
                d[x] = static_cast<unsigned char>((sum / divisor) & 0xFF);
            }
        }
}

void Emboss3x3Gain_8(CPixels& dst, const CPixels& src, const int* gain, EDirection direction)
{
    if (pixops::Empty(dst))
        return;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        Dispatch(direction, [&]<unsigned int D>() {
            for (int y = 0; y < dst.height; ++y) {
                Rows3 r = RowsAt(src, p, y);
                unsigned char* d = Row(dst, p, y);
                for (int x = 0; x < dst.width; ++x) {
                    int a, b;
                    Sides<D>(r, x, a, b);
                    // Both gains come from the same table, so swapping to the opposite direction
                    // negates the relief.
                    d[x] = Pin(r.c[x + 1] + gain[a] - gain[b]);
                }
            }
        });
}

void Texturize1_8(CPixels& dst, const CPixels& src, const CPixels& texture, const int* gain, EDirection direction)
{
    // The image is read at (x, y) without the border offset; only the texture carries a border.
    Texturize<1>(dst, texture, gain, direction,
                 [&](int p, int y, int x) { return static_cast<int>(Row(src, p, y)[x]); });
}

void Texturize3_8(CPixels& dst, const CPixels& src, const CPixels& texture, const int* gain, EDirection direction)
{
    Texturize<3>(dst, texture, gain, direction,
                 [&](int p, int y, int x) { return static_cast<int>(Row(src, p, y)[x]); });
}

void TexturizeSolid1_8(CPixels& dst, const CPixels& texture, const unsigned char* solid, const int* gain,
                       EDirection direction)
{
    // The colour is indexed by plane and ignores the position, so solid needs one entry here and
    // three in the form below.
    Texturize<1>(dst, texture, gain, direction, [&](int p, int, int) { return static_cast<int>(solid[p]); });
}

void TexturizeSolid3_8(CPixels& dst, const CPixels& texture, const unsigned char* solid, const int* gain,
                       EDirection direction)
{
    Texturize<3>(dst, texture, gain, direction, [&](int p, int, int) { return static_cast<int>(solid[p]); });
}

} // namespace Kalvex
