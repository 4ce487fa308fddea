/*
 * Exercises an image stored as a grid of 256 x 256 tiles, any of which may be absent. Reads from
 * an absent tile give the default pixel and writes to it are dropped, so CreateArea or RecordArea
 * must make tiles before pixels can be kept. Recording, drawing and blending work tile by tile,
 * while the iterator presents the tiles as continuous pixel rows. Reads and iterators pin the
 * tiles they use, and RemoveReference releases the pin held by the access cache. Most tests fill
 * images with pixels that encode their own position, so a misplaced copy shows up.
 */
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/images/TiledImage.h"

using namespace Tavolin;

namespace {

// Gives each position below 4096 x 4096 its own colour: the low bytes of x and y in blue and
// green, their high bits packed into red. (299, 199) becomes blue 43, green 199, red 1. Alpha 100
// differs from both the default pixel and a cleared tile, which have 0.
ImagePixel Code(int x, int y)
{
    return ImagePixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x >> 8 | (y >> 8) << 4), 100};
}

// Fills only the tiles that exist, because Set drops writes to absent ones; the iterator test
// relies on this.
void FillCoded(TiledImage<ImagePixel>& image)
{
    for (int y = 0; y < image.Size().y; ++y)
        for (int x = 0; x < image.Size().x; ++x)
            image.Set(Code(x, y), x, y);
}

// What GetMinEnclosingRect gives when there is no tile at all. The extents are negative, so it
// must not be used as an area.
Rect<int> const kNoTiles(999999, 999999, -999999, -999999);

} // namespace

