/*
 * Exercises the reading of host channels into tiled images, the blending over white, and the
 * loading of document, clipboard and selection built on them. A FakeHost stands in for the host:
 * it holds the sample planes, logs the calls made to it and counts suites acquired and released.
 * DoLoadImage, LoadClipboard and LoadSelection get no host argument, so each test keeps a host
 * object alive around the call and prepares it first. Expected pixels and stamps are worked out
 * from the planes' own samples, and failure cases also check that acquired suites were given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "ProgressRecorder.h"
#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"

using namespace Tavolin;
using support::FakeHost;
using support::FakeHostError;
using support::ProgressRecorder;

namespace {

// Packs four letters into one 32-bit key, the first in the highest byte; the tests store the
// planes text under this key in the host's resources.
std::uint32_t const kTvln = ('T' << 24) | ('v' << 16) | ('l' << 8) | 'n';

// Samples that differ per position and channel, within the depth's range.
std::uint32_t Sample(int depth, int x, int y, int salt)
{
    // For x 3, y 2 and salt 1 this is 21 + 26 + 31 = 78 at either depth. At 16 bits the range runs
    // from 0 to 32768 inclusive, hence the modulus 32769.
    std::uint32_t const v = static_cast<std::uint32_t>(x * 7 + y * 13 + salt * 31);
    return depth == 16 ? v % 32769 : v % 256;
}

// An RGB document of the given depth in the fake host, merged and target alike.
struct HostDocument {
    FakeHost host;
    // Indexed by channel type minus one: types 1, 2 and 3 end up in r, g and b.
    FakeHost::Plane* planes[3] = {};

    HostDocument(int depth, int width, int height)
    {
        for (int c = 0; c < 3; ++c) {
            planes[c] = host.AddPlane(depth, width, height, [=](int x, int y) { return Sample(depth, x, y, c); });
            host.document.mergedComposite.push_back(FakeHost::ChannelOf(planes[c], c + 1));
        }
        // Copied after the loop, so that the target list holds all three channels too; a test that
        // later changes one list leaves the other as it was.
        host.document.targetComposite = host.document.mergedComposite;
        // The order of an Area is top, left, bottom, right, so height comes before width.
        host.filterRect = HostAccess::Area{0, 0, height, width};
        host.wholeSize = Point<int>(width, height);
    }
};

template <class T>
T Pixel(TiledImage<T>& image, int x, int y)
{
    return *image.At(x, y);
}

TEST(ReadHostPixels, ReadsEachRowOfBlocksIn256WideBlocksClippedAtTheEdge)
{
    HostDocument doc(8, 600, 300);
    unsigned stamp = 0;
    auto image = ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, nullptr, stamp);
    ASSERT_TRUE(image);
    std::vector<int> widths;
    std::vector<int> tops;
    for (auto const& call : doc.host.calls)
        if (call.kind == 'r' && call.plane == doc.planes[0]) {
            widths.push_back(call.area.right - call.area.left);
            tops.push_back(call.area.top);
        }
    // 600 columns split into 256 + 256 + 88 and 300 rows into 256 + 44, so six blocks are read,
    // left to right and then down.
    EXPECT_EQ(widths, (std::vector<int>{256, 256, 88, 256, 256, 88}));
    EXPECT_EQ(tops, (std::vector<int>{0, 0, 0, 256, 256, 256}));
    EXPECT_EQ(doc.host.acquired, doc.host.released);
}

// Each 256 x 256 block read advances the bar by its share, also for a picture
// smaller than one block.
TEST(ReadHostPixels, ProgressAdvancesOneShareForEachBlock)
{
    struct Case {
        int width, height;
    } const cases[] = {{5, 4}, {256, 255}, {600, 300}, {257, 513}};
    for (Case const& c : cases) {
        HostDocument doc(8, c.width, c.height);
        // The recorder has to exist before the read, or there is nothing to collect the values it
        // shows.
        ProgressRecorder progress;
        unsigned stamp = 0;
        ASSERT_TRUE(ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, nullptr, stamp));
        // Rounds up in both directions: 5 x 4 gives 1 block, 600 x 300 gives 3 * 2 = 6, and 257 x
        // 513 gives 2 * 3 = 6, with a last column one pixel wide and a last row one pixel high.
        int const blocks = ((c.width + 255) / 256) * ((c.height + 255) / 256);
        // A sum of shares a hair short of the whole is shown once more as 1 at the end.
        ASSERT_GE(progress.shown.size(), std::size_t(blocks)) << c.width << " x " << c.height;
        ASSERT_LE(progress.shown.size(), std::size_t(blocks) + 1) << c.width << " x " << c.height;
        // With 6 blocks the bar should show 1/6 after the first and 2/6 after the second; the
        // tolerance absorbs the rounding of the added shares.
        for (int k = 0; k < blocks; ++k)
            EXPECT_NEAR(progress.shown[std::size_t(k)], double(k + 1) / blocks, 1e-9) << c.width << " x " << c.height;
        EXPECT_EQ(progress.shown.back(), 1.0) << c.width << " x " << c.height;
    }
}

TEST(ReadHostPixels, WithoutAnAlphaSourceKeepsTheColoursWithAlphaZeroAndEveryTilePresent)
{
    for (int depth : {8, 16}) {
        HostDocument doc(depth, 300, 270);
        unsigned stamp = 0;
        // A generic lambda, because the 8-bit and 16-bit readers return images of different pixel
        // types; the comparison of values is the same for both.
        auto check = [&](auto& image) {
            EXPECT_EQ(image.Size(), Point<int>(300, 270));
            for (int y = 0; y < 270; y += 17)
                for (int x = 0; x < 300; x += 11) {
                    auto const p = Pixel(image, x, y);
                    EXPECT_EQ(p.r, Sample(depth, x, y, 0));
                    EXPECT_EQ(p.g, Sample(depth, x, y, 1));
                    EXPECT_EQ(p.b, Sample(depth, x, y, 2));
                    EXPECT_EQ(p.a, 0u);
                }
            // The sampled rows above end at 255, so the second row of tiles is reached only by
            // this loop.
            for (int row = 0; row < image.TileRows(); ++row)
                for (int col = 0; col < image.TileColumns(); ++col)
                    EXPECT_NE(image.GetTile(col * 256, row * 256), nullptr);
        };
        if (depth == 8)
            check(*ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, nullptr, stamp));
        else
            check(*ReadHostPixels16(doc.host, &doc.host.document.mergedComposite, nullptr, stamp));
    }
}

TEST(ReadHostPixels, MapsATransparencySourceOfTheOtherDepthToTheReadersRange)
{
    struct Case {
        int readerDepth, maskDepth;
        std::uint32_t sample, alpha;
    };
    // From 16 to 8 bits the sample is multiplied by 255 and shifted right by 15, so 16384 gives
    // 127 and not 128. From 8 to 16 bits it is multiplied by 32768 and divided by 255, so 1 gives
    // 128. Both round down, both keep the ends of the range, and equal depths pass through
    // unchanged.
    for (Case c : {Case{8, 16, 32768, 255}, Case{8, 16, 16384, 127}, Case{16, 8, 255, 32768}, Case{16, 8, 1, 128},
                   Case{8, 8, 77, 77}, Case{16, 16, 1234, 1234}}) {
        HostDocument doc(c.readerDepth, 4, 3);
        // The mask has the same sample everywhere, so the one pixel read back below stands for the
        // whole plane.
        auto* mask = doc.host.AddPlane(c.maskDepth, 4, 3, [&](int, int) { return c.sample; });
        auto const alpha = FakeHost::ChannelOf(mask, 16);
        unsigned stamp = 0;
        std::uint32_t got = 0;
        if (c.readerDepth == 8)
            got = Pixel(*ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, &alpha, stamp), 2, 1).a;
        else
            got = Pixel(*ReadHostPixels16(doc.host, &doc.host.document.mergedComposite, &alpha, stamp), 2, 1).a;
        EXPECT_EQ(got, c.alpha) << c.readerDepth << " " << c.maskDepth << " " << c.sample;
    }
}

// Each source is read at its own depth over whole 256 x 256 blocks, every one into the
// same buffer, which holds a block of the deepest: a transparency of 8 or 16 bits is
// mapped to the reader's range and counted in the stamp, one of 32 bits is read but
// neither stored nor counted.
TEST(ReadHostPixels, ReadsATransparencyOf8Or16Or32BitsIntoABufferOfItsDepth)
{
    for (int readerDepth : {8, 16})
        for (int maskDepth : {8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << readerDepth << " " << maskDepth);
            HostDocument doc(readerDepth, 300, 260);
            // Values stay below 200 so that they fit a mask of 8 bits as well as the deeper ones.
            // At the top, 199 becomes 1 when a 16-bit mask is read at 8 bits, and 25571 when an
            // 8-bit mask is read at 16.
            auto mask = [](int x, int y) { return std::uint32_t(x + 2 * y) % 200; };
            auto* plane = doc.host.AddPlane(maskDepth, 300, 260, mask);
            auto const alpha = FakeHost::ChannelOf(plane, 16);
            std::uint32_t colours = 0, masks = 0;
            for (int c = 0; c < 3; ++c)
                for (std::uint32_t s : doc.planes[c]->samples)
                    colours += s;
            for (std::uint32_t s : plane->samples)
                masks += s;
            // The mask's samples in the reader's range; none for 32 bits.
            auto expectedAlpha = [&](std::uint32_t s) -> std::uint32_t {
                // Equal depths have to be ruled out first; after that a 16-bit mask can only meet
                // the 8-bit reader and an 8-bit mask only the 16-bit one.
                if (maskDepth == readerDepth)
                    return s;
                if (maskDepth == 16)
                    return (s * 255) >> 15;
                if (maskDepth == 8)
                    return s * 32768 / 255;
                return 0;
            };
            unsigned stamp = 0;
            auto check = [&](auto& image) {
                // Steps of 7 and 13 land on the last row, 259, and the last column, 299, so the
                // narrow blocks at the edges are sampled as well.
                for (int y = 0; y < 260; y += 7)
                    for (int x = 0; x < 300; x += 13) {
                        auto const p = Pixel(image, x, y);
                        ASSERT_EQ(p.r, Sample(readerDepth, x, y, 0)) << x << " " << y;
                        ASSERT_EQ(p.b, Sample(readerDepth, x, y, 2)) << x << " " << y;
                        ASSERT_EQ(p.a, expectedAlpha(mask(x, y))) << x << " " << y;
                    }
            };
            if (readerDepth == 8)
                check(*ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, &alpha, stamp));
            else
                check(*ReadHostPixels16(doc.host, &doc.host.document.mergedComposite, &alpha, stamp));
            // The mask adds its raw samples and not the mapped alpha values, so the sum is the
            // same for either reader depth.
            EXPECT_EQ(stamp, maskDepth == 32 ? colours : colours + masks);
            int reads = 0;
            std::vector<void const*> buffers;
            for (auto const& call : doc.host.calls) {
                // Counts the mask's reads only. 300 x 260 makes two columns and two rows of
                // blocks, hence the 4 below, also for a 32-bit mask whose samples are then
                // dropped.
                reads += call.kind == 'r' && call.plane == plane;
                // Collects the distinct destination addresses over the reads of all planes; a
                // second address would mean a buffer allocated for a block or a channel of its
                // own.
                if (call.kind == 'r' && std::find(buffers.begin(), buffers.end(), call.data) == buffers.end())
                    buffers.push_back(call.data);
            }
            EXPECT_EQ(reads, 4);
            EXPECT_EQ(buffers.size(), 1u) << "one block of scratch for every channel of every block";
        }
}

TEST(ReadHostPixels, RefusesASourceWithoutAUsableDepthBeforeReading)
{
    // Zero, a negative depth, one above 32 and a very large one: each would give a useless or huge
    // size for the block buffer if it were taken as it is.
    for (int depth : {0, -16, 40, 1 << 24}) {
        HostDocument doc(8, 10, 10);
        auto* mask = doc.host.AddPlane(8, 10, 10, [](int, int) { return 1u; });
        auto alpha = FakeHost::ChannelOf(mask, 16);
        alpha.depth = depth;
        unsigned stamp = 0;
        try {
            ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, &alpha, stamp);
            ADD_FAILURE() << depth;
        } catch (FakeHostError const& e) {
            EXPECT_EQ(e.code, -50) << depth;
        }
        // The colour channels are valid here, yet none of them may be read either: the alpha
        // source's depth has to be checked before the first call.
        EXPECT_TRUE(doc.host.calls.empty()) << depth;
        EXPECT_EQ(doc.host.acquired, doc.host.released);
    }
}

TEST(ReadHostPixels, StampIsTheSumOfEverySampleReadModulo2To32)
{
    // The three colour planes alone add up to 6389292000, which is more than 2 to the power 32, so
    // the sum really wraps in this test.
    HostDocument doc(16, 700, 520);
    auto* mask = doc.host.AddPlane(8, 700, 520, [](int x, int y) { return static_cast<std::uint32_t>(x ^ y) & 255; });
    auto const alpha = FakeHost::ChannelOf(mask, 19);
    std::uint32_t expected = 0;
    for (int c = 0; c < 3; ++c)
        for (std::uint32_t s : doc.planes[c]->samples)
            expected += s;
    for (std::uint32_t s : mask->samples)
        expected += s;
    // A nonzero start shows that the reader replaces the caller's stamp and does not add to it.
    unsigned stamp = 12345;
    ReadHostPixels16(doc.host, &doc.host.document.mergedComposite, &alpha, stamp);
    EXPECT_EQ(stamp, expected);
}

TEST(ReadHostPixels, NullListTouchesNothing)
{
    FakeHost host;
    // Without a channel list the stamp has to keep the caller's value, and no suite may be
    // acquired.
    unsigned stamp = 99;
    EXPECT_EQ(ReadHostPixels8(host, nullptr, nullptr, stamp), nullptr);
    EXPECT_EQ(stamp, 99u);
    EXPECT_EQ(host.acquired, 0);
}

TEST(ReadHostPixels, FailuresOfTheHostAreItsErrors)
{
    struct Case {
        char const* what;
        // Changes the finished document just before the read, so that each case differs from a
        // working one in a single respect.
        std::function<void(HostDocument&)> spoil;
        std::int16_t code;
    };
    Case const cases[] = {
        {"no suite", [](HostDocument& d) { d.host.portsAvailable = false; }, -128},
        {"can-read fails", [](HostDocument& d) { d.host.failCallAfter = 0; }, -128},
        {"read fails later", [](HostDocument& d) { d.host.failCallAfter = 9; }, -128},
        {"empty bounds", [](HostDocument& d) { d.host.document.mergedComposite[0].bounds.right = 0; }, -50},
        {"negative bounds", [](HostDocument& d) { d.host.document.mergedComposite[0].bounds.left = 10; }, -50},
        {"huge bounds",
         [](HostDocument& d) {
             // The width would be 4000000000, more than a 32-bit int can hold, so a plain
             // subtraction of the bounds overflows before any check on its result.
             d.host.document.mergedComposite[0].bounds.left = -2000000000;
             d.host.document.mergedComposite[0].bounds.right = 2000000000;
         },
         -50},
    };
    for (Case const& c : cases) {
        // 600 rows make three blocks and so nine colour reads, which leaves room for a failure
        // after reading has started.
        HostDocument doc(8, 8, 600);
        c.spoil(doc);
        unsigned stamp = 0;
        try {
            ReadHostPixels8(doc.host, &doc.host.document.mergedComposite, nullptr, stamp);
            ADD_FAILURE() << c.what;
        } catch (FakeHostError const& e) {
            EXPECT_EQ(e.code, c.code) << c.what;
        }
        // Holds for each case, including those that fail in the middle of reading: the error path
        // has to give back what it acquired.
        EXPECT_EQ(doc.host.acquired, doc.host.released) << c.what;
    }
}

TEST(FlattenOverWhite, LaysPixelsOverWhiteAndClearsTheAlpha)
{
    struct Case {
        unsigned r, a, expected;
    };
    TiledImage<ImagePixel> image8(Point<int>(4, 1), true);
    // The result is (r * a + (255 - a) * 255) / 255, rounded down. For r 100 and a 51 this is
    // (5100 + 52020) / 255 = 224; alpha 0 gives pure white and alpha 255 leaves the colour as it
    // was.
    Case const cases8[] = {{0, 0, 255}, {0, 128, 127}, {200, 255, 200}, {100, 51, (100 * 51 + 204 * 255) / 255}};
    for (int i = 0; i < 4; ++i) {
        ImagePixel p;
        p.r = static_cast<std::uint8_t>(cases8[i].r);
        p.g = p.b = 0;
        p.a = static_cast<std::uint8_t>(cases8[i].a);
        image8.Set(p, i, 0);
    }
    FlattenOverWhite8(image8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(image8, i, 0).r, cases8[i].expected) << i;
        EXPECT_EQ(Pixel(image8, i, 0).a, 0) << i;
    }
    // Green started at 0 under alpha 0, so 255 shows that the blend is not limited to red.
    EXPECT_EQ(Pixel(image8, 0, 0).g, 255);

    TiledImage<ImagePixel16> image16(Point<int>(4, 1), true);
    // The same blend with 32768 as white and a shift by 15 as the division. For r 1000 and a 3000
    // the sum is 978437824, and the shift gives 29859.
    Case const cases16[] = {
        {0, 0, 32768}, {0, 16384, 16384}, {20000, 32768, 20000}, {1000, 3000, (1000u * 3000 + 29768u * 32768) >> 15}};
    for (int i = 0; i < 4; ++i) {
        ImagePixel16 p;
        p.r = static_cast<std::uint16_t>(cases16[i].r);
        p.g = p.b = 0;
        p.a = static_cast<std::uint16_t>(cases16[i].a);
        image16.Set(p, i, 0);
    }
    FlattenOverWhite16(image16);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(image16, i, 0).r, cases16[i].expected) << i;
        EXPECT_EQ(Pixel(image16, i, 0).a, 0) << i;
    }
}

TEST(DoLoadImage, InstallsTheFlattenedCompositeAndReadsTheSingleOfPlanesResource)
{
    for (int depth : {8, 16}) {
        std::uint32_t const R = depth == 8 ? 255 : 32768;
        HostDocument doc(depth, 5, 4);
        // Column 0 is fully transparent and the rest fully opaque, so one load shows both ends of
        // the blend: white at x 0 and the untouched sample at x 3.
        auto* mask = doc.host.AddPlane(depth, 5, 4, [&](int x, int) { return x == 0 ? 0 : R; });
        doc.host.document.mergedTransparency = FakeHost::ChannelOf(mask, 16);
        // The length is given because the text has a zero byte inside; built from the literal
        // alone, the string would stop after two characters. The comparison below therefore also
        // proves that the text is not cut at the zero.
        doc.host.resources[kTvln] = {std::string("pl\0nes", 6)};
        Document document;
        ProgressRecorder progress;
        EXPECT_TRUE(DoLoadImage(document));
        auto* ref = document.GetDocumentData()->GetSourceImage()->GetImage();
        ASSERT_TRUE(ref);
        auto check = [&](auto& image) {
            EXPECT_EQ(Pixel(image, 0, 2).r, R);
            EXPECT_EQ(Pixel(image, 3, 2).r, Sample(depth, 3, 2, 0));
            EXPECT_EQ(Pixel(image, 3, 2).a, 0u);
        };
        if (depth == 8)
            check(*ref->Get8());
        else
            check(*ref->Get16());
        EXPECT_EQ(document.GetDocumentData()->DataRef(), std::string("pl\0nes", 6));
        EXPECT_EQ(doc.host.acquired, doc.host.released);
        EXPECT_FALSE(progress.shown.empty());
    }
}

// A colour sample is as wide as the reader's, whatever depth its channel reports: the
// host fills each 256 x 256 block at the channel's depth, and the reader takes that
// block's bytes one sample of its own width after another, what the host left unfilled
// reading as 0.
TEST(DoLoadImage, TakesColourSamplesAtTheReadersWidthWhateverDepthAChannelReports)
{
    struct Case {
        int depth, blueDepth;
    } cases[] = {{16, 8}, {8, 16}, {16, 32}, {8, 32}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.blueDepth);
        int const width = 300, height = 260;
        HostDocument doc(c.depth, width, height);
        auto* blue = doc.host.AddPlane(c.blueDepth, width, height, [&](int x, int y) {
            // The multipliers spread the values over the whole width of the sample, so bytes taken
            // from the wrong position show up as a different number.
            std::uint32_t const v = static_cast<std::uint32_t>(x * 40503 + y * 2654435761u);
            return c.blueDepth == 32 ? v : v & ((1u << c.blueDepth) - 1);
        });
        // Replaces blue only, and before the load, so that red can prove that a channel of the odd
        // depth does not disturb its neighbours. No transparency is set, so the blue values are
        // compared just as they were read, without a blend over white.
        doc.host.document.mergedComposite[2] = FakeHost::ChannelOf(blue, 3);
        Document document;
        ASSERT_TRUE(DoLoadImage(document));
        auto* ref = document.GetDocumentData()->GetSourceImage()->GetImage();
        ASSERT_TRUE(ref);

        // The reader's samples of a block from the block's bytes as the host lays them.
        std::size_t const hostBytes = static_cast<std::size_t>(c.blueDepth / 8);
        std::size_t const readerBytes = static_cast<std::size_t>(c.depth / 8);
        auto samples = [&](int bx, int by, int bw, int bh) {
            std::size_t const n = static_cast<std::size_t>(bw) * bh;
            // Sized for the wider of the two sample widths and filled with zeros. With an 8-bit
            // channel and a 16-bit reader the host fills only the first half, two host samples
            // make one reader sample, and the second half reads as 0.
            std::vector<unsigned char> bytes(n * std::max(hostBytes, readerBytes));
            std::size_t k = 0;
            for (int y = by; y < by + bh; ++y)
                for (int x = bx; x < bx + bw; ++x, ++k) {
                    std::uint32_t const v = blue->at(x, y);
                    std::uint16_t const v16 = static_cast<std::uint16_t>(v);
                    std::uint8_t const v8 = static_cast<std::uint8_t>(v);
                    // Copies from a variable of exactly the host's width, so the bytes are those
                    // of the narrowed sample whatever the machine's byte order.
                    void const* from = hostBytes == 4 ? static_cast<void const*>(&v)
                        : hostBytes == 2              ? static_cast<void const*>(&v16)
                                                      : static_cast<void const*>(&v8);
                    std::memcpy(&bytes[k * hostBytes], from, hostBytes);
                }
            std::vector<std::uint32_t> out(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Right as it stands for an 8-bit reader, where sample i is byte i: with a 32-bit
                // channel, samples 0 to 3 are the four bytes of the host's first sample. A 16-bit
                // reader overwrites it with bytes 2i and 2i + 1.
                std::uint16_t w = bytes[i];
                if (readerBytes == 2)
                    std::memcpy(&w, &bytes[i * 2], 2);
                out[i] = w;
            }
            return out;
        };
        auto check = [&](auto& image) {
            // The expected values have to be built block by block, because the packing of the
            // bytes starts afresh with each block and depends on its width and height.
            for (int by = 0; by < height; by += 256)
                for (int bx = 0; bx < width; bx += 256) {
                    int const bw = std::min(256, width - bx), bh = std::min(256, height - by);
                    std::vector<std::uint32_t> const want = samples(bx, by, bw, bh);
                    std::size_t i = 0;
                    for (int y = by; y < by + bh; ++y)
                        for (int x = bx; x < bx + bw; ++x, ++i) {
                            auto const p = Pixel(image, x, y);
                            ASSERT_EQ(p.b, want[i]) << x << " " << y;
                            ASSERT_EQ(p.r, Sample(c.depth, x, y, 0)) << x << " " << y;
                            ASSERT_EQ(p.a, 0u) << x << " " << y;
                        }
                }
        };
        if (c.depth == 8)
            check(*ref->Get8());
        else
            check(*ref->Get16());
        EXPECT_EQ(doc.host.acquired, doc.host.released);
    }
}

// Every pixel of a document of several blocks with ragged edges, whatever the order of its
// colour channels and the depth of its transparency, against the pixel-by-pixel formulas.
TEST(DoLoadImage, LaysEveryPixelOverWhiteWhateverTheChannelOrderAndTransparencyDepth)
{
    struct Case {
        int depth;
        int order[3]; // channel types in the order the host lists them
        int maskDepth;
    };
    Case const cases[] = {{8, {1, 2, 3}, 8},   {8, {3, 1, 2}, 8},   {8, {1, 2, 3}, 16},
                          {16, {1, 2, 3}, 16}, {16, {2, 3, 1}, 16}, {16, {1, 2, 3}, 8}};
    int const width = 300, height = 270;
    for (Case const& c : cases) {
        std::uint32_t const R = c.depth == 8 ? 255 : 32768;
        // A small generator with a fixed seed, so that a failure repeats with the same pixels on
        // each run. The low 8 bits are dropped because they repeat in short cycles in a generator
        // of this kind; the result lies between 0 and range inclusive.
        std::uint32_t seed = 7;
        auto random = [&](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % (range + 1);
        };
        FakeHost host;
        FakeHost::Plane* colour[3] = {};
        for (int k = 0; k < 3; ++k) {
            int const type = c.order[k];
            // Stored by channel type and not by position in the host's list, so the comparison
            // below can take r, g and b in order for each case.
            colour[type - 1] = host.AddPlane(c.depth, width, height, [&](int, int) { return random(R); });
            host.document.mergedComposite.push_back(FakeHost::ChannelOf(colour[type - 1], type));
        }
        std::uint32_t const maskRange = c.maskDepth == 8 ? 255 : 32768;
        // Clear and opaque pixels as often as partly covered ones.
        auto* mask = host.AddPlane(c.maskDepth, width, height, [&](int, int) {
            // Four equally likely kinds: 0 is clear, 1 is opaque, and 2 and 3 both draw a random
            // coverage. The two ends deserve the extra weight because a shortcut for them could
            // differ from the general formula.
            std::uint32_t const kind = random(3);
            return kind == 0 ? 0 : kind == 1 ? maskRange : random(maskRange);
        });
        host.document.mergedTransparency = FakeHost::ChannelOf(mask, 16);
        host.document.targetComposite = host.document.mergedComposite;
        host.filterRect = HostAccess::Area{0, 0, height, width};
        host.wholeSize = Point<int>(width, height);

        Document document;
        DoLoadImage(document);
        auto* ref = document.GetDocumentData()->GetSourceImage()->GetImage();
        ASSERT_TRUE(ref);
        int wrong = 0;
        auto check = [&](auto& image) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    std::uint64_t const m = mask->at(x, y);
                    std::uint64_t a = m;
                    // The mask is brought to the document's range before the blend, and rounding
                    // down here carries into the result. A 16-bit mask of 16384 over an 8-bit
                    // black pixel gives a = 127, and the blend is 128 * 255 / 255 = 128.
                    if (c.maskDepth != c.depth)
                        a = c.depth == 8 ? (m * 255) >> 15 : m * 32768 / 255;
                    auto over = [&](std::uint64_t v) {
                        std::uint64_t const y = v * a + (R - a) * R;
                        return c.depth == 8 ? y / 255 : y >> 15;
                    };
                    auto const p = Pixel(image, x, y);
                    std::uint64_t const expected[] = {over(colour[0]->at(x, y)), over(colour[1]->at(x, y)),
                                                      over(colour[2]->at(x, y)), 0};
                    std::uint64_t const got[] = {p.r, p.g, p.b, p.a};
                    for (int k = 0; k < 4; ++k)
                        if (got[k] != expected[k] && ++wrong <= 5)
                            ADD_FAILURE() << c.depth << "/" << c.maskDepth << " at " << x << "," << y << " component "
                                          << k << ": " << got[k] << " not " << expected[k];
                }
        };
        if (c.depth == 8)
            check(*ref->Get8());
        else
            check(*ref->Get16());
        EXPECT_EQ(wrong, 0);
    }
}

// The stamp and the laid pixels with the colours in any order and a fourth channel, each
// channel at the reader's depth.
TEST(ReadHostPixels, TakesAFourthChannelAndCountsEverySampleInAnyChannelOrder)
{
    for (int depth : {8, 16}) {
        int const width = 270, height = 300;
        std::uint32_t const R = depth == 8 ? 255 : 32768;
        FakeHost host;
        FakeHost::Plane* planes[4] = {};
        std::uint32_t expected = 0;
        // The types are listed out of order, with the fourth first, so a reader that goes by list
        // position would mix up the colours.
        for (int type : {4, 3, 1, 2}) {
            planes[type - 1] = host.AddPlane(depth, width, height, [&](int x, int y) {
                return static_cast<std::uint32_t>(x * 131 + y * 17 + type * 1000) % (R + 1);
            });
            host.document.mergedComposite.push_back(FakeHost::ChannelOf(planes[type - 1], type));
            // The fourth channel counts in the stamp like the colours, although its values do not
            // appear in the finished pixels.
            for (std::uint32_t s : planes[type - 1]->samples)
                expected += s;
        }
        // With a selection as the alpha source as the clipboard has, which takes the alpha last.
        auto* selection = host.AddPlane(depth, width, height, [&](int x, int) { return x % 2 ? R : 0; });
        for (std::uint32_t s : selection->samples)
            expected += s;
        auto const alpha = FakeHost::ChannelOf(selection, 19);
        for (bool withAlpha : {false, true}) {
            unsigned stamp = 5;
            // Takes the selection's share out again for the run without an alpha source. Unsigned
            // arithmetic wraps, so the subtraction is right even where the sum has passed 32 bits.
            std::uint32_t const want = withAlpha ? expected : expected - [&] {
                std::uint32_t t = 0;
                for (std::uint32_t s : selection->samples)
                    t += s;
                return t;
            }();
            auto check = [&](auto& image) {
                for (int y = 0; y < height; y += 7)
                    for (int x = 0; x < width; ++x) {
                        auto const p = Pixel(image, x, y);
                        ASSERT_EQ(p.r, planes[0]->at(x, y)) << x << "," << y;
                        ASSERT_EQ(p.g, planes[1]->at(x, y)) << x << "," << y;
                        ASSERT_EQ(p.b, planes[2]->at(x, y)) << x << "," << y;
                        // Without an alpha source the alpha is cleared; with one it wins.
                        ASSERT_EQ(p.a, withAlpha ? selection->at(x, y) : 0u) << x << "," << y;
                    }
            };
            HostAccess::Channel const* source = withAlpha ? &alpha : nullptr;
            if (depth == 8)
                check(*ReadHostPixels8(host, &host.document.mergedComposite, source, stamp));
            else
                check(*ReadHostPixels16(host, &host.document.mergedComposite, source, stamp));
            EXPECT_EQ(stamp, want) << depth << " " << withAlpha;
        }
    }
}

TEST(DoLoadImage, LeavesThePlanesTextWithoutOrWithSeveralResourcesAndTakesAnEmptyOne)
{
    struct Case {
        std::vector<std::string> stored;
        std::string expected;
    };
    // Exactly one stored resource replaces the text. None or two leave "old" in place, while a
    // single resource of length zero counts as one and empties it.
    for (Case const& c : {Case{{}, "old"}, Case{{"a", "b"}, "old"}, Case{{""}, ""}, Case{{"new"}, "new"}}) {
        HostDocument doc(8, 2, 2);
        doc.host.resources[kTvln] = c.stored;
        Document document;
        document.GetDocumentData()->DataRef("old");
        DoLoadImage(document);
        EXPECT_EQ(document.GetDocumentData()->DataRef(), c.expected);
    }
}

TEST(DoLoadImage, WithoutAResourceSuiteKeepsTheNewImageAndThrows)
{
    HostDocument doc(8, 2, 2);
    doc.host.resourcesAvailable = false;
    Document document;
    try {
        DoLoadImage(document);
        ADD_FAILURE();
    } catch (FakeHostError const& e) {
        EXPECT_EQ(e.code, -128);
    }
    // The image is installed before the resource is looked up, so an error in the second step
    // leaves a document that already has its new picture.
    EXPECT_NE(document.GetDocumentData()->GetSourceImage(), nullptr);
}

TEST(DoLoadImage, WithoutAChannelPortsSuiteKeepsThePreviousImage)
{
    HostDocument doc(8, 2, 2);
    Document document;
    DoLoadImage(document);
    // The pointer itself is kept and compared, which shows that the old object was left in place
    // and not rebuilt with the same content.
    SourceImage* const before = document.GetDocumentData()->GetSourceImage();
    doc.host.portsAvailable = false;
    EXPECT_THROW(DoLoadImage(document), FakeHostError);
    EXPECT_EQ(document.GetDocumentData()->GetSourceImage(), before);
}

TEST(LoadClipboard, NullWithoutAClipboardImageAndEmptyForAnotherDepth)
{
    HostDocument doc(8, 3, 3);
    unsigned stamp = 7;
    EXPECT_EQ(LoadClipboard(stamp), nullptr);
    // The flag alone is not enough: with no clipboard channels behind it the result is still null,
    // and the stamp stays untouched.
    doc.host.clipboardFlag = true;
    EXPECT_EQ(LoadClipboard(stamp), nullptr);
    EXPECT_EQ(stamp, 7u);

    // A 32-bit clipboard fits neither reader. The caller then gets a reference of the empty type,
    // which differs from the null that means there is no clipboard image.
    FakeHost::Plane* odd = doc.host.AddPlane(32, 3, 3, [](int, int) { return 1u; });
    doc.host.clipboard = HostAccess::Channels{};
    doc.host.clipboard->targetComposite.push_back(FakeHost::ChannelOf(odd, 1));
    auto ref = LoadClipboard(stamp);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetReferenceType(), kReferenceEmpty);
    EXPECT_EQ(stamp, 7u);
}

TEST(LoadClipboard, TakesTheClipboardSelectionAsAlphaAndSumsTheStamp)
{
    HostDocument doc(8, 3, 3);
    FakeHost::Plane* clip[3];
    doc.host.clipboard = HostAccess::Channels{};
    for (int c = 0; c < 3; ++c) {
        // The clipboard is 300 x 2 while the document is 3 x 3, so the size must come from the
        // clipboard's channels, and column 270 lies in a second block.
        clip[c] = doc.host.AddPlane(8, 300, 2, [=](int x, int y) { return Sample(8, x, y, c); });
        doc.host.clipboard->targetComposite.push_back(FakeHost::ChannelOf(clip[c], c + 1));
    }
    auto* sel = doc.host.AddPlane(8, 300, 2, [](int x, int) { return static_cast<std::uint32_t>(x % 256); });
    doc.host.clipboardFlag = true;
    doc.host.clipboard->selection = FakeHost::ChannelOf(sel, 19);
    std::uint32_t expected = 0;
    for (int c = 0; c < 3; ++c)
        for (std::uint32_t s : clip[c]->samples)
            expected += s;
    for (std::uint32_t s : sel->samples)
        expected += s;
    unsigned stamp = 0;
    auto ref = LoadClipboard(stamp);
    ASSERT_TRUE(ref && ref->Get8());
    // Alpha is 14 here, and red is still the raw sample 111: a clipboard image keeps its coverage
    // and is not laid over white.
    EXPECT_EQ(Pixel(*ref->Get8(), 270, 1).a, 270 % 256);
    EXPECT_EQ(Pixel(*ref->Get8(), 270, 1).r, Sample(8, 270, 1, 0));
    EXPECT_EQ(stamp, expected);
}

TEST(LoadSelection, MatteOfTheWholeSizeWithTilesOnlyOverTheClippedFilterRectangle)
{
    for (int depth : {8, 16}) {
        HostDocument doc(8, 1000, 600);
        auto* sel = doc.host.AddPlane(depth, 1000, 600, [&](int x, int) {
            return depth == 8 ? static_cast<std::uint32_t>(x % 256) : static_cast<std::uint32_t>(x * 32);
        });
        doc.host.document.selection = FakeHost::ChannelOf(sel, 19);
        // Reaches beyond the picture at the top and on the right; clipped to 1000 x 600 it leaves
        // rows 0 to 199 and columns 300 to 999.
        doc.host.filterRect = HostAccess::Area{-20, 300, 200, 1200};
        ProgressRecorder progress;
        auto matte = LoadSelection();
        ASSERT_TRUE(matte);
        EXPECT_EQ(matte->Size(), Point<int>(1000, 600));
        // Column 0 lies in a tile wholly left of the rectangle, and row 256 below starts beneath
        // it, so neither place gets a tile.
        EXPECT_EQ(matte->GetTile(0, 0), nullptr);
        EXPECT_NE(matte->GetTile(300, 0), nullptr);
        EXPECT_NE(matte->GetTile(999, 199), nullptr);
        EXPECT_EQ(matte->GetTile(300, 256), nullptr);
        // At 8 bits the sample passes unchanged: 700 % 256 = 188. At 16 bits it is 22400, and
        // 22400 * 255 >> 15 = 174.
        std::uint32_t const expected = depth == 8 ? 700 % 256 : (700u * 32 * 255) >> 15;
        EXPECT_EQ(*matte->At(700, 100), expected);
        // Column 299 shares a tile with column 300 but lies outside the rectangle, so it has to
        // stay 0 although the selection has a nonzero sample there.
        EXPECT_EQ(*matte->At(299, 100), 0);
        // The clipping has to happen before the host is asked: no read may start above the picture
        // or extend past its right edge.
        for (auto const& call : doc.host.calls) {
            EXPECT_EQ(call.kind, 'r');
            EXPECT_GE(call.area.top, 0);
            EXPECT_LE(call.area.right, 1000);
        }
        EXPECT_EQ(doc.host.acquired, doc.host.released);
    }
}

TEST(LoadSelection, NullWithoutSelectionOrSuiteAndABareCodeWhenTheReadFails)
{
    HostDocument doc(8, 10, 10);
    EXPECT_EQ(LoadSelection(), nullptr);
    auto* sel = doc.host.AddPlane(8, 10, 10, [](int, int) { return 9u; });
    doc.host.document.selection = FakeHost::ChannelOf(sel, 19);
    doc.host.portsAvailable = false;
    // A missing suite counts as having no selection here, unlike in DoLoadImage, where it throws.
    EXPECT_EQ(LoadSelection(), nullptr);
    doc.host.portsAvailable = true;
    doc.host.failCallAfter = 0;
    // A failed read throws a plain 16-bit integer. The handler matches that type alone, so a
    // FakeHostError would pass it by and fail the test.
    try {
        LoadSelection();
        ADD_FAILURE();
    } catch (std::int16_t code) {
        EXPECT_EQ(code, -128);
    }
}

} // namespace
