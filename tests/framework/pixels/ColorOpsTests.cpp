/*
 * Checks the 8-bit colour conversions and mask compositing against hand-picked values and against
 * formulas written out here in plain arithmetic. ToHSV and ToRGB wrap the single-pixel calls; they
 * are compared with the formulas over a grid of inputs and also serve as the reference for the
 * calls that take whole views. Compositing has its own reference, the rounded product T, and runs
 * several kinds of call in turn over one destination map. The random generators have fixed seeds.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "KernelTestSupport.h"
#include "framework/pixels/ColorOps8.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

using Triple = std::array<int, 3>;

// The conversion overwrites its three byte arguments, so each input must lie in 0 to 255; the
// casts would wrap anything else.
Triple ToHSV(Triple c)
{
    unsigned char a = static_cast<unsigned char>(c[0]), b = static_cast<unsigned char>(c[1]),
                  d = static_cast<unsigned char>(c[2]);
    RGBToHSV_8(a, b, d);
    return {a, b, d};
}

Triple ToRGB(Triple c)
{
    unsigned char a = static_cast<unsigned char>(c[0]), b = static_cast<unsigned char>(c[1]),
                  d = static_cast<unsigned char>(c[2]);
    HSVToRGB_8(a, b, d);
    return {a, b, d};
}

TEST(ColorOps, RGBToHSVExamples)
{
    // Hue covers 0 to 255, with green at 85 and blue at 170. For {255, 0, 128} red is largest, 43
    // * (0 - 128) / 255 truncates to -21, and adding 256 gives 235.
    struct Case {
        Triple rgb, hsv;
    } cases[] = {{{255, 0, 0}, {0, 255, 255}},     {{0, 255, 0}, {85, 255, 255}},  {{0, 0, 255}, {170, 255, 255}},
                 {{255, 0, 128}, {235, 255, 255}}, {{100, 100, 100}, {0, 0, 100}}, {{0, 0, 0}, {0, 0, 0}},
                 {{200, 100, 50}, {14, 191, 200}}};
    for (const Case& c : cases)
        EXPECT_EQ(ToHSV(c.rgb), c.hsv) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

TEST(ColorOps, HSVToRGBExamples)
{
    // Primaries do not come back exactly: hue 0 at full saturation gives green 1, because (65535 -
    // 255 * 255) * 256 * 255 / 16777216 is 1.98, cut to 1.
    struct Case {
        Triple hsv, rgb;
    } cases[] = {{{0, 255, 255}, {255, 1, 0}},    {{43, 255, 255}, {254, 255, 0}}, {{85, 255, 255}, {4, 255, 0}},
                 {{170, 255, 255}, {0, 10, 255}}, {{42, 255, 255}, {255, 252, 0}}, {{255, 255, 255}, {255, 0, 16}}};
    for (const Case& c : cases)
        EXPECT_EQ(ToRGB(c.hsv), c.rgb) << c.hsv[0];
    // Zero saturation must return the value itself. The general formula would give 255 * 77 / 256
    // = 76 for the low channel, so grey is a case of its own and the grid test starts s at 1.
    for (int h = 0; h < 256; ++h)
        EXPECT_EQ(ToRGB({h, 0, 77}), (Triple{77, 77, 77}));
    EXPECT_EQ(ToRGB(ToHSV({200, 100, 50})), (Triple{200, 100, 50}));
    EXPECT_EQ(ToRGB(ToHSV({255, 0, 0})), (Triple{255, 1, 0}));
}

// The formulas over the whole cube, written apart from the kernel's form.
TEST(ColorOps, ConversionsFollowTheFormulasOverTheCube)
{
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                int v = std::max({r, g, b}), lo = std::min({r, g, b});
                Triple want{0, 0, 0};
                // Black keeps the zeros in want, which also keeps v = 0 out of the division below.
                if (v != 0) {
                    int delta = v - lo, h = 0;
                    // The order of the tests decides ties. Yellow {255, 255, 0} takes the red
                    // branch and gets 43, where the green one would give 85 - 43 = 42. Greys have
                    // delta 0 and keep hue 0.
                    if (delta)
                        h = r == v   ? 43 * (g - b) / delta
                            : g == v ? 85 + 43 * (b - r) / delta
                                     : 170 + 43 * (r - g) / delta;
                    want = {(h % 256 + 256) % 256, (v / 2 + 255 * delta) / v, v};
                }
                ASSERT_EQ(ToHSV({r, g, b}), want) << r << "," << g << "," << b;
            }
    for (int h = 0; h < 256; ++h)
        for (int s = 1; s < 256; s += 9)
            for (int v = 0; v < 256; v += 11) {
                // Splits hue into six sectors starting at 0, 43, 86, 129, 172 and 215: 42 * 191 /
                // 8192 is 0 and 43 * 191 / 8192 is 1. Hue 255 gives 5, the last table index.
                unsigned sector = static_cast<unsigned>(h) * 191 / 8192;
                // The position inside the sector is 0 to 42, so f runs from 0 to 252 and part
                // never sees a negative product.
                double f = 6.0 * ((h - 43 * static_cast<int>(sector)) % 256);
                auto part = [&](double k) {
                    return static_cast<int>(std::floor((65535.0 - k * s) * 256.0 * v / 16777216.0));
                };
                int p = (255 - s) * v / 256, q = part(f), t = part(255 - f);
                const Triple table[6] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
                ASSERT_EQ(ToRGB({h, s, v}), table[sector]) << h << "," << s << "," << v;
            }
}

TEST(ColorOps, PlaneFormsConvertEveryPixel)
{
    std::mt19937 rng(31);
    auto src = RandomMap(rng, 8, 9, 4, 3, 1);
    auto dst = RandomMap(rng, 8, 11, 4, 4, 4);
    CPixels s = View(*src, 0, 0, 0, 0), d = View(*dst, 2, 0, 9, 4);
    RGBToHSV_8(d, s);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) {
            Triple want = ToHSV({At(s, 0, x, y), At(s, 1, x, y), At(s, 2, x, y)});
            ASSERT_EQ((Triple{At(d, 0, x, y), At(d, 1, x, y), At(d, 2, x, y)}), want);
        }
    // d must keep its HSV values, the input for the expected RGB below, so the in-place conversion
    // runs on a copy.
    auto copy = std::make_unique<CMemoryPixmap>(*dst);
    CPixels back = View(*copy, 2, 0, 9, 4);
    HSVToRGB_8(back);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) {
            Triple want = ToRGB({At(d, 0, x, y), At(d, 1, x, y), At(d, 2, x, y)});
            ASSERT_EQ((Triple{At(back, 0, x, y), At(back, 1, x, y), At(back, 2, x, y)}), want);
            ASSERT_EQ(At(back, 3, x, y), At(d, 3, x, y)); // the fourth plane is left alone
        }
    CPixels inPlace = View(*src, 0, 0, 0, 0);
    // Taken before the in-place conversion, because the RGB input is needed again at the end.
    auto snapshot = std::make_unique<CMemoryPixmap>(*src);
    CPixels orig = View(*snapshot, 0, 0, 0, 0);
    RGBToHSV_8(inPlace);
    CPixels hsv = View(*dst, 2, 0, 9, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            for (int p = 0; p < 3; ++p)
                ASSERT_EQ(At(inPlace, p, x, y), At(hsv, p, x, y));
    // Overwrites the HSV values in dst that the hsv view was just reading, so it has to follow
    // that comparison.
    HSVToRGB_8(d, orig);
    RGBToV_8(d, orig);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(At(d, 0, x, y), std::max({At(orig, 0, x, y), At(orig, 1, x, y), At(orig, 2, x, y)}));
}

// a * v / 255 rounded to nearest: T(1, 127) is 254 / 255 = 0 and T(1, 128) is 255 / 255 = 1. T(a,
// v) + T(255 - a, v) is exactly v, so blending a value with itself leaves it unchanged.
int T(int a, int v)
{
    return (a * v + 127) / 255;
}

TEST(ColorOps, CompositingMatchesTheModel)
{
    const unsigned char* table = BlendTable().data();
    std::mt19937 rng(32);
    const unsigned char solid[4] = {9, 99, 199, 250};
    const unsigned char c1[4] = {255, 0, 128, 7};
    for (int n = 1; n <= 4; ++n) {
        auto maskMap = RandomMap(rng, 8, 8, 3, 1, 1);
        // Puts both ends of the mask range into each round, since random bytes might miss them.
        maskMap->Base()[0] = 0;
        maskMap->Base()[1] = 255;
        auto a = RandomMap(rng, 8, 8, 3, 4, 4), b = RandomMap(rng, 8, 9, 3, 4, 1);
        auto dst = RandomMap(rng, 8, 8, 3, 4, 4);
        CPixels m = View(*maskMap, 0, 0, 0, 0), va = View(*a, 0, 0, 0, 0), vb = View(*b, 1, 0, 8, 3);
        CPixels d = View(*dst, 0, 0, 0, 0);
        // Planes from n upward must match this snapshot after each of the calls below, not just
        // the first.
        auto before = std::make_unique<CMemoryPixmap>(*dst);
        CPixels old = View(*before, 0, 0, 0, 0);
        auto check = [&](auto expected) {
            for (int p = 0; p < 4; ++p)
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 8; ++x) {
                        int mm = At(m, 0, x, y);
                        int want = p < n ? expected(p, x, y, mm) : At(old, p, x, y);
                        ASSERT_EQ(At(d, p, x, y), want) << n << " plane " << p;
                    }
        };
        using Over = void (*)(CPixels&, const CPixels&, const CPixels&, const unsigned char*);
        using Two = void (*)(CPixels&, const CPixels&, const CPixels&, const CPixels&, const unsigned char*);
        using OnSolid =
            void (*)(CPixels&, const CPixels&, const CPixels&, const unsigned char*, const unsigned char*, bool);
        using Solids =
            void (*)(CPixels&, const CPixels&, const unsigned char*, const unsigned char*, const unsigned char*);
        // The names are overloaded; the function pointer type selects the form with or without a
        // separate backdrop.
        const Over over[4] = {Composite1_8, Composite2_8, Composite3_8, Composite4_8};
        const Two two[4] = {Composite1_8, Composite2_8, Composite3_8, Composite4_8};
        const OnSolid onSolid[4] = {CompositeOnSolid1_8, CompositeOnSolid2_8, CompositeOnSolid3_8, CompositeOnSolid4_8};
        const Solids solids[4] = {CompositeSolids1_8, CompositeSolids2_8, CompositeSolids3_8, CompositeSolids4_8};

        // Has to run first: this form blends with what dst already holds, and old describes that
        // only until the first write.
        over[n - 1](d, vb, m, table);
        check([&](int p, int x, int y, int mm) {
            int s = At(vb, p, x, y), o = At(old, p, x, y);
            return mm == 255 ? s : mm == 0 ? o : T(mm, s) + T(255 - mm, o);
        });
        two[n - 1](d, va, vb, m, table);
        check([&](int p, int x, int y, int mm) {
            int s = At(vb, p, x, y), o = At(va, p, x, y);
            return mm == 255 ? s : mm == 0 ? o : T(mm, s) + T(255 - mm, o);
        });
        for (bool invert : {false, true}) {
            onSolid[n - 1](d, vb, m, solid, table, invert);
            check([&](int p, int x, int y, int mm) {
                if (invert)
                    mm = 255 - mm;
                int s = At(vb, p, x, y);
                return mm == 255 ? s : mm == 0 ? solid[p] : T(mm, s) + T(255 - mm, solid[p]);
            });
        }
        solids[n - 1](d, m, c1, solid, table);
        check([&](int p, int, int, int mm) {
            return mm == 255 ? c1[p] : mm == 0 ? solid[p] : T(mm, c1[p]) + T(255 - mm, solid[p]);
        });
    }
}

TEST(ColorOps, IdleViewsChangeNothing)
{
    std::mt19937 rng(33);
    auto map = RandomMap(rng, 8, 4, 4, 4, 4);
    auto before = Bytes(*map);
    CPixels src = View(*map, 0, 0, 0, 0);
    const unsigned char* table = BlendTable().data();
    for (CPixels v : IdleViews(*map)) {
        RGBToHSV_8(v);
        HSVToRGB_8(v, src);
        RGBToV_8(v, src);
        Composite3_8(v, src, src, table);
        CompositeSolids4_8(v, src, table, table, table);
    }
    // The source views the same map, so one comparison covers both source and destination.
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace
