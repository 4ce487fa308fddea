#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "KernelTestSupport.h"
#include "framework/foundation/CSystemError.h"
#include "framework/pixels/AreaOps8.h"
#include "platform/system/Memory.h"

using namespace Kalvex;
using namespace kernel_test;

namespace {

// The window samples of destination (x, y), laid out as the data model says.
std::vector<unsigned> Window(const CPixels& s, int p, int x, int y, int w, int h, int slant, int bytes = 1)
{
    std::vector<unsigned> out;
    for (int r = 0; r < h; ++r) {
        int shift = slant > 0 ? h - 1 - r : slant < 0 ? r : 0;
        for (int k = 0; k < w; ++k) {
            const unsigned char* row = s.planes[p] + (y + r) * s.rowBytes;
            int col = x + shift + k;
            if (bytes == 1) {
                out.push_back(row[col]);
            } else {
                std::uint32_t v;
                std::memcpy(&v, row + 4 * col, 4);
                out.push_back(v);
            }
        }
    }
    return out;
}

struct Geometry {
    int W, H, w, h, slant;
};

const Geometry kGeometries[] = {{1, 1, 1, 1, 0},   {9, 4, 3, 2, 0}, {17, 3, 1, 5, 0}, {6, 5, 4, 1, 0}, {11, 4, 3, 3, 1},
                                {11, 4, 3, 3, -1}, {5, 3, 1, 2, 7}, {5, 3, 1, 2, -7}, {40, 2, 9, 9, 0}};

template <typename Op, typename Model>
void CheckFamily(Op op, Model model, bool slants, int levels = 256)
{
    std::mt19937 rng(11);
    for (const Geometry& g : kGeometries) {
        if (!slants && g.slant != 0)
            continue;
        int sw = g.W + g.w + g.h - 2, sh = g.H + g.h - 1;
        auto smap = RandomMap(rng, 8, sw + 2, sh + 1, 2, 1);
        if (levels < 256)
            for (std::uint64_t i = 0; i < smap->BlockSize(); ++i)
                smap->Base()[i] %= static_cast<unsigned char>(levels);
        auto dmap = RandomMap(rng, 8, g.W + 1, g.H, 2, 4);
        CPixels s = View(*smap, 1, 1, sw, sh);
        CPixels d = View(*dmap, 1, 0, g.W, g.H);
        auto before = Bytes(*dmap);
        op(d, s, g);
        std::vector<unsigned char> want = before;
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < g.H; ++y)
                for (int x = 0; x < g.W; ++x)
                    want[static_cast<std::size_t>(d.planes[p] - dmap->Base()) + y * d.rowBytes + x] =
                        static_cast<unsigned char>(model(Window(s, p, x, y, g.w, g.h, g.slant), g));
        ASSERT_EQ(Bytes(*dmap), want) << g.W << "x" << g.H << " window " << g.w << "x" << g.h << " slant " << g.slant;
    }
}

TEST(AreaOps, MinimumMaximumAndRange)
{
    CheckFamily([](CPixels& d, const CPixels& s, const Geometry& g) { AreaMin_8(d, s, g.w, g.h); },
                [](const std::vector<unsigned>& v, const Geometry&) { return *std::min_element(v.begin(), v.end()); },
                false);
    CheckFamily([](CPixels& d, const CPixels& s, const Geometry& g) { AreaMax_8(d, s, g.w, g.h); },
                [](const std::vector<unsigned>& v, const Geometry&) { return *std::max_element(v.begin(), v.end()); },
                false);
    CheckFamily([](CPixels& d, const CPixels& s, const Geometry& g) { AreaDiff_8(d, s, g.w, g.h); },
                [](const std::vector<unsigned>& v, const Geometry&) {
                    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
                },
                false);
}

