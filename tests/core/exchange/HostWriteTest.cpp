/*
 * Checks how an image goes back from a document into a host's channels, through SaveImage after
 * DoLoadImage or through the 8-bit and 16-bit writers called directly. The functions under test
 * get no host argument, so each test builds its FakeHost first, or a Layered around one, then acts
 * and reads the outcome from that host's planes, call list, resources and buffer counts. Small
 * tests pin single rules with numbers worked by hand. The last two work out the expected pixels on
 * their own before the writer runs, since the writer changes both the planes and the image in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "FakeHost.h"
#include "core/exchange/HostPixels.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"

using namespace Tavolin;
using support::FakeHost;
using support::FakeHostError;

namespace {

// The key under which the fake host's resources hold the planes' text. Built by shifts it is
// 0x54766C6E with ASCII characters, where a multi-character literal would have an
// implementation-defined value.
std::uint32_t const kTvln = ('T' << 24) | ('v' << 16) | ('l' << 8) | 'n';

// A layered document: a target layer with its transparency over an optional
// lower layer, the merged composite being the layer over the lower one.
struct Layered {
    // Declared first, so it exists before the constructor body asks it for planes. The plane
    // pointers below come from its AddPlane and are not freed here.
    FakeHost host;
    int depth;
    // The full value of a sample: 255 at 8 bits, but 32768 and not 65535 at 16 bits. Samples run
    // from 0 to R inclusive, hence the % (R + 1) in the formulas.
    std::uint32_t R;
    // Indexed red, green, blue: entry c becomes the channel of type c + 1.
    FakeHost::Plane* target[3] = {};
    FakeHost::Plane* merged[3] = {};
    FakeHost::Plane* transparency = nullptr;

    Layered(int d, int width, int height, bool withTransparency, bool lowerLayer) : depth(d), R(d == 8 ? 255 : 32768)
    {
        // Every third diagonal is clear and the rest take varied alphas: at (10, 3) in 8 bits 13 %
        // 3 is 1, so the alpha is (50 + 3) % 256 = 53. A few of the rest come out 0 as well.
        auto layerAlpha = [=, this](int x, int y) {
            return withTransparency ? ((x + y) % 3 == 0 ? 0 : (x * 5 + y) % (R + 1)) : R;
        };
        for (int c = 0; c < 3; ++c) {
            auto layer = [=, this](int x, int y) {
                return static_cast<std::uint32_t>(x * 3 + y * 11 + c * 50) % (R + 1);
            };
            target[c] = host.AddPlane(d, width, height, layer);
            // The layer blended over what is below it, white if there is nothing. For green at
            // (10, 3) in 8 bits the layer is 30 + 33 + 50 = 113, the lower one 10 + 6 + 1 = 17 and
            // the alpha 53, so (113 x 53 + 17 x 202) / 255 = 36. These planes must agree with the
            // target and its transparency, or an untouched save could not come out unchanged.
            merged[c] = host.AddPlane(d, width, height, [=, this](int x, int y) {
                std::uint32_t const lower = lowerLayer ? (x + y * 2 + c) % (R + 1) : R;
                std::uint32_t const a = layerAlpha(x, y);
                return (layer(x, y) * a + lower * (R - a)) / R;
            });
            host.document.targetComposite.push_back(FakeHost::ChannelOf(target[c], c + 1));
            host.document.mergedComposite.push_back(FakeHost::ChannelOf(merged[c], c + 1));
        }
        // Over nothing the composite is exactly as clear as the layer, so both use one channel.
        // Over a lower layer the composite is opaque and gets no transparency.
        if (withTransparency) {
            transparency = host.AddPlane(d, width, height, layerAlpha);
            host.document.targetTransparency = FakeHost::ChannelOf(transparency, 16);
            if (!lowerLayer)
                host.document.mergedTransparency = host.document.targetTransparency;
        }
        // Area goes top, left, bottom, right, the last two exclusive, while Point goes x, y.
        host.filterRect = HostAccess::Area{0, 0, height, width};
        host.wholeSize = Point<int>(width, height);
    }
};

TEST(SaveImage, AnUntouchedDocumentLoadedAndSavedLooksUnchanged)
{
    for (int depth : {8, 16})
        for (bool withTransparency : {false, true})
            for (bool lower : {false, true}) {
                // 300 by 260 is larger than a 256-sample block both ways, so the run includes
                // narrow blocks at the right and low ones at the bottom.
                Layered doc(depth, 300, 260, withTransparency, lower);
                std::vector<std::uint32_t> before[3];
                // Copied before the load, because the save writes into these same sample vectors.
                for (int c = 0; c < 3; ++c)
                    before[c] = doc.target[c]->samples;
                std::vector<std::uint32_t> const alphaBefore =
                    doc.transparency ? doc.transparency->samples : std::vector<std::uint32_t>{};
                Document document;
                document.GetDocumentData()->DataRef("");
                DoLoadImage(document);
                SaveImage(document);
                SCOPED_TRACE(testing::Message() << depth << " " << withTransparency << " " << lower);
                if (doc.transparency) {
                    EXPECT_EQ(doc.transparency->samples, alphaBefore);
                }
                // Colours are compared only where the layer is not clear; those under clear pixels
                // have a test of their own below. ASSERT stops at the first mismatch, where EXPECT
                // could report 78000 per channel.
                for (int c = 0; c < 3; ++c)
                    for (std::size_t i = 0; i < before[c].size(); ++i)
                        if (alphaBefore.empty() || alphaBefore[i] != 0) {
                            ASSERT_EQ(doc.target[c]->samples[i], before[c][i]) << c << " " << i;
                        }
                EXPECT_TRUE(doc.host.autoMaskCleared);
                EXPECT_EQ(doc.host.acquired, doc.host.released);
            }
}

// A merged channel of a type without a component is read into a buffer of its own
// depth, 8, 16 or 32 bits, in both writers, and changes nothing of the layer.
TEST(SaveImage, AMergedChannelOfAnotherTypeChangesNothingAtAnyDepth)
{
    for (int depth : {8, 16})
        for (int extraDepth : {8, 16, 32}) {
            SCOPED_TRACE(testing::Message() << depth << " " << extraDepth);
            Layered doc(depth, 300, 260, true, true);
            FakeHost::Plane* extra =
                doc.host.AddPlane(extraDepth, 300, 260, [](int x, int y) { return std::uint32_t(x * 977 + y * 31); });
            // Type 0 is none of the colour types 1 to 3. A buffer sized by the document's depth
            // instead of this channel's own would be too small when the extra plane is deeper.
            doc.host.document.mergedComposite.push_back(FakeHost::ChannelOf(extra, 0));
            std::vector<std::uint32_t> before[3];
            for (int c = 0; c < 3; ++c)
                before[c] = doc.target[c]->samples;
            std::vector<std::uint32_t> const alphaBefore = doc.transparency->samples;
            Document document;
            document.GetDocumentData()->DataRef("");
            DoLoadImage(document);
            SaveImage(document);
            EXPECT_EQ(doc.transparency->samples, alphaBefore);
            for (int c = 0; c < 3; ++c)
                for (std::size_t i = 0; i < before[c].size(); ++i)
                    if (alphaBefore[i] != 0) {
                        ASSERT_EQ(doc.target[c]->samples[i], before[c][i]) << c << " " << i;
                    }
            // 300 by 260 is cut into 256 + 44 columns and 256 + 4 rows, which makes the four
            // blocks of one pass. A change of block size changes the 8 below.
            int extraReads = 0;
            for (auto const& call : doc.host.calls)
                extraReads += call.kind == 'r' && call.plane == extra;
            // Read by the loader and by the writer, four blocks each.
            EXPECT_EQ(extraReads, 8);
        }
}

// A depth no buffer can be sized from is the host's parameter error, before anything
// is written.
TEST(WriteHostPixels, RefusesAChannelWithoutAUsableDepthBeforeWriting)
{
    for (int depth : {0, -8, 33, 1 << 20}) {
        Layered doc(8, 10, 10, true, false);
        // The bad depth sits on the second channel: a writer that looked at a depth only on
        // reaching that channel would already have written the first one, and the search for 'w'
        // calls would find it.
        doc.host.document.targetComposite[1].depth = depth;
        TiledImage<ImagePixel> image(Point<int>(10, 10), true);
        try {
            WriteHostPixels8(image);
            ADD_FAILURE() << depth;
        } catch (FakeHostError const& e) {
            EXPECT_EQ(e.code, -50) << depth;
        }
        for (auto const& call : doc.host.calls)
            EXPECT_NE(call.kind, 'w') << depth;
        EXPECT_EQ(doc.host.acquired, doc.host.released);
    }
}

// The colour a clear pixel of the layer carries is the layer's, not what the loaded
// image shows there (white): untouched, it comes back as it was, in both depths, with
// and without a layer below, while a pixel painted over a clear one takes its paint.
TEST(SaveImage, AClearPixelNothingWasPaintedOnKeepsTheLayersColour)
{
    for (int depth : {8, 16})
        for (bool lower : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth << " " << lower);
            // The three colours come to 47, 135 and 223 in 8 bits and to 6144, 17408 and 28672 in
            // 16. They differ from each other, from white and from the grey R / 2, so a value
            // taken from the wrong place shows.
            std::uint32_t const R = depth == 8 ? 255 : 32768;
            FakeHost host;
            // Two clear pixels of the colour 12, 34 and 56 sixty-fourths of R; the second
            // is painted over below.
            std::uint32_t const colour[3] = {12 * R / 64, 34 * R / 64, 56 * R / 64};
            FakeHost::Plane* target[3];
            for (int c = 0; c < 3; ++c) {
                target[c] = host.AddPlane(depth, 2, 1, [&](int, int) { return colour[c]; });
                // Over nothing the merged colour is the layer's; over an opaque grey one it
                // is the grey.
                FakeHost::Plane* merged =
                    host.AddPlane(depth, 2, 1, [&](int, int) { return lower ? R / 2 : colour[c]; });
                host.document.targetComposite.push_back(FakeHost::ChannelOf(target[c], c + 1));
                host.document.mergedComposite.push_back(FakeHost::ChannelOf(merged, c + 1));
            }
            FakeHost::Plane* transparency = host.AddPlane(depth, 2, 1, [](int, int) { return 0u; });
            host.document.targetTransparency = FakeHost::ChannelOf(transparency, 16);
            if (!lower)
                host.document.mergedTransparency = host.document.targetTransparency;
            host.filterRect = HostAccess::Area{0, 0, 1, 2};
            host.wholeSize = Point<int>(2, 1);

            Document document;
            document.GetDocumentData()->DataRef("");
            DoLoadImage(document);
            ImageReference<TiledImage>& image = *document.GetDocumentData()->GetSourceImage()->GetImage();
            // The pixel's members go blue, green, red, alpha, which is why painted below lists the
            // same numbers the other way round. At full alpha the paint replaces the pixel without
            // a blend.
            if (depth == 8)
                image.Get8()->Set(ImagePixel{1, 2, 3, 255}, 1, 0);
            else
                image.Get16()->Set(ImagePixel16{100, 200, 300, 32768}, 1, 0);
            SaveImage(document);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(target[c]->samples[0], colour[c]) << "channel " << c;
            EXPECT_EQ(transparency->samples[0], 0u);
            std::uint32_t const painted[3] = {depth == 8 ? 3u : 300u, depth == 8 ? 2u : 200u, depth == 8 ? 1u : 100u};
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(target[c]->samples[1], painted[c]) << "channel " << c;
            // Opaque paint lifts the layer's own alpha from 0 to full: (0 x 0 + R x R) / R = R.
            EXPECT_EQ(transparency->samples[1], R);
        }
}

// The worked example, in both depths: a working red over merged and target red.
TEST(WriteHostPixels, CorrectsForTheMergedColourThenBlendsIntoTheLayer)
{
    struct Case {
        int depth;
        // c and a are the working red and its alpha, h the merged red, t the target red before the
        // write.
        std::uint32_t c, a, h, t, expected;
    };
    // 8 bits: (200 x 255 - 127 x 100) / 128 = 299.2, clamped to 255; then
    // (100 x 127 + 255 x 128) / 255 = 177. 16 bits: (20000 x 32768 - 16384 x
    // 10000) / 16384 = 30000; then (10000 x 16384 + 30000 x 16384) / 32768.
    for (Case k : {Case{8, 200, 128, 100, 100, 177}, Case{16, 20000, 16384, 10000, 10000, 20000}}) {
        FakeHost host;
        FakeHost::Plane* merged = host.AddPlane(k.depth, 1, 1, [&](int, int) { return k.h; });
        FakeHost::Plane* target = host.AddPlane(k.depth, 1, 1, [&](int, int) { return k.t; });
        // One red channel on each side and no transparency channel, so the layer counts as opaque.
        host.document.mergedComposite.push_back(FakeHost::ChannelOf(merged, 1));
        host.document.targetComposite.push_back(FakeHost::ChannelOf(target, 1));
        host.filterRect = HostAccess::Area{0, 0, 1, 1};
        host.wholeSize = Point<int>(1, 1);
        if (k.depth == 8) {
            TiledImage<ImagePixel> image(Point<int>(1, 1), true);
            image.At(0, 0)->r = static_cast<std::uint8_t>(k.c);
            image.At(0, 0)->a = static_cast<std::uint8_t>(k.a);
            // The writer also leaves the new alpha in the image: the working 128 over a full mask
            // gives (127 x 255 + 255 x 128) / 255 = 255.
            WriteHostPixels8(image);
            EXPECT_EQ(image.At(0, 0)->a, 255); // full mask without transparency
        } else {
            TiledImage<ImagePixel16> image(Point<int>(1, 1), true);
            image.At(0, 0)->r = static_cast<std::uint16_t>(k.c);
            image.At(0, 0)->a = static_cast<std::uint16_t>(k.a);
            WriteHostPixels16(image);
            EXPECT_EQ(image.At(0, 0)->a, 32768);
        }
        EXPECT_EQ(target->samples[0], k.expected) << k.depth;
    }
}

TEST(WriteHostPixels, AFullyReplacedPixelTakesItsWorkingColourAndFullLayerAlpha)
{
    // This layer has clear pixels and partial ones. Full working alpha needs neither the
    // correction nor the blend, so nothing of the merged or the old layer colour may show in any
    // of them.
    Layered doc(8, 4, 4, true, false);
    TiledImage<ImagePixel> image(Point<int>(4, 4), true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            *image.At(x, y) = ImagePixel{10, 20, 30, 255};
    WriteHostPixels8(image);
    for (int i = 0; i < 16; ++i) {
        // The red plane takes the third member of the pixel, the blue plane the first.
        EXPECT_EQ(doc.target[0]->samples[i], 30u);
        EXPECT_EQ(doc.target[2]->samples[i], 10u);
        EXPECT_EQ(doc.transparency->samples[i], 255u);
    }
}

TEST(WriteHostPixels, WritesOnlyTheFilterRectangleClippedToTheDocument)
{
    Layered doc(8, 600, 300, false, false);
    // Top -5 and right 900 lie outside the 600 by 300 document, so what remains is rows 0 to 40
    // and columns 100 to 600.
    doc.host.filterRect = HostAccess::Area{-5, 100, 40, 900};
    TiledImage<ImagePixel> image(Point<int>(600, 300), true);
    WriteHostPixels8(image);
    // Bounds that start inverted: the first write sets all four, and a run without any write fails
    // the checks below.
    int left = 600, right = 0, top = 300, bottom = 0;
    std::vector<int> widths;
    for (auto const& call : doc.host.calls)
        if (call.kind == 'w') {
            left = std::min(left, call.area.left);
            right = std::max(right, call.area.right);
            top = std::min(top, call.area.top);
            bottom = std::max(bottom, call.area.bottom);
            // One plane is enough, as each target plane gets its own writes. Blocks are counted
            // from the rectangle's left edge and not from a multiple of 256: 100 to 356 is 256
            // wide and 356 to 600 is 244. The 40 rows fit in a single row of blocks.
            if (call.plane == doc.target[0])
                widths.push_back(call.area.right - call.area.left);
        }
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 600);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 40);
    EXPECT_EQ(widths, (std::vector<int>{256, 244}));
}

TEST(WriteHostPixels, HostFailuresAreABareCode)
{
    // -2 marks the run without ports; 0, 3 and 7 set how far the host gets before a call fails, so
    // that the error meets the writer at different stages of its work.
    for (int failAt : {-2, 0, 3, 7}) {
        Layered doc(8, 10, 10, true, false);
        if (failAt == -2)
            doc.host.portsAvailable = false;
        doc.host.failCallAfter = failAt;
        TiledImage<ImagePixel> image(Point<int>(10, 10), true);
        try {
            WriteHostPixels8(image);
            ADD_FAILURE() << failAt;
        } catch (std::int16_t code) {
            // A handler for std::int16_t matches that type alone: a code thrown as int, or wrapped
            // in a FakeHostError, would pass it by and fail the test.
            EXPECT_EQ(code, -128);
        }
        // The balance has to hold after a throw as well, so buffers must be given back while the
        // exception unwinds.
        EXPECT_EQ(doc.host.acquired, doc.host.released);
    }
}

TEST(SaveImage, StoresThePlanesTextAsTheSingleResource)
{
    struct Case {
        std::vector<std::string> stored;
        std::string text;
        std::vector<std::string> expected;
    };
    // With nothing stored the text is added, and a single stored text is replaced. With two
    // stored, both stay as they are and the new text is not kept.
    Case const cases[] = {
        {{}, "planes", {"planes"}},
        {{"old"}, "new", {"new"}},
        {{"a", "b"}, "new", {"a", "b"}},
        {{"old"}, "", {""}},
    };
    for (Case const& c : cases) {
        Layered doc(8, 2, 2, false, false);
        Document document;
        DoLoadImage(document);
        // Set after the load, as is the text, so that the load has no part in the outcome and the
        // save starts from exactly this list.
        doc.host.resources[kTvln] = c.stored;
        document.GetDocumentData()->DataRef(c.text);
        SaveImage(document);
        EXPECT_EQ(doc.host.resources[kTvln], c.expected);
    }
}

TEST(SaveImage, KeepsTheOldPlanesWhenNoHandleCanBeMade)
{
    Layered doc(8, 2, 2, false, false);
    Document document;
    DoLoadImage(document);
    doc.host.resources[kTvln] = {"old"};
    // The handle for the new text has to be made before the old resource is touched. A save that
    // removed the old one first would leave the list empty here.
    doc.host.handlesAvailable = false;
    document.GetDocumentData()->DataRef("new");
    try {
        SaveImage(document);
        ADD_FAILURE();
    } catch (FakeHostError const& e) {
        EXPECT_EQ(e.code, -108);
    }
    EXPECT_EQ(doc.host.resources[kTvln], std::vector<std::string>{"old"});
}

TEST(SaveImage, NothingWithoutASourceImageAndABareCodeWithoutResources)
{
    Layered doc(8, 2, 2, false, false);
    Document document;
    SaveImage(document);
    // Checked before the load, which makes host calls of its own.
    EXPECT_TRUE(doc.host.calls.empty());
    DoLoadImage(document);
    // The document has a source image by now, so the save no longer ends without doing anything
    // and runs into the missing resources.
    doc.host.resourcesAvailable = false;
    EXPECT_THROW(SaveImage(document), std::int16_t);
}

// The target's three planes and its transparency hold the expected samples (rows of width w).
void ExpectPlanes(FakeHost::Plane* const target[3], FakeHost::Plane const* transparency,
                  std::vector<std::uint32_t> const expected[3], std::vector<std::uint32_t> const& expectedAlpha, int w)
{
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. Index i is turned back into x, y for the message: with w = 600, 6313 is
    // 313,10. An empty expectedAlpha means transparency is never dereferenced and may be null.
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < expected[k].size(); ++i)
            ASSERT_EQ(target[k]->samples[i], expected[k][i]) << "channel " << k << " at " << i % w << "," << i / w;
    for (std::size_t i = 0; i < expectedAlpha.size(); ++i)
        ASSERT_EQ(transparency->samples[i], expectedAlpha[i]) << i % w << "," << i / w;
}

} // namespace

// Every pass of the 8-bit writer against the formulas worked here pixel by pixel: random
// colours with clear, opaque and partial pixels, a 16-bit merged, target and transparency
// channel beside 8-bit ones, a filter rectangle off the block grid and one absent tile.
TEST(WriteHostPixels, EightBitPixelsFollowTheFormulasEverywhere)
{
    // With tiles of 256 this gives three columns and two rows of them, the last ones partial.
    constexpr int W = 600, H = 300;
    std::uint32_t seed = 12345;
    // A linear congruential generator on wrapping 32-bit arithmetic with a fixed seed, so a
    // failure repeats exactly. The shift drops the low bits, whose periods are short, and leaves
    // 24.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    // Clear and opaque get one draw in eight each, because a plain draw from 0 to 255 would seldom
    // reach these two special paths.
    auto alphaOf = [&] {
        std::uint32_t const k = next() % 8;
        return k == 0 ? 0u : k == 1 ? 255u : next() % 256;
    };
    FakeHost host;
    int const depths[3] = {16, 8, 8}; // red merged 16-bit; blue target 16-bit
    FakeHost::Plane* merged[3];
    FakeHost::Plane* target[3];
    for (int c = 0; c < 3; ++c) {
        // 32769 and 256 are one past the full value, so full samples occur too.
        merged[c] = host.AddPlane(depths[c], W, H, [&](int, int) { return next() % (depths[c] == 16 ? 32769 : 256); });
        int const td = c == 2 ? 16 : 8;
        target[c] = host.AddPlane(td, W, H, [&](int, int) { return next() % (td == 16 ? 32769 : 256); });
        host.document.mergedComposite.push_back(FakeHost::ChannelOf(merged[c], c + 1));
        host.document.targetComposite.push_back(FakeHost::ChannelOf(target[c], c + 1));
    }
    // Scaled so that 255 becomes exactly 32768, the opaque value at 16 bits.
    FakeHost::Plane* transparency = host.AddPlane(16, W, H, [&](int, int) { return alphaOf() * 32768 / 255; });
    host.document.targetTransparency = FakeHost::ChannelOf(transparency, 16);
    // Blocks of 256 counted from column 13 and row 7 straddle the tile borders, so one block draws
    // on several tiles, the absent one among them.
    host.filterRect = HostAccess::Area{7, 13, 290, 590};
    host.wholeSize = Point<int>(W, H);

    // Tile (row 0, column 1) stays absent.
    TiledImage<ImagePixel> image(Point<int>(W, H), false);
    // Rect takes left, top, width and height, unlike Area, so the last call makes the tile at
    // column 256, row 256 with the 44 rows that remain.
    image.CreateArea(Rect<int>(0, 0, 256, H));
    image.CreateArea(Rect<int>(512, 0, W - 512, H));
    image.CreateArea(Rect<int>(256, 256, 256, H - 256));
    // Members in braces are evaluated left to right, so the random draws fall on the same members
    // with every compiler.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(y < 256 && x >= 256 && x < 512))
                image.Set(ImagePixel{std::uint8_t(next()), std::uint8_t(next()), std::uint8_t(next()),
                                     std::uint8_t(alphaOf())},
                          x, y);
    // Guards the setup: if filling the neighbours had created this tile, the absent case would go
    // untested.
    ASSERT_EQ(image.GetTile(300, 10), nullptr);
    ASSERT_NE(image.GetTile(300, 260), nullptr);

    // Both directions truncate, so a trip through 16 bits can lose one: 128 becomes 16448 and
    // comes back as 127. A layer alpha of 1 becomes 128 and reads as 0, which counts as clear.
    auto from = [](std::uint32_t s, int depth) { return depth == 16 ? (s * 255u) >> 15 : s; };
    auto to = [](std::uint32_t v, int depth) { return depth == 16 ? v * 32768u / 255u : v; };
    std::vector<std::uint32_t> expected[3], expectedAlpha;
    std::vector<ImagePixel> expectedImage;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::size_t const i = std::size_t(y) * W + x;
            bool const inside = x >= 13 && x < 590 && y >= 7 && y < 290;
            bool const absent = y < 256 && x >= 256 && x < 512;
            ImagePixel p = absent ? ImagePixel{} : image.Get(x, y);
            std::uint32_t const m = from(transparency->samples[i], 16);
            // Red first, to match the plane index, whatever the order inside the pixel.
            std::uint32_t c[3] = {p.r, p.g, p.b};
            std::uint32_t a = p.a;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t const h = from(merged[k]->samples[i], depths[k]);
                if (a != 0 && a != 255) {
                    // Takes the merged colour's share out of the working one. With c = 150, a =
                    // 100 and h = 120 it is (38250 - 18600) / 100 = 196.5, cut to 196; with c = 50
                    // it is negative and becomes 0. The detour through a signed integer matters,
                    // as converting a negative float to an unsigned type is undefined. Alpha 0
                    // would divide by zero, and alpha 255 would give c back.
                    float const q = (float(c[k] * 255) - float((255 - a) * h)) / float(a);
                    c[k] = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(q), 0, 255));
                }
            }
            // Continuing with 196 at a = 100 over t = 60: (60 x 155 + 196 x 100) / 255 = 113.
            // Where the layer is clear there is no colour to mix with, and a partly painted pixel
            // keeps its corrected one.
            for (int k = 0; k < 3; ++k) {
                std::uint32_t const t = from(target[k]->samples[i], k == 2 ? 16 : 8);
                // An unpainted pixel takes the layer's colour, the layer clear or not.
                if (a == 0)
                    c[k] = std::uint8_t(t);
                else if (m != 0 && a != 255)
                    c[k] = std::uint8_t((t * (255 - a) + c[k] * a) / 255);
            }
            // Comes after the colours, which need the working alpha. With a = 100 and m = 80 it is
            // (155 x 80 + 255 x 100) / 255 = 148.
            a = std::uint8_t(((255 - a) * m + 255 * a) / 255);
            for (int k = 0; k < 3; ++k) {
                // An absent tile's pixels are written as the default pixel.
                std::uint32_t const written = absent ? 255u : c[k];
                expected[k].push_back(inside ? to(written, k == 2 ? 16 : 8) : target[k]->samples[i]);
            }
            expectedAlpha.push_back(inside ? to(absent ? 0u : a, 16) : transparency->samples[i]);
            // Holds only pixels of present tiles, in row order. The loop after the write must skip
            // the same ones, or j would point at the wrong entry.
            if (!absent)
                expectedImage.push_back(
                    inside ? ImagePixel{std::uint8_t(c[2]), std::uint8_t(c[1]), std::uint8_t(c[0]), std::uint8_t(a)}
                           : p);
        }

    WriteHostPixels8(image);
    ASSERT_NO_FATAL_FAILURE(ExpectPlanes(target, transparency, expected, expectedAlpha, W));
    std::size_t j = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(y < 256 && x >= 256 && x < 512)) {
                ASSERT_EQ(image.Get(x, y), expectedImage[j++]) << x << "," << y;
            }
}

// The same for the 16-bit writer: 8-bit merged, target and transparency channels beside
// 16-bit ones, and now and then a working alpha past the range, where the unsigned
// formulas wrap.
TEST(WriteHostPixels, SixteenBitPixelsFollowTheFormulasEverywhere)
{
    constexpr int W = 600, H = 300;
    constexpr std::uint32_t R = 32768;
    std::uint32_t seed = 777;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    auto alphaOf = [&] {
        std::uint32_t const k = next() % 16;
        // One draw in sixteen lands between 32769 and 65535, which a 16-bit member can hold
        // although it is more than opaque.
        return k == 0 ? 0u : k == 1 ? R : k == 2 ? R + 1 + next() % (65535 - R) : next() % (R + 1);
    };
    FakeHost host;
    int const depths[3] = {8, 16, 16}; // red merged 8-bit; blue target 8-bit
    FakeHost::Plane* merged[3];
    FakeHost::Plane* target[3];
    for (int c = 0; c < 3; ++c) {
        merged[c] = host.AddPlane(depths[c], W, H, [&](int, int) { return next() % (depths[c] == 16 ? R + 1 : 256); });
        int const td = c == 2 ? 8 : 16;
        target[c] = host.AddPlane(td, W, H, [&](int, int) { return next() % (td == 16 ? R + 1 : 256); });
        host.document.mergedComposite.push_back(FakeHost::ChannelOf(merged[c], c + 1));
        host.document.targetComposite.push_back(FakeHost::ChannelOf(target[c], c + 1));
    }
    FakeHost::Plane* transparency = host.AddPlane(8, W, H, [&](int, int) {
        std::uint32_t const k = next() % 8;
        return k == 0 ? 0u : k == 1 ? 255u : next() % 256;
    });
    host.document.targetTransparency = FakeHost::ChannelOf(transparency, 16);
    host.filterRect = HostAccess::Area{7, 13, 290, 590};
    host.wholeSize = Point<int>(W, H);

    // Tile (row 0, column 1) stays absent.
    TiledImage<ImagePixel16> image(Point<int>(W, H), false);
    image.CreateArea(Rect<int>(0, 0, 256, H));
    image.CreateArea(Rect<int>(512, 0, W - 512, H));
    image.CreateArea(Rect<int>(256, 256, 256, H - 256));
    auto absentAt = [](int x, int y) { return y < 256 && x >= 256 && x < 512; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!absentAt(x, y))
                image.Set(ImagePixel16{std::uint16_t(next() % (R + 1)), std::uint16_t(next() % (R + 1)),
                                       std::uint16_t(next() % (R + 1)), std::uint16_t(alphaOf())},
                          x, y);

    // 255 and 32768 map onto each other. A value past the range loses its high bits on the way
    // down: 40000 gives 311, and 311 & 0xFF is 55.
    auto from = [](std::uint32_t s, int depth) { return depth == 8 ? s * 32768u / 255u : s; };
    // An 8-bit sample keeps its low byte.
    auto to = [](std::uint32_t v, int depth) { return depth == 8 ? ((v * 255u) >> 15) & 0xFF : v; };
    std::vector<std::uint32_t> expected[3], expectedAlpha;
    std::vector<ImagePixel16> expectedImage;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::size_t const i = std::size_t(y) * W + x;
            bool const inside = x >= 13 && x < 590 && y >= 7 && y < 290;
            bool const absent = absentAt(x, y);
            ImagePixel16 p = absent ? ImagePixel16{} : image.Get(x, y);
            std::uint32_t const m = from(transparency->samples[i], 8);
            std::uint32_t c[3] = {p.r, p.g, p.b};
            std::uint32_t a = p.a;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t const h = from(merged[k]->samples[i], depths[k]);
                if (a != 0 && a != R) {
                    // For a past R the difference R - a wraps: with a = 40000 and h = 10 the
                    // product is 4294894976, so q is far below zero and becomes 0. The float type
                    // is part of the formula too, since products up to 2^30 are rounded to its 24
                    // bits and double could give another result.
                    float const q = (float(c[k] * R) - float((R - a) * h)) / float(a);
                    c[k] = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(q), 0, R));
                }
            }
            // Past R the wrapped terms often cancel: t = 1000, c = 16384 and a = 40000 give 19779.
            // With c = 0 the sum stays wrapped, and 130851 is cut to 65315, so the casts to 16
            // bits belong to the expected result.
            for (int k = 0; k < 3; ++k) {
                std::uint32_t const t = from(target[k]->samples[i], k == 2 ? 8 : 16);
                if (a == 0)
                    c[k] = std::uint16_t(t);
                else if (m != 0 && a != R)
                    c[k] = std::uint16_t((t * (R - a) + c[k] * a) / R);
            }
            // A working alpha of 40000 gives 32768 over an opaque layer but stays 40000 over a
            // clear one.
            a = std::uint16_t(((R - a) * m + R * a) / R);
            for (int k = 0; k < 3; ++k) {
                // The default pixel's colour is 255 at this depth too, which the 8-bit blue plane
                // receives as (255 x 255) >> 15 = 1.
                std::uint32_t const written = absent ? 255u : c[k];
                expected[k].push_back(inside ? to(written, k == 2 ? 8 : 16) : target[k]->samples[i]);
            }
            expectedAlpha.push_back(inside ? to(absent ? 0u : a, 8) : transparency->samples[i]);
            if (!absent)
                expectedImage.push_back(inside ? ImagePixel16{std::uint16_t(c[2]), std::uint16_t(c[1]),
                                                              std::uint16_t(c[0]), std::uint16_t(a)}
                                               : p);
        }

    WriteHostPixels16(image);
    ASSERT_NO_FATAL_FAILURE(ExpectPlanes(target, transparency, expected, expectedAlpha, W));
    std::size_t j = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!absentAt(x, y)) {
                ASSERT_EQ(image.Get(x, y), expectedImage[j++]) << x << "," << y;
            }
}
