// The framework's named cursors as the bundle carries them: the icon resource index of
// resources/cursors (drawn by scripts/draw-cursors) serves every id at 16 and 32
// pixels, and each hot spot lies where the picture points.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "platform/ui/NativeCursors.h"
#include "support/TestProcess.h"

namespace Kalvex {
namespace {

// Turns each pair in the cursor list into its id and a comma, so the array follows the list
// without being kept by hand.
#define KALVEX_CURSOR_ID(name, id) short(id),
const short kNamedIDs[] = {KALVEX_NAMED_CURSORS(KALVEX_CURSOR_ID)};
#undef KALVEX_CURSOR_ID

class NamedCursorArt : public ::testing::Test {
protected:
    // The path is set before the reset, so that the provider looks in the cursor directory from
    // then on and not at resources found earlier.
    void SetUp() override
    {
        process.resourcesPath = ORTH_CURSOR_INDEX_DIR;
        CResourceDataProvider::Instance().Reset();
    }
    // Runs while the process member is still alive and keeps the cursor resources from reaching
    // later tests.
    void TearDown() override { CResourceDataProvider::Instance().Reset(); }

    static std::uint32_t Alpha(const Native::CursorRepresentation& r, int x, int y)
    {
        // Pixels lie row by row with alpha in the top byte. The position is not checked against
        // the picture, so callers must stay inside it.
        return r.pixels[std::size_t(y) * std::size_t(r.width) + std::size_t(x)] >> 24;
    }

    TestSupport::TestProcess process;
};

TEST_F(NamedCursorArt, EveryIdHasAPictureAtBothResolutionsAndAHotSpotInside)
{
    // 26000 to 26072 spans 73 numbers, and the one gap leaves 72.
    EXPECT_EQ(sizeof kNamedIDs / sizeof kNamedIDs[0], 72u) << "26000 to 26072 but 26013";
    for (const short id : kNamedIDs) {
        SCOPED_TRACE(id);
        CIconCursor cursor(id);
        ASSERT_NE(cursor.NativeCursor(), nullptr);
        const Native::CursorInfo& info = *Native::GetCursorInfo(cursor.NativeCursor());
        // Asserted because both representations are indexed below, the 16-pixel one first.
        ASSERT_EQ(info.representations.size(), 2u);
        EXPECT_EQ(info.size.width, 16);
        EXPECT_EQ(info.size.height, 16);
        EXPECT_EQ(info.representations[0].width, 16);
        EXPECT_EQ(info.representations[1].width, 32);
        EXPECT_GE(info.hotSpot.x, 0);
        EXPECT_LT(info.hotSpot.x, 16);
        EXPECT_GE(info.hotSpot.y, 0);
        EXPECT_LT(info.hotSpot.y, 16);
        int inked = 0;
        // Counts pixels more than half opaque, so faint edge pixels do not pass for a picture.
        for (const std::uint32_t p : info.representations[0].pixels)
            inked += (p >> 24) > 128;
        if (id == 26072)
            EXPECT_EQ(inked, 0) << "the invisible cursor shows nothing";
        else
            EXPECT_GT(inked, 10);
    }
}

// Pointing cursors point with their hot spot: the pixel there is drawn. The cross
// hairs are open in the middle, so their arms meet on the hot spot's row and column.
TEST_F(NamedCursorArt, HotSpotsLieWherePicturesPoint)
{
    struct Case {
        short id;
        int x, y;
    } const pointing[] = {{26000, 1, 1}, {26001, 1, 1}, {26011, 1, 14}, {26048, 1, 14},
                          {26015, 7, 0}, {26007, 6, 1}, {26002, 7, 8},  {26017, 7, 7}};
    for (const Case& k : pointing) {
        SCOPED_TRACE(k.id);
        CIconCursor cursor(k.id);
        ASSERT_NE(cursor.NativeCursor(), nullptr);
        const Native::CursorInfo& info = *Native::GetCursorInfo(cursor.NativeCursor());
        EXPECT_EQ(info.hotSpot.x, k.x);
        EXPECT_EQ(info.hotSpot.y, k.y);
        EXPECT_GT(Alpha(info.representations[0], k.x, k.y), 100u);
        // At double size the pixel (x, y) covers columns 2x and 2x + 1, and rows likewise; the far
        // corner is sampled, so (1, 14) is looked up at (3, 29).
        EXPECT_GT(Alpha(info.representations[1], 2 * k.x + 1, 2 * k.y + 1), 100u) << "and at twice the size";
    }
    CIconCursor cross(short(26004));
    const Native::CursorRepresentation& low = Native::GetCursorInfo(cross.NativeCursor())->representations[0];
    EXPECT_EQ(Native::GetCursorInfo(cross.NativeCursor())->hotSpot.x, 7);
    EXPECT_LT(Alpha(low, 7, 7), 60u) << "open in the middle";
    // Each distance is tried on column 7 and on row 7, so all four arms are checked, above and
    // below, left and right.
    for (const int far : {1, 13}) {
        EXPECT_GT(Alpha(low, 7, far), 200u);
        EXPECT_GT(Alpha(low, far, 7), 200u);
    }
}

TEST_F(NamedCursorArt, TheEightWatchesAreEightPictures)
{
    // Equal pictures collapse in the set, so eight entries from eight ids means no two frames are
    // alike.
    std::set<std::vector<std::uint32_t>> frames;
    for (short id = 26038; id <= 26045; ++id) {
        CIconCursor cursor(id);
        ASSERT_NE(cursor.NativeCursor(), nullptr);
        frames.insert(Native::GetCursorInfo(cursor.NativeCursor())->representations[0].pixels);
    }
    EXPECT_EQ(frames.size(), 8u);
}

} // namespace
} // namespace Kalvex