TEST(TiledImage, GridArithmetic)
{
    struct Case {
        Point<int> size;
        int rows, cols;
        Point<int> lastTile;
    };
    // 10000 = 39 * 256 + 16, hence 40 tiles each way with a last one of 16 x 16; 257 needs a
    // second column that is one pixel wide.
    std::vector<Case> cases = {
        {{256, 256}, 1, 1, {256, 256}},     {{257, 256}, 1, 2, {1, 256}}, {{513, 1}, 1, 3, {1, 1}},
        {{10000, 10000}, 40, 40, {16, 16}}, {{0, 0}, 0, 0, {0, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y);
        TiledImage<ImagePixel> image(c.size, false);
        EXPECT_EQ(image.TileRows(), c.rows);
        EXPECT_EQ(image.TileColumns(), c.cols);
        // An image without rows has no last tile to ask for; the indices would be -1.
        if (c.rows > 0) {
            EXPECT_EQ(image.GetTileSize(c.rows - 1, c.cols - 1), c.lastTile);
        }
        EXPECT_EQ(image.GetMinEnclosingRect(), kNoTiles);
    }

    TiledImage<ImagePixel> image(Point<int>(600, 300), false);
    struct Range {
        Rect<int> r;
        int firstRow, endRow, firstCol, endCol;
    };
    // The end row and end column are exclusive and the rectangle is clipped first. A 2 x 2
    // rectangle at (255, 255) touches four tiles, giving 0..2 both ways, while one fully outside
    // gives an empty range.
    for (Range c : {Range{Rect<int>(0, 0, 600, 300), 0, 2, 0, 3}, Range{Rect<int>(255, 255, 2, 2), 0, 2, 0, 2},
                    Range{Rect<int>(-50, 10, 60, 5), 0, 1, 0, 1}, Range{Rect<int>(512, 256, 1000, 1000), 1, 2, 2, 3},
                    Range{Rect<int>(700, 0, 5, 5), 0, 0, 0, 0}}) {
        // Started at -1 so that the zeros of an empty range have to be written by the call.
        int a = -1, b = -1, d = -1, e = -1;
        image.SetupTileRange(c.r, a, b, d, e);
        EXPECT_EQ(std::vector<int>({a, b, d, e}), std::vector<int>({c.firstRow, c.endRow, c.firstCol, c.endCol}))
            << c.r.x << "," << c.r.y;
    }
    EXPECT_THROW(TiledImage<ImagePixel>(Point<int>(-1, 10), false), bad_alloc_image);
}

TEST(TiledImage, AbsentTilesReadDefaultAndDropWrites)
{
    TiledImage<ImagePixel> image(Point<int>(300, 300), false);
    image.Set(ImagePixel{1, 2, 3, 4}, 10, 10);
    EXPECT_EQ(image.Get(10, 10), (ImagePixel{255, 255, 255, 0}));
    EXPECT_EQ(image.GetTile(10, 10), nullptr);
    // One pixel is enough to create the whole tile around it. New tiles start as all zeros, which
    // differs from the white, transparent default of an absent tile.
    image.CreateArea(Rect<int>(5, 5, 1, 1));
    EXPECT_EQ(image.Get(10, 10), (ImagePixel{0, 0, 0, 0}));
    EXPECT_EQ(image.Get(255, 255), (ImagePixel{0, 0, 0, 0}));
    EXPECT_EQ(image.Get(256, 0), (ImagePixel{255, 255, 255, 0})); // the next tile is still absent
    image.Set(ImagePixel{1, 2, 3, 4}, 10, 10);
    EXPECT_EQ(image.Get(10, 10), (ImagePixel{1, 2, 3, 4}));
    EXPECT_EQ(image.GetMinEnclosingRect(), Rect<int>(0, 0, 256, 256));

    TiledImage<ImagePixel16> deep(Point<int>(20, 20), false);
    // The default of a 16-bit image is 255 per colour as well, not the full 32768.
    EXPECT_EQ(deep.Get(3, 3), (ImagePixel16{255, 255, 255, 0}));
    // Writing through At into an absent tile is lost.
    *deep.At(3, 3) = ImagePixel16{1, 1, 1, 1};
    // The default is read again afterwards, so whatever At lends for an absent tile must not carry
    // the write into later reads.
    EXPECT_EQ(deep.Get(3, 3), (ImagePixel16{255, 255, 255, 0}));
}

TEST(TiledImage, GetBeyondTheEdgesContinuesTheEdgeColourTransparently)
{
    int const w = 300, h = 270;
    TiledImage<ImagePixel> image(Point<int>(w, h), true);
    FillCoded(image);
    auto transparent = [](ImagePixel p) {
        p.a = 0;
        return p;
    };
    struct Case {
        int x, y;
        ImagePixel expected;
    };
    // Left of and above the image the answer is the default pixel. To the right and below, each
    // coordinate is held to the last one, so (400, 370) reads the colour of (299, 269), but with
    // alpha 0.
    std::vector<Case> cases = {
        {-1, 5, ImagePixel{}},
        {5, -1, ImagePixel{}},
        {w, 5, transparent(Code(w - 1, 5))},
        {w + 100, h + 100, transparent(Code(w - 1, h - 1))},
        {7, h, transparent(Code(7, h - 1))},
        {w - 1, h - 1, Code(w - 1, h - 1)},
    };
    for (auto const& c : cases)
        EXPECT_EQ(image.Get(c.x, c.y), c.expected) << c.x << "," << c.y;

    TiledImage<MattePixel> matte(Point<int>(10, 10), true);
    matte.Set(200, 9, 9);
    EXPECT_EQ(matte.Get(9, 9), 200);
    // A matte pixel is nothing but coverage, so continuing the edge transparently gives 0 although
    // the edge pixel is 200.
    EXPECT_EQ(matte.Get(10, 9), 0);

    // An empty image has no edge to continue.
    TiledImage<ImagePixel> empty(Point<int>(0, 0), false);
    EXPECT_EQ(empty.Get(0, 0), ImagePixel{});
    EXPECT_EQ(empty.Get(5, 7), ImagePixel{});
    TiledImage<ImagePixel> noRows(Point<int>(5, 0), false);
    // A width alone is not enough: with no rows, holding y to the last row would mean row -1.
    EXPECT_EQ(noRows.Get(2, 3), ImagePixel{});
}

TEST(TiledImage, RecordingKeepsTheFirstPixelsOfWholeTiles)
{
    Point<int> const size(300, 200);
    TiledImage<ImagePixel> source(size, true);
    FillCoded(source);
    TiledImage<ImagePixel> record(size, false);
    record.RecordArea(source, Rect<int>(260, 10, 1, 1), false);
    // The whole tile around the 1 x 1 rectangle, nothing else.
    EXPECT_EQ(record.GetMinEnclosingRect(), Rect<int>(256, 0, 44, 200));
    EXPECT_EQ(record.Get(299, 199), Code(299, 199));
    EXPECT_EQ(record.Get(10, 10), ImagePixel{});

    // Changes a pixel whose tile is already recorded. The larger recording that follows may add
    // only the missing left tile; copying the right one again would lose the original pixel.
    source.Set(ImagePixel{0, 0, 0, 0}, 270, 20);
    record.RecordArea(source, Rect<int>(0, 0, 300, 200), false);
    EXPECT_EQ(record.Get(270, 20), Code(270, 20)); // first recording wins
    EXPECT_EQ(record.Get(10, 10), Code(10, 10));

    // With the clear flag the source's tile loses its alpha once recorded.
    TiledImage<ImagePixel> second(size, false);
    // The copy has to come before the clearing, since the record keeps alpha 100. The clearing
    // covers the whole tile, so (5, 5) is affected by a 1 x 1 rectangle at the origin.
    second.RecordArea(source, Rect<int>(0, 0, 1, 1), true);
    EXPECT_EQ(second.Get(5, 5), Code(5, 5));
    EXPECT_EQ(source.Get(5, 5).a, 0);
    EXPECT_EQ(source.Get(5, 5).b, Code(5, 5).b);
    EXPECT_EQ(source.Get(280, 5).a, 100); // another tile

    // A flat source, and a tiled source with absent tiles giving default pixels.
    Image<ImagePixel> flat(Point<int>(300, 200), false);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            flat.Set(Code(x, y), x, y);
    TiledImage<ImagePixel> fromFlat(flat, true);
    EXPECT_EQ(fromFlat.Get(299, 199), Code(299, 199));
    TiledImage<ImagePixel> sparse(size, false);
    sparse.CreateArea(Rect<int>(0, 0, 1, 1));
    // Copying creates every tile: those absent in the source become real tiles of default pixels,
    // while the zeroed tile stays zero. The enclosing rectangle therefore grows to the full image.
    TiledImage<ImagePixel> deepCopy(sparse, true);
    EXPECT_EQ(deepCopy.GetMinEnclosingRect(), Rect<int>(0, 0, 300, 200));
    EXPECT_EQ(deepCopy.Get(290, 10), ImagePixel{});
    EXPECT_EQ(deepCopy.Get(10, 10), (ImagePixel{0, 0, 0, 0}));

    // The cover form records where the cover has tiles.
    TiledImage<ImagePixel> covered(size, false);
    covered.RecordArea(source, sparse);
    EXPECT_EQ(covered.GetMinEnclosingRect(), Rect<int>(0, 0, 256, 200));

    Image<ImagePixel> out(Point<int>(300, 200), true);
    // Writing back is by whole tiles too, so (256, 0) is filled by a rectangle starting at 280.
    // The left tile is recorded as well but lies outside the rectangle and is not written.
    record.WriteArea(out, Rect<int>(280, 0, 1, 1));
    EXPECT_EQ(out.Get(256, 0), Code(256, 0));
    EXPECT_EQ(out.Get(0, 0), (ImagePixel{0, 0, 0, 0}));
}

TEST(TiledImage, DrawReturnsWholeCellsAndDropsPixelsOnAbsentTargetTiles)
{
    Point<int> const size(522, 600); // the last column is 10 pixels wide
    TiledImage<ImagePixel> image(size, false);
    TiledImage<ImagePixel> target(size, false);
    // With no tile to draw, the result again has negative extents, but it is not the same value as
    // kNoTiles.
    EXPECT_EQ(image.Draw(target), Rect<int>(2559744, 2559744, -2559488, -2559488));

    image.CreateArea(Rect<int>(515, 300, 1, 1)); // tile (1, 2)
    image.Set(ImagePixel{1, 2, 3, 4}, 520, 260);
    // The cell is reported 256 wide although only 10 of its columns lie in the image, and it is
    // reported even though the target had no tile to receive the pixels.
    EXPECT_EQ(image.Draw(target), Rect<int>(512, 256, 256, 256));
    EXPECT_EQ(target.Get(520, 260), ImagePixel{}); // the target's tile is absent

    target.CreateArea(Rect<int>(0, 0, 522, 600));
    target.Set(ImagePixel{9, 9, 9, 9}, 0, 0);
    image.Draw(target);
    EXPECT_EQ(target.Get(520, 260), (ImagePixel{1, 2, 3, 4}));
    // Survives because the image has no tile there: absent tiles are skipped, not drawn as default
    // pixels.
    EXPECT_EQ(target.Get(0, 0), (ImagePixel{9, 9, 9, 9}));

    image.CreateArea(Rect<int>(0, 0, 1, 1));
    // The result spans both drawn cells, columns 0 to 2, and runs past the image's width of 522;
    // GetMinEnclosingRect below is cropped to it.
    EXPECT_EQ(image.Draw(target), Rect<int>(0, 0, 768, 512));
    EXPECT_EQ(image.GetMinEnclosingRect(), Rect<int>(0, 0, 522, 512));
}

TEST(TiledImage, BlendAlphaUnitesCoverage)
{
    struct Case {
        unsigned a, t, expected;
    };
    // The expected coverage is (t * (255 - a) + 255 * a) / 255, cut off. For 128 and 128 that is
    // (16256 + 32640) / 255 = 191.7, so 191.
    for (Case c : {Case{77, 0, 77}, Case{0, 255, 255}, Case{200, 255, 255}, Case{128, 128, 191}, Case{0, 40, 40}}) {
        TiledImage<MattePixel> mine(Point<int>(4, 4), true), target(Point<int>(4, 4), true);
        mine.Set(MattePixel(c.a), 1, 1);
        target.Set(MattePixel(c.t), 1, 1);
        mine.BlendAlpha(target);
        EXPECT_EQ(target.Get(1, 1), c.expected) << c.a << " over " << c.t;

        TiledImage<ImagePixel> colour(Point<int>(4, 4), true), under(Point<int>(4, 4), true);
        colour.Set(ImagePixel{1, 2, 3, std::uint8_t(c.a)}, 1, 1);
        under.Set(ImagePixel{7, 8, 9, std::uint8_t(c.t)}, 1, 1);
        colour.BlendAlpha(under);
        // In a colour image only the target's alpha changes; its own colour stays.
        EXPECT_EQ(under.Get(1, 1), (ImagePixel{7, 8, 9, std::uint8_t(c.expected)}));
    }
    TiledImage<ImagePixel16> deep(Point<int>(2, 2), true), deepTarget(Point<int>(2, 2), true);
    deep.Set(ImagePixel16{0, 0, 0, 16384}, 0, 0);
    deepTarget.Set(ImagePixel16{0, 0, 0, 16384}, 0, 0);
    deep.BlendAlpha(deepTarget);
    // (16384 * 16384 + 32768 * 16384) >> 15
    EXPECT_EQ(deepTarget.Get(0, 0).a, 24576);

    // A target without the tile is skipped.
    TiledImage<MattePixel> mine(Point<int>(4, 4), true), absent(Point<int>(4, 4), false);
    mine.BlendAlpha(absent);
    EXPECT_EQ(absent.GetMinEnclosingRect(), kNoTiles);
}

TEST(TiledImage, IteratorWalksPresentAndAbsentTilesInRowMajorOrder)
{
    // Two rows of three tiles. Tiles (0, 0), (1, 0) and (0, 2) are created, which leaves gaps in
    // the middle and at the lower right for the iterator to cross.
    TiledImage<ImagePixel> image(Point<int>(600, 300), false);
    image.CreateArea(Rect<int>(0, 0, 1, 1));
    image.CreateArea(Rect<int>(0, 256, 1, 1));
    image.CreateArea(Rect<int>(512, 0, 1, 1));
    FillCoded(image);
    auto codeIfPresent = [](int x, int y) { return (x < 256 || (x >= 512 && y < 256)) ? Code(x, y) : ImagePixel{}; };

    struct Case {
        Rect<int> r;
    };
    for (Case c : {Case{Rect<int>(250, 250, 270, 10)}, Case{Rect<int>(-20, 295, 700, 20)},
                   Case{Rect<int>(0, 0, 600, 300)}, Case{Rect<int>(300, 5, 3, 3)}, Case{Rect<int>(800, 0, 5, 5)}}) {
        SCOPED_TRACE(::testing::Message() << c.r.x << "," << c.r.y << " " << c.r.width << "x" << c.r.height);
        Rect<int> const clipped = ClipToSize(c.r, image.Size());
        std::vector<ImagePixel> expected;
        // Whole pixel rows across all columns, not one tile after another: the iterator has to
        // change tiles within a row. The rectangle (-20, 295, 700, 20) is clipped to (0, 295, 600,
        // 5), and the one at x = 800 leaves nothing to visit.
        for (int y = clipped.y; y < clipped.y + clipped.height; ++y)
            for (int x = clipped.x; x < clipped.x + clipped.width; ++x)
                expected.push_back(codeIfPresent(x, y));
        std::vector<ImagePixel> seen;
        auto const end = image.end(c.r);
        for (auto it = image.begin(c.r); it != end; ++it) {
            seen.push_back(**it);
            // Stops an iterator that has missed its end; without this the loop could go on adding
            // pixels forever.
            ASSERT_LE(seen.size(), expected.size());
        }
        EXPECT_EQ(seen, expected);
    }

    // Writes through the iterator land in present tiles and are lost in absent ones.
    Rect<int> const strip(254, 3, 4, 1);
    for (auto it = image.begin(strip); it != image.end(strip); ++it)
        **it = ImagePixel{5, 5, 5, 5};
    EXPECT_EQ(image.Get(254, 3), (ImagePixel{5, 5, 5, 5}));
    EXPECT_EQ(image.Get(255, 3), (ImagePixel{5, 5, 5, 5}));
    EXPECT_EQ(image.Get(256, 3), ImagePixel{});
    EXPECT_EQ(image.Get(257, 3), ImagePixel{});
}

TEST(TiledImage, IteratorsAndAccessPinTilesUntilReleased)
{
    TiledImage<ImagePixel> image(Point<int>(300, 10), true);
    Image<ImagePixel>* tile = image.GetTile(0, 0);
    ASSERT_NE(tile, nullptr);
    {
        auto it = image.begin();
        EXPECT_TRUE(it.onTile());
        // RefCount answers true when nothing uses the tile, so false means that it is pinned.
        EXPECT_FALSE(tile->RefCount());
        // The copy needs a pin of its own. Both iterators release theirs at the end of the scope,
        // and the count must then be back at zero.
        auto copy = it;
    }
    EXPECT_TRUE(tile->RefCount());
    // A plain read leaves the tile pinned after it returns, until RemoveReference is called or the
    // cache moves to another tile.
    image.Get(3, 3);
    EXPECT_FALSE(tile->RefCount()); // the access cache
    image.RemoveReference();
    EXPECT_TRUE(tile->RefCount());
}

// Threads sharing the rows of one operation read the same image, each moving
// the access cache from tile to tile; whatever the interleaving, every tile's
// use count must come back to zero once the cache is released.
TEST(TiledImage, ReadersOnSeveralThreadsLeaveEveryTileUnpinned)
{
    TiledImage<ImagePixel> image(Point<int>(4 * 256, 2 * 256), true);
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&image, t] {
            for (int i = 0; i < 20000; ++i) {
                // Each read goes to the next of the eight tiles, so the cache moves every time,
                // and the threads start on different tiles. For i = 7 and t = 3 it is tile 2:
                // column 2, row 0.
                int const tile = (i + t) % 8;
                image.Get((tile % 4) * 256 + t, (tile / 4) * 256 + i % 256);
            }
        });
    }
    // All readers must be finished before the cache is released, as a later read would pin a tile
    // again.
    for (std::thread& reader : readers)
        reader.join();
    image.RemoveReference();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(image.GetTile(x * 256, y * 256)->RefCount()) << "tile " << x << ", " << y;
}

