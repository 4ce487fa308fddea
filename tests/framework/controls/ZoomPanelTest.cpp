// The zoom panel and the zoom-progress strip on the headless back end: the zoom
// text, the sizes and published widths, the children and where they sit, and the
// click that opens the zoom menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/controls/drawn/CProgressBar.h"
#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/controls/drawn/CSwitchPopup.h"
#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CToolButton.h"
#include "framework/controls/drawn/CToolGrid.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/pixels/PngTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"
#include "platform/system/Locale.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

const CFlags<unsigned int> kNone;

// Stands in for the zoom menu: Popup opens nothing and notes its arguments. The three vectors grow
// together, so index i in each belongs to the same call.
class RecordingMenu : public CMenu {
public:
    RecordingMenu() : CMenu(CMenuID("test/zoommenu"), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double menuX, double menuY, double (*)(double)) override
    {
        receivers.push_back(receiver);
        where.push_back(click.GetPosition());
        alignments.push_back({menuX, menuY});
        // An empty std::function throws when called, so the hook is optional. It runs inside
        // Popup, which lets a test look at the panel while the panel still waits for the menu to
        // return.
        if (during)
            during();
    }
    std::vector<CMessenger*> receivers;
    std::vector<CPointD> where;
    std::vector<CPointD> alignments;
    std::function<void()> during;
};

// Counts the invalidations and passes them on. Calls made while the base constructor runs don't
// reach this override, so the count starts at 0 for a finished panel.
class CountingPanel : public CZoomPanel {
public:
    using CZoomPanel::CZoomPanel;
    void InvalidateContent(const CRegion& r) override
    {
        ++invalidations;
        CZoomPanel::InvalidateContent(r);
    }
    int invalidations = 0;
};

class ZoomPanel : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The window's content lies at (100, 600)-(400, 700) in global coordinates.
        root = std::make_unique<TestContext>(CRectL(0, 0, 300, 100));
        root->Open();
    }
    void TearDown() override
    {
        // The root goes before the base fixture is torn down, the reverse of the order in SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    CZoomPanel* Make(const CRectL& frame, bool gap = false)
    {
        return new CZoomPanel(*root, frame, kNone, kNone, CObjID("t/zoom"), gap);
    }
    std::unique_ptr<TestContext> root;
};

// An icon set of the size in gray, clear in its left half, from a PNG file of its own.
CIconSet HalfClearSet(int size, unsigned char gray)
{
    // The PNG scanlines before packing: a filter byte, then a gray and an alpha byte for each
    // pixel. With size 8 a row takes 1 + 8 * 2 = 17 bytes, 136 in all.
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        // Filter type 0: the row's bytes stand as they are.
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            raw.push_back(gray);
            // Alpha 0 in the left half and 255 in the right: with size 8, columns 0 to 3 are clear
            // and 4 to 7 opaque.
            raw.push_back(x < size / 2 ? 0 : 255);
        }
    }
    const auto file = pngtest::MakeFile(pngtest::Header(size, size, 8, 4), raw);
    // The process id keeps test processes that run side by side from writing the same file.
    const std::string path = "/tmp/zoompanel-" + std::to_string(getpid()) + ".png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the icon set opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    CIconSet set{CString(path.c_str())};
    std::remove(path.c_str());
    return set;
}

CMouseClick ClickAt(double x, double y)
{
    CMouseClick c;
    c.SetPosition(CPointD(x, y));
    return c;
}

} // namespace

TEST_F(ZoomPanel, ShowsTheZoomAsAPercentageWithOneDecimalAtMost)
{
    CZoomPanel* z = Make(CRectL(0, 0, 113, 18));
    struct Case {
        double zoom;
        const char* text;
    } cases[] = {{1.0, "100%"}, {16, "1600%"}, {0.001, "0.1%"}, {1.0 / 3, "33.3%"}, {0.0625, "6.3%"}, {0.5, "50%"}};
    // One panel takes the cases in turn, so each text must replace the one before. 0.0625 is
    // exactly 6.25 percent, a tie that has to round up to 6.3; rounding half to even would give
    // 6.2. Whole percentages drop the decimal.
    for (const Case& c : cases) {
        z->SetZoom(c.zoom);
        EXPECT_EQ(z->ZoomString().GetUTF8String(), c.text) << c.zoom;
    }
}

// In a fresh process: the decimal character is read once per process.
bool CommaZoomText()
{
    // This must come before the first zoom text is made, or the process would already hold another
    // decimal character.
    Native::OverrideNumberSeparators(Native::NumberSeparators{u',', u'.'});
    TestContext root(CRectL(0, 0, 200, 50));
    auto* z = new CZoomPanel(root, CRectL(0, 0, 113, 18), kNone, kNone, CObjID("t/zoom"), false);
    z->SetZoom(0.125);
    return z->ZoomString().GetUTF8String() == "12,5%";
}

TEST_F(ZoomPanel, ADecimalCommaLocaleWritesTheCommaDeathTest)
{
    // The threadsafe style starts the test program anew for the child instead of just forking, so
    // the child doesn't inherit a decimal character that an earlier test has read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The comparison happens in the child, and its exit code alone carries the result back: 0 when
    // the text was right.
    EXPECT_EXIT(std::exit(CommaZoomText() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(ZoomPanel, SettingTheSameZoomInvalidatesNothing)
{
    auto* z = new CountingPanel(*root, CRectL(0, 0, 113, 18), kNone, kNone, CObjID("t/zoom"), false);
    z->SetZoom(1.0);
    // No invalidation here also shows that a new panel already stands at zoom 1.0.
    EXPECT_EQ(z->invalidations, 0);
    z->SetZoom(2.0);
    EXPECT_EQ(z->invalidations, 1);
}

TEST_F(ZoomPanel, DefaultSizesFollowTheScrollGapAndTheClassWidth)
{
    // The 10 by 10 frame has no influence on these sizes. Outside a scroll gap the width is the
    // class width plus one, 112 + 1 = 113; in a gap it is the plain 112, and the height comes from
    // the theme.
    EXPECT_EQ(Make(CRectL(0, 0, 10, 10))->GetDefaultSize(), CPointL(113, 18));
    EXPECT_EQ(Make(CRectL(0, 0, 10, 10), true)->GetMinSize(), CPointL(112, ThemeItemSize(0)));
    EXPECT_EQ(ThemeItemSize(0), 15);
    CZoomPanel::SetDefaultWidth(150);
    EXPECT_EQ(Make(CRectL(0, 0, 10, 10))->GetMinSize(), CPointL(151, 18));
    // The width is shared by the whole class, so it is put back for the tests that count on 113.
    // The EXPECT checks above don't leave the test when they fail, so this line is still reached.
    CZoomPanel::SetDefaultWidth(112);

    // The same sizes again, now for panes built from expression text, and the width under its
    // published name.
    CExpressView ev;
    EXPECT_EQ(ev.MeasurePane("CZoomPanel();", *root), CPointL(113, 18));
    EXPECT_EQ(ev.MeasurePane("CZoomPanel(in_scroll_gap: true);", *root), CPointL(112, 15));
    EXPECT_EQ(ev.MeasurePane("CPane(width: kZoomPanel_DefaultWidth, height: 4);", *root), CPointL(112, 4));
}

TEST_F(ZoomPanel, MakesItsTwoIconButtonsAtTheLeft)
{
    struct Case {
        bool gap;
        int dy;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        CZoomPanel* z = Make(CRectL(10, 5, 123, 23), c.gap);
        CIconButton* dec = z->GetDecButton();
        CIconButton* inc = z->GetIncButton();
        ASSERT_NE(dec, nullptr);
        ASSERT_NE(inc, nullptr);
        EXPECT_EQ(dec->ID(), kZoomPanel_DecButton);
        EXPECT_EQ(inc->ID(), kZoomPanel_IncButton);
        const CRectL b = z->GetBounds();
        CRectL df, inf;
        dec->GetEnclosureView(df);
        inc->GetEnclosureView(inf);
        EXPECT_EQ(df.right - df.left, 19);
        EXPECT_EQ(inf.right - inf.left, 19);
        // The distance between the buttons is compared, not their positions, so the check doesn't
        // depend on where the enclosure's origin lies.
        EXPECT_EQ(inf.left - df.left, 19);
        EXPECT_EQ(dec->GetIconOffset(), CPointL(2, c.dy));
        EXPECT_EQ(inc->GetIconOffset(), CPointL(0, c.dy));
        EXPECT_EQ(dec->GetBinding().Value(), 144u);
        EXPECT_EQ(inc->GetBinding().Value(), 192u);
        // The two buttons take 2 * 19 = 38 columns and the zoom field the remaining 113 - 38 = 75.
        // The popup part is the last 19 columns of that field, so the two rectangles overlap.
        EXPECT_EQ(z->GetButtonsRect(), CRectL(b.left, b.top, b.left + 38, b.top + 18));
        EXPECT_EQ(z->GetZoomRect(), CRectL(b.left + 38, b.top, b.right, b.bottom));
        EXPECT_EQ(z->GetPopupRect(), CRectL(b.right - 19, b.top, b.right, b.bottom));
    }
}

TEST_F(ZoomPanel, AClickInTheFieldOpensTheMenuBelowItsRightEdge)
{
    RecordingMenu menu;
    CZoomPanel* z = Make(CRectL(10, 20, 123, 38));
    const CRectL b = z->GetBounds();
    // No menu: nothing.
    z->Click(ClickAt(b.left + 60, b.top + 5));
    EXPECT_TRUE(menu.where.empty());
    z->SetZoomPopup(&menu);
    // On the buttons: nothing here, the buttons take such clicks.
    z->Click(ClickAt(b.left + 10, b.top + 5));
    EXPECT_TRUE(menu.where.empty());
    unsigned int during = 0;
    // The state has to be read from within Popup: the 0x2 bit is set while the menu is up and gone
    // again once Click returns.
    menu.during = [&] {
        CFlags<unsigned int> s;
        z->GetPopupState(s);
        during = s.Value();
    };
    z->Click(ClickAt(b.left + 60, b.top + 5));
    ASSERT_EQ(menu.where.size(), 1u);
    // The field's right edge at the panel's top: (123, 20) in the window, global + (100, 600).
    EXPECT_EQ(menu.where[0], CPointD(223, 620));
    EXPECT_EQ(menu.alignments[0], CPointD(1, 0));
    EXPECT_EQ(menu.receivers[0], z);
    EXPECT_EQ(during, 0x2u);
    CFlags<unsigned int> after;
    z->GetPopupState(after);
    EXPECT_EQ(after.Value(), 0u);
    z->Disable();
    // A disabled panel ignores the click, so the count stays at the one call from before.
    z->Click(ClickAt(b.left + 60, b.top + 5));
    EXPECT_EQ(menu.where.size(), 1u);
}

TEST_F(ZoomPanel, TheButtonsIconsLieOverTheStripWithoutHoles)
{
    CZoomPanel* z = Make(CRectL(0, 0, 113, 18));
    // An icon 8 wide in a button 19 wide leaves 5 columns at its left, rounded down; the offset of
    // 2 makes that 7.
    z->GetDecButton()->SetIcon(HalfClearSet(8, 230), false);
    root->InvalidateContext(viewtest::Rect(0, 0, 300, 100));
    // The update paints what was just invalidated, so the pixels read below include the new icon.
    root->UpdateContext(viewtest::Rect(0, 0, 300, 100));
    // The minus button is (0, 0)-(19, 18); its icon sits 2 right of the centre, so
    // columns 7 to 10 are the clear half and 11 to 14 the gray one.
    for (int x = 7; x < 11; ++x)
        EXPECT_EQ(root->GetOSPort()->PixelAt(x, 9) >> 24, 0xFFu) << x;
    // 0xE6 is the icon's gray of 230.
    EXPECT_EQ(root->GetOSPort()->PixelAt(12, 9) & 0xFFFFFF, 0xE6E6E6u);
}

TEST_F(ZoomPanel, NeverShowsARolloverOfThePopDownPart)
{
    CZoomPanel* z = Make(CRectL(0, 0, 113, 18));
    // Of the two bits set here, 0x1 is dropped and 0x4 kept. The mouse move below then clears 0x4
    // as well.
    z->SetPopupState(CFlags<unsigned int>(0x4u | 0x1u), false);
    CFlags<unsigned int> s;
    z->GetPopupState(s);
    EXPECT_EQ(s.Value(), 0x4u);
    z->MouseMove(CMouseState());
    z->GetPopupState(s);
    EXPECT_EQ(s.Value(), 0u);
}

TEST_F(ZoomPanel, TheComboMakesItsChildrenAndPublishesItsWidth)
{
    CExpressView ev;
    EXPECT_EQ(ev.MeasurePane("CPane(width: kZoomCombo_DefaultWidth, height: 4);", *root), CPointL(232, 4));
    EXPECT_EQ(ev.MeasurePane("CZoomProgressCombo();", *root), CPointL(233, 18));
    EXPECT_EQ(ev.MeasurePane("CZoomProgressCombo(in_scroll_gap: true);", *root), CPointL(232, 15));

    struct Case {
        bool gap;
        int zw;
    } cases[] = {{false, 113}, {true, 112}};
    for (const Case& c : cases) {
        auto* combo = new CZoomProgressCombo(*root, CRectL(0, 0, 232, 15), kNone, kNone, CObjID("t/combo"), c.gap);
        CZoomPanel* zoom = combo->GetZoomPanel();
        CSystemProgress* progress = combo->GetProgressBar();
        ASSERT_NE(zoom, nullptr);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(zoom->ID(), kZoomCombo_Zoom);
        EXPECT_EQ(progress->ID(), kZoomCombo_Progress);
        EXPECT_EQ(zoom->InScrollGap(), c.gap);
        EXPECT_TRUE(progress->GetAutoHide());
        CRectL zf, pf;
        zoom->GetEnclosureView(zf);
        progress->GetEnclosureView(pf);
        EXPECT_EQ(zf, CRectL(0, 0, c.zw, 15));
        // The bar starts one column after the zoom panel, ends one before the combo's right edge
        // and leaves two rows free at the top: columns 114 to 231 without a gap, 113 to 231 with
        // one.
        EXPECT_EQ(pf, CRectL(c.zw + 1, 2, 231, 15));
        EXPECT_EQ(zoom->GetBinding().Value(), 18u);
        EXPECT_EQ(progress->GetBinding().Value(), 33u);
        // The h member is the horizontal size: 113 + 120 = 233, or 112 + 120 = 232 in a gap.
        EXPECT_EQ(combo->GetMinSize().h, c.zw + 120);
        // In a scroll gap the frame reaches one column further left and one row further down than
        // the combo.
        EXPECT_EQ(combo->GetComboFrame(), c.gap ? CRectL(-1, 0, 232, 16) : CRectL(0, 0, 232, 15));
        delete combo;
    }
    CZoomProgressCombo::SetDefaultWidth(200);
    // The width set here is the progress part's alone; the zoom panel's 112 is added to it, 112 +
    // 200 = 312.
    EXPECT_EQ(CZoomProgressCombo::DefaultWidth(true), 312);
    CZoomProgressCombo::SetDefaultWidth(120);
}

TEST_F(ZoomPanel, TheStripsAndListsRegisterUnderTheirClassNames)
{
    // The names must be registered before the lookup below, which has to return the very builder
    // object that the class itself hands out.
    LumoRegisterClasses();
    struct Case {
        const char* name;
        CViewBuilderBase* builder;
    } cases[] = {
        {"CCasePane", CCasePane::GetBuilder()},       {"CProgressBar", CProgressBar::GetBuilder()},
        {"CRadioPopup", CRadioPopup::GetBuilder()},   {"CSwitchPane", CSwitchPane::GetBuilder()},
        {"CSwitchPopup", CSwitchPopup::GetBuilder()}, {"CSystemProgress", CSystemProgress::GetBuilder()},
        {"CZoomPanel", CZoomPanel::GetBuilder()},     {"CZoomProgressCombo", CZoomProgressCombo::GetBuilder()},
        {"CToolGrid", CToolGrid::GetBuilder()},       {"CToolButton", CToolButton::GetBuilder()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CViewBuilderBase::GetBuilder(c.name), c.builder) << c.name;
}
