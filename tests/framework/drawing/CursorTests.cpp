/*
 * Follows pixel maps, images, icons and resources until they become native cursors, whose size,
 * hot spot and pixels are read back through Info. A build without usable input leaves a null
 * native cursor, and setting such a cursor changes nothing. Cursors from the static creators are
 * released by the test itself. The wait cursor test steps through watch objects shared by the
 * process, and the resource tests write an index and image files to a fixture folder and clear
 * cached lookups before and after.
 */
#include <gtest/gtest.h>

#include "framework/drawing/CCursor.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Alert.h"
#include "platform/ui/NativeCursors.h"

namespace Kalvex {
namespace {

// An RGBA map of one colour.
CMemoryPixmap Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
{
    CMemoryPixmap pix(8, w, h, 4, 4, 0);
    const unsigned char v[4] = {r, g, b, a};
    // The map is planar: each channel fills its own plane, one byte per pixel. Offsets use the
    // map's own plane and row sizes because a row may be longer than w.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pix.Base()[std::size_t(p) * pix.GetPlaneBytes() + std::size_t(y) * pix.GetRowBytes() + x] = v[p];
    return pix;
}

// Dereferences the lookup result, so callers first assert that the cursor is not null. The
// reference is of use until the cursor is released.
const Native::CursorInfo& Info(void* cursor)
{
    return *Native::GetCursorInfo(cursor);
}

TEST(Cursors, FromPixmapsKeepPixelsSizeAndHotSpot)
{
    void* c = CCustomCursor::CursorFromPixmap(Solid(16, 8, 255, 0, 0), 3, 4, 1.0f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Info(c).size.width, 16);
    EXPECT_EQ(Info(c).size.height, 8);
    EXPECT_EQ(Info(c).hotSpot.x, 3);
    EXPECT_EQ(Info(c).hotSpot.y, 4);
    ASSERT_EQ(Info(c).representations.size(), 1u);
    // Opaque red: alpha sits in the top byte, followed by red, green and blue.
    EXPECT_EQ(Info(c).representations[0].pixels[0], 0xFFFF0000u);
    Native::ReleaseCursor(c);
    EXPECT_EQ(CCustomCursor::CursorFromPixmap(CMemoryPixmap(8, 0, 16, 4, 4, 0), 0, 0, 1.0f), nullptr);
    // Null even though the map has pixels, unlike the zero-width map above.
    EXPECT_EQ(CCustomCursor::WinCursorFromPixmap(Solid(4, 4, 0, 0, 0), 0, 0), nullptr);
}

TEST(Cursors, ScaleAboveOneDividesSizeAndHotSpot)
{
    // A scale of 0.5 acts like 1, as only scales above one divide: at 2, size 32 becomes 16 and
    // hot spot 16, 8 becomes 8, 4.
    struct Case {
        float scale;
        double size, hotX, hotY;
    } cases[] = {{0.5f, 32, 16, 8}, {1.0f, 32, 16, 8}, {2.0f, 16, 8, 4}};
    for (const Case& k : cases) {
        void* c = CCustomCursor::CursorFromPixmap(Solid(32, 32, 0, 0, 255), 16, 8, k.scale);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Info(c).size.width, k.size) << k.scale;
        EXPECT_EQ(Info(c).hotSpot.x, k.hotX) << k.scale;
        EXPECT_EQ(Info(c).hotSpot.y, k.hotY) << k.scale;
        EXPECT_EQ(Info(c).representations[0].width, 32); // the pixels stay
        Native::ReleaseCursor(c);
    }
}

TEST(Cursors, ScaledWinCursorsByBackingScale)
{
    // Scale 1, not one to one: the map unchanged at half its size.
    void* half = CCustomCursor::ScaledWinCursorFromPixmap(Solid(32, 32, 0, 255, 0), 10, 6, false, 1.0f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(Info(half).size.width, 16);
    EXPECT_EQ(Info(half).hotSpot.x, 5);
    EXPECT_EQ(Info(half).hotSpot.y, 3);
    EXPECT_EQ(Info(half).representations[0].width, 32);
    Native::ReleaseCursor(half);
    // Scale 1.49 counts as 2, one to one: the map is enlarged to twice its pixels
    // and shown at its own size, the hot spot following the pixels.
    void* big = CCustomCursor::ScaledWinCursorFromPixmap(Solid(16, 16, 0, 255, 0), 4, 6, true, 1.49f);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(Info(big).representations[0].width, 32);
    EXPECT_EQ(Info(big).size.width, 16);
    // Doubled with the pixels to 8, 12 and halved again for display, the hot spot ends where it
    // began.
    EXPECT_EQ(Info(big).hotSpot.x, 4);
    EXPECT_EQ(Info(big).hotSpot.y, 6);
    EXPECT_EQ(Info(big).representations[0].pixels[0], 0xFF00FF00u);
    Native::ReleaseCursor(big);
}

TEST(Cursors, BuildsReleaseTheOldCursorFirst)
{
    CCustomCursor cursor;
    cursor.BuildFromPixmap(Solid(8, 8, 1, 2, 3), 1, 1, 7.0f);
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    cursor.BuildFromMultiResPixmaps(Solid(8, 8, 1, 2, 3), Solid(16, 16, 4, 5, 6), 2, 3, 1.0f);
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    // Refers to data of the cursor that the next build releases, so it must not be read after
    // that.
    const auto& info = Info(cursor.NativeCursor());
    ASSERT_EQ(info.representations.size(), 2u);
    EXPECT_EQ(info.representations[0].width, 8);
    EXPECT_EQ(info.representations[1].width, 16);
    EXPECT_EQ(info.size.width, 8);
    EXPECT_EQ(info.hotSpot.x, 2);
    // An empty low resolution map gives no cursor although the high one has pixels, and the
    // previous cursor is gone, not kept.
    cursor.BuildFromMultiResPixmaps(CMemoryPixmap(8, 0, 0, 4, 4, 0), Solid(16, 16, 4, 5, 6), 0, 0, 1.0f);
    EXPECT_EQ(cursor.NativeCursor(), nullptr);
    CImage image(kImageFormatRGB, 32, 12, 10);
    // At scale 2 the width of 12 becomes 6 and the hot spot's x goes from 4 to 2.
    cursor.BuildFromCImage(image, 4, 2, 2.0f);
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    EXPECT_EQ(Info(cursor.NativeCursor()).size.width, 6);
    EXPECT_EQ(Info(cursor.NativeCursor()).hotSpot.x, 2);
}

TEST(Cursors, SettingMakesCurrentAndACursorWithoutNativeSetsNothing)
{
    CCustomCursor a;
    a.BuildFromPixmap(Solid(4, 4, 9, 9, 9), 0, 0, 1.0f);
    a.Set();
    EXPECT_EQ(Native::CurrentCursor(), a.NativeCursor());
    CCustomCursor none;
    // Leaves the current cursor in place instead of clearing it.
    none.Set();
    EXPECT_EQ(Native::CurrentCursor(), a.NativeCursor());
    Native::HideCursor();
    EXPECT_TRUE(Native::IsCursorHidden());
    Native::ShowCursor();
    EXPECT_FALSE(Native::IsCursorHidden());
}

TEST(Cursors, IconCursorsWithoutDataHaveNone)
{
    CIconCursor byName("no such cursor anywhere");
    EXPECT_EQ(byName.NativeCursor(), nullptr);
    // The cast picks the constructor that takes an id.
    CIconCursor byId(short(31999));
    EXPECT_EQ(byId.NativeCursor(), nullptr);
    EXPECT_EQ(&ArrowCursor(), &ArrowCursor());
    EXPECT_NE(static_cast<CCursor*>(&ArrowCursor()), static_cast<CCursor*>(&InvisibleCursor()));
}

TEST(WaitCursors, StepThroughTheEightWatches)
{
    CIconCursor* watches[8] = {&Watches1Cursor(), &Watches2Cursor(), &Watches3Cursor(), &Watches4Cursor(),
                               &Watches5Cursor(), &Watches6Cursor(), &Watches7Cursor(), &Watches8Cursor()};
    // The watches need native cursors of their own, since setting one without would leave the
    // current cursor unchanged and the steps could not be told apart.
    for (int i = 0; i < 8; ++i)
        watches[i]->BuildFromPixmap(Solid(4, 4, (unsigned char)(i * 30), 0, 0), 0, 0, 1.0f);
    CWaitCursor wait;
    wait.Set();
    EXPECT_EQ(Native::CurrentCursor(), watches[0]->NativeCursor());
    // The eighth further step wraps round to the first watch.
    for (int i = 1; i <= 8; ++i) {
        wait.Set();
        EXPECT_EQ(Native::CurrentCursor(), watches[i % 8]->NativeCursor()) << i;
    }
    wait.Reset();
    EXPECT_EQ(Native::CurrentCursor(), watches[0]->NativeCursor());
    // After Reset the next Set goes on to the second watch, whereas the first Set of a new object
    // shows the first.
    wait.Set();
    EXPECT_EQ(Native::CurrentCursor(), watches[1]->NativeCursor());
    // A number past the last watch falls back to the first; it is not wrapped, which would have
    // given 12 % 8 = 4.
    CWaitCursor::SetCursor(12);
    EXPECT_EQ(Native::CurrentCursor(), watches[0]->NativeCursor());
    // Two separate objects whose frames advance on their own.
    EXPECT_NE(&WaitCursor(), &AnimatedWaitCursor());
    // Both objects are shared by the process and may already have advanced, so the steps are
    // counted from where they stand.
    const unsigned int a = WaitCursor().Frame(), b = AnimatedWaitCursor().Frame();
    WaitCursor().Set();
    WaitCursor().Set();
    AnimatedWaitCursor().Set();
    EXPECT_EQ(WaitCursor().Frame(), (a + 2) % 8);
    EXPECT_EQ(AnimatedWaitCursor().Frame(), (b + 1) % 8);
    for (CIconCursor* w : watches)
        w->DisposeCursor();
}

TEST(Sounds, BeepAndBadClickSoundTheAlert)
{
    // The count runs on for the whole process, so only the difference can be checked.
    const unsigned long before = Native::BeepCount();
    Beep();
    BadDesktopClickSound();
    EXPECT_EQ(Native::BeepCount(), before + 2);
}

} // namespace
} // namespace Kalvex

