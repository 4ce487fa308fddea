/*
 * Checks operations on alpha and mattes against small images whose results can be worked out by
 * hand. They run on plain and tiled images of both depths, some through an ImageReference, and the
 * colours must stay as they were. Alpha values are passed in the range 0 to 255 and converted for
 * 16-bit images, where 255 becomes 32768. Tiled images may lack tiles, and the tests fix what each
 * operation does there.
 */
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "core/images/ClearOutsidePolygon.h"
#include "core/images/Convolver.h"
#include "core/images/IUBlendAlpha.h"
#include "core/images/IUBlur.h"
#include "core/images/IUFeatherAlpha.h"
#include "core/images/IUFillAlpha.h"
#include "core/images/IUFindMinArea.h"
#include "core/images/PixelMap.h"

using namespace Tavolin;

namespace {

using testing_support::Filled;

} // namespace

TEST(IUBlendAlpha, ScalesCoverageByTheMatte)
{
    struct Case {
        int matte, alpha, want;
        bool full;
    };
    // 51 * (155 / 255.0) is just below 31.
    for (Case c :
         {Case{255, 200, 200, true}, Case{128, 255, 128, false}, Case{0, 255, 0, false}, Case{155, 51, 30, false}}) {
        auto image = Filled(Point<int>(3, 3), ImagePixel{1, 2, 3, std::uint8_t(c.alpha)});
        auto matte = Filled(Point<int>(3, 3), MattePixel(c.matte));
        EXPECT_EQ(IUBlendAlpha(*image, *matte, image->Bounds(), matte->Bounds()), c.full) << c.matte;
        EXPECT_EQ(image->Get(2, 2), (ImagePixel{1, 2, 3, std::uint8_t(c.want)})) << c.matte << " on " << c.alpha;
    }
    // Where the matte has no tile, the coverage goes.
    auto image = Filled(Point<int>(300, 2), ImagePixel{1, 2, 3, 255});
    // Starts without tiles, and CreateArea makes just the one holding column 256. Column 10
    // therefore has no matte tile, while column 257 has one whose value is 0.
    TiledImage<MattePixel> matte(Point<int>(300, 2), false);
    matte.CreateArea(Rect<int>(256, 0, 1, 1));
    matte.Set(255, 256, 0);
    // The result is true although columns 10 and 257 lose their coverage, so true does not mean
    // that the whole matte is 255.
    EXPECT_TRUE(IUBlendAlpha(*image, matte, image->Bounds(), matte.Bounds()));
    EXPECT_EQ(image->Get(10, 0).a, 0);
    EXPECT_EQ(image->Get(256, 0).a, 255);
    EXPECT_EQ(image->Get(257, 0).a, 0);

    ImageReference<TiledImage> deep(nullptr, Filled(Point<int>(2, 2), ImagePixel16{0, 0, 0, 32768}));
    auto half = Filled(Point<int>(2, 2), MattePixel(128));
    EXPECT_FALSE(IUBlendAlpha(deep, *half, deep.Bounds(), half->Bounds()));
    // 32768 x 128 / 255 is 16448.25, and the fraction is dropped.
    EXPECT_EQ(deep.Get16()->Get(1, 1).a, std::uint16_t(32768 * (128 / 255.0)));
    ImageReference<TiledImage> empty(kReferenceEmpty, Point<int>(2, 2));
    EXPECT_FALSE(IUBlendAlpha(empty, *half, empty.Bounds(), half->Bounds()));
}

TEST(IUFillAlpha, SetsAlphaInTheImagesScale)
{
    Image<ImagePixel16> deep(Point<int>(3, 2), true);
    IUFillAlpha(deep, 255);
    EXPECT_EQ(deep.Get(2, 1), (ImagePixel16{0, 0, 0, 32768}));
    // The area reaches past the right edge of an image 3 pixels wide and must be clipped to it.
    // Pixel (0, 0) lies left of it and keeps its full alpha.
    IUFillAlpha(deep, Rect<int>(1, 0, 5, 1), 128);
    EXPECT_EQ(deep.Get(1, 0).a, 16448);
    EXPECT_EQ(deep.Get(0, 0).a, 32768);

    ImageReference<Image> flat(nullptr, std::make_unique<Image<ImagePixel16>>(Point<int>(2, 2), true));
    IUFillAlpha(flat, 1);
    // 32768 / 255 is 128.5, cut to 128.
    EXPECT_EQ(flat.Get16()->Get(1, 1).a, 128);

    TiledImage<MattePixel> matte(Point<int>(300, 3), false);
    matte.CreateArea(Rect<int>(0, 0, 1, 1));
    // Starts left of the image and ends far beyond it. The fill covers row 1 of the tile that
    // exists, columns 0 to 255, and must not create the missing tile at 256.
    IUFillAlpha(matte, Rect<int>(-5, 1, 1000, 1), 9);
    EXPECT_EQ(matte.Get(0, 1), 9);
    EXPECT_EQ(matte.Get(255, 1), 9);
    EXPECT_EQ(matte.Get(0, 0), 0);
    EXPECT_EQ(matte.GetTile(256, 1), nullptr);
}

