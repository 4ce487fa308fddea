/*
 * Runs IUQuickScale on small images and compares chosen pixels with values worked out by hand.
 * Sources are coded by position, so a wrong pixel tells which source pixel was read instead. The
 * tests go from the mapping and its rounding to reads beyond the source, depth conversion, absent
 * tiles, clipping and the ImageReference entry point. Several tests scale again into the same
 * destination, so the order of their calls matters.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/images/IUQuickScale.h"
#include "core/model/CreateTransMatrix.h"

using namespace Tavolin;

namespace {

ImagePixel Code(int x, int y)
{
    // The bytes wrap at 256: Code(262, 3) is {6, 3, 7, 106}, the same as Code(6, 3). Sources up to
    // 256 wide have no such doubles.
    return ImagePixel{std::uint8_t(x), std::uint8_t(y), 7, std::uint8_t(100 + x)};
}

// Every pixel names its position.
struct CodedSource : TiledImage<ImagePixel> {
    CodedSource(int w, int h) : TiledImage<ImagePixel>(Point<int>(w, h), true)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(Code(x, y), x, y);
    }
};

TransformMatrix Matrix(double m0, double m1, double m2, double m3, double m4, double m5)
{
    return TransformMatrix(m0, m1, m2, m3, m4, m5, 0, 0, 1);
}

} // namespace

TEST(IUQuickScale, MapsEveryDestinationPixelToItsNearestSourcePixel)
{
    // Large enough that no case reads outside it: the farthest column is 2 * 11 + 6 = 28 and the
    // farthest row 2 * 9 = 18.
    CodedSource source(40, 30);
    struct Case {
        const char* name;
        TransformMatrix m;
        bool translateFirst;
        // The source pixel that destination (x, y) reads.
        int (*sx)(int x, int y);
        int (*sy)(int x, int y);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers of Case.
    // The two translate cases share one matrix and differ by the flag: column 0 reads 2 * (0 + 3)
    // = 6 or 2 * 0 + 3 = 3.
    std::vector<Case> cases = {
        {"identity", CreateTransMatrix::Identity(), false, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {"scale by 2", Matrix(2, 0, 0, 0, 2, 0), false, [](int x, int) { return 2 * x; },
         [](int, int y) { return 2 * y; }},
        {"translate first", Matrix(2, 0, 3, 0, 2, 0), true, [](int x, int) { return 2 * x + 6; },
         [](int, int y) { return 2 * y; }},
        {"translate after", Matrix(2, 0, 3, 0, 2, 0), false, [](int x, int) { return 2 * x + 3; },
         [](int, int y) { return 2 * y; }},
        {"transpose", Matrix(0, 1, 0, 1, 0, 0), false, [](int, int y) { return y; }, [](int x, int) { return x; }},
        // m6..m8 are never read.
        {"projective row ignored", TransformMatrix(1, 0, 0, 0, 1, 0, 0.5, 0.5, 4), false, [](int x, int) { return x; },
         [](int, int y) { return y; }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        TiledImage<ImagePixel> dest(Point<int>(12, 10), true);
        IUQuickScale(source, dest, Rect<int>(0, 0, 12, 10), c.m, false, c.translateFirst);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(dest.Get(x, y), Code(c.sx(x, y), c.sy(x, y))) << x << "," << y;
    }
}

TEST(IUQuickScale, RoundsSourcePositionsHalfAwayFromZero)
{
    CodedSource source(4, 1);
    struct Case {
        double position;
        ImagePixel expected;
    };
    // 0.5 and 2.5 together rule out rounding halves to even, which would give columns 0 and 2.
    // -0.5 goes to -1, left of the source, and reads the default pixel, while -0.49 still goes to
    // column 0.
    std::vector<Case> cases = {
        {0.5, Code(1, 0)}, {1.49, Code(1, 0)},  {-0.5, ImagePixel{}}, {-1.49, ImagePixel{}},
        {0.0, Code(0, 0)}, {-0.49, Code(0, 0)}, {2.5, Code(3, 0)},
    };
    for (auto const& c : cases) {
        TiledImage<ImagePixel> dest(Point<int>(1, 1), true);
        IUQuickScale(source, dest, dest.Bounds(), Matrix(1, 0, c.position, 0, 1, 0), false, false);
        EXPECT_EQ(dest.Get(0, 0), c.expected) << c.position;
    }
}

TEST(IUQuickScale, BeyondTheSourceAndOpaque)
{
    CodedSource source(4, 2);
    TiledImage<ImagePixel> dest(Point<int>(2, 1), true);
    IUQuickScale(source, dest, dest.Bounds(), Matrix(1, 0, 10, 0, 1, 0), false, false);
    // Positions 10 and 11 lie right of a source 4 wide, so the read gives the colour of column 3
    // with alpha 0. Opaque replaces that alpha and leaves the colour.
    ImagePixel edge = Code(3, 0);
    edge.a = 0;
    EXPECT_EQ(dest.Get(0, 0), edge);
    IUQuickScale(source, dest, dest.Bounds(), Matrix(1, 0, 10, 0, 1, 0), true, false);
    edge.a = 255;
    EXPECT_EQ(dest.Get(1, 0), edge);

    TiledImage<ImagePixel16> deepSource(Point<int>(4, 2), true);
    // The read at (7, 5) is past both edges and lands on the corner (3, 1), the one pixel set
    // here. Opaque at this depth is 32768.
    deepSource.Set(ImagePixel16{1, 2, 3, 4}, 3, 1);
    TiledImage<ImagePixel16> deepDest(Point<int>(1, 1), true);
    IUQuickScale(deepSource, deepDest, deepDest.Bounds(), Matrix(1, 0, 7, 0, 1, 5), true, false);
    EXPECT_EQ(deepDest.Get(0, 0), (ImagePixel16{1, 2, 3, 32768}));

    TiledImage<MattePixel> matte(Point<int>(4, 4), true);
    matte.CreateArea(matte.Bounds());
    for (int x = 0; x < 4; ++x)
        matte.Set(MattePixel(50 * x), x, 0);
    TiledImage<MattePixel> matteDest(Point<int>(6, 2), true);
    IUQuickScale(matte, matteDest, matteDest.Bounds(), CreateTransMatrix::Identity(), false, false);
    EXPECT_EQ(matteDest.Get(3, 0), 150);
    EXPECT_EQ(matteDest.Get(5, 0), 0); // right of a matte: 0
    // A matte's value is its alpha, so opaque turns the whole result to 255, the columns beyond
    // the source included.
    IUQuickScale(matte, matteDest, matteDest.Bounds(), CreateTransMatrix::Identity(), true, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(matteDest.Get(x, y), 255);
}

TEST(IUQuickScale, ConvertsBetweenDepthsAndDropsPixelsOfAbsentTiles)
{
    TiledImage<ImagePixel16> deep(Point<int>(2, 1), true);
    // 16384 * 255 / 32768 is 127.5 and comes out as 127: the conversion truncates. The widening
    // below does too: 128 * 32768 / 255 = 16448.25 gives 16448, and 1 gives 128.
    deep.Set(ImagePixel16{32768, 16384, 0, 32768}, 0, 0);
    TiledImage<ImagePixel> narrow(Point<int>(2, 1), true);
    IUQuickScale(deep, narrow, narrow.Bounds(), CreateTransMatrix::Identity(), false, false);
    EXPECT_EQ(narrow.Get(0, 0), (ImagePixel{255, 127, 0, 255}));

    TiledImage<ImagePixel> eight(Point<int>(1, 1), true);
    eight.Set(ImagePixel{255, 128, 1, 0}, 0, 0);
    TiledImage<ImagePixel16> wide(Point<int>(1, 1), true);
    IUQuickScale(eight, wide, wide.Bounds(), CreateTransMatrix::Identity(), false, false);
    EXPECT_EQ(wide.Get(0, 0), (ImagePixel16{32768, 16448, 128, 0}));

    // Only the present tile of the destination receives pixels.
    CodedSource source(300, 4);
    TiledImage<ImagePixel> sparse(Point<int>(300, 4), false);
    // One pixel brings in the tile from x = 256 on. Of the area's columns 250 to 269, the first
    // six fall in the absent tile and are dropped. Pixel 270 shows the zeros of a new tile, pixel
    // 250 the default pixel of an absent one.
    sparse.CreateArea(Rect<int>(260, 0, 1, 1));
    IUQuickScale(source, sparse, Rect<int>(250, 0, 20, 4), CreateTransMatrix::Identity(), false, false);
    EXPECT_EQ(sparse.Get(262, 3), Code(262, 3));
    EXPECT_EQ(sparse.Get(256, 0), Code(256, 0));
    EXPECT_EQ(sparse.Get(270, 0), (ImagePixel{0, 0, 0, 0})); // outside the area
    EXPECT_EQ(sparse.Get(250, 0), ImagePixel{});

    // The area is clipped to the destination; a flat destination works alike.
    Image<ImagePixel> flat(Point<int>(3, 3), true);
    // Positions follow the destination's own coordinates, not the area's corner: pixel (0, 0)
    // reads column 1 although the area starts at -5.
    IUQuickScale(source, flat, Rect<int>(-5, -5, 100, 100), Matrix(1, 0, 1, 0, 1, 0), false, false);
    EXPECT_EQ(flat.Get(2, 2), Code(3, 2));
    EXPECT_EQ(flat.Get(0, 0), Code(1, 0));
}

TEST(IUQuickScale, ReferencesPickTheDepthsAndEmptyDoesNothing)
{
    // The first argument picks the depth: 1 is read back through Get16, 0 through Get8, and 2
    // makes the empty reference below.
    ImageReference<TiledImage> deep(1, Point<int>(2, 2));
    deep.CreateArea(deep.Bounds());
    deep.Get16()->Set(ImagePixel16{32768, 0, 0, 32768}, 1, 1);
    ImageReference<TiledImage> eight(0, Point<int>(2, 2));
    eight.CreateArea(eight.Bounds());
    IUQuickScale(deep, eight, eight.Bounds(), CreateTransMatrix::Identity(), false, false);
    EXPECT_EQ(eight.Get8()->Get(1, 1), (ImagePixel{255, 0, 0, 255}));

    ImageReference<TiledImage> empty(2, Point<int>());
    // The pixel checked next still holds the result of the call before, so this call must leave it
    // alone. The last call, into an empty destination, has nothing to compare and just has to
    // return.
    IUQuickScale(empty, eight, eight.Bounds(), Matrix(1, 0, 5, 0, 1, 5), true, false);
    EXPECT_EQ(eight.Get8()->Get(1, 1), (ImagePixel{255, 0, 0, 255}));
    IUQuickScale(deep, empty, eight.Bounds(), CreateTransMatrix::Identity(), true, false);
}
