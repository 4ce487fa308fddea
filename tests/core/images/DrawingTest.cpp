/*
 * Checks the drawing operations by running them on small images and comparing the result with
 * point sets or distances worked out in the test. Expected outlines and lines are sets of
 * coordinates, so one comparison catches a missing point as well as a stray one. Covered turns an
 * image into such a set by looking for alpha other than 0. The storage failure test arms a counter
 * in the replaced array new, which has to happen after its image exists.
 */
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocation.h"
#include "core/images/IUColorArea.h"
#include "core/images/IUDrawCircle.h"
#include "core/images/IUFrameAlpha.h"
#include "core/images/IUFrameCircle.h"
#include "core/images/ImageLine.h"

using namespace Tavolin;

namespace {

using Points = std::set<std::pair<int, int>>;

// Every (dx, dy) in the list mirrored to all sign combinations.
Points Mirrored(std::vector<std::pair<int, int>> const& offsets)
{
    Points out;
    // A zero has no second sign and the set merges the copies: {3, 0} yields two points, {1, 3}
    // yields four.
    for (auto [dx, dy] : offsets)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                out.insert({sx * dx, sy * dy});
    return out;
}

template <class P>
Points Covered(TiledImage<P> const& image)
{
    Points out;
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x)
            if (PixelTraits<P>::Alpha(image.Get(x, y)) != 0)
                out.insert({x, y});
    return out;
}

} // namespace

TEST(IUFrameCircle, MarksTheOutlinePoints)
{
    struct Case {
        int radius;
        Points offsets;
    };
    std::vector<Case> const cases = {
        {1, Mirrored({{1, 0}, {0, 1}})},
        {3, Mirrored({{3, 0}, {0, 3}, {1, 3}, {3, 1}, {2, 2}})},
        {5, Mirrored({{5, 0}, {0, 5}, {1, 5}, {2, 5}, {3, 4}, {5, 1}, {5, 2}, {4, 3}})},
    };
    for (auto const& c : cases) {
        // Radius 5 around (7, 6) reaches columns 2 to 12 and rows 1 to 11, so nothing is clipped
        // here.
        PixelMap<float> map(Point<int>(15, 13));
        map.Fill(0.0f);
        IUFrameCircle(map, Point<int>(7, 6), c.radius, 9);
        Points got;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 15; ++x)
                if (map[y][x] != 0) {
                    EXPECT_EQ(map[y][x], 9.0f);
                    got.insert({x - 7, y - 6});
                }
        EXPECT_EQ(got, c.offsets) << "radius " << c.radius;
    }
    PixelMap<float> tiny(Point<int>(3, 3));
    tiny.Fill(0.0f);
    IUFrameCircle(tiny, Point<int>(1, 1), 5, 9); // nothing fits, nothing is written outside
    EXPECT_EQ(tiny[1][1], 0.0f);
}

TEST(IUDrawCircle, HardDiscCentredInTheOddPart)
{
    TiledImage<MattePixel> matte(Point<int>(120, 120), true);
    IUDrawCircle(matte, 40, 200, 0);
    // Drawn at full size: drawing 119 x 119, centre (59, 59).
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            double const d = std::hypot(x - 59, y - 59);
            MattePixel const v = matte.Get(x, y);
            if (d <= 39)
                ASSERT_EQ(v, 200) << x << ", " << y;
            else if (d >= 41)
                ASSERT_EQ(v, 0) << x << ", " << y;
            else
                ASSERT_TRUE(v == 0 || v == 200);
            // Column 119 lies outside the drawing and has no partner, as 118 - 119 is -1.
            if (x < 119) {
                ASSERT_EQ(v, matte.Get(118 - x, y)) << "mirror of " << x << ", " << y;
            }
        }
    // Pins the rim inside the band left open above: column 99 is 40 from the centre and drawn,
    // column 100 is 41 away and not.
    EXPECT_EQ(matte.Get(99, 59), 200);
    EXPECT_EQ(matte.Get(100, 59), 0);
}

TEST(IUDrawCircle, SmallTipsAreSupersampledAndSoftened)
{
    TiledImage<MattePixel> matte(Point<int>(20, 20), true);
    IUDrawCircle(matte, 7, 255, 2);
    EXPECT_GE(matte.Get(9, 9), 250);
    EXPECT_EQ(matte.Get(0, 0), 0);
    // The rim falls off smoothly: no jump from full to nothing between neighbours.
    for (int x = 9; x < 19; ++x)
        EXPECT_LE(std::abs(matte.Get(x, 9) - matte.Get(x + 1, 9)), 140) << x;
    int grey = 0;
    for (int x = 0; x < 20; ++x)
        grey += matte.Get(x, 9) > 0 && matte.Get(x, 9) < 250;
    EXPECT_GE(grey, 4);

    TiledImage<MattePixel> cleared(Point<int>(30, 30), true);
    // The drawing centre is (14, 14), so this pixel lies inside radius 10 and the value 0 has to
    // overwrite it.
    cleared.Set(77, 15, 15);
    IUDrawCircle(cleared, 10, 0, 3);
    EXPECT_TRUE(Covered(cleared).empty());
    EXPECT_EQ(cleared.Get(15, 15), 0);

    // A failed allocation leaves the matte as it was.
    TiledImage<MattePixel> kept(Point<int>(20, 20), true);
    kept.Set(5, 3, 3);
    // Armed only now, since building the matte allocates arrays too. The counter goes from 0 to -1
    // as it throws, so later allocations pass again.
    testing_support::FailNextArrayAllocation();
    EXPECT_THROW(IUDrawCircle(kept, 5, 255, 1), bad_alloc_image);
    EXPECT_EQ(kept.Get(3, 3), 5);
    // This is the disc's centre, which a partly finished drawing would have set.
    EXPECT_EQ(kept.Get(9, 9), 0);
}