TEST(AreaOps, BlurWithAndWithoutRounding)
{
    for (bool round : {false, true}) {
        CheckFamily(
            [round](CPixels& d, const CPixels& s, const Geometry& g) { AreaBlur_8(d, s, g.w, g.h, g.slant, round); },
            [round](const std::vector<unsigned>& v, const Geometry& g) {
                unsigned sum = 0;
                for (unsigned x : v)
                    sum += x;
                unsigned area = static_cast<unsigned>(g.w * g.h);
                return (sum + (round ? area / 2 : 0)) / area;
            },
            true);
    }
    CMemoryPixmap src(8, 2, 1, 1, 1, 0), dst(8, 1, 1, 1, 1, 0);
    src.Base()[0] = 0;
    src.Base()[1] = 1;
    CPixels s = View(src, 0, 0, 2, 1), d = View(dst, 0, 0, 1, 1);
    AreaBlur_8(d, s, 2, 1, 0, true);
    EXPECT_EQ(dst.Base()[0], 1);
    AreaBlur_8(d, s, 2, 1, 0, false);
    EXPECT_EQ(dst.Base()[0], 0);
}

TEST(AreaOps, BlurOfWideWindowsAndLongRows)
{
    // Rows longer than one chunk of column sums, and a window too wide for it.
    std::mt19937 rng(12);
    for (auto [W, w] : {std::pair{5000, 9}, std::pair{3, 2100}}) {
        auto smap = RandomMap(rng, 8, W + w - 1, 3, 1, 1);
        auto dmap = RandomMap(rng, 8, W, 1, 1, 4);
        CPixels s = View(*smap, 0, 0, 0, 0), d = View(*dmap, 0, 0, W, 1);
        AreaBlur_8(d, s, w, 3, 0, true);
        for (int x = 0; x < W; x += 97) {
            auto v = Window(s, 0, x, 0, w, 3, 0);
            unsigned sum = 0;
            for (unsigned a : v)
                sum += a;
            ASSERT_EQ(At(d, 0, x, 0), (sum + 3 * w / 2) / (3 * w)) << x;
        }
    }
}

TEST(AreaOps, RankAndMode)
{
    for (unsigned rank : {1u, 2u, 5u}) {
        CheckFamily(
            [rank](CPixels& d, const CPixels& s, const Geometry& g) {
                AreaRank_8(d, s, g.w, g.h, std::min<unsigned>(rank, static_cast<unsigned>(g.w * g.h)), g.slant);
            },
            [rank](std::vector<unsigned> v, const Geometry& g) {
                std::sort(v.begin(), v.end());
                return v[std::min<unsigned>(rank, static_cast<unsigned>(g.w * g.h)) - 1];
            },
            true);
    }
    // The maximum rank, on samples of few levels so that counts tie often.
    CheckFamily([](CPixels& d, const CPixels& s, const Geometry& g) { AreaRank_8(d, s, g.w, g.h, g.w * g.h, g.slant); },
                [](const std::vector<unsigned>& v, const Geometry&) { return *std::max_element(v.begin(), v.end()); },
                true, 4);
    CheckFamily([](CPixels& d, const CPixels& s, const Geometry& g) { AreaMode_8(d, s, g.w, g.h, g.slant); },
                [](const std::vector<unsigned>& v, const Geometry&) {
                    unsigned counts[256] = {};
                    for (unsigned x : v)
                        ++counts[x];
                    return static_cast<unsigned>(std::max_element(counts, counts + 256) - counts);
                },
                true, 4);
}

TEST(AreaOps, ModeTiesGoToTheLowestValue)
{
    struct Case {
        std::vector<unsigned char> s;
        int want;
    } cases[] = {{{5, 5, 7, 7}, 5}, {{5, 7, 7}, 7}, {{9, 3}, 3}};
    for (const Case& c : cases) {
        int n = static_cast<int>(c.s.size());
        CMemoryPixmap src(8, n, 1, 1, 1, 0), dst(8, 1, 1, 1, 1, 0);
        std::memcpy(src.Base(), c.s.data(), c.s.size());
        CPixels s = View(src, 0, 0, n, 1), d = View(dst, 0, 0, 1, 1);
        AreaMode_8(d, s, n, 1, 0);
        EXPECT_EQ(dst.Base()[0], c.want);
    }
}

