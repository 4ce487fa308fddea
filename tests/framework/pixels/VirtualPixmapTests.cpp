/*
 * Checks the geometry of tiled pixmaps and the moments at which their tiles come into being. Each
 * test calls Heap() before it makes a pixmap, so that the swap files lie in a temporary folder by
 * the time a tile is wanted. The map's answers are then compared with numbers worked out by hand
 * or by ExpectedShape. Where tiles matter, the tests look into the map's table, in which a null
 * entry is a tile not yet acquired, and ExpectSound() asks the heap to check its own lists.
 */
#include "VirtualTestSupport.h"
#include "framework/pixels/CVirtualPixmap.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using VirtualPixmap = HeapTest;

// The tile shape independently: the block's bits over the sample's, cut in two
// powers of two, the wider side first.
void ExpectedShape(int sizeClass, int exponent, int& w, int& h)
{
    // Class 4 is 4096 bytes or 32768 bits. Exponent 3 leaves 4096 samples, a 64 x 64 tile;
    // exponent 0 leaves 32768, an odd power of two, so the spare doubling goes to the width and
    // the tile is 256 x 128.
    const long long bits = (256ll << sizeClass) * 8;
    const long long samples = bits >> exponent;
    w = 1;
    h = 1;
    while (static_cast<long long>(w) * h < samples) {
        if (w == h) {
            w *= 2;
        } else {
            h *= 2;
        }
    }
}

TEST_F(VirtualPixmap, TileShapesCoverEveryClassAndSampleSize)
{
    Heap();
    // The loops run from an 8 x 8 tile (class 0, exponent 5) to one of 8192 x 8192 (class 15,
    // exponent 0).
    for (int c = 0; c <= 15; ++c) {
        for (int e = 0; e <= 5; ++e) {
            int w = 0, h = 0;
            ExpectedShape(c, e, w, h);
            CVirtualPixmap map(static_cast<unsigned char>(e), 10, 10, 1, static_cast<unsigned char>(c), true, false);
            EXPECT_EQ(map.GetTileWidth(), w) << c << " " << e;
            EXPECT_EQ(map.GetTileHeight(), h) << c << " " << e;
            EXPECT_EQ(map.GetRowBits(), w << e);
            // The rows must fill the block exactly, with no padding at their ends.
            EXPECT_EQ(map.GetRowBytes() * map.GetTileHeight(), 256 << c);
            EXPECT_EQ(map.GetPixBits(), 1 << e);
            // Samples smaller than a byte report 0 bytes, so stepping by GetPixBytes() only works
            // from exponent 3 up.
            EXPECT_EQ(map.GetPixBytes(), (1 << e) / 8);
            EXPECT_EQ(map.GetSizeClass(), c);
        }
    }
}

TEST_F(VirtualPixmap, CodesAskForSquareTilesWhateverTheSampleSize)
{
    Heap();
    for (int k = 0; k <= 4; ++k) {
        for (int e = 0; e <= 5; ++e) {
            CVirtualPixmap map(static_cast<unsigned char>(e), 10, 10, 1, static_cast<unsigned char>(128 + k), false,
                               false);
            EXPECT_EQ(map.GetTileWidth(), 64 << k) << k << " " << e;
            EXPECT_EQ(map.GetTileHeight(), 64 << k);
            // A side of 64 << k gives 2^(12 + 2k) samples of 2^e bits, which is 2^(9 + 2k + e)
            // bytes, or 256 << (2k + 1 + e).
            EXPECT_EQ(map.GetSizeClass(), 2 * k + 1 + e);
        }
    }
    // 128 x 128 samples of 4 bytes and 256 x 256 samples of 1 byte both take 65536 bytes, so both
    // maps land in class 8.
    CVirtualPixmap colour(5, 100, 100, 1, 129, true, false);
    EXPECT_EQ(colour.GetSizeClass(), 8);
    EXPECT_EQ(colour.Tiles().GetTileBytes(), 65536u);
    CVirtualPixmap gray(3, 100, 100, 1, 130, true, false);
    EXPECT_EQ(gray.GetSizeClass(), 8);
    EXPECT_EQ(gray.GetTileWidth(), 256);
}

TEST_F(VirtualPixmap, ClassesAndExponentsOutsideTheTablesAreRefusedBeforeAnythingIsMade)
{
    CVirtualHeap& heap = Heap();
    const struct {
        int exponent;
        // Classes run from 0 to 15 and codes from 128 to 132; 16, 127 and 133 lie just outside
        // those ranges, as 6 does for the exponent.
        int tileClass;
    } cases[] = {{6, 4}, {255, 4}, {3, 16}, {3, 127}, {3, 133}, {0, 255}, {6, 128}};
    for (const auto& c : cases) {
        const std::string error = ThrownError([&] {
            CVirtualPixmap map(static_cast<unsigned char>(c.exponent), 64, 64, 1,
                               static_cast<unsigned char>(c.tileClass), true, true);
        });
        EXPECT_EQ(error.rfind("$$$/Kalvex/", 0), 0u) << c.exponent << " " << c.tileClass << " " << error;
    }
    // The maps asked for their tiles at construction, so a check made too late would show here as
    // a leftover data object or bytes.
    EXPECT_EQ(heap.GetFirstData(), nullptr);
    EXPECT_EQ(heap.GetTotalBytes(), 0u);
    ExpectSound();
}

