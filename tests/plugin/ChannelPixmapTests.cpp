/*
 * Checks how a filter reads the host's channels, layers and selection into pixmaps, and how 16-bit
 * samples become 8-bit ones. A test attaches a filter straight to the fixture's host session, lets
 * it fill a pixmap that often reaches past the document, and compares single samples with the
 * values the host's own channels report. Since these filters do not pass through the plug-in's
 * entry point, the fixture stops the framework itself when a test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "PluginFixture.h"
#include "framework/foundation/CAbort.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/EdgeFill.h"

using namespace PluginTest;
using Kalvex::CMarrowickFilter;
using Kalvex::CRectL;

namespace {

class ChannelPixmap : public PluginFixture {
protected:
    // The filter goes first, while the framework it uses still runs; then the framework stops and
    // the allocator pointer is cleared. The base class comes last.
    void TearDown() override
    {
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    // The fixture keeps the filter, so the reference holds until TearDown or the next call, which
    // replaces the filter.
    TestFilter& Attached()
    {
        filter = std::make_unique<TestFilter>();
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        return *filter;
    }
    // Coordinates are the pixmap's own: with bounds starting at (-1, -1), that point is the first
    // byte. The range is not checked.
    static unsigned At(const Kalvex::CBasicPixmap& p, int x, int y)
    {
        const unsigned char* a = p.Base() + std::size_t(y - p.Bounds().top) * p.GetRowBytes()
            + std::size_t(x - p.Bounds().left) * std::size_t(p.GetPixBits() / 8);
        // Copied with memcpy, because a byte pointer may not be cast to a 16-bit one without
        // regard to alignment and aliasing.
        if (p.GetPixBits() == 16) {
            std::uint16_t v;
            std::memcpy(&v, a, 2);
            return v;
        }
        return *a;
    }

    std::unique_ptr<TestFilter> filter;
};

TEST_F(ChannelPixmap, DownSamplingRoundsToTheNearestAndMapsTheMode)
{
    Kalvex::CMemoryPixmap src(CRectL(0, 0, 3, 1), 16, 1, 1, 0);
    // Full scale is 32768, so 16383 gives 16383 * 255 / 32768 = 127.49 and rounds to 127, while
    // 16384 gives exactly 127.5 and rounds up to 128.
    const std::uint16_t values[3] = {32768, 16383, 16384};
    for (int x = 0; x < 3; ++x)
        std::memcpy(src.Base() + 2 * x, &values[x], 2);
    Kalvex::CMemoryPixmap dst(CRectL(0, 0, 3, 1), 8, 1, 1, 0);
    int mode = 0;
    CMarrowickFilter::DownSamplePixels16To8(dst, src, mode, 11);
    EXPECT_EQ(dst.Base()[0], 255);
    EXPECT_EQ(dst.Base()[1], 127);
    EXPECT_EQ(dst.Base()[2], 128);
    EXPECT_EQ(mode, 3);
    // The mode is written by every call: 11 came back as 3, and 5 now replaces that 3 with -1.
    CMarrowickFilter::DownSamplePixels16To8(dst, src, mode, 5);
    EXPECT_EQ(mode, -1);
}

TEST_F(ChannelPixmap, ReadsTheChannelWhereItLiesAndFillsTheRest)
{
    TestFilter& f = Attached();
    // One pixel wider than the 4 x 3 document on each side, so the corners (-1, -1) and (4, 2) lie
    // outside it and must hold the fill value 7.
    Kalvex::CMemoryPixmap p(CRectL(-1, -1, 5, 3), 8, 1, 1, 0);
    f.GetChannelPixmap(p, CMarrowickFilter::kGroupMerged, 1, 7);
    Host::Channel& green = *host->document->Layer()[1];
    EXPECT_EQ(At(p, -1, -1), 7u);
    EXPECT_EQ(At(p, 4, 2), 7u);
    EXPECT_EQ(At(p, 0, 0), green.HostValue(0));
    // Host samples are indexed as y * 4 + x, so (3, 2) is sample 11, the document's last.
    EXPECT_EQ(At(p, 3, 2), green.HostValue(2 * 4 + 3));
    f.GetChannelPixmap(p, CMarrowickFilter::kGroupNone, 0, 9);
    EXPECT_EQ(At(p, 0, 0), 9u);
}

// Planes lie one after another, each of height times row bytes. Works for 8-bit samples alone, as
// x is added as a byte offset.
unsigned PlaneSample(const Kalvex::CBasicPixmap& p, int plane, int x, int y)
{
    return p.Base()[std::size_t(plane) * p.GetHeight() * p.GetRowBytes()
                    + std::size_t(y - p.Bounds().top) * p.GetRowBytes() + std::size_t(x - p.Bounds().left)];
}

TEST_F(ChannelPixmap, ALayerInTheMiddleRepeatsItsEdgesWithTransparencyZeroOutside)
{
    TestFilter& f = Attached();
    // The document is 4 x 3; the pixmap reaches two pixels past it on the left.
    Kalvex::CMemoryPixmap p(CRectL(-2, -1, 5, 4), 8, 4, 1, 0);
    f.GetLayerPixmap(p, CMarrowickFilter::kGroupMerged, CMarrowickFilter::kGroupNone, Kalvex::kEdgeFillRepeat, nullptr);
    auto& red = *host->document->Layer()[0];
    auto& blue = *host->document->Layer()[2];
    EXPECT_EQ(PlaneSample(p, 0, 1, 1), red.HostValue(1 * 4 + 1));
    EXPECT_EQ(PlaneSample(p, 2, 3, 2), blue.HostValue(2 * 4 + 3));
    EXPECT_EQ(PlaneSample(p, 0, -2, 1), red.HostValue(1 * 4 + 0)); // the left edge repeated
    // (4, 3) lies past both the right and the bottom edge, so it takes the nearest document pixel,
    // (3, 2). Plane 3 is the transparency, which is not repeated but falls to 0 outside.
    EXPECT_EQ(PlaneSample(p, 0, 4, 3), red.HostValue(2 * 4 + 3)); // the corner repeated
    EXPECT_EQ(PlaneSample(p, 3, 0, 0), 255u); // opaque over the layer
    EXPECT_EQ(PlaneSample(p, 3, -1, 0), 0u);
    EXPECT_EQ(PlaneSample(p, 3, 4, 3), 0u);
}

TEST_F(ChannelPixmap, WithoutEdgeModeTheOutsideHasTheFillValues)
{
    TestFilter& f = Attached();
    Kalvex::CMemoryPixmap p(CRectL(0, 0, 6, 3), 8, 3, 1, 0);
    // One value per plane: columns 4 and 5 lie outside the document, so plane 1 shows 22 there and
    // plane 2 shows 33.
    const unsigned char fill[3] = {11, 22, 33};
    f.GetLayerPixmap(p, CMarrowickFilter::kGroupMerged, CMarrowickFilter::kGroupNone, Kalvex::kEdgeFillNone, fill);
    EXPECT_EQ(PlaneSample(p, 1, 5, 2), 22u);
    EXPECT_EQ(PlaneSample(p, 2, 4, 0), 33u);
    EXPECT_EQ(PlaneSample(p, 0, 3, 0), host->document->Layer()[0]->HostValue(3));
    // Group none without values zeroes the pixmap.
    f.GetLayerPixmap(p, CMarrowickFilter::kGroupNone, CMarrowickFilter::kGroupNone, Kalvex::kEdgeFillNone, nullptr);
    // The first read left a red sample here, so a zero shows that the second call really overwrote
    // it.
    EXPECT_EQ(PlaneSample(p, 0, 3, 0), 0u);
}

class SelectionIn16 : public ChannelPixmap {
protected:
    void SetUp() override
    {
        ChannelPixmap::SetUp();
        // The base's session ends before the 16-bit one is made, so the two never live side by
        // side.
        host.reset();
        Host::PngImage mask = HostTest::Pattern(4, 3, 1, 8);
        mask.pixels[0] = 255;
        mask.pixels[1] = 1;
        host = std::make_unique<HostTest::SessionOver>(HostTest::Pattern(4, 3, 3, 16), false, &mask);
    }
};

TEST_F(SelectionIn16, ASelectionKeptAtTheImagesDepthIsReadAsItIs)
{
    TestFilter& f = Attached();
    Kalvex::CMemoryPixmap p(CRectL(0, 0, 4, 3), 16, 1, 1, 0);
    f.GetChannelPixmap(p, CMarrowickFilter::kGroupSelection, 0, 0);
    // The expected values are the host's stored 16-bit samples, so any rescaling on the way would
    // show.
    EXPECT_EQ(At(p, 0, 0), host->document->Selection()->HostValue(0));
    EXPECT_EQ(At(p, 1, 0), host->document->Selection()->HostValue(1));
    // A pixmap of another depth is refused.
    Kalvex::CMemoryPixmap eight(CRectL(0, 0, 4, 3), 8, 1, 1, 0);
    EXPECT_ANY_THROW(f.GetChannelPixmap(eight, CMarrowickFilter::kGroupMerged, 0, 0));
}

} // namespace