#include "framework/pixels/CIcon.h"

namespace Kalvex {
namespace {

TEST(Cursors, IconCursorsTakeTheLowResolutionMap)
{
    CIcon icon(new CMemoryPixmap(Solid(6, 5, 0, 0, 0)), new CMemoryPixmap(Solid(12, 10, 0, 0, 0)));
    CIconCursor cursor(icon, 3, 4);
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    // One representation of width 6: the map of width 12 is not used, unlike in
    // BuildFromMultiResPixmaps.
    EXPECT_EQ(Info(cursor.NativeCursor()).representations.size(), 1u);
    EXPECT_EQ(Info(cursor.NativeCursor()).size.width, 6);
    EXPECT_EQ(Info(cursor.NativeCursor()).hotSpot.y, 4);
    cursor.BuildIconCursor(CIcon(), 0, 0);
    EXPECT_EQ(cursor.NativeCursor(), nullptr);
}

} // namespace
} // namespace Kalvex

#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/PngTestSupport.h"
#include "support/IconIndexWriter.h"
#include "support/ResourceFixture.h"
#include "support/TestProcess.h"

namespace Kalvex {
namespace {

std::string GrayPng(int w, int h, unsigned char gray)
{
    pngtest::Bytes raw;
    for (int y = 0; y < h; ++y) {
        // PNG puts a filter byte before each row, and 0 means unfiltered, so an 8 by 8 image takes
        // 8 * 9 = 72 raw bytes.
        raw.push_back(0);
        for (int x = 0; x < w; ++x)
            raw.push_back(gray);
    }
    const pngtest::Bytes file = pngtest::MakeFile(pngtest::Header(w, h, 8, 0), raw);
    return std::string(file.begin(), file.end());
}

// The icon index serves cursor 26050 at both resolutions with a hot spot; the
// resource file holds a PNG named "Hand.png" that the index does not know.
class CursorResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture.Write("hand.png", GrayPng(12, 10, 200));
        fixture.CompileAndOpen("PNGf 9 \"Hand.png\" hand.png\n");
        const std::string low = GrayPng(8, 8, 40), high = GrayPng(16, 16, 80);
        TestSupport::IconFamilySpec cursor;
        cursor.name = "Alpha_26050";
        // Offset 1 skips the "-" written in front of the image in Low.dat and High.dat, so the two
        // must change together. The first array index is 0 for low and 1 for high resolution.
        cursor.offset[0][0] = 1, cursor.size[0][0] = static_cast<std::uint32_t>(low.size());
        cursor.offset[1][0] = 1, cursor.size[1][0] = static_cast<std::uint32_t>(high.size());
        cursor.width[0] = cursor.height[0] = 8;
        cursor.width[1] = cursor.height[1] = 16;
        cursor.hotX[0] = 3, cursor.hotY[0] = 5;
        const std::string files[4] = {"Low.dat", "High.dat", "", ""};
        const auto index = TestSupport::WriteIconIndex(files, {cursor});
        fixture.Write("IconResources.idx", std::string(index.begin(), index.end()));
        fixture.Write("Low.dat", "-" + low);
        fixture.Write("High.dat", "-" + high);
        process.resourcesPath = fixture.Folder();
        // The provider is shared by the process, so it is reset once the new folder and its files
        // are in place.
        CResourceDataProvider::Instance().Reset();
        // The module's resource file is found once; earlier tests found none.
        ClearResourceRefNum();
    }
    void TearDown() override
    {
        // Runs before the fixture and process members are destroyed, so later tests do not find
        // lookups into this folder.
        CResourceDataProvider::Instance().Reset();
        ClearResourceRefNum();
    }