TEST(ImageLine, StampsASquarePenAlongBresenham)
{
    struct Case {
        char const* name;
        Point<int> from, to;
        int width;
        Points want;
    };
    // From (0, 0) to (3, 1) the line is at y = 0.33 for x = 1 and at 0.67 for x = 2, which round
    // to 0 and 1; drawn backwards it must give the same set. The pen starts width / 2 before the
    // line point: at 5, width 3 covers 4 to 6 and width 2 covers 4 to 5.
    std::vector<Case> const cases = {
        {"x-major", {0, 0}, {3, 1}, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"x-major backwards", {3, 1}, {0, 0}, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"diagonal is y-major", {0, 0}, {2, 2}, 1, {{0, 0}, {1, 1}, {2, 2}}},
        {"steep", {1, 0}, {2, 3}, 1, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
        {"width 3 dot", {5, 5}, {5, 5}, 3, {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}},
        {"width 2 has the pixel at its lower right", {5, 5}, {5, 5}, 2, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {"width 0", {0, 0}, {5, 5}, 0, {}},
        {"clipped at the edge", {0, 0}, {0, 1}, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TiledImage<ImagePixel> image(Point<int>(10, 10), true);
        ImageLine(c.from, c.to, image, ImagePixel{1, 2, 3, 4}, c.width);
        EXPECT_EQ(Covered(image), c.want);
        // The colour is stored unblended, alpha included, even where stamps overlap.
        for (auto [x, y] : c.want)
            EXPECT_EQ(image.Get(x, y), (ImagePixel{1, 2, 3, 4}));
    }
    ImageReference<TiledImage> deep(nullptr, std::make_unique<TiledImage<ImagePixel16>>(Point<int>(4, 4), true));
    // The 8-bit colour is scaled to a range ending at 32768: 128 * 32768 / 255 gives 16448,
    // truncated.
    ImageLine(Point<int>(0, 0), Point<int>(3, 0), deep, ImagePixel{128, 0, 255, 255}, 1);
    EXPECT_EQ(deep.Get16()->Get(2, 0), (ImagePixel16{16448, 0, 32768, 32768}));
}

TEST(IUColorArea, RecoloursCoveredPixelsOnly)
{
    TiledImage<ImagePixel> image(Point<int>(4, 1), true);
    image.Set(ImagePixel{1, 1, 1, 0}, 0, 0);
    image.Set(ImagePixel{1, 1, 1, 9}, 1, 0);
    image.Set(ImagePixel{1, 1, 1, 9}, 3, 0);
    // The area spans columns 0 to 2. The alpha of the colour, 100, is not used: a recoloured pixel
    // keeps its own.
    IUColorArea(ImagePixel{7, 8, 9, 100}, image, Rect<int>(0, 0, 3, 1));
    EXPECT_EQ(image.Get(0, 0), (ImagePixel{1, 1, 1, 0}));
    EXPECT_EQ(image.Get(1, 0), (ImagePixel{7, 8, 9, 9}));
    EXPECT_EQ(image.Get(3, 0), (ImagePixel{1, 1, 1, 9})); // outside the area

    ImageReference<TiledImage> deep(nullptr, std::make_unique<TiledImage<ImagePixel16>>(Point<int>(2, 1), true));
    deep.Get16()->Set(ImagePixel16{0, 0, 0, 1}, 1, 0);
    IUColorArea(ImagePixel{255, 128, 0, 0}, deep, deep.Bounds());
    EXPECT_EQ(deep.Get16()->Get(1, 0), (ImagePixel16{32768, 16448, 0, 1}));
    EXPECT_EQ(deep.Get16()->Get(0, 0), (ImagePixel16{0, 0, 0, 0}));
}

TEST(IUFrameAlpha, FillsTheOnePixelFrame)
{
    TiledImage<MattePixel> matte(Point<int>(10, 10), true);
    // The far edges are inclusive: column 2 + 5 - 1 = 6 and row 3 + 4 - 1 = 6.
    IUFrameAlpha(matte, Rect<int>(2, 3, 5, 4), 9);
    Points want;
    for (int x = 2; x <= 6; ++x)
        want.insert({x, 3}), want.insert({x, 6});
    for (int y = 3; y <= 6; ++y)
        want.insert({2, y}), want.insert({6, y});
    Points got;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (matte.Get(x, y) != 0)
                got.insert({x, y});
    EXPECT_EQ(got, want);
    // With height 0 the bottom edge would work out as row 1 + 0 - 1 = 0, the row checked below.
    IUFrameAlpha(matte, Rect<int>(0, 1, 5, 0), 9);
    EXPECT_EQ(matte.Get(0, 0), 0);
}