TEST(TiledImage, GetTileInRangeWalksTheBlock)
{
    TiledImage<ImagePixel> image(Point<int>(600, 300), false);
    image.CreateArea(Rect<int>(300, 0, 1, 1)); // tile (0, 1) only
    Rect<int> const range(200, 100, 200, 200); // block: rows 0..1, columns 0..1
    Rect<int> inTile, inImage;
    // Null stands for an absent tile as well as for an index past the block, so a walk must count
    // positions and not stop at the first null.
    EXPECT_EQ(image.GetTileInRange(range, 0, inTile, inImage), nullptr); // (0, 0) absent
    Image<ImagePixel>* tile = image.GetTileInRange(range, 1, inTile, inImage);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, image.GetTile(300, 0));
    // The range ends at (400, 300) and the tile covers x from 256 and y up to 256, which leaves
    // 144 x 156. Taking off the tile's origin (256, 0) gives the rectangle inside the tile.
    EXPECT_EQ(inImage, Rect<int>(256, 100, 144, 156));
    EXPECT_EQ(inTile, Rect<int>(0, 100, 144, 156));
    EXPECT_EQ(image.GetTileInRange(range, 4, inTile, inImage), nullptr); // past the 4 positions
    image.CreateArea(Rect<int>(0, 290, 1, 1)); // tile (1, 0)
    // Positions run row by row, so index 2 in this 2 x 2 block is row 1, column 0.
    ASSERT_NE(image.GetTileInRange(range, 2, inTile, inImage), nullptr);
    EXPECT_EQ(inImage, Rect<int>(200, 256, 56, 44)); // cropped at the image's bottom
    EXPECT_EQ(inTile, Rect<int>(200, 0, 56, 44));
}

TEST(TiledImage, SamplesAcrossTileBoundaries)
{
    TiledImage<MattePixel> matte(Point<int>(512, 2), true);
    matte.Set(100, 255, 0);
    matte.Set(200, 256, 0);
    // Halfway between 100 and 200, which lie in different tiles, so sampling must fetch its
    // neighbours through the grid.
    EXPECT_EQ(matte.Get(255.5, 0.0), 150);
    EXPECT_EQ(matte.BicubicGet(255.5, 0.0), 150); // a matte answers bilinearly
    TiledImage<ImagePixel> colour(Point<int>(300, 2), false);
    EXPECT_EQ(colour.Get(10.5, 0.5), ImagePixel{}); // four absent-tile pixels
}