    TestSupport::ResourceFixture fixture{"cursors"};
    TestSupport::TestProcess process;
};

TEST_F(CursorResources, IdsAreLookedUpInTheIconIndexAtBothResolutions)
{
    CIconCursor cursor(short(26050));
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    const auto& info = Info(cursor.NativeCursor());
    ASSERT_EQ(info.representations.size(), 2u);
    EXPECT_EQ(info.representations[0].width, 8);
    EXPECT_EQ(info.representations[1].width, 16);
    // Gray 40 is 0x28, repeated in red, green and blue under full alpha; the high image has gray
    // 80, so the order of the two is proved as well.
    EXPECT_EQ(info.representations[0].pixels[0], 0xFF282828u);
    EXPECT_EQ(info.size.width, 8);
    EXPECT_EQ(info.hotSpot.x, 3);
    EXPECT_EQ(info.hotSpot.y, 5);
    EXPECT_EQ(CreateMultiResolutionImage("26051", 0), nullptr);
}

TEST_F(CursorResources, NamesOnlyTheResourcesKnowGetTheHotSpotEightEight)
{
    CIconCursor cursor("Hand.png");
    ASSERT_NE(cursor.NativeCursor(), nullptr);
    EXPECT_EQ(Info(cursor.NativeCursor()).size.width, 12);
    // The PNG brings no hot spot, so 8, 8 is filled in; the index entry's own 3, 5 applies to the
    // id alone.
    EXPECT_EQ(Info(cursor.NativeCursor()).hotSpot.x, 8);
    EXPECT_EQ(Info(cursor.NativeCursor()).hotSpot.y, 8);
    CIconCursor missing("Nowhere.png");
    EXPECT_EQ(missing.NativeCursor(), nullptr);
}

} // namespace
} // namespace Kalvex
