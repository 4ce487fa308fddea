/*
 * Checks how an icon manages its low- and high-resolution pixmaps: the size it reports, sharing of
 * image data between copies, and loading from resources, the icon index and plain files. Icons
 * come either from in-memory maps, whose samples follow a formula so that expected results can be
 * computed, or from small gray PNG files written into a temporary resource folder. The pixel tests
 * read single samples back through At. The resource tests share a fixture that builds the folder
 * first and then resets the process-wide resource provider so that it serves that folder.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PngTestSupport.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/pixels/CIcon.h"
#include "platform/resources/ResourceFile.h"
#include "support/IconIndexWriter.h"
#include "support/ResourceFixture.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using Native::FourCharCode;
using pngtest::Bytes;

namespace {

// A w x h map of the given planes, sample (x, y) of plane p = base + p * 40 + x + y.
CMemoryPixmap* Map(int w, int h, int planes, int base = 0)
{
    // Rows are aligned to 4 bytes, so rowBytes can exceed w and samples must be addressed through
    // it. The returned pointer is handed to a CIcon, and the tests never delete it.
    auto* map = new CMemoryPixmap(8, w, h, planes, 4, 0);
    CPixels v;
    map->Pixels(v);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.GetPtr(p)[y * v.rowBytes + x] = static_cast<unsigned char>(base + p * 40 + x + y);
    return map;
}

unsigned char At(const CMemoryPixmap* map, int plane, int x, int y)
{
    CPixels v;
    map->Pixels(v);
    return v.GetPtr(plane)[y * v.rowBytes + x];
}

void Set(CMemoryPixmap* map, int plane, int x, int y, unsigned char value)
{
    CPixels v;
    map->Pixels(v);
    v.GetPtr(plane)[y * v.rowBytes + x] = value;
}

std::string PngOf(int w, int h, unsigned char gray)
{
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // In PNG data a filter byte comes before the samples of each row; 0 means the row is
        // stored unfiltered.
        raw.push_back(0);
        for (int x = 0; x < w; ++x)
            raw.push_back(gray);
    }
    const Bytes file = pngtest::MakeFile(pngtest::Header(w, h, 8, 0), raw);
    return std::string(file.begin(), file.end());
}

TEST(Icon, SizesComeFromTheLowResolutionOrHalfTheHigh)
{
    CIcon both(Map(10, 6, 4), Map(20, 12, 4));
    EXPECT_EQ(both.Width(), 10);
    EXPECT_EQ(both.Pixmap(kIconResolutionHigh)->GetWidth(), 20);
    // With no low map the size is half the high one, rounded down: 33 x 9 gives 16 x 4.
    CIcon high(nullptr, Map(33, 9, 4));
    EXPECT_EQ(high.Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(high.Width(), 16);
    EXPECT_EQ(high.Height(), 4);
    EXPECT_EQ(high.Bounds(), CRectL(0, 0, 16, 4));
    // A lone low map also answers for the high resolution, so both queries return the same
    // pointer.
    CIcon low(Map(7, 5, 2), nullptr);
    EXPECT_EQ(low.Pixmap(kIconResolutionHigh), low.Pixmap(kIconResolutionLow));
    EXPECT_EQ(low.Size(), CPointL(7, 5));
    CIcon none;
    EXPECT_EQ(none.Pixmap(kIconResolutionHigh), nullptr);
    EXPECT_EQ(none.Bounds(), CRectL());
    EXPECT_EQ(none.Width(), 0);
}

TEST(Icon, DimmingACopyLeavesTheOriginal)
{
    CIcon original(Map(4, 4, 4, 100), nullptr);
    CIcon copy(original);
    // Copies share one data block until one of them is changed; dimming then gives the copy a
    // block of its own.
    EXPECT_EQ(copy.Data(kIconResolutionLow), original.Data(kIconResolutionLow));
    // The result is false because one resolution is missing, yet the low map is still dimmed, as
    // the checks below show.
    EXPECT_FALSE(copy.Dim(0.4)); // no high-resolution map
    EXPECT_NE(copy.Data(kIconResolutionLow), original.Data(kIconResolutionLow));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Plane 3 starts at 100 + 3 * 40 = 220. The factor 0.4 becomes 102 of 255, so 220
            // turns into (22440 + 127) / 255 = 88.
            const int a = 100 + 120 + x + y;
            EXPECT_EQ(At(original.Pixmap(kIconResolutionLow), 3, x, y), a);
            EXPECT_EQ(At(copy.Pixmap(kIconResolutionLow), 3, x, y), (102 * a + 127) / 255);
            EXPECT_EQ(At(copy.Pixmap(kIconResolutionLow), 0, x, y), 100 + x + y);
        }
    // With two planes the second is the one dimmed, and the first keeps its 200.
    CIcon two(Map(2, 2, 2, 200), Map(4, 4, 2, 200));
    EXPECT_TRUE(two.Dim(0.0));
    EXPECT_EQ(At(two.Pixmap(kIconResolutionHigh), 1, 0, 0), 0);
    EXPECT_EQ(At(two.Pixmap(kIconResolutionLow), 0, 0, 0), 200);
    // Three planes leave nothing to dim: the call succeeds and the sample stays 9 + 80 + 2 = 91.
    CIcon three(Map(2, 2, 3, 9), nullptr);
    EXPECT_TRUE(three._Dim(0.5, kIconResolutionLow));
    EXPECT_EQ(At(three.Pixmap(kIconResolutionLow), 2, 1, 1), 9 + 80 + 2);
}

TEST(Icon, DarkeningScalesColourAndClampsBrightFactors)
{
    CMemoryPixmap* map = Map(3, 1, 4);
    for (int p = 0; p < 3; ++p) {
        Set(map, p, 0, 0, 255);
        Set(map, p, 1, 0, 1);
        Set(map, p, 2, 0, 0);
    }
    Set(map, 3, 0, 0, 77);
    CIcon icon(map, nullptr);
    // Shares the map with icon, so it must still read 255 after icon has been darkened.
    CIcon keep(icon);
    EXPECT_TRUE(icon._Darken(0.5, kIconResolutionLow));
    for (int p = 0; p < 3; ++p) {
        // The three results agree with a factor of 128 and rounding by (128 * v + 127) / 255: 255
        // gives 128, 1 gives 1 and 0 gives 0.
        EXPECT_EQ(At(icon.Pixmap(kIconResolutionLow), p, 0, 0), 128);
        EXPECT_EQ(At(icon.Pixmap(kIconResolutionLow), p, 1, 0), 1);
        EXPECT_EQ(At(icon.Pixmap(kIconResolutionLow), p, 2, 0), 0);
    }
    EXPECT_EQ(At(icon.Pixmap(kIconResolutionLow), 3, 0, 0), 77);
    EXPECT_EQ(At(keep.Pixmap(kIconResolutionLow), 0, 0, 0), 255);
    // A factor above 1 brightens and the result stops at 255: 1 becomes 3, while 255 stays. A
    // negative factor acts as 0.
    EXPECT_TRUE(keep._Darken(3.0, kIconResolutionLow));
    EXPECT_EQ(At(keep.Pixmap(kIconResolutionLow), 0, 0, 0), 255);
    EXPECT_EQ(At(keep.Pixmap(kIconResolutionLow), 0, 1, 0), 3);
    EXPECT_TRUE(keep._Darken(-1.0, kIconResolutionLow));
    EXPECT_EQ(At(keep.Pixmap(kIconResolutionLow), 0, 0, 0), 0);
    EXPECT_FALSE(CIcon().Darken(0.5));
}

TEST(Icon, ClearingASharedIconLeavesTheOthersImage)
{
    CIcon a(Map(2, 2, 1), Map(4, 4, 1));
    CIcon b(a);
    b.Clear();
    EXPECT_EQ(b.Pixmap(kIconResolutionLow), nullptr);
    ASSERT_NE(a.Pixmap(kIconResolutionLow), nullptr);
    // Clearing b gave up only its own reference, so a is left as the single owner.
    EXPECT_EQ(a.Data(kIconResolutionLow)->refCount, 1u);
    CIcon c;
    c = a;
    EXPECT_EQ(a.Data(kIconResolutionHigh)->refCount, 2u);
    // Assigning an icon to itself must neither release the shared data nor count it twice.
    CIcon& same = c;
    c = same;
    EXPECT_EQ(a.Data(kIconResolutionHigh)->refCount, 2u);
}

class IconResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.Write("low.png", PngOf(16, 16, 10));
        fixture.Write("high.png", PngOf(32, 32, 20));
        fixture.Write("about.png", PngOf(5, 3, 30));
        fixture.Write("broken.png", "not a png at all");
        // ID 7 has both resolutions, 8 only a low one with a name, 9 only a high one, and 10 holds
        // data that is no PNG.
        fixture.CompileAndOpen("PNGf 7 low.png\n"
                               "HNGf 7 high.png\n"
                               "PNGf 8 \"About.png\" about.png\n"
                               "HNGf 9 high.png\n"
                               "PNGf 10 broken.png\n");
        // The icon index serves id 300 (family Alpha_300; PICr, low resolution) with a hot spot.
        TestSupport::IconFamilySpec cursor;
        cursor.name = "Alpha_300";
        const std::string png = PngOf(8, 8, 40);
        cursor.offset[0][0] = 1, cursor.size[0][0] = static_cast<std::uint32_t>(png.size());
        cursor.width[0] = cursor.height[0] = 8;
        cursor.hotX[0] = 3, cursor.hotY[0] = 5;
        const std::string files[4] = {"Icons.dat", "", "", ""};
        const auto index = TestSupport::WriteIconIndex(files, {cursor});
        fixture.Write("IconResources.idx", std::string(index.begin(), index.end()));
        fixture.Write("Icons.dat", "-" + png); // offset 0 means none
        process.resourcesPath = fixture.Folder();
        CResourceDataProvider::Instance().Reset();
    }
    void TearDown() override { CResourceDataProvider::Instance().Reset(); }

    // Members are destroyed in reverse order, so process goes before the fixture whose folder it
    // points to.
    TestSupport::ResourceFixture fixture{"icons"};
    TestSupport::TestProcess process;
};

TEST_F(IconResources, LoadsBothResolutionsByIDAndByName)
{
    CIcon icon(short(7));
    ASSERT_NE(icon.Pixmap(kIconResolutionLow), nullptr);
    ASSERT_NE(icon.Pixmap(kIconResolutionHigh), nullptr);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Pixmap(kIconResolutionHigh)->GetWidth(), 32);
    EXPECT_EQ(At(icon.Pixmap(kIconResolutionHigh), 0, 0, 0), 20);
    // A high-resolution type is taken as its low twin.
    CIcon fromHigh(FourCharCode("HNGf"), short(7));
    EXPECT_EQ(fromHigh.Width(), 16);
    CIcon named("About.png");
    ASSERT_NE(named.Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(named.Height(), 3);
    EXPECT_EQ(named.Pixmap(kIconResolutionHigh), named.Pixmap(kIconResolutionLow));
    CIcon onlyHigh;
    // False because ID 9 has no low image, though the high one is loaded and gives 32 / 2 = 16. An
    // unknown ID then empties the icon.
    EXPECT_FALSE(onlyHigh.SetPNGID(9));
    EXPECT_EQ(onlyHigh.Width(), 16);
    EXPECT_FALSE(onlyHigh.SetPNGID(99));
    EXPECT_EQ(onlyHigh.Width(), 0);
    EXPECT_FALSE(onlyHigh.SetFromName(kIconTypePNG, nullptr));
    // Undecodable resource data raises from the constructor, whereas SetPath below only returns
    // false for the same bytes.
    EXPECT_THROW(CIcon(short(10)), CError);
}

TEST_F(IconResources, TheIconIndexAnswersFirstWithItsHotSpot)
{
    // ID 300 is not among the compiled resources, so the gray value 40 can only come from the
    // index.
    CIcon cursor(FourCharCode("PICr"), short(300));
    ASSERT_NE(cursor.Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(At(cursor.Pixmap(kIconResolutionLow), 0, 0, 0), 40);
    int h = 0, v = 0;
    cursor.GetHotSpot(h, v);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(v, 5);
    // The copy constructor does not carry the hot spot over. Assignment, further down, replaces
    // the image but leaves the target's own hot spot in place.
    CIcon copy(cursor);
    copy.GetHotSpot(h, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    cursor = CIcon(short(7));
    cursor.GetHotSpot(h, v);
    EXPECT_EQ(h, 3);
}

TEST_F(IconResources, FilesAndPathsNeverRaise)
{
    CIcon icon(short(7));
    EXPECT_FALSE(icon.SetPath(CString((fixture.Folder() + "/nothing.png").c_str()), kIconResolutionLow));
    // A failed load empties the resolution it was meant for instead of keeping the old image.
    EXPECT_EQ(icon.Pixmap(kIconResolutionLow), nullptr);
    EXPECT_FALSE(icon.SetPath(CString((fixture.Folder() + "/broken.png").c_str()), kIconResolutionLow));
    EXPECT_TRUE(icon.SetPath(CString((fixture.Folder() + "/high.png").c_str()), kIconResolutionHigh));
    EXPECT_EQ(icon.Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(icon.Width(), 16);
    CIcon fromPath(CString((fixture.Folder() + "/about.png").c_str()));
    // The path constructor fills the low resolution: a high map 5 wide would report 2.
    EXPECT_EQ(fromPath.Width(), 5);
}

} // namespace
