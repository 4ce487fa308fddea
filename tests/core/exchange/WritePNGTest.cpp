/*
 * Encodes images with WritePNG into a memory stream, decodes the bytes again and compares size,
 * depth, colour type and samples. Pixels go in as B, G, R, A and are expected as R, G, B, A, and
 * 16-bit samples, whose full value in memory is 32768, are expected at 65535 in the file. An empty
 * reference is expected to throw an int, while bad sizes, a failing stream and a throwing display
 * are expected to give false. The progress tests need the recorder or display set up before the
 * PlatformProgress that reports to it.
 */
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "PNGReadBack.h"
#include "PngStructure.h"
#include "core/exchange/WritePNG.h"
#include "support/MemoryByteStreams.h"
#include "support/ProgressRecorder.h"

using namespace Tavolin;
using support::MemoryOutStream;

namespace {

// Both fill helpers leave the loops at once when a side is zero, but the reference still has its
// depth and size; the zero width and zero height cases depend on that.
ImageReference<Image> Filled8(int w, int h, ImagePixel p)
{
    ImageReference<Image> ref(kReference8Bit, Point<int>(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ref.Get8()->Set(p, x, y);
    return ref;
}

ImageReference<Image> Filled16(int w, int h, ImagePixel16 p)
{
    ImageReference<Image> ref(kReference16Bit, Point<int>(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ref.Get16()->Set(p, x, y);
    return ref;
}

} // namespace

TEST(WritePNG, EightBitPixelsReadBackAsRGBA)
{
    auto image = Filled8(3, 2, ImagePixel{1, 2, 3, 255});
    // The odd pixel sits in the last column of the last row, so a mirrored or flipped picture
    // would show it elsewhere. Blue comes first in ImagePixel, so its 10 is expected in file
    // channel 2 and the 30 in channel 0.
    image.Get8()->Set(ImagePixel{10, 20, 30, 40}, 2, 1);
    MemoryOutStream out;
    ASSERT_TRUE(WritePNG(image, out, nullptr));

    auto png = pngcheck::Decode(out.bytes);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    for (png_uint_32 y = 0; y < 2; ++y)
        for (png_uint_32 x = 0; x < 3; ++x) {
            bool odd = x == 2 && y == 1;
            EXPECT_EQ(png.At(x, y, 0), odd ? 30 : 3);
            EXPECT_EQ(png.At(x, y, 1), odd ? 20 : 2);
            EXPECT_EQ(png.At(x, y, 2), odd ? 10 : 1);
            EXPECT_EQ(png.At(x, y, 3), odd ? 40 : 255);
        }
}

TEST(WritePNG, SixteenBitSamplesAreStretchedToTheFullRangeInPlace)
{
    // (s x 65535) >> 15 on every channel, alpha included.
    struct Case {
        std::uint16_t in;
        std::uint16_t out;
    };
    // The shift drops the fraction: 16384 x 65535 / 32768 is 32767.5 and gives 32767, and 257
    // gives 513 from 513.99. Rounding to nearest would fail both.
    Case const cases[] = {{32768, 65535}, {16384, 32767}, {0, 0}, {1, 1}, {257, 513}};
    for (auto c : cases) {
        SCOPED_TRACE(c.in);
        auto image = Filled16(2, 3, ImagePixel16{c.in, c.in, c.in, c.in});
        // Four different channel values show a swap that the uniform fill would hide: 100, 200 and
        // 300 become 199, 399 and 599.
        image.Get16()->Set(ImagePixel16{100, 200, 300, 32768}, 1, 2);
        MemoryOutStream out;
        ASSERT_TRUE(WritePNG(image, out, nullptr));
        auto png = pngcheck::Decode(out.bytes);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.bitDepth, 16);
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(png.At(0, 0, ch), c.out);
        // R, G, B, A in the file from B, G, R, A in memory.
        EXPECT_EQ(png.At(1, 2, 0), 300u * 65535u >> 15);
        EXPECT_EQ(png.At(1, 2, 1), 200u * 65535u >> 15);
        EXPECT_EQ(png.At(1, 2, 2), 100u * 65535u >> 15);
        EXPECT_EQ(png.At(1, 2, 3), 65535);
        // The stretch is done on the caller's own pixels, so after the call the image no longer
        // holds its old values. That is why a new image is built for each case.
        EXPECT_EQ(image.Get16()->Get(0, 0), (ImagePixel16{c.out, c.out, c.out, c.out}));
    }
}

TEST(WritePNG, EmptyReferenceThrowsBeforeWriting)
{
    // The reference has a size of 4 x 4 but no pixels of either depth, so the size alone cannot
    // reveal that it is empty.
    ImageReference<Image> empty(kReferenceEmpty, Point<int>(4, 4));
    MemoryOutStream out;
    try {
        WritePNG(empty, out, nullptr);
        FAIL() << "no throw";
    } catch (int code) {
        // The code is thrown as a plain int. A handler matches the exact type, so an exception of
        // another type would pass this one by and fail the test.
        EXPECT_EQ(code, -99);
    }
    EXPECT_TRUE(out.bytes.empty());
}

TEST(WritePNG, ProgressAfterTheFirstRowThenEveryTenth)
{
    struct Case {
        int height;
        std::vector<double> shown; // the root's end at 1 included
    };
    // With 100 rows, reports come after rows 1, 11, 21 and so on to 91, which gives 0.01 to 0.91,
    // and the end of the root adds 1.0. With one row the first report is already 1/1, and a second
    // 1.0 is not expected.
    std::vector<Case> cases = {
        {1, {1.0}},
        {100, {0.01, 0.11, 0.21, 0.31, 0.41, 0.51, 0.61, 0.71, 0.81, 0.91, 1.0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.height);
        support::ProgressRecorder recorder;
        auto image = Filled8(2, c.height, ImagePixel{0, 0, 0, 255});
        MemoryOutStream out;
        {
            // The inner scope ends the root before the recorder is read, because the closing value
            // of 1 is shown only when the root goes away.
            PlatformProgress root;
            ASSERT_TRUE(WritePNG(image, out, &root));
        }
        // The sizes must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(recorder.shown.size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_NEAR(recorder.shown[i], c.shown[i], 1e-9) << i;
    }
}

namespace {

// Throws only strictly between 0 and 1, so the start and end values still pass. The end value
// matters because it comes when the root is destroyed, and an exception leaving a destructor would
// end the program. For a picture of 8 rows the first report, 1/8, lies inside the range.
class ThrowingDisplay : public support::ProgressRecorder {
public:
    bool ShowProgress(double value) override
    {
        if (value > 0 && value < 1)
            throw std::runtime_error("display gone");
        return ProgressRecorder::ShowProgress(value);
    }
};

} // namespace

// Each block has its own image and stream. An exception that escaped WritePNG would fail the test,
// so the false results also prove that the errors were caught inside.
TEST(WritePNG, FailuresReturnFalseWithoutThrowing)
{
    {
        SCOPED_TRACE("zero width");
        auto image = Filled8(0, 5, ImagePixel{});
        MemoryOutStream out;
        EXPECT_FALSE(WritePNG(image, out, nullptr));
    }
    {
        SCOPED_TRACE("zero height");
        auto image = Filled16(5, 0, ImagePixel16{});
        MemoryOutStream out;
        EXPECT_FALSE(WritePNG(image, out, nullptr));
    }
    {
        SCOPED_TRACE("stream throws");
        auto image = Filled8(8, 8, ImagePixel{});
        MemoryOutStream out;
        out.failWrites = true;
        EXPECT_FALSE(WritePNG(image, out, nullptr));
    }
    {
        // Noise does not compress: the file is about as large as the pixels,
        // several bands of them, and the stream fails inside a later band.
        SCOPED_TRACE("stream fails in a later band");
        auto image = Filled8(1200, 1000, ImagePixel{});
        // A fixed seed gives the same noise on each run, and the unsigned multiplication wraps by
        // definition.
        std::uint32_t seed = 5;
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1200; ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.Get8()->Set(ImagePixel{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16),
                                             std::uint8_t(seed >> 8), std::uint8_t(seed >> 3)},
                                  x, y);
            }
        MemoryOutStream out;
        // The limit is 2,621,440 bytes, a little over half of the 4,800,000 bytes of raw pixels,
        // so the stream fails well before the end of the file.
        out.failPast = std::size_t{5} << 19;
        EXPECT_FALSE(WritePNG(image, out, nullptr));
        EXPECT_GT(out.bytes.size(), std::size_t{1} << 20) << "the first bands went out";
    }
    {
        SCOPED_TRACE("progress throws");
        // The display is declared before the root, so it is destroyed after it and can still take
        // the root's last report.
        ThrowingDisplay display;
        auto image = Filled8(8, 8, ImagePixel{});
        MemoryOutStream out;
        PlatformProgress root;
        EXPECT_FALSE(WritePNG(image, out, &root));
    }
    {
        // Runs after the failures above to show that they leave nothing behind that would spoil
        // the next export.
        SCOPED_TRACE("a later call still works");
        auto image = Filled8(1, 1, ImagePixel{});
        MemoryOutStream out;
        EXPECT_TRUE(WritePNG(image, out, nullptr));
        EXPECT_TRUE(pngcheck::Decode(out.bytes).ok);
    }
}

namespace {

// Noise that changes at every sample, with flat runs, so that a slip in any
// row's filter or in the joining of the compressed pieces shows; from row 1000
// down a repeating pattern, which is packed by matches rather than by runs.
std::uint16_t NoiseAt(int x, int y, int c, std::uint16_t top)
{
    // For 16 bits top / 255 is 128, so the largest value is 255 x 128 = 32640, still within top.
    // For 8 bits the factor is 1.
    if (y >= 1000)
        return static_cast<std::uint16_t>(((x % 37) * 53 + (y % 23) * 29 + c * 17) % 256 * (top / 255));
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ std::uint32_t(c) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // One in four of the 40 x 30 blocks, along diagonals, has a constant value per channel: with
    // top 255 the channels are 0, 63, 127 and 191.
    if ((x / 40 + y / 30) % 4 == 0)
        return static_cast<std::uint16_t>(c * top / 4);
    // The remainder is taken by top + 1 so that top itself, the full value, can occur.
    return static_cast<std::uint16_t>((h >> 8) % (top + 1u));
}

} // namespace

// Pictures large enough to be compressed in many pieces, and so wide that a
// piece holds a single row, read back exactly by libpng and by an independent
// reader (every chunk's CRC, one whole zlib stream with its checksum, the
// filters undone), and found sound by pngcheck.
TEST(WritePNG, LargePicturesReadBackExactlyAndPassPngcheck)
{
    struct Case {
        int width, height;
        bool sixteen;
    };
    // The first two pictures go below row 1000 and so reach the repeating pattern. A row of the
    // third takes 140000 x 8 = 1,120,000 bytes, and the fourth has rows of just 4 bytes.
    Case const cases[] = {{2300, 2000, false}, {1500, 1300, true}, {140000, 3, true}, {1, 700, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.sixteen ? ", 16-bit" : ", 8-bit"));
        ImageReference<Image> image(c.sixteen ? kReference16Bit : kReference8Bit, Point<int>(c.width, c.height));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (c.sixteen)
                    image.Get16()->Set(ImagePixel16{NoiseAt(x, y, 2, 32768), NoiseAt(x, y, 1, 32768),
                                                    NoiseAt(x, y, 0, 32768), NoiseAt(x, y, 3, 32768)},
                                       x, y);
                else
                    image.Get8()->Set(
                        ImagePixel{std::uint8_t(NoiseAt(x, y, 2, 255)), std::uint8_t(NoiseAt(x, y, 1, 255)),
                                   std::uint8_t(NoiseAt(x, y, 0, 255)), std::uint8_t(NoiseAt(x, y, 3, 255))},
                        x, y);
            }
        }
        MemoryOutStream out;
        ASSERT_TRUE(WritePNG(image, out, nullptr));
        EXPECT_EQ(pngstructure::Pngcheck(out.bytes), "");
        pngstructure::Read const read = pngstructure::ReadPng(out.bytes);
        ASSERT_EQ(read.error, "");
        auto const png = pngcheck::Decode(out.bytes);
        ASSERT_TRUE(png.ok);
        ASSERT_EQ(read.width, png_uint_32(c.width));
        ASSERT_EQ(read.height, png_uint_32(c.height));
        ASSERT_EQ(read.bitDepth, c.sixteen ? 16 : 8);
        ASSERT_EQ(read.channels, 4);
        // True for the first three cases: 4,600,000 and 1,950,000 pixels pass by area, and the
        // wide one, with 420,000, passes by its height of 3.
        if (c.width * c.height > 1000000 || c.height == 3) {
            EXPECT_GT(read.idatChunks, 1);
        }
        // File channels R, G, B, A; 16-bit samples stretched to 65535.
        std::vector<std::uint16_t> want;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    // Computed again from NoiseAt instead of read from the image, since WritePNG
                    // has stretched the 16-bit pixels in place by now. The product of 32768 and
                    // 65535 still fits in 32 bits.
                    std::uint32_t const v = NoiseAt(x, y, ch, c.sixteen ? 32768 : 255);
                    want.push_back(static_cast<std::uint16_t>(c.sixteen ? v * 65535u >> 15 : v));
                }
        EXPECT_TRUE(read.samples == want);
        EXPECT_TRUE(png.samples == want);
    }
}