TEST(ClearOutsidePolygon, KeepsTheSpanFromOneColumnLeftOfTheFirstCrossing)
{
    auto matte = Filled(Point<int>(40, 40), MattePixel(255));
    std::list<Point<double>> const square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    ClearOutsidePolygon(*matte, Rect<int>(0, 0, 40, 40), square);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The rows of both horizontal edges are kept, as is the column of the right edge. On
            // the left one more column stays, 9 instead of 10.
            bool const kept = y >= 10 && y <= 20 && x >= 9 && x <= 20;
            ASSERT_EQ(matte->Get(x, y), kept ? 255 : 0) << x << ", " << y;
        }

    // Through a reference to a 16-bit image; colours stay.
    ImageReference<TiledImage> deep(nullptr, Filled(Point<int>(40, 40), ImagePixel16{5, 6, 7, 32768}));
    ClearOutsidePolygon(deep, Rect<int>(0, 0, 40, 40), square);
    EXPECT_EQ(deep.Get16()->Get(0, 0), (ImagePixel16{5, 6, 7, 0}));
    EXPECT_EQ(deep.Get16()->Get(9, 15), (ImagePixel16{5, 6, 7, 32768}));

    // No height: nothing changes. No crossings: the whole area goes.
    auto untouched = Filled(Point<int>(10, 10), MattePixel(255));
    ClearOutsidePolygon(*untouched, Rect<int>(0, 0, 10, 0), square);
    EXPECT_EQ(untouched->Get(5, 5), 255);
    // A single point has no edge for a row to cross, so no span is kept and columns and rows 2 to
    // 4 are cleared.
    ClearOutsidePolygon(*untouched, Rect<int>(2, 2, 3, 3), std::list<Point<double>>{{1, 1}});
    EXPECT_EQ(untouched->Get(3, 3), 0);
    EXPECT_EQ(untouched->Get(5, 5), 255); // outside the area
}

TEST(IUFeatherAlpha, InsetsTheValueAndBlursWithTheWidth)
{
    TiledImage<MattePixel> hard(Point<int>(300, 20), false);
    hard.CreateArea(Rect<int>(0, 0, 1, 1));
    // With a width of 0 there is neither inset nor blur: the existing tile gets 200 right up to
    // its edges, and the missing one stays missing.
    IUFeatherAlpha(hard, hard.Bounds(), 200, 0.0);
    EXPECT_EQ(hard.Get(0, 0), 200);
    EXPECT_EQ(hard.Get(255, 19), 200);
    EXPECT_EQ(hard.GetTile(256, 0), nullptr);

    // Width 4.7: the value inset by 4 pixels, then the Gaussian of radius 4.7.
    Point<int> const size(30, 24);
    TiledImage<MattePixel> soft(size, true);
    IUFeatherAlpha(soft, soft.Bounds(), 180, 4.7);
    PixelMap<float> expected(size);
    // The inset is the whole part of the width: 4 pixels on each side leave columns 4 to 25 of 30
    // and rows 4 to 19 of 24.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            expected[y][x] = (x >= 4 && x < 26 && y >= 4 && y < 20) ? 180.0f : 0.0f;
    // The Convolver works on the rows of the map itself, so expected holds the blurred values
    // afterwards.
    Convolver blur(expected.Rows(), size, nullptr);
    blur.ConvolveNext(Rect<int>(0, 0, size.x, size.y), 4.7f);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            ASSERT_EQ(soft.Get(x, y), MattePixel(expected[y][x])) << x << ", " << y;
    EXPECT_LT(soft.Get(0, 0), 10);
    EXPECT_GT(soft.Get(15, 12), 170);
}

TEST(IUFindMinArea, ShrinksToTheCoveredPixels)
{
    TiledImage<ImagePixel> image(Point<int>(50, 50), true);
    Rect<int> area(0, 0, 50, 50);
    IUFindMinArea(image, area);
    // With no covered pixel the area comes back turned inside out, with a negative size, so a
    // caller has to test for that before using it.
    EXPECT_EQ(area, Rect<int>(999999, 999999, -999999, -999999));
    image.Set(ImagePixel{0, 0, 0, 1}, 7, 9);
    // The area is both input and result, so it is reset before each call; otherwise the search
    // would start from the last answer.
    area = Rect<int>(0, 0, 50, 50);
    IUFindMinArea(image, area);
    EXPECT_EQ(area, Rect<int>(7, 9, 0, 0));
    image.Set(ImagePixel{0, 0, 0, 1}, 20, 30);
    area = Rect<int>(0, 0, 50, 50);
    IUFindMinArea(image, area);
    // The size is the last covered position minus the first, 20 - 7 = 13 and 30 - 9 = 21, which is
    // why a single pixel gives 0 by 0 above.
    EXPECT_EQ(area, Rect<int>(7, 9, 13, 21));
}
