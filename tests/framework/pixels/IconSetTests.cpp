/*
 * Checks how CIconSet finds an icon for each state and what it uses when a state has no image of
 * its own. The fixture compiles small PNG files into resources, each with its own gray value, so
 * the gray read back from an icon tells which image was chosen and the alpha tells whether it was
 * dimmed. Sets are built by ID, by name, from a file or from given icons. Theme preference, state
 * selection and the sharing of records between copies are tested on the same resources.
 */
#include <gtest/gtest.h>

#include "PngTestSupport.h"
#include "framework/drawing/CProcessAppearance.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/pixels/CIconSet.h"
#include "support/ResourceFixture.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using pngtest::Bytes;

namespace {

// A 2 x 2 gray image with alpha 200: the gray value tells which resource it came from.
std::string GrayAlphaPng(unsigned char gray)
{
    Bytes raw;
    for (int y = 0; y < 2; ++y) {
        // In PNG data each row begins with a filter byte, and 0 means the row is unfiltered.
        raw.push_back(0);
        for (int x = 0; x < 2; ++x) {
            raw.push_back(gray);
            raw.push_back(200);
        }
    }
    const Bytes file = pngtest::MakeFile(pngtest::Header(2, 2, 8, 4), raw);
    // Built from iterators because the file contains zero bytes, at which a C string would end.
    return std::string(file.begin(), file.end());
}

class ThemeAppearance : public CProcessAppearance {
public:
    int GetColorTheme() const override { return theme; }
    int theme = 0;
};

// Gray and alpha of an icon's low-resolution map, (-1, -1) when it has none.
std::pair<int, int> Look(const CIcon& icon)
{
    const CMemoryPixmap* map = icon.Pixmap(kIconResolutionLow);
    if (!map)
        return {-1, -1};
    CPixels v;
    map->Pixels(v);
    // Reading the first pixel is enough, as all four pixels of a test image are alike.
    return {v.GetPtr(0)[0], v.GetPtr(1)[0]};
}

// Dimming scales alpha by 102 / 255: 200 becomes 80, while the gray value stays as it was.
const int kDimmed = (102 * 200 + 127) / 255;

class IconSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        const unsigned char grays[] = {10, 20, 30, 40, 50, 60};
        const char* names[] = {"n.png", "d.png", "dark.png", "r.png", "p.png", "i.png"};
        // The two arrays run in parallel: n.png is 10, d.png 20, dark.png 30, r.png 40, p.png 50
        // and i.png 60. The tests below expect these numbers.
        for (int i = 0; i < 6; ++i)
            fixture.Write(names[i], GrayAlphaPng(grays[i]));
        fixture.Write("broken.png", "broken");
        // 400 has only a normal icon, 401 adds a disabled one and 402 a dark one. 403 is named and
        // has rollover, pressed and inactive icons but no disabled one. 404 exists but holds no
        // valid image.
        fixture.CompileAndOpen("PICn 400 n.png\n"
                               "PICn 401 n.png\n"
                               "PICd 401 d.png\n"
                               "PICn 402 n.png\n"
                               "PIND 402 dark.png\n"
                               "PICn 403 \"Tool\" n.png\n"
                               "PICr 403 \"Tool\" r.png\n"
                               "PICp 403 \"Tool\" p.png\n"
                               "PICi 403 \"Tool\" i.png\n"
                               "PICn 404 broken.png\n");
        process.resourcesPath = fixture.Folder();
        CResourceDataProvider::Instance().Reset();
    }
    // The provider is a shared instance, so it is reset while the fixture and process members
    // still exist; they are destroyed only after this.
    void TearDown() override { CResourceDataProvider::Instance().Reset(); }

    TestSupport::ResourceFixture fixture{"iconsets"};
    TestSupport::TestProcess process;
    ThemeAppearance appearance;
};

TEST_F(IconSets, MissingStatesFallBackToTheNormalIconDimmedWhereInactive)
{
    CIconSet set(400);
    EXPECT_EQ(Look(set.Normal()), std::make_pair(10, 200));
    EXPECT_EQ(Look(set.Pressed()), std::make_pair(10, 200));
    EXPECT_EQ(Look(set.Rollover()), std::make_pair(10, 200));
    EXPECT_EQ(Look(set.Inactive()), std::make_pair(10, kDimmed));
    EXPECT_EQ(Look(set.Disabled()), std::make_pair(10, kDimmed));
    EXPECT_EQ(Look(set.Disactive()), std::make_pair(10, kDimmed));
    EXPECT_EQ(set.Width(), 2);
    CIconSet withDisabled(401);
    EXPECT_EQ(Look(withDisabled.Disabled()), std::make_pair(20, 200));
    // Disactive follows the set's own disabled icon at full alpha, while Inactive still falls back
    // to the dimmed normal one.
    EXPECT_EQ(Look(withDisabled.Disactive()), std::make_pair(20, 200));
    EXPECT_EQ(Look(withDisabled.Inactive()), std::make_pair(10, kDimmed));
}

TEST_F(IconSets, DarkThemesPreferTheirNormalIcon)
{
    appearance.theme = 2;
    CIconSet dark(402);
    EXPECT_EQ(Look(dark.Normal()), std::make_pair(30, 200));
    // The fallback starts from the normal icon chosen for the theme, so it is the dark image that
    // gets dimmed.
    EXPECT_EQ(Look(dark.Disactive()), std::make_pair(30, kDimmed));
    appearance.theme = 3;
    EXPECT_EQ(Look(CIconSet(402).Pressed()), std::make_pair(30, 200));
    // 400 has no dark icon, so its ordinary one serves under a dark theme too.
    EXPECT_EQ(Look(CIconSet(400).Normal()), std::make_pair(10, 200));
    appearance.theme = 0;
    EXPECT_EQ(Look(CIconSet(402).Normal()), std::make_pair(10, 200));
}

TEST_F(IconSets, ByNameTheRolloverResourceIsNeverRead)
{
    CIconSet byName("Tool");
    EXPECT_EQ(Look(byName.Rollover()), std::make_pair(10, 200));
    EXPECT_EQ(Look(byName.Pressed()), std::make_pair(50, 200));
    EXPECT_EQ(Look(byName.Inactive()), std::make_pair(60, 200));
    // There is no disabled resource under this name, and the inactive icon is used before the
    // dimmed normal one.
    EXPECT_EQ(Look(byName.Disabled()), std::make_pair(60, 200));
    CIconSet byID(403);
    EXPECT_EQ(Look(byID.Rollover()), std::make_pair(40, 200));
}

TEST_F(IconSets, StatesPickTheirIcons)
{
    CIconSet set(401);
    // The first two arguments outrank the last two: when both are false the result is Disactive,
    // even though the others are true.
    EXPECT_EQ(Look(set.State(false, false, true, true)), Look(set.Disactive()));
    // The third argument wins over the fourth. With the third false and the fourth true, as in the
    // call on 403 below, the rollover icon is returned.
    EXPECT_EQ(Look(set.State(true, true, true, true)), Look(set.Pressed()));
    EXPECT_EQ(Look(set.State(true, false, true, false)), Look(set.Inactive()));
    EXPECT_EQ(Look(set.State(false, true, false, false)), std::make_pair(20, 200));
    CIconSet byID(403);
    EXPECT_EQ(Look(byID.State(true, true, false, true)), std::make_pair(40, 200));
    // A value that matches no known state gives the normal icon.
    EXPECT_EQ(Look(byID.ButtonState(EButtonState(9))), std::make_pair(10, 200));
    EXPECT_EQ(Look(byID.ButtonState(kButtonState_Rollover)), std::make_pair(40, 200));
    EXPECT_EQ(Look(byID.ButtonState(kButtonState_Inactive)), std::make_pair(60, 200));
}

TEST_F(IconSets, ChangingASharedSetGivesItANewRecord)
{
    CIconSet a(400);
    CIconSet b(a);
    EXPECT_EQ(a.Data(), b.Data());
    // A copy shares its record until one of the two changes. SetID must then give b a new record,
    // or a would change with it.
    b.SetID(401);
    EXPECT_NE(a.Data(), b.Data());
    EXPECT_EQ(Look(a.Disabled()), std::make_pair(10, kDimmed));
    EXPECT_EQ(Look(b.Disabled()), std::make_pair(20, 200));
    // A copied icon keeps its image after the set it came from is cleared.
    const CIcon kept = a.Normal();
    a.Clear();
    EXPECT_EQ(Look(a.Normal()), std::make_pair(-1, -1));
    EXPECT_EQ(Look(kept), std::make_pair(10, 200));
    // An ID without resources gives empty icons and no error, whereas a resource that exists but
    // cannot be decoded throws.
    CIconSet none(999);
    EXPECT_EQ(Look(none.Inactive()), std::make_pair(-1, -1));
    EXPECT_THROW(CIconSet(404), CError);
}

TEST_F(IconSets, FilesGiveEveryStateFromOneImage)
{
    CIconSet set(CString((fixture.Folder() + "/p.png").c_str()));
    EXPECT_EQ(Look(set.Rollover()), std::make_pair(50, 200));
    EXPECT_EQ(Look(set.Disactive()), std::make_pair(50, kDimmed));
    // A broken file given by path leaves the set empty and does not throw, unlike the broken
    // resource 404.
    CIconSet broken(CString((fixture.Folder() + "/broken.png").c_str()));
    EXPECT_EQ(Look(broken.Normal()), std::make_pair(-1, -1));
    CIconSet set2;
    set2.SetIcons(set.Pressed(), set.Normal(), set.Normal(), set.Normal(), set.Normal(), set.Normal());
    // Icons passed to SetIcons are used as given, so the inactive one is not dimmed.
    EXPECT_EQ(Look(set2.Inactive()), std::make_pair(50, 200));
}

} // namespace