TEST(AreaOps, SlantedWindowsOfOneColumn)
{
    // 3 x 2 source, destination 2 x 1, window 1 x 2.
    CMemoryPixmap src(8, 3, 2, 1, 1, 0), dst(8, 2, 1, 1, 1, 0);
    const unsigned char samples[6] = {10, 20, 30, 1, 2, 3};
    std::memcpy(src.Base(), samples, 6);
    CPixels s = View(src, 0, 0, 0, 0), d = View(dst, 0, 0, 2, 1);
    AreaBlur_8(d, s, 1, 2, 1, false); // (x + 1, y) and (x, y + 1)
    EXPECT_EQ(dst.Base()[0], (20 + 1) / 2);
    EXPECT_EQ(dst.Base()[1], (30 + 2) / 2);
    AreaBlur_8(d, s, 1, 2, -1, false); // (x, y) and (x + 1, y + 1)
    EXPECT_EQ(dst.Base()[0], (10 + 2) / 2);
    EXPECT_EQ(dst.Base()[1], (20 + 3) / 2);
}

TEST(AreaOps, MinimumInPlaceEqualsASeparateDestination)
{
    std::mt19937 rng(13);
    auto map = RandomMap(rng, 8, 20, 12, 2, 4);
    auto copy = std::make_unique<CMemoryPixmap>(*map);
    auto out = RandomMap(rng, 8, 16, 9, 2, 4);
    CPixels src = View(*copy, 0, 0, 0, 0), separate = View(*out, 0, 0, 0, 0);
    AreaMin_8(separate, src, 5, 4);
    CPixels whole = View(*map, 0, 0, 0, 0), part = View(*map, 0, 0, 16, 9);
    AreaMin_8(part, whole, 5, 4);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(At(part, p, x, y), At(separate, p, x, y));
}

TEST(AreaOps, OneByOneWindowsCopy)
{
    std::mt19937 rng(14);
    auto smap = RandomMap(rng, 8, 7, 3, 1, 1);
    CPixels s = View(*smap, 0, 0, 0, 0);
    for (int which = 0; which < 5; ++which) {
        auto dmap = RandomMap(rng, 8, 7, 3, 1, 4);
        CPixels d = View(*dmap, 0, 0, 0, 0);
        if (which == 0)
            AreaMin_8(d, s, 1, 1);
        if (which == 1)
            AreaMax_8(d, s, 1, 1);
        if (which == 2)
            AreaBlur_8(d, s, 1, 1, 0, true);
        if (which == 3)
            AreaRank_8(d, s, 1, 1, 1, 0);
        if (which == 4)
            AreaMode_8(d, s, 1, 1, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(At(d, 0, x, y), At(s, 0, x, y)) << which;
    }
    auto dmap = RandomMap(rng, 8, 7, 3, 1, 4);
    CPixels d = View(*dmap, 0, 0, 0, 0);
    AreaDiff_8(d, s, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(At(d, 0, x, y), 0);
}

TEST(AreaOps, ThirtyTwoBitBlurAndRank)
{
    std::mt19937 rng(15);
    const int W = 6, H = 3, w = 3, h = 2;
    auto smap = std::make_unique<CMemoryPixmap>(32, W + w, H + h, 2, 4, 0);
    auto* words = reinterpret_cast<std::uint32_t*>(smap->Base());
    for (std::uint64_t i = 0; i < smap->BlockSize() / 4; ++i)
        words[i] = rng() % 50;
    words[0] = 0xFFFFFFF0u % 50;
    auto dmap = std::make_unique<CMemoryPixmap>(32, W, H, 2, 4, 0);
    CPixels s = View(*smap, 0, 0, 0, 0), d = View(*dmap, 0, 0, 0, 0);
    for (int slant : {0, 1, -1}) {
        AreaBlur_U32(d, s, w, h, slant, true);
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W - 1; ++x) {
                    auto v = Window(s, p, x, y, w, h, slant, 4);
                    std::uint64_t sum = 0;
                    for (unsigned a : v)
                        sum += a;
                    std::uint32_t got;
                    std::memcpy(&got, d.planes[p] + y * d.rowBytes + 4 * x, 4);
                    ASSERT_EQ(got, (sum + 3) / 6);
                }
        unsigned histogram[50];
        AreaRank_U32(d, s, histogram, 50, w, h, 4, slant);
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W - 1; ++x) {
                    auto v = Window(s, p, x, y, w, h, slant, 4);
                    std::sort(v.begin(), v.end());
                    std::uint32_t got;
                    std::memcpy(&got, d.planes[p] + y * d.rowBytes + 4 * x, 4);
                    ASSERT_EQ(got, v[3]);
                }
    }
    // Sums beyond 32 bits.
    CMemoryPixmap big(32, 2, 1, 1, 4, 0), one(32, 1, 1, 1, 4, 0);
    auto* b = reinterpret_cast<std::uint32_t*>(big.Base());
    b[0] = b[1] = 0xFFFFFFFFu;
    CPixels bs = View(big, 0, 0, 0, 0), bd = View(one, 0, 0, 0, 0);
    AreaBlur_U32(bd, bs, 2, 1, 0, false);
    EXPECT_EQ(*reinterpret_cast<std::uint32_t*>(one.Base()), 0xFFFFFFFFu);
}

TEST(AreaOps, TileAverages)
{
    std::mt19937 rng(16);
    auto smap = RandomMap(rng, 8, 10, 7, 2, 1);
    for (bool round : {false, true}) {
        auto dmap = RandomMap(rng, 8, 10, 7, 2, 4);
        auto before = Bytes(*dmap);
        CPixels s = View(*smap, 0, 0, 0, 0), d = View(*dmap, 0, 0, 0, 0);
        TileAve_8(d, s, 4, 3, round);
        for (int p = 0; p < 2; ++p)
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 10; ++x) {
                    std::size_t off = static_cast<std::size_t>(d.planes[p] - dmap->Base()) + y * d.rowBytes + x;
                    if (x >= 8 || y >= 6) {
                        ASSERT_EQ(At(d, p, x, y), before[off]); // beyond the last whole tile
                        continue;
                    }
                    int tx = x / 4 * 4, ty = y / 3 * 3;
                    unsigned sum = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int k = 0; k < 4; ++k)
                            sum += At(s, p, tx + k, ty + r);
                    ASSERT_EQ(At(d, p, x, y), (sum + (round ? 6 : 0)) / 12);
                }
        auto wide = Bytes(*dmap);
        TileAve_8(d, s, 11, 3, round);
        EXPECT_EQ(Bytes(*dmap), wide);
    }
}

TEST(AreaOps, IdleViewsAndFailedBuffers)
{
    std::mt19937 rng(17);
    auto map = RandomMap(rng, 8, 6, 6, 2, 4);
    auto before = Bytes(*map);
    CPixels src = View(*map, 0, 0, 0, 0);
    for (CPixels v : IdleViews(*map)) {
        AreaMin_8(v, src, 2, 2);
        AreaDiff_8(v, src, 2, 2);
        AreaBlur_8(v, src, 2, 2, 0, true);
        AreaRank_8(v, src, 2, 2, 1, 0);
        AreaMode_8(v, src, 2, 2, 0);
        TileAve_8(v, src, 1, 1, false);
    }
    EXPECT_EQ(Bytes(*map), before);

    CPixels d = View(*map, 0, 0, 3, 3);
    Native::FailNextMemoryRequests(1);
    EXPECT_THROW(AreaMax_8(d, src, 2, 2), CSystemError);
    Native::FailNextMemoryRequests(0);
    EXPECT_EQ(Bytes(*map), before);
}

} // namespace