TEST_F(VirtualPixmap, NegativeSizesHaveNoTiles)
{
    Heap();
    CVirtualPixmap map(3, -100, 50, 2, 4, true, true);
    EXPECT_EQ(map.Tiles().GetTileCount(), 0u);
    map.SetDimensions(10, -10);
    EXPECT_EQ(map.Tiles().GetTileCount(), 0u);
    CVirtualPixmap none(3, 100, 50, -1, 4, true, true);
    EXPECT_EQ(none.Tiles().GetTileCount(), 0u);
}

TEST_F(VirtualPixmap, SmallClassesHaveTheirRowBytes)
{
    Heap();
    CVirtualPixmap gray(3, 100, 100, 1, 4, true, false);
    EXPECT_EQ(gray.GetTileWidth(), 64);
    EXPECT_EQ(gray.GetRowBytes(), 64);
    CVirtualPixmap bits(0, 100, 100, 1, 4, true, false);
    EXPECT_EQ(bits.GetTileWidth(), 256);
    EXPECT_EQ(bits.GetTileHeight(), 128);
    // 256 one-bit samples pack into 32 bytes, half the row of the 8-bit tile, though both tiles
    // fill 4096 bytes.
    EXPECT_EQ(bits.GetRowBytes(), 32);
    EXPECT_EQ(bits.GetPixBytes(), 0);
    EXPECT_EQ(bits.GetPlaneBits(), 0);
    EXPECT_EQ(bits.GetPlaneBytes(), 0);
}

TEST_F(VirtualPixmap, SlotIndicesInBothOrders)
{
    Heap();
    CVirtualPixmap interleaved(3, 1000, 600, 3, 4, true, false);
    CVirtualPixmap planeMajor(3, 1000, 600, 3, 4, false, false);
    for (CVirtualPixmap* map : {&interleaved, &planeMajor}) {
        EXPECT_EQ(map->GetTilesAcross(), 16);
        EXPECT_EQ(map->GetTilesDown(), 10);
        EXPECT_EQ(map->Tiles().GetTileCount(), 480u);
    }
    // Interleaved, the plane varies fastest: (1 * 16 + 2) * 3 + 1 = 55. Plane by plane, a whole
    // plane of 160 tiles comes first: 160 + 16 + 2 = 178.
    EXPECT_EQ(interleaved.TileXYZToIndex(2, 1, 1), 55);
    EXPECT_EQ(planeMajor.TileXYZToIndex(2, 1, 1), 178);
    // Every slot is reached exactly once in each order.
    for (CVirtualPixmap* map : {&interleaved, &planeMajor}) {
        // An index outside the 480 slots makes at() throw, and two tiles sharing a slot spoil the
        // count of ones.
        std::vector<int> seen(480, 0);
        for (int z = 0; z < 3; ++z)
            for (int ty = 0; ty < 10; ++ty)
                for (int tx = 0; tx < 16; ++tx)
                    ++seen.at(map->TileXYZToIndex(tx, ty, z));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 480);
    }
    EXPECT_EQ(interleaved.TileXYZToIndex(0, 0, 2), 2);
    EXPECT_EQ(interleaved.TileXYZToIndex(1, 0, 0), 3);
    EXPECT_EQ(planeMajor.TileXYZToIndex(0, 0, 2), 320);
    EXPECT_EQ(planeMajor.TileXYZToIndex(0, 1, 0), 16);
    // This is the distance between the slots of one tile position in neighbouring planes.
    EXPECT_EQ(planeMajor.CalcTileArray(), 160);
    EXPECT_EQ(interleaved.CalcTileArray(), 1);
}

