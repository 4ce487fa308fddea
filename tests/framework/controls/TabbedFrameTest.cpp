// Tabbed frames on the headless back end: selection and its messages, hiding tabs,
// the squeezed tab row, cases that are not tabbed panes, tips, clicks and the look.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CTabbedFrame.h"
#include "framework/controls/native/CTip.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CTracker.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// Every frame that Make builds gets this ID, so a test can check that a message came from the
// frame and not from one of its panes.
const CObjID kFrame("test/tabs");

// Stands in for a real menu: Popup notes where it was asked to open and for whom, then returns
// without showing anything, so a flyout click can be tested without a menu loop.
class RecordingMenu : public CMenu {
public:
    RecordingMenu() : CMenu(CMenuID("test/tabflyout"), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double, double, double (*)(double)) override
    {
        where.push_back(click.GetPosition());
        receivers.push_back(receiver);
        // Runs while the caller is still inside Popup, which lets a test look at the state the
        // frame holds only while its menu is open.
        if (during)
            during();
    }
    std::vector<CPointD> where;
    std::vector<CMessenger*> receivers;
    std::function<void()> during;
};

// Make builds a frame and its tabs inside the owner pane, Click feeds it a press and Paint draws
// it for pixel checks. The tabs vector counts from 0 but the frame's own indexes count from 1, so
// SelectIndex(2) selects tabs[1], and index 0 means that nothing is selected.
class TabbedFrame : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        // Click queues a release even when the frame ignores the press, so leftovers are dropped
        // here before they can reach another test.
        app->DiscardEvents(Native::kAnyEvent);
        CTracker::SetLastIdlePass(0);
        PaneTest::TearDown();
    }
    // Gives each title a tabbed pane inset by 2 at the sides and starting at 22, below the tab
    // strip. Pane IDs come from the titles, so titles must differ within a frame for SelectID to
    // be unambiguous.
    CTabbedFrame& Make(int width, const std::vector<std::string>& titles, ETabStyle style = kTabStyle_Default)
    {
        frame =
            new CTabbedFrame(*owner, CRectL(0, 0, width, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), kFrame,
                             style, CDrawTools::Get()->Font_UI(), CDrawTools::Get()->Font_UIBold(), kID_NULL);
        // Only forgets the pointers. A test that needs a second frame deletes the first one itself
        // before calling Make again.
        tabs.clear();
        for (std::size_t i = 0; i < titles.size(); ++i)
            tabs.push_back(new CTabbedPane(*frame, CRectL(2, 22, width - 2, 98), CFlags<unsigned int>(),
                                           CFlags<unsigned int>(), CObjID(("test/tab/" + titles[i]).c_str()),
                                           CString(titles[i].c_str()), true));
        return *frame;
    }
    // Turns a point in the owner into a screen point whose y grows upwards: (10, 5) becomes (110,
    // 395).
    static Native::Point Screen(double x, double y) { return {100 + x, 900 - (500 + y)}; }
    // Hands the release to the application before the press is even built, so a control that
    // tracks the mouse while handling the press finds the button already let go. The returned
    // click is in the view's own coordinates, and the view's port is oriented and clipped for a
    // direct call to its Click.
    CMouseClick Click(CView& view, double x, double y)
    {
        Native::Event up;
        up.type = Native::EventType::LeftMouseUp;
        up.location = Screen(x, y);
        app->ReceiveEvent(up);
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = Screen(x, y);
        e.timestamp = Native::RunLoop::Main().Now();
        CMouseClick c(&e, kMsg_MouseDown);
        // The click built from the event starts out in global coordinates, so it is converted
        // before the view sees it.
        CPointD p = c.GetPosition();
        view.GlobalToLocal(p);
        c.SetPosition(p);
        view.Orient();
        view.ClipView();
        return c;
    }
    // Redraws an area larger than any frame made here and returns the owner's port. The port is
    // borrowed, not owned by the caller.
    Native::GraphicsContext* Paint()
    {
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
        return owner->GetOSPort();
    }
    // Replaces the top byte with full alpha, the form PixelAt returns: 0x00FF00 becomes
    // 0xFF00FF00.
    static std::uint32_t Opaque(const CColor& c) { return 0xFF000000u | (c.Value() & 0xFFFFFFu); }
    // Not reset by a test's delete, so after one it must not be used until Make has run again.
    CTabbedFrame* frame = nullptr;
    std::vector<CTabbedPane*> tabs;
};

TEST_F(TabbedFrame, AFrameWithoutCasesHasNoTabsAndHitsNothing)
{
    CTabbedFrame& f = Make(200, {});
    EXPECT_EQ(0u, f.TabCount());
    EXPECT_EQ(nullptr, f.GetSelectedPane());
    EXPECT_EQ(nullptr, f.PointToTab(CPointD(10, 5)));
    f.Click(Click(f, 10, 5));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TabbedFrame, SelectingTheSelectedTabSendsNothing)
{
    CTabbedFrame& f = Make(200, {"a", "b", "c"});
    f.SelectIndex(2);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(kFrame, Messages()[0].id);
    // The reason is not the selected index, although both are 2 here: it is also 2 when hiding the
    // last visible tab leaves index 0.
    EXPECT_EQ(2, Messages()[0].reason);
    EXPECT_EQ(tabs[1], f.GetSelectedPane());
    // Selecting by index, by ID and by pane must each notice that the tab is already selected.
    f.SelectIndex(2);
    f.SelectID(tabs[1]->ID());
    f.SelectPane(tabs[1]);
    EXPECT_EQ(1u, Messages().size());
}

TEST_F(TabbedFrame, HidingTheSelectedTabSelectsTheNearestVisibleOneLeftThenRight)
{
    // With {4, {3}, 2} the hidden tab 3 is skipped and 2 is chosen; with {3, {1, 2}, 4} nothing
    // visible is left of 3, so the search turns right.
    struct Case {
        unsigned int selected;
        std::vector<unsigned int> hiddenBefore;
        unsigned int expected;
    } cases[] = {
        {3, {}, 2}, {1, {}, 2}, {3, {1, 2}, 4}, {2, {1}, 3}, {4, {3}, 2},
    };
    for (const Case& c : cases) {
        CTabbedFrame& f = Make(300, {"a", "b", "c", "d"});
        for (unsigned int h : c.hiddenBefore)
            f.SetTabVisibleIndex(h, false);
        // Selected only after the earlier hides, so that the next line's hide is the one that
        // moves the selection.
        f.SelectIndex(c.selected);
        f.SetTabVisibleIndex(c.selected, false);
        EXPECT_EQ(c.expected, f.GetSelectedIndex()) << c.selected;
        EXPECT_FALSE(tabs[c.selected - 1]->IsShown());
        EXPECT_TRUE(tabs[c.expected - 1]->IsShown());
        delete frame;
    }
}

TEST_F(TabbedFrame, HidingTheOnlyVisibleTabShowsNoCaseAndSaysSo)
{
    CTabbedFrame& f = Make(200, {"a", "b"});
    f.SetTabVisibleIndex(2, false);
    f.SelectIndex(1);
    // Drops the message from SelectIndex, so the count below covers the hide alone.
    Messages().clear();
    f.SetTabVisibleIndex(1, false);
    EXPECT_EQ(0u, f.GetSelectedIndex());
    EXPECT_EQ(nullptr, f.GetSelectedPane());
    EXPECT_EQ(0u, f.VisibleTabCount());
    EXPECT_FALSE(tabs[0]->IsShown());
    EXPECT_FALSE(tabs[1]->IsShown());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(2, Messages()[0].reason);
}

TEST_F(TabbedFrame, TabsFollowTheirTitlesUntilTheRowIsSqueezed)
{
    // Inner bounds 1..199; a default tab is its bold title's width plus 18, at least 24.
    CTabbedFrame& f = Make(200, {"a", "bb"});
    f.UpdateTabGraphics(true);
    CSystemPort* port = f.GetPort();
    ASSERT_NE(nullptr, port);
    // Measured with the frame's own port and font, so the expected width follows whatever font is
    // in use. A title 4 wide would give 22 and be raised to 24; one 10 wide gives 28.
    const int wa =
        std::max(port->StringWidth(CString("a"), CDrawTools::Get()->Font_UIBold(), CFlags<unsigned int>(1u)) + 18, 24);
    EXPECT_EQ(CRectL(1, 1, 1 + wa, 19), tabs[0]->TabRect());
    // Default tabs touch: the second begins exactly where the first ends.
    EXPECT_EQ(1 + wa, tabs[1]->TabRect().left);
    delete frame;

    // Twelve long titles in 200 pixels: avail = 198 - 11 x 8.
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back("A long title " + std::to_string(i));
    CTabbedFrame& g = Make(200, many);
    g.UpdateTabGraphics(true);
    // This is 110, the widest a tab may be if the other eleven each keep 8 pixels showing. The
    // last tab starts at 1 + 88 = 89 at the earliest, and 89 + 110 reaches the inner right edge,
    // 199.
    const int avail = 198 - 11 * 8;
    int previous = -1000;
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        const CRectL r = tabs[k]->TabRect();
        EXPECT_LE(r.right - r.left, avail) << k;
        // The cast keeps the comparison signed; with an unsigned k a negative left edge would
        // convert to a huge number and pass.
        EXPECT_GE(r.left, 1 + int(k) * 8) << k;
        EXPECT_GE(r.left, previous) << k;
        previous = r.left;
    }
    EXPECT_LE(tabs.back()->TabRect().right, 199);
}

TEST_F(TabbedFrame, IconBarTabsAre22WideWithGapsOf2)
{
    CTabbedFrame& f = Make(200, {"a", "b", "c"}, kTabStyle_IconBar);
    f.UpdateTabGraphics(true);
    // From inner left 1 plus 2, 1 below the inner top, down to inner top + 25.
    EXPECT_EQ(CRectL(3, 2, 25, 26), tabs[0]->TabRect());
    // Each tab starts 24 after the one before, 22 of width and 2 of gap: 3, 27, 51.
    EXPECT_EQ(CRectL(27, 2, 49, 26), tabs[1]->TabRect());
    EXPECT_EQ(CRectL(51, 2, 73, 26), tabs[2]->TabRect());
    CRectL box;
    f.GetFlyoutBox(box);
    EXPECT_EQ(CRectL(181, 26, 199, 1 + f.GetMetrics().tabHeight - 1), box);
}

TEST_F(TabbedFrame, ACaseThatIsNotATabbedPaneIsATabNeverShown)
{
    CTabbedFrame& f = Make(200, {"a"});
    auto* plain = new CCasePane(f, CRectL(2, 22, 198, 98), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/plain"), CString("plain"));
    new CTabbedPane(f, CRectL(2, 22, 198, 98), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/tab/c"),
                    CString("c"), true);
    // The plain case takes up index 2 and counts as a tab, but it is not among the visible ones
    // and GetTabPane gives null for it.
    EXPECT_EQ(3u, f.TabCount());
    EXPECT_EQ(2u, f.VisibleTabCount());
    EXPECT_EQ(nullptr, f.GetTabPane(2));
    f.SelectID(plain->ID());
    EXPECT_EQ(nullptr, f.GetSelectedPane());
    for (int x = 1; x < 199; ++x) {
        CTabbedPane* hit = f.PointToTab(CPointD(x, 5));
        // Compared as CCasePane pointers, the type both sides share.
        EXPECT_TRUE(hit == nullptr || static_cast<CCasePane*>(hit) != plain) << x;
    }
    // Hiding the selected tab skips it when looking for a neighbour.
    f.SelectIndex(3);
    f.SetTabVisibleIndex(3, false);
    EXPECT_EQ(1u, f.GetSelectedIndex());
    // No pixels are checked; the point is that drawing gets through a frame holding a case that is
    // not a tabbed pane.
    Paint();
}

TEST_F(TabbedFrame, OnlyIconBarTabsShowTips)
{
    for (ETabStyle style : {kTabStyle_Default, kTabStyle_IconBar}) {
        CTabbedFrame& f = Make(200, {"a", "b"}, style);
        f.SelectIndex(1);
        f.UpdateTabGraphics(true);
        const CRectL r = tabs[1]->TabRect();
        // The current tip is shared by the whole process, so it is emptied first and whatever is
        // found afterwards was set by SetTip.
        CTip::ClearCurrentTip();
        f.SetTip(CMouseState(CPointD(r.left + 5, r.top + 5), CKeyboardMod(), CSystemTime::Now()));
        if (style == kTabStyle_IconBar) {
            ASSERT_NE(nullptr, CTip::GetCurrentTip());
            EXPECT_EQ(tabs[1]->FindTip(1, 1), CTip::GetCurrentTip());
        } else {
            EXPECT_EQ(nullptr, CTip::GetCurrentTip());
        }
        CTip::ClearCurrentTip();
        delete frame;
    }
}

TEST_F(TabbedFrame, AClickOnATabSelectsItAndClicksElsewhereDoNothing)
{
    CTabbedFrame& f = Make(200, {"a", "b"});
    f.SelectIndex(1);
    // The tab rectangles are read below without any painting, so the tabs are laid out explicitly
    // first.
    f.UpdateTabGraphics(true);
    Messages().clear();
    // Below the strip, in the body.
    f.Click(Click(f, 50, 60));
    // The flyout box of a selected tab without a menu.
    f.Click(Click(f, 195, 5));
    EXPECT_TRUE(Messages().empty());
    const CRectL r = tabs[1]->TabRect();
    f.Click(Click(f, r.left + 3, 5));
    EXPECT_EQ(2u, f.GetSelectedIndex());
    ASSERT_EQ(1u, Messages().size());
    // The queued release has ended the press, so no tab may stay marked as pressed.
    EXPECT_EQ(nullptr, f.GetPressedTab());
}

TEST_F(TabbedFrame, TheFlyoutBoxOpensTheSelectedTabsMenuBelowIt)
{
    RecordingMenu menu;
    CTabbedFrame& f = Make(200, {"a"});
    f.SelectIndex(1);
    tabs[0]->SetFlyoutMenu(&menu);
    unsigned int during = 0;
    menu.during = [&] {
        CFlags<unsigned int> s;
        f.GetPopupState(s);
        during = s.Value();
    };
    CRectL box;
    f.GetFlyoutBox(box);
    EXPECT_EQ(CRectL(181, 1, 199, 19), box);
    f.Click(Click(f, 190, 5));
    ASSERT_EQ(1u, menu.where.size());
    EXPECT_EQ(tabs[0], menu.receivers[0]);
    // The menu opens 1 to the right of the box's left edge and level with its bottom, locally
    // (182, 19), and is handed that point in global coordinates.
    CPointL below(box.left + 1, box.bottom);
    f.LocalToGlobal(below);
    EXPECT_EQ(CPointD(below.h, below.v), menu.where[0]);
    EXPECT_EQ(CTabbedFrame::kPopupPressed, during & CTabbedFrame::kPopupPressed);
    CFlags<unsigned int> after;
    f.GetPopupState(after);
    EXPECT_EQ(0u, after.Value());
    // This one message comes from SelectIndex(1), so opening the menu adds none.
    EXPECT_TRUE(Messages().size() == 1u);
}

TEST_F(TabbedFrame, TheBorderAndTheTabsUseTheThemeColours)
{
    CTabbedFrame& f = Make(200, {"a", "b"});
    f.SelectIndex(1);
    Native::GraphicsContext* s = Paint();
    CDrawTools& t = *CDrawTools::Get();
    const std::uint32_t border = Opaque(t.Color_TabBorderFront());
    EXPECT_EQ(border, s->PixelAt(0, 50));
    EXPECT_EQ(border, s->PixelAt(100, 0));
    EXPECT_EQ(border, s->PixelAt(199, 99));
    // Each tab ends in a column of the border colour; the back tab's face is the
    // colour behind the tabs.
    const CRectL back = tabs[1]->TabRect();
    // A rectangle's right edge lies just outside it, so the tab's last column is at right - 1.
    EXPECT_EQ(border, s->PixelAt(back.right - 1, back.top + 2));
    EXPECT_EQ(Opaque(t.Color_TabBackground()), s->PixelAt(back.left + 1, back.top + 1));
}

TEST_F(TabbedFrame, AFlyoutOnTheSelectedTabKeepsTheRowFillOffItsLast37Pixels)
{
    // Never opened: its mere presence on the tab changes how the row is drawn.
    CMenu menu(CMenuID("test/flyout"), 0u);
    CTabbedFrame& f = Make(200, {"a"});
    f.SelectIndex(1);
    // The selected tab's eraser row differs from the colour behind the tabs here.
    f.SetBackgroundColor(CBrush(CColor(0x00FF00), kDrawCopy), true);
    // The last row of the strip, which spans 1 to 19.
    const int y = 18;
    Native::GraphicsContext* s = Paint();
    std::vector<std::uint32_t> plain;
    for (int x = 199 - 37; x < 199; ++x)
        plain.push_back(s->PixelAt(x, y));
    EXPECT_EQ(0xFF00FF00u, plain.front());
    tabs[0]->SetFlyoutMenu(&menu);
    s = Paint();
    const CRectL r = tabs[0]->TabRect();
    // The last 37 inner pixels are x 162 to 198, so 161 is the nearest one that must still be
    // filled.
    EXPECT_EQ(0xFF00FF00u, s->PixelAt(199 - 38, y));
    // Begins after the tab if the tab reaches into those pixels, since its own face is not under
    // test.
    for (int x = std::max(r.right, 199 - 37); x < 199; ++x)
        EXPECT_NE(0xFF00FF00u, s->PixelAt(x, y)) << x;
}

TEST_F(TabbedFrame, LayoutsMeasureTheStripAndRegisterBothClasses)
{
    // Builders are looked up by class name, so the classes must be registered before the lookups
    // and before any layout text is parsed.
    LumoRegisterClasses();
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CTabbedFrame"), CTabbedFrame::GetBuilder());
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CTabbedPane"), CTabbedPane::GetBuilder());
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {
        // An empty frame is the strip's 18 and the border's 2 each way.
        {"CTabbedFrame();", 4, 22},
        // Margins of 2 and of the strip's 18 plus 2 at the top around the tab pane.
        {"CTabbedFrame() { CTabbedPane(view_id: 't/a', title: 'One', width: 100, height: 50); }", 104, 72},
    };
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CView> made(ev.MakePane(c.text, *owner));
        auto* f = dynamic_cast<CTabbedFrame*>(made.get());
        ASSERT_NE(nullptr, f) << c.text;
        const CRectL b = f->GetBounds();
        EXPECT_EQ(c.width, b.right - b.left) << c.text;
        EXPECT_EQ(c.height, b.bottom - b.top) << c.text;
        // Null for the empty frame, so these checks run for the second layout only. Its pane has a
        // tip although the layout text names none.
        if (CTabbedPane* tab = f->GetTabPane(1)) {
            EXPECT_NE(nullptr, tab->FindTip(1, 1));
            CRectL r;
            tab->GetEnclosureView(r);
            EXPECT_EQ(CRectL(2, 20, 102, 70), r);
        }
    }
}

} // namespace
