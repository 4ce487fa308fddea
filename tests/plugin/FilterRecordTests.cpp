/*
 * Checks what a filter reads from, and writes to, the host record it was attached to. The fixture
 * builds a session and an unattached filter; a test calls Attached() to dispatch the record, then
 * changes fields of the live record and asks the filter again. Filter and test share that one
 * record, so an edit shows in the next getter call. Teardown runs the other way round: the filter
 * goes before the session whose record it uses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PluginFixture.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"

using namespace PluginTest;
using Kalvex::CPointL;
using Kalvex::CRectL;

namespace {

// A filter attached to the session's record by a parameters dispatch.
class FilterRecord_ : public PluginFixture {
protected:
    // The filter is made here but not attached, so that EmptyNamed can still swap the session
    // before a record is dispatched.
    void SetUp() override
    {
        PluginFixture::SetUp();
        filter = std::make_unique<TestFilter>();
    }
    void TearDown() override
    {
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    TestFilter& Attached()
    {
        // EXPECT rather than ASSERT, since the fatal macros need a function returning void; a
        // failed dispatch is reported and the test goes on.
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        return *filter;
    }

    std::unique_ptr<TestFilter> filter;
};

TEST_F(FilterRecord_, BigDocumentCoordinatesComeFromTheWideFieldsAndNarrowOnesKeepTheirSign)
{
    TestFilter& f = Attached();
    f.SetBigDocuments(true);
    Session().BigData().filterRect = HostRect32{0, 0, 10, 40000};
    EXPECT_EQ(f.FilterRect().right, 40000);
    f.SetBigDocuments(false);
    // HostRect lists top, left, bottom, right while CRectL takes left, top, right, bottom. Widened
    // from 16 bits without its sign, -1 would become 65535.
    Record().filterRect = HostRect{2, -1, 3, 4};
    EXPECT_EQ(f.FilterRect(), CRectL(-1, 2, 4, 3));
    f.SetOutRect(CRectL(1, 2, 3, 4));
    EXPECT_EQ(Record().outRect.top, 2);
    EXPECT_EQ(Record().outRect.right, 3);
    EXPECT_EQ(f.ImageSize(), CPointL(4, 3));
}

TEST_F(FilterRecord_, SixteenBitBackgroundScalesEachByteTo32768)
{
    TestFilter& f = Attached();
    const std::uint8_t bytes[4] = {0, 128, 255, 1};
    std::memcpy(Record().backColor, bytes, 4);
    unsigned short c[4] = {};
    // The expected values are byte * 32768 / 255 with the fraction dropped: 128 gives 16448.25 and
    // so 16448, 1 gives 128.5 and so 128.
    f.GetBackgroundColor16(c);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 16448);
    EXPECT_EQ(c[2], 32768);
    EXPECT_EQ(c[3], 128);
}

TEST_F(FilterRecord_, SelectionWhenTheFilterRectangleIsNotTheImage)
{
    TestFilter& f = Attached();
    EXPECT_FALSE(f.HasSelection());
    Record().filterRect.left = 1;
    EXPECT_TRUE(f.HasSelection());
}

TEST_F(FilterRecord_, ModeTables)
{
    struct Case {
        int mode, samples, sampleBits, pixelBits, space;
    };
    // In each row the pixel depth is samples times sample depth, as in 4 * 16 = 64 for mode 13.
    // The row for -1 shows that a number outside the modes still gets an answer, one 8-bit sample.
    for (Case c : {Case{0, 1, 1, 1, 4}, Case{3, 3, 8, 24, 0}, Case{4, 4, 8, 32, 2}, Case{5, 3, 8, 24, 5},
                   Case{11, 3, 16, 48, 0}, Case{13, 4, 16, 64, 2}, Case{16, 3, 32, 96, 0}, Case{17, 1, 32, 32, 4},
                   Case{18, 1, 8, 8, 0}, Case{-1, 1, 8, 8, 0}}) {
        EXPECT_EQ(Kalvex::CMarrowickPlugin::ModeToSamples(c.mode), c.samples) << c.mode;
        EXPECT_EQ(Kalvex::CMarrowickPlugin::ModeToSampleDepth(c.mode), c.sampleBits) << c.mode;
        EXPECT_EQ(Kalvex::CMarrowickPlugin::ModeToPixelDepth(c.mode), c.pixelBits) << c.mode;
        EXPECT_EQ(Kalvex::CMarrowickPlugin::ModeToColorSpace(c.mode), c.space) << c.mode;
    }
    TestFilter& f = Attached();
    EXPECT_EQ(f.GetModeSamples(), 3);
    EXPECT_TRUE(f.IsRGBDisplay());
    EXPECT_TRUE(f.IsDisplayMode());
    EXPECT_FALSE(f.IsGrayDisplay());
}

TEST_F(FilterRecord_, ChannelDescriptionsByGroupAndIndex)
{
    TestFilter& f = Attached();
    DocumentDesc& d = Session().DocumentInfo();
    EXPECT_EQ(f.GetChannelDesc(-2, 0), d.mergedCompositeChannels);
    EXPECT_EQ(f.GetChannelDesc(-1, 2), d.targetCompositeChannels->next->next);
    EXPECT_EQ(f.GetChannelDesc(-1, 3), nullptr);
    EXPECT_EQ(f.GetChannelDesc(-5, 0), nullptr);
    EXPECT_EQ(f.GetChannelDesc(0, 1), d.layers->compositeChannels->next);
    ChannelReadDesc mask{};
    d.targetFilterMask = &mask;
    EXPECT_EQ(f.GetChannelDesc(-1, 6), &mask);
    // The mask pointer is still set, but a maxVersion of 3 makes the filter ignore it, so the
    // version has to be checked before the field is used.
    d.maxVersion = 3;
    EXPECT_EQ(f.GetChannelDesc(-1, 6), nullptr);
    d.maxVersion = 4;

    ChannelReadDesc* channels = nullptr;
    ChannelReadDesc* transparency = nullptr;
    f.GetLayerChannelReadDesc(-1, channels, transparency);
    EXPECT_EQ(channels, d.targetCompositeChannels);
    EXPECT_EQ(transparency, d.targetTransparency);
    // With no composite channel targeted any more, the targeted mask takes their place in the
    // result.
    for (ChannelReadDesc* c = d.targetCompositeChannels; c; c = c->next)
        c->target = 0;
    mask.target = 1;
    f.GetLayerChannelReadDesc(-1, channels, transparency);
    EXPECT_EQ(channels, &mask);
    f.GetLayerChannelReadDesc(-5, channels, transparency);
    EXPECT_EQ(channels, nullptr);
    // mask is a local, so the session must not keep its address past the test.
    d.targetFilterMask = nullptr;
}

TEST_F(FilterRecord_, LayerNamesFallBackToTheEightBitName)
{
    TestFilter& f = Attached();
    EXPECT_EQ(f.LayerCount(), 1u);
    EXPECT_EQ(f.GetLayerName(0).GetUTF8String(), "Layer 1");
    EXPECT_TRUE(f.GetLayerName(1).IsEmpty());
}

TEST_F(FilterRecord_, DocumentTitleIsTheUnicodeNameWithoutItsTerminator)
{
    TestFilter& f = Attached();
    Kalvex::CString title("x");
    f.GetDocumentTitle(title);
    EXPECT_EQ(title.GetUTF8String(), "picture.png");
}

TEST_F(FilterRecord_, LevelsOfAGroupFromItsFirstChannel)
{
    TestFilter& f = Attached();
    EXPECT_EQ(f.LayerLevelCount(-2), 1); // the stand-in keeps level 0 only
    EXPECT_EQ(f.LayerLevelCount(-5), 0);
}

TEST_F(FilterRecord_, TheIccProfileOnlyWhenTheRecordAllowsIt)
{
    TestFilter& f = Attached();
    EXPECT_EQ(f.GetICCProfileData(), nullptr);
    HostHandle h = Record().handleProcs->newHandle(4);
    // A handle alone is not enough: the data comes out only once canUseICCProfiles is set too.
    Record().iccProfileData = h;
    EXPECT_EQ(f.GetICCProfileData(), nullptr);
    Record().canUseICCProfiles = 1;
    EXPECT_EQ(f.GetICCProfileData(), *h);
    f.ReleaseICCProfileData();
    Record().iccProfileData = nullptr;
    Record().handleProcs->disposeHandle(h);
}

class EmptyNamed : public FilterRecord_ {
protected:
    void SetUp() override
    {
        FilterRecord_::SetUp();
        // Reset first, because the assignment alone would build the new session while the old one
        // still lived.
        host.reset();
        host = std::make_unique<HostTest::SessionOver>(HostTest::Pattern(4, 3, 3, 8), false, nullptr, nullptr, "");
    }
};

TEST_F(EmptyNamed, AUnicodeNameOfOnlyItsTerminatorLeavesTheTitleEmpty)
{
    TestFilter& f = Attached();
    Kalvex::CString title("x");
    f.GetDocumentTitle(title);
    EXPECT_TRUE(title.IsEmpty());
}

} // namespace