TEST_F(VirtualPixmap, ConversionsCountFromTheOrigin)
{
    Heap();
    CVirtualPixmap map(3, 500, 300, 2, 4, true, false);
    map.SetOriginXY(100, 50);
    EXPECT_EQ(map.Bounds(), CRectL(100, 50, 600, 350));
    EXPECT_EQ(map.Origin(), CPointL(100, 50));
    EXPECT_EQ(map.Size(), CPointL(500, 300));
    // 227 lies 127 samples from the origin at 100, which is tile 1 (127 / 64) at offset 63.
    EXPECT_EQ(map.XPixToTile(227), 1);
    EXPECT_EQ(map.XPixToOffset(227), 63);
    EXPECT_EQ(map.YPixToTile(50), 0);
    EXPECT_EQ(map.YPixToOffset(50), 0);
    EXPECT_EQ(map.XTileToPix(2), 228);
    EXPECT_EQ(map.YTileToPix(3), 242);
    EXPECT_EQ(map.XPixToTile(599), 7);
    EXPECT_EQ(map.YPixToOffset(349), 299 % 64);
    // Left of the origin the division truncates toward zero.
    EXPECT_EQ(map.XPixToTile(99), 0);
    // Tile 0 with a negative offset means outside the map, so the tile number alone does not tell
    // whether a pixel is inside.
    EXPECT_EQ(map.XPixToOffset(99), -1);
    EXPECT_EQ(map.GetOffsetBits(3, 2), 3 * 8 + 2 * 512);
    EXPECT_EQ(map.GetOffsetBytes(3, 2), 3 + 2 * 64);
    map.SetBounds(CRectL(-10, -20, 90, 80));
    EXPECT_EQ(map.Bounds(), CRectL(-10, -20, 90, 80));
    EXPECT_EQ(map.GetTilesAcross(), 2);
}

TEST_F(VirtualPixmap, TilesAreAcquiredAtConstructionOrAtTheirFirstCheckOut)
{
    Heap();
    CVirtualPixmap lazy(3, 130, 70, 2, 4, true, false);
    // Tiles cut by the edge count whole: 130 samples need 3 across and 70 need 2 down, in 2
    // planes.
    EXPECT_EQ(lazy.Tiles().GetTileCount(), 3u * 2 * 2);
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_EQ(lazy.Tiles().GetTile(i), nullptr);
    CVirtualBlock* block = nullptr;
    lazy.CheckOut(2, 1, 1, block, true);
    EXPECT_NE(lazy.GetTile(2, 1, 1), nullptr);
    EXPECT_EQ(block->GetBytes(), 4096u);
    block->GetData()[0] = 42;
    lazy.CheckIn(2, 1, 1, block, true, true);
    lazy.FlushTile(2, 1, 1);
    EXPECT_TRUE(lazy.GetTile(2, 1, 1)->Has(CVirtualTile::kStored));
    CVirtualPixmap eager(3, 130, 70, 2, 4, false, true);
    for (unsigned int i = 0; i < 12; ++i)
        EXPECT_NE(eager.Tiles().GetTile(i), nullptr);
    // A copy takes over size and layout but no tiles, even from a map that has all twelve.
    const CVirtualPixmap copy(eager);
    EXPECT_EQ(copy.Bounds(), eager.Bounds());
    EXPECT_EQ(copy.GetTileWidth(), 64);
    EXPECT_FALSE(copy.IsInterleaved());
    for (int z = 0; z < 2; ++z)
        for (int ty = 0; ty < 2; ++ty)
            for (int tx = 0; tx < 3; ++tx)
                EXPECT_EQ(copy.GetTile(tx, ty, z), nullptr);
    // Assignment also empties the target's table: the tile that held the 42 is gone.
    lazy = eager;
    EXPECT_EQ(lazy.Tiles().GetTileCount(), 12u);
    EXPECT_EQ(lazy.GetTile(2, 1, 1), nullptr);
    ExpectSound();
}

TEST_F(VirtualPixmap, SetDimensionsAcquiresEveryTileAndRestoresOnFailure)
{
    // FreeSpaceOf subtracts what the files already take, so this is a budget for the whole test;
    // the odd 100 bytes are too few for another slot.
    fake_.fileFree = CVirtualSwap::kReserve + 40 * 4096 + 100; // forty 4 KiB slots in all
    Heap();
    CVirtualPixmap map(3, 100, 100, 1, 4, true, false);
    map.SetOriginXY(7, 9);
    map.SetDimensions(100, 100);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(map.Tiles().GetTile(i), nullptr); // the same size does nothing
    map.SetDimensions(200, 100); // 4 x 2 tiles
    EXPECT_EQ(map.Tiles().GetTileCount(), 8u);
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_NE(map.Tiles().GetTile(i), nullptr);
    EXPECT_EQ(map.Origin(), CPointL(7, 9));
    // The failure comes after the new size is known, so size, tile counts and table must all
    // return to their 200 x 100 state.
    EXPECT_NE(ThrownError([&] { map.SetDimensions(640, 640); }), ""); // 100 tiles do not fit
    EXPECT_EQ(map.GetWidth(), 200);
    EXPECT_EQ(map.GetHeight(), 100);
    EXPECT_EQ(map.GetTilesAcross(), 4);
    EXPECT_EQ(map.GetTilesDown(), 2);
    EXPECT_EQ(map.Tiles().GetTileCount(), 8u);
    ExpectSound();
    // Shrinking after the failure shows that the restored map can still be resized.
    map.SetDimensions(64, 64);
    EXPECT_EQ(map.Tiles().GetTileCount(), 1u);
    ExpectSound();
}

} // namespace
