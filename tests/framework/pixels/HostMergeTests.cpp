/*
 * Checks the merging of separate colour and alpha maps into planar 8-bit output, with and without
 * multiplying colour by alpha. Packed colour pixels become three colour planes plus alpha, and
 * gray becomes an inverted plane plus alpha. Random maps are compared with a small arithmetic
 * model, and fixed examples pin down the extremes. The in-place matte is also run on merged
 * output, which ties the two-step route to the combined one.
 */
#include <gtest/gtest.h>

#include <random>

#include "KernelTestSupport.h"
#include "framework/pixels/HostMerge8.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

// Rounded a v / 255 in integers: adding 127 before the division gives T(1, 128) = 1 and T(1, 127)
// = 0.
int T(int a, int v)
{
    return (a * v + 127) / 255;
}

TEST(HostMerge, ColourPixelsAndTransparency)
{
    CMemoryPixmap color(32, 1, 1, 1, 4, 0), alpha(8, 1, 1, 1, 1, 0), dst(8, 1, 1, 4, 4, 0);
    const unsigned char pixel[4] = {9, 10, 20, 30};
    std::copy(pixel, pixel + 4, color.Base());
    alpha.Base()[0] = 128;
    CPixels c = View(color, 0, 0, 0, 0), a = View(alpha, 0, 0, 0, 0), d = View(dst, 0, 0, 0, 0);
    // The pixel's first byte, 9, is dropped. The fourth output plane comes from the alpha map
    // alone.
    Merge_RGBX8_Color32_X8(d, c, a);
    EXPECT_EQ((std::vector<int>{At(d, 0, 0, 0), At(d, 1, 0, 0), At(d, 2, 0, 0), At(d, 3, 0, 0)}),
              (std::vector<int>{10, 20, 30, 128}));
}

TEST(HostMerge, AllFormsMatchTheModel)
{
    const unsigned char* table = BlendTable().data();
    std::mt19937 rng(51);
    const int W = 9, H = 4;
    auto color = RandomMap(rng, 32, W, H, 1, 4);
    // Two columns wider than needed and viewed from column 2, so the kernel must honour a view
    // that starts inside a row.
    auto gray = RandomMap(rng, 8, W + 2, H, 1, 1);
    auto alpha = RandomMap(rng, 8, W, H, 1, 4);
    // Random data might miss the extremes, so the first two pixels are made fully clear and fully
    // opaque.
    alpha->Base()[0] = 0;
    alpha->Base()[1] = 255;
    CPixels c = View(*color, 0, 0, 0, 0), g = View(*gray, 2, 0, W, H), a = View(*alpha, 0, 0, 0, 0);
    auto colourAt = [&](int x, int y, int byte) {
        return static_cast<int>(c.planes[0][y * c.rowBytes + 4 * x + byte]);
    };
    for (bool matte : {false, true}) {
        // New random output for each round, so the matte pass cannot succeed on values left by the
        // plain merge.
        auto rgbx = RandomMap(rng, 8, W, H, 4, 4);
        CPixels d = View(*rgbx, 0, 0, 0, 0);
        if (matte)
            BlackMat_RGBX8_Color32_X8(d, c, a, table);
        else
            Merge_RGBX8_Color32_X8(d, c, a);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int t = At(a, 0, x, y);
                for (int p = 0; p < 3; ++p) {
                    int v = colourAt(x, y, p + 1);
                    ASSERT_EQ(At(d, p, x, y), matte ? T(t, v) : v);
                }
                ASSERT_EQ(At(d, 3, x, y), t);
            }
        auto mx = RandomMap(rng, 8, W + 1, H, 2, 1);
        CPixels m = View(*mx, 1, 0, W, H);
        if (matte)
            BlackMat_MX8_Gray8_X8(m, g, a, table);
        else
            Merge_MX8_Gray8_X8(m, g, a);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Gray is inverted before it is multiplied: gray 55 with alpha 128 becomes 200,
                // then T(128, 200) = 100. Alpha is stored unchanged.
                int t = At(a, 0, x, y), inverted = 255 - At(g, 0, x, y);
                ASSERT_EQ(At(m, 0, x, y), matte ? T(t, inverted) : inverted);
                ASSERT_EQ(At(m, 1, x, y), t);
            }
        if (!matte) {
            // The matte overwrites its input, so it works on a copy while m keeps the plain merge
            // for the expected values. This runs only in the unmatted round, as matting twice
            // would multiply by alpha twice.
            auto copy = std::make_unique<CMemoryPixmap>(*mx);
            CPixels inPlace = View(*copy, 1, 0, W, H);
            BlackMat_MX8(inPlace, table);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(At(inPlace, 0, x, y), T(At(m, 1, x, y), At(m, 0, x, y)));
                    ASSERT_EQ(At(inPlace, 1, x, y), At(m, 1, x, y));
                }
        }
    }
}

TEST(HostMerge, OpaqueMatteLeavesTheMergeAndClearMatteIsBlack)
{
    const unsigned char* table = BlendTable().data();
    CMemoryPixmap gray(8, 2, 1, 1, 1, 0), alpha(8, 2, 1, 1, 1, 0), dst(8, 2, 1, 2, 1, 0);
    gray.Base()[0] = 0;
    gray.Base()[1] = 255;
    alpha.Base()[0] = alpha.Base()[1] = 255;
    CPixels g = View(gray, 0, 0, 0, 0), a = View(alpha, 0, 0, 0, 0), d = View(dst, 0, 0, 0, 0);
    Merge_MX8_Gray8_X8(d, g, a);
    EXPECT_EQ(At(d, 0, 0, 0), 255);
    EXPECT_EQ(At(d, 0, 1, 0), 0);
    // Alpha 255 multiplies by one, so both matte routes must return the 255 of the plain merge.
    BlackMat_MX8_Gray8_X8(d, g, a, table);
    EXPECT_EQ(At(d, 0, 0, 0), 255);
    BlackMat_MX8(d, table);
    EXPECT_EQ(At(d, 0, 0, 0), 255);
    alpha.Base()[0] = alpha.Base()[1] = 0;
    // The view a reads the map's own memory, so it sees the new alpha without being rebuilt. Gray
    // 0 inverts to 255, and zero alpha then brings it to 0.
    BlackMat_MX8_Gray8_X8(d, g, a, table);
    EXPECT_EQ(At(d, 0, 0, 0), 0);
    EXPECT_EQ(At(d, 1, 0, 0), 0);
}

TEST(HostMerge, IdleViewsChangeNothing)
{
    std::mt19937 rng(52);
    auto map = RandomMap(rng, 8, 4, 4, 4, 4);
    auto before = Bytes(*map);
    CPixels src = View(*map, 0, 0, 0, 0);
    const unsigned char* table = BlendTable().data();
    for (CPixels v : IdleViews(*map)) {
        Merge_MX8_Gray8_X8(v, src, src);
        BlackMat_RGBX8_Color32_X8(v, src, src, table);
        BlackMat_MX8(v, table);
    }
    // The whole buffer is compared, so a write anywhere in the map would show, not only one inside
    // the view.
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace
