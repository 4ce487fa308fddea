/*
 * Checks the whole-map calls that turn planar 8-bit samples into packed 32-bit display pixels, and
 * the call that reverses a pixel's bytes. Maps are painted from a seed, converted, read back a
 * word at a time and compared with words assembled from the source's own samples. One test runs
 * the conversions over memory and virtual maps in all four pairings and wants identical results.
 * The others cover rectangles and operands that must leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PixelModel.h"
#include "VirtualTestSupport.h"
#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScanner.h"
#include "framework/pixels/DisplayPixels.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using DisplayFronts = HeapTest;

// The virtual map takes 5 where bits is 32 and 3 for every other value, so the two kinds of map
// correspond only for the 8 and 32 that the tests pass.
std::unique_ptr<CPixmap> Map(bool isVirtual, int bits, int w, int h, int planes)
{
    if (isVirtual)
        return std::make_unique<CVirtualPixmap>(bits == 32 ? 5 : 3, w, h, planes, 128, false, true);
    return std::make_unique<CMemoryPixmap>(bits, w, h, planes, 4, 0);
}

// The display pixel at (x, y) as a word read from memory: bytes 0..3 low to high.
std::uint32_t Word(CPixmap& map, int x, int y)
{
    // A display map holds the whole pixel in one 32-bit sample, so plane 0 is all there is to
    // read.
    return GetSample(map, x, y, 0);
}

// Bytes(255, 1, 2, 3) gives 0x030201FF. The parameters are unsigned because shifting a signed byte
// of 128 or more left by 24 would not fit an int.
std::uint32_t Bytes(unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

TEST_F(DisplayFronts, SameBytesOnMemoryAndVirtualMaps)
{
    Heap();
    const int w = 150, h = 90; // several tiles of the virtual maps
    for (int planes = 1; planes <= 5; ++planes)
        for (int front = 0; front < 2; ++front) {
            // One result per pairing: 0 is memory to memory, 1 memory to virtual, 2 virtual to
            // memory, 3 virtual to virtual. Slot 0 is the reference for the other three.
            std::vector<std::uint32_t> results[4];
            int k = 0;
            for (bool virtualSource : {false, true})
                for (bool virtualDestination : {false, true}) {
                    auto source = Map(virtualSource, 8, w, h, planes);
                    auto destination = Map(virtualDestination, 32, w, h, 1);
                    Paint(*source, 7);
                    Paint(*destination, 9);
                    if (front == 0)
                        MakeRGBDisplayPixels(*destination, *source);
                    else
                        MakeARGBDisplayPixels(*destination, *source);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            results[k].push_back(Word(*destination, x, y));
                    // Against the sources' own samples.
                    for (int y = 0; y < h; y += 13)
                        for (int x = 0; x < w; x += 11) {
                            auto s = [&](int p) { return GetSample(*source, x, y, p); };
                            std::uint32_t want;
                            // The RGB front clears the first byte and ignores any alpha, so two
                            // planes count as plain gray. The ARGB front takes alpha from plane 1
                            // of two or plane 3 of four, and writes 255 where there is none. A
                            // fifth plane is ignored by both.
                            if (front == 0)
                                want = planes >= 3 ? Bytes(0, s(0), s(1), s(2)) : Bytes(0, s(0), s(0), s(0));
                            else if (planes == 1)
                                want = Bytes(255, s(0), s(0), s(0));
                            else if (planes == 2)
                                want = Bytes(s(1), s(0), s(0), s(0));
                            else if (planes == 3)
                                want = Bytes(255, s(0), s(1), s(2));
                            else
                                want = Bytes(s(3), s(0), s(1), s(2));
                            ASSERT_EQ(Word(*destination, x, y), want) << planes << " " << front << " " << x << "," << y;
                        }
                    ++k;
                }
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(results[i], results[0]) << planes << " " << front << " " << i;
        }
}

TEST_F(DisplayFronts, RectanglesAndSwapping)
{
    Heap();
    CMemoryPixmap source(8, 10, 10, 3, 4, 0);
    Paint(source, 3);
    CVirtualPixmap destination(5, 20, 20, 1, 128, false, true);
    Paint(destination, 4);
    const Model before = Model::Of(destination);
    // The destination rectangle comes first. Right and bottom are exclusive, so source (0, 0)
    // lands on (5, 5), while (4, 4) and (10, 10) just outside must keep their painted words.
    MakeARGBDisplayPixels(destination, source, CRectL(5, 5, 10, 10), CRectL(0, 0, 5, 5));
    EXPECT_EQ(Word(destination, 5, 5),
              Bytes(255, GetSample(source, 0, 0, 0), GetSample(source, 0, 0, 1), GetSample(source, 0, 0, 2)));
    EXPECT_EQ(Word(destination, 4, 4), before.samples[4 * 20 + 4]);
    EXPECT_EQ(Word(destination, 10, 10), before.samples[10 * 20 + 10]);
    const Model made = Model::Of(destination);
    SwapRGBDisplayPixels(destination);
    const std::uint32_t w = made.samples[5 * 20 + 5];
    EXPECT_EQ(Word(destination, 5, 5), __builtin_bswap32(w));
    // Reversing twice is the identity, which also brings the map back to the state in made for the
    // one-pixel check that follows.
    SwapRGBDisplayPixels(destination);
    EXPECT_TRUE(Model::Of(destination) == made);
    SwapRGBDisplayPixels(destination, CRectL(0, 0, 1, 1));
    EXPECT_EQ(Word(destination, 0, 0), __builtin_bswap32(made.samples[0]));
    EXPECT_EQ(Word(destination, 1, 0), made.samples[1]);
}

TEST_F(DisplayFronts, OtherSampleSizesAndMissingOperandsDoNothing)
{
    Heap();
    CMemoryPixmap source(16, 4, 4, 3, 4, 0);
    CMemoryPixmap destination(32, 4, 4, 1, 4, 0);
    Paint(source, 1);
    Paint(destination, 2);
    const Model before = Model::Of(destination);
    MakeRGBDisplayPixels(destination, source);
    MakeARGBDisplayPixels(source, destination);
    EXPECT_TRUE(Model::Of(destination) == before);
    // A scanner of one operand: the pair callbacks leave it alone.
    CPixScanner scanner(destination, destination.Bounds(), 0, 1);
    scanner.Scan(MakeARGBDisplayScan_ARGB, nullptr);
    scanner.Scan(MakeRGBDisplayScan_Gray, nullptr);
    EXPECT_TRUE(Model::Of(destination) == before);
}

} // namespace
