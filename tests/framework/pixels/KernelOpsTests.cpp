/*
 * Compares the 3 x 3 kernels for sharpening, softening, embossing and texturing with a plain
 * per-pixel model. Neighbours collects the window around a pixel, Sides adds up the two opposite
 * sides used for a relief, and Pin limits the result to a byte. The random tests use fixed seeds
 * and views whose offsets and row bytes can differ between source and destination. Further tests
 * use flat or hand-made sources with results that can be worked out on paper, and views that must
 * leave memory alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "KernelTestSupport.h"
#include "framework/pixels/KernelOps8.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

int Pin(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The sides of a relief from the neighbour grid n[dy][dx], dy and dx 0 to 2.
void Sides(const int n[3][3], unsigned direction, int& a, int& b)
{
    // Offsets (dx, dy) of the added side; the subtracted side is the mirror
    // through the centre.
    static const int sides[8][3][2] = {
        {{2, 0}, {2, 1}, {2, 2}}, {{0, 2}, {1, 2}, {2, 2}}, {{0, 0}, {0, 1}, {0, 2}}, {{0, 0}, {1, 0}, {2, 0}},
        {{2, 1}, {2, 2}, {1, 2}}, {{1, 2}, {0, 2}, {0, 1}}, {{0, 1}, {0, 0}, {1, 0}}, {{1, 0}, {2, 0}, {2, 1}},
    };
    // Directions outside the table use row 6, whose added side is the top left corner.
    unsigned d = direction < 8 ? direction : 6;
    a = b = 0;
    for (const auto& o : sides[d]) {
        // The table stores (dx, dy) but the grid is indexed [dy][dx], hence o[1] first. Entry {2,
        // 0} adds n[0][2] and subtracts its mirror n[2][0]. Three samples sum to at most 765, well
        // inside the gain table.
        a += n[o[1]][o[0]];
        b += n[2 - o[1]][2 - o[0]];
    }
}

// Reads the window whose top left corner is (x, y), so its centre is source pixel (x + 1, y + 1).
// The source must therefore be two pixels wider and higher than the destination.
void Neighbours(const CPixels& s, int p, int x, int y, int n[3][3])
{
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            n[dy][dx] = At(s, p, x + dx, y + dy);
}

std::vector<int> RandomGain(std::mt19937& rng)
{
    // One entry for each sum of four samples, 0 to 4 * 255 = 1020. The values run from -300 to
    // 300, enough to push results past both ends of the byte range.
    std::vector<int> g(1021);
    for (int& v : g)
        v = static_cast<int>(rng() % 601) - 300;
    return g;
}

TEST(KernelOps, SharpSoftenAndEmbossMatchTheModel)
{
    std::mt19937 rng(41);
    for (int round = 0; round < 4; ++round) {
        const int W = 7 + round, H = 4;
        auto smap = RandomMap(rng, 8, W + 3, H + 2, 3, 1);
        // Starting at column 1 catches code that ignores the view's offset. Row bytes can differ
        // too: in the first round 10 in the source against 8 in the destination.
        CPixels s = View(*smap, 1, 0, W + 2, H + 2);
        auto gain = RandomGain(rng);
        auto dmap = RandomMap(rng, 8, W, H, 3, 4);
        CPixels d = View(*dmap, 0, 0, 0, 0);
        Sharp3x3Gain_8(d, s, gain.data());
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    int n[3][3];
                    Neighbours(s, p, x, y, n);
                    int c = n[1][1];
                    // Four times the centre and the sum of its four direct neighbours go through
                    // the same table, so the two lookups cancel where they are equal.
                    ASSERT_EQ(At(d, p, x, y), Pin(c + gain[4 * c] - gain[n[0][1] + n[2][1] + n[1][0] + n[1][2]]));
                }
        // The divisor is k + 4, so these weights give positive and negative divisors; -4 would
        // make it zero and has its own test.
        for (int k : {0, 1, 4, 12, -1, -3, -5, -100}) {
            Soften3x3Scale_8(d, s, k);
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        int n[3][3];
                        Neighbours(s, p, x, y, n);
                        int q = (n[0][1] + n[2][1] + n[1][0] + n[1][2] + k * n[1][1]) / (k + 4);
                        // The quotient is cut to its low byte, not clamped. With k = -5, centre
                        // 200 and four neighbours of 100, (400 - 1000) / -1 = 600 is stored as 88.
                        ASSERT_EQ(At(d, p, x, y), q & 0xFF) << k;
                    }
        }
        // Values 8 and 9 lie outside the table and exercise the fallback in Sides.
        for (unsigned direction = 0; direction < 10; ++direction) {
            Emboss3x3Gain_8(d, s, gain.data(), static_cast<EDirection>(direction));
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        int n[3][3], a, b;
                        Neighbours(s, p, x, y, n);
                        Sides(n, direction, a, b);
                        ASSERT_EQ(At(d, p, x, y), Pin(n[1][1] + gain[a] - gain[b])) << direction;
                    }
        }
    }
}

TEST(KernelOps, SoftenWithADivisorOfZeroChangesNothing)
{
    std::mt19937 rng(42);
    auto smap = RandomMap(rng, 8, 6, 6, 1, 1);
    auto dmap = RandomMap(rng, 8, 4, 4, 1, 4);
    auto before = Bytes(*dmap);
    CPixels s = View(*smap, 0, 0, 0, 0), d = View(*dmap, 0, 0, 0, 0);
    // A weight of -4 makes the divisor zero; the kernel must then return without writing, padding
    // included.
    Soften3x3Scale_8(d, s, -4);
    EXPECT_EQ(Bytes(*dmap), before);
}

TEST(KernelOps, FlatSourcesAndEdges)
{
    std::mt19937 rng(43);
    // The gain may be random here: on a flat source both lookups use the same index and cancel,
    // 308 for sharpening and 231 for a relief.
    auto gain = RandomGain(rng);
    CMemoryPixmap flat(8, 5, 5, 1, 1, 0);
    for (int i = 0; i < 25; ++i)
        flat.Base()[i] = 77;
    CMemoryPixmap out(8, 3, 3, 1, 4, 0);
    CPixels s = View(flat, 0, 0, 0, 0), d = View(out, 0, 0, 0, 0);
    auto allEqual = [&](int v) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (At(d, 0, x, y) != v)
                    return false;
        return true;
    };
    Sharp3x3Gain_8(d, s, gain.data());
    EXPECT_TRUE(allEqual(77));
    // (4 * 77 + 3 * 77) / 7 = 539 / 7 = 77, so the weight does not alter a flat area.
    Soften3x3Scale_8(d, s, 3);
    EXPECT_TRUE(allEqual(77));
    Emboss3x3Gain_8(d, s, gain.data(), kDirection_DownLeft);
    EXPECT_TRUE(allEqual(77));
    const unsigned char solid[3] = {5, 6, 7};
    TexturizeSolid1_8(d, s, solid, gain.data(), kDirection_Up);
    EXPECT_TRUE(allEqual(5));

    // Centre 255 on zero neighbours with weight 4: 1020 / 8.
    CMemoryPixmap dot(8, 3, 3, 1, 1, 0);
    for (int i = 0; i < 9; ++i)
        dot.Base()[i] = 0;
    dot.Base()[4] = 255;
    CMemoryPixmap one(8, 1, 1, 1, 1, 0);
    CPixels ds = View(dot, 0, 0, 0, 0), d1 = View(one, 0, 0, 0, 0);
    Soften3x3Scale_8(d1, ds, 4);
    EXPECT_EQ(one.Base()[0], 127);

    // A vertical edge: left column 0, centre and right 255, with g[i] = i.
    std::vector<int> linear(1021);
    for (int i = 0; i < 1021; ++i)
        linear[static_cast<std::size_t>(i)] = i;
    CMemoryPixmap edge(8, 3, 3, 1, 1, 0);
    for (int y = 0; y < 3; ++y) {
        edge.Base()[y * 3] = 0;
        edge.Base()[y * 3 + 1] = edge.Base()[y * 3 + 2] = 255;
    }
    CPixels es = View(edge, 0, 0, 0, 0);
    // One side sums to 3 * 255 = 765 and the other to 0. Rightwards this gives 255 + 765, pinned
    // to 255; leftwards 255 - 765, pinned to 0.
    Emboss3x3Gain_8(d1, es, linear.data(), kDirection_Right);
    EXPECT_EQ(one.Base()[0], 255);
    Emboss3x3Gain_8(d1, es, linear.data(), kDirection_Left);
    EXPECT_EQ(one.Base()[0], 0);
}

TEST(KernelOps, TexturizeAddsTheTexturesRelief)
{
    std::mt19937 rng(44);
    auto gain = RandomGain(rng);
    const int W = 6, H = 3;
    auto texture = RandomMap(rng, 8, W + 2, H + 2, 2, 1);
    auto image = RandomMap(rng, 8, W + 1, H, 3, 4);
    // The last two arguments pick one plane starting at index 1, so plane 0 of this view is the
    // texture's second plane.
    CPixels t = View(*texture, 0, 0, 0, 0, 1, 1);
    CPixels im = View(*image, 1, 0, W, H);
    const unsigned char solid[3] = {0, 128, 255};
    for (unsigned direction : {0u, 3u, 5u, 7u, 99u}) {
        auto dmap = RandomMap(rng, 8, W, H, 3, 4);
        CPixels d = View(*dmap, 0, 0, 0, 0);
        // The texture contributes only this difference, which is added to an image sample or a
        // solid colour before pinning.
        auto relief = [&](int x, int y) {
            int n[3][3], a, b;
            Neighbours(t, 0, x, y, n);
            Sides(n, direction, a, b);
            return gain[a] - gain[b];
        };
        Texturize3_8(d, im, t, gain.data(), static_cast<EDirection>(direction));
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(At(d, p, x, y), Pin(At(im, p, x, y) + relief(x, y)));
        TexturizeSolid3_8(d, t, solid, gain.data(), static_cast<EDirection>(direction));
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(At(d, p, x, y), Pin(solid[p] + relief(x, y)));
        // Taken after the three-plane calls, so the one-plane forms below can be shown to leave
        // plane 1 as it was.
        auto keep = Bytes(*dmap);
        Texturize1_8(d, im, t, gain.data(), static_cast<EDirection>(direction));
        // Moving the pointer by one makes 128 the first colour, and the one-plane form reads just
        // that.
        TexturizeSolid1_8(d, t, solid + 1, gain.data(), static_cast<EDirection>(direction));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(At(d, 0, x, y), Pin(128 + relief(x, y)));
                // Planes lie one after another, each H rows of rowBytes, so plane 1 starts at H *
                // rowBytes in the copied block.
                ASSERT_EQ(At(d, 1, x, y), keep[static_cast<std::size_t>(1 * H * d.rowBytes + y * d.rowBytes + x)]);
            }
    }
}

TEST(KernelOps, IdleViewsChangeNothing)
{
    std::mt19937 rng(45);
    auto gain = RandomGain(rng);
    auto map = RandomMap(rng, 8, 6, 6, 3, 4);
    auto before = Bytes(*map);
    // A valid view of the same map, so it is the idle destination alone that has to stop each
    // kernel.
    CPixels src = View(*map, 0, 0, 0, 0);
    const unsigned char solid[3] = {1, 2, 3};
    for (CPixels v : IdleViews(*map)) {
        Sharp3x3Gain_8(v, src, gain.data());
        Soften3x3Scale_8(v, src, 2);
        Emboss3x3Gain_8(v, src, gain.data(), kDirection_Down);
        Texturize3_8(v, src, src, gain.data(), kDirection_Down);
        TexturizeSolid1_8(v, src, solid, gain.data(), kDirection_Down);
    }
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace
