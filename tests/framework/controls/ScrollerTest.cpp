// The scroller: bars and pane kept in step both ways, its keys, auto-hidden bars
// giving their room to the pane, its parts and its measured size.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CScroller.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/controls/native/CSizeBox.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CScrollPane.h"
#include "platform/ui/ControlView.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// The view's frame in its parent, moved to the origin.
CRectL Size(const CView* v)
{
    // Leaves only the width and height, so sizes can be compared wherever the view lies in its
    // parent.
    CRectL b;
    v->GetEnclosureView(b);
    return CRectL(0, 0, b.right - b.left, b.bottom - b.top);
}

// A 200 x 150 scroller without a frame and with drawn bars 15 thick that do not
// overlap: the pane gets (0, 0, 185, 135), the bars the rest.
class Scroller : public PaneTest {
protected:
    CScroller* Make(unsigned int attributes, EScrollbarStyle style = kScrollbarStyle_Spanwell)
    {
        return new CScroller(*owner, CRectL(0, 0, 200, 150), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/scroller"), CRectL(0, 0, 0, 0), CFlags<unsigned int>(attributes), kFrameEmpty,
                             style);
    }
    CScrollPane* Pane(CScroller& s, int width, int height)
    {
        CRectL area;
        // The pane takes the room the scroller leaves beside its bars, so the scroller has to
        // exist first. The sizeable bindings let the pane grow and shrink later when bars are
        // hidden and shown.
        s.GetInterior(area, kInterior_ScrollerPane);
        return new CScrollPane(
            s, area, CFlags<unsigned int>(),
            CFlags<unsigned int>(kBind_XSizeable | kBind_YSizeable | kBind_XScrollable | kBind_YScrollable), width,
            height, CObjID("test/pane"));
    }
    static CKeyboardMessage Key(unsigned int key)
    {
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(key), 0), CKeyboardMod(), CSystemTime(),
                                1, false);
    }
};

TEST_F(Scroller, TheBarsShowThePaneAndEachSideMovesTheOther)
{
    CScroller* s = Make(kScroller_AllControls);
    CScrollPane* p = Pane(*s, 400, 300);
    EXPECT_EQ(s, p->FindScroller(false));
    CScrollbarControl* x = s->GetScrollBarX();
    CScrollbarControl* y = s->GetScrollBarY();
    ASSERT_TRUE(x && y && s->GetSizeBox());
    EXPECT_EQ(p, s->GetScrollPane());
    // A bar runs from 0 to the part of the view that does not fit, 400 - 185 = 215 across and 300
    // - 135 = 165 down, with the visible length as its page. A page step is one button step of 16
    // shorter than the pane, so a strip of the old content stays in sight.
    EXPECT_EQ(400 - 185, x->GetMaximum());
    EXPECT_EQ(185, x->GetPage());
    EXPECT_EQ(300 - 135, y->GetMaximum());
    EXPECT_EQ(135, y->GetPage());
    EXPECT_EQ(16, x->GetButtonInc());
    EXPECT_EQ(135 - 16, y->GetPageInc());

    auto* bar = dynamic_cast<CCustomScrollbar*>(x);
    ASSERT_NE(nullptr, bar);
    // Sends the message a bar would send during tracking, with a value the bar itself does not
    // hold. The pane goes to 99.5 rounded, so it is the value in the message that counts and not
    // the one stored in the bar.
    bar->SendValue(CValMsg<CNumber>(bar, kID_ScrollerXBar, 7, 99.5, 0, 0));
    EXPECT_EQ(CPointL(100, 0), p->GetScrollPosition());
    EXPECT_EQ(0, x->GetValue()); // the bar keeps its own value; no report went back

    // The other direction: scrolling the pane itself stores the new position in both bars.
    p->ScrollTo(CPointL(30, 40), true, false);
    EXPECT_EQ(30, x->GetValue());
    EXPECT_EQ(40, y->GetValue());
}

TEST_F(Scroller, PageKeysHomeAndEndScrollThePane)
{
    CScroller* s = Make(kScroller_AllControls, kScrollbarStyle_Default);
    CScrollPane* p = Pane(*s, 400, 300);
    const CRectL area = Size(p);
    // The pane is measured instead of assumed, since the default style need not share the
    // thickness of the drawn one. A page is the pane's height less one step of 16, but at least
    // 16.
    const int page = std::max<int>(area.bottom - 16, 16);
    struct Step {
        unsigned int key;
        CPointL position;
    } steps[] = {{135, CPointL(0, page)},
                 {134, CPointL(0, 0)},
                 {133, CPointL(400 - area.right, 300 - area.bottom)},
                 {132, CPointL(0, 0)}};
    // The steps build on one another, so their order matters: key 135 goes down a page from the
    // top, 134 comes back from there, 133 goes to the far end in both directions and 132 returns
    // from it to the origin.
    for (const Step& k : steps) {
        EXPECT_TRUE(s->HandleKeyboard(Key(k.key))) << k.key;
        EXPECT_EQ(k.position, p->GetScrollPosition()) << k.key;
    }
    EXPECT_EQ(300 - area.bottom, 0 + s->GetScrollBarY()->GetMaximum());
    // A key the scroller has no use for has to be reported as not handled.
    EXPECT_FALSE(s->HandleKeyboard(Key(36)));
}

TEST_F(Scroller, AutoHiddenBarsGiveThePaneTheirRoomAndTakeItBackExactly)
{
    CScroller* s = Make(kScroller_AllControls | kScroller_AutoHideScrollBars);
    CScrollPane* p = Pane(*s, 400, 300);
    auto* yBar = dynamic_cast<CView*>(s->GetScrollBarY());
    const CRectL paneBefore = Size(p), yBefore = Size(yBar);
    EXPECT_EQ(0u, s->GetBarState());

    // A view 100 wide fits into the pane, while its height of 300 does not. Bit 1 of the bar state
    // stands for the hidden horizontal bar and bit 2 for the vertical one, so one hidden bar gives
    // 1 and both give 3.
    p->SetViewBounds(CRectL(0, 0, 100, 300), CPointL(0, 0), 0, 0, nullptr, false);
    EXPECT_EQ(1u, s->GetBarState());
    EXPECT_FALSE(dynamic_cast<CView*>(s->GetScrollBarX())->IsVisible());
    EXPECT_EQ(paneBefore.bottom + 15, Size(p).bottom);
    EXPECT_EQ(yBefore.bottom + 15, Size(yBar).bottom);
    EXPECT_TRUE(s->GetSizeBox()->IsVisible());

    // Now the view fits both ways: the pane covers the whole 200 x 150 and the size box goes too,
    // though it stayed while one bar was still shown.
    p->SetViewBounds(CRectL(0, 0, 100, 100), CPointL(0, 0), 0, 0, nullptr, false);
    EXPECT_EQ(3u, s->GetBarState());
    EXPECT_EQ(CRectL(0, 0, 200, 150), Size(p));
    EXPECT_FALSE(s->GetSizeBox()->IsVisible());

    // Back at the first view size each part must have its old size again. Room given to the pane
    // and not taken back in full would add up each time the bars come and go.
    p->SetViewBounds(CRectL(0, 0, 400, 300), CPointL(0, 0), 0, 0, nullptr, false);
    EXPECT_EQ(0u, s->GetBarState());
    EXPECT_EQ(paneBefore, Size(p));
    EXPECT_EQ(yBefore, Size(yBar));
    EXPECT_TRUE(s->GetSizeBox()->IsVisible());
}

TEST_F(Scroller, PartsFollowTheAttributesAndTwoBarsWithoutASizeBoxGetAFiller)
{
    // The size box column is true for two bars without kScroller_SizeBox as well: the corner where
    // they meet is then filled by a size box that says it is a filler. One bar alone leaves no
    // such corner.
    struct Case {
        unsigned int attributes;
        bool x, y, box, filler;
    } cases[] = {{kScroller_AllControls, true, true, true, false},
                 {kScroller_XBar | kScroller_YBar, true, true, true, true},
                 {kScroller_YBar, false, true, false, false},
                 {kScroller_NoControls, false, false, false, false}};
    for (const Case& c : cases) {
        // The scroller is deleted at the end of each round, so the next one does not share the
        // owner with it.
        std::unique_ptr<CScroller> s(Make(c.attributes));
        EXPECT_EQ(c.x, s->GetScrollBarX() != nullptr) << c.attributes;
        EXPECT_EQ(c.y, s->GetScrollBarY() != nullptr) << c.attributes;
        // This has to stop the test on a mismatch, because the size box is dereferenced next.
        ASSERT_EQ(c.box, s->GetSizeBox() != nullptr) << c.attributes;
        if (c.box) {
            EXPECT_EQ(c.filler, s->GetSizeBox()->IsFiller()) << c.attributes;
        }
        // Without a pane the bars show an empty range.
        if (c.x) {
            EXPECT_EQ(0, s->GetScrollBarX()->GetMaximum());
        }
    }
}

// A window root that refuses to invalidate one rectangle, so the part made there
// fails to attach as a part that runs out of memory does; it keeps the senders of the
// disposal notices that climb to it.
class RefusingRoot : public viewtest::TestContext {
public:
    explicit RefusingRoot(const CRectL& refused) : TestContext(CRectL(0, 0, 300, 200)), refused_(refused) {}
    void InvalidateContext(const CRegion& r) override
    {
        // Only a region equal to the refused rectangle throws. Invalidating a larger area that
        // contains it, such as the whole scroller, passes through to the base class.
        if (r.Equals(CRegion(refused_)))
            throw std::bad_alloc();
        TestContext::InvalidateContext(r);
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        // The ID is copied at once because the sender is being disposed of and its pointer must
        // not be kept. Returning false leaves the notice unhandled.
        if (m.ID() == kMsg_DisposePane && m.GetSender())
            disposed.push_back(m.GetSender()->ID());
        return false;
    }
    std::vector<CObjID> disposed;

private:
    CRectL refused_;
};

TEST_F(Scroller, APartThatFailsTakesThePartsMadeBeforeItAlong)
{
    // Both styles are tried since the parts are of different classes: native bars for the default
    // style and drawn ones for the other. The refused rectangle fits only while the bars of both
    // are 15 thick.
    for (EScrollbarStyle style : {kScrollbarStyle_Default, kScrollbarStyle_Spanwell}) {
        // The size box of a 200 x 150 scroller at (10, 20) with bars 15 thick, made last.
        RefusingRoot root(CRectL(10 + 185, 20 + 135, 10 + 200, 20 + 150));
        root.Open();
        // The constructor throws, so the new expression yields no pointer and the test has nothing
        // to delete. Whatever had been made by then must be cleaned up on the way out.
        EXPECT_THROW(new CScroller(root, CRectL(10, 20, 210, 170), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                   CObjID("test/failing"), CRectL(0, 0, 0, 0),
                                   CFlags<unsigned int>(kScroller_AllControls), kFrameEmpty, style),
                     std::bad_alloc)
            << style;
        // The bars went before the exception left the scroller, the last made first;
        // then the scroller itself.
        EXPECT_EQ(root.disposed, (std::vector<CObjID>{kID_ScrollerYBar, kID_ScrollerXBar, CObjID("test/failing")}))
            << style;
        // Neither the half-made scroller nor any of its parts may stay in the root's list of
        // children, where it would be a pointer to freed memory.
        EXPECT_EQ(root.ChildCount(), 0u) << style;
        // Native controls live in the window apart from the views, so they are checked separately.
        EXPECT_TRUE(Native::ControlsOf(root.GetOSWindow()).empty()) << style;
    }
}

TEST_F(Scroller, TheInteriorsAroundThePaneAndTheBars)
{
    auto* s = new CScroller(*owner, CRectL(0, 0, 200, 150), CFlags<unsigned int>(), CFlags<unsigned int>(),
                            CObjID("test/gaps"), CRectL(20, 10, 30, 5), CFlags<unsigned int>(kScroller_AllControls),
                            kFrameEmpty, kScrollbarStyle_Spanwell);
    // The gaps are given as left 20, top 10, right 30 and bottom 5. Left and right are cut from
    // the horizontal bar's strip, 0 to 185 across, and top and bottom from the vertical bar's, 0
    // to 135 down. The pane's area is not affected by them.
    struct Case {
        unsigned int which;
        CRectL r;
    } cases[] = {{kInterior_ScrollerPane, CRectL(0, 0, 185, 135)},
                 {9, CRectL(0, 0, 185, 135)},
                 {kInterior_ScrollerGapLeft, CRectL(0, 135, 20, 150)},
                 {kInterior_ScrollerGapTop, CRectL(185, 0, 200, 10)},
                 {kInterior_ScrollerGapRight, CRectL(155, 135, 185, 150)},
                 {kInterior_ScrollerGapBottom, CRectL(185, 130, 200, 135)}};
    for (const Case& c : cases) {
        CRectL r;
        s->GetInterior(r, c.which);
        EXPECT_EQ(c.r, r) << c.which;
    }
    // The gaps shorten the bars at their ends.
    CRectL frame;
    dynamic_cast<CView*>(s->GetScrollBarX())->GetEnclosureView(frame);
    // 0 + 20 = 20 and 185 - 30 = 155 are the ends left to the bar between its two gaps.
    EXPECT_EQ(CRectL(20, 135, 155, 150), frame);
}

TEST_F(Scroller, LayoutsMeasureTheFramePlusTheBarsAndBuildThePaneInside)
{
    // A direction without a given size is measured from the bar that takes room in it: a vertical
    // bar alone is 15 wide, a horizontal one 15 high. The last text names neither attributes nor a
    // size and comes to 64 x 64.
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {{"CScroller(scroller_attributes: kScroller_YBar, height: 100);", 15, 100},
                 {"CScroller(scroller_attributes: kScroller_XBar, width: 100);", 100, 15},
                 {"CScroller(scroller_attributes: kScroller_SizeBox);", 15, 15},
                 {"CScroller(scrollbar_style: 2);", 64, 64}};
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CView> made(ev.MakePane(c.text, *owner));
        ASSERT_NE(nullptr, dynamic_cast<CScroller*>(made.get())) << c.text;
        EXPECT_EQ(CRectL(0, 0, c.width, c.height), Size(made.get())) << c.text;
    }
    CExpressView ev;
    // The nested pane is made as a child of the scroller and attaches to it while the layout is
    // built, so the bars already show its range: 500 - 185 = 315. Without a scrollbar_style the
    // bars are native ones.
    std::unique_ptr<CView> made(
        ev.MakePane("CScroller(width: 200, height: 150) { CScrollPane(width: 185, height: 135, view_bounds_width: 500, "
                    "view_bounds_height: 400, view_id: 'scpn', "
                    "view_binding: kBind_XSizeable + kBind_YSizeable + kBind_XScrollable + kBind_YScrollable); }",
                    *owner));
    auto* s = dynamic_cast<CScroller*>(made.get());
    ASSERT_NE(nullptr, s);
    CScrollPane* p = s->GetScrollPane();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(CRectL(0, 0, 185, 135), Size(p));
    EXPECT_EQ(500 - 185, s->GetScrollBarX()->GetMaximum());
    EXPECT_NE(nullptr, dynamic_cast<CScrollBar*>(s->GetScrollBarX()));
    // The builder found under the class name must be the very object that the class hands out.
    EXPECT_EQ(CScroller::GetBuilder(), CViewBuilderBase::GetBuilder("CScroller"));
}

} // namespace

namespace {

TEST_F(Scroller, ASizeBoxFromALayoutIsFifteenSquarePlusCushionsAndReadsItsFlags)
{
    // Cushions are added to the default 15, so 15 + 2 = 17 across and 15 + 3 = 18 down, whereas a
    // given width takes the place of the 15. Both flags are off unless the text sets them.
    struct Case {
        const char* text;
        int width, height;
        bool live, filler;
    } cases[] = {{"CSizeBox();", 15, 15, false, false},
                 {"CSizeBox(cushion_left: 2, cushion_bottom: 3, size_live: true);", 17, 18, true, false},
                 {"CSizeBox(width: 20, size_filler: true);", 20, 15, false, true}};
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CView> made(ev.MakePane(c.text, *owner));
        auto* box = dynamic_cast<CSizeBox*>(made.get());
        ASSERT_NE(nullptr, box) << c.text;
        CExpressView measure;
        EXPECT_EQ(CPointL(c.width, c.height), measure.MeasurePane(c.text, *owner)) << c.text;
        EXPECT_EQ(c.live, box->IsLiveResize()) << c.text;
        EXPECT_EQ(c.filler, box->IsFiller()) << c.text;
    }
    EXPECT_EQ(CSizeBox::GetBuilder(), CViewBuilderBase::GetBuilder("CSizeBox"));
}

} // namespace

namespace {

TEST_F(Scroller, TheWheelOverTheScrollerScrollsItsPaneAndAGesturePassesOn)
{
    CScroller* s = Make(kScroller_AllControls);
    CScrollPane* p = Pane(*s, 400, 300);
    const CMouseState m(CPointD(10, 10), CKeyboardMod(), CSystemTime(0));
    // Two notches of one button step each, 2 x 16 = 32, move the pane down, and the vertical bar
    // follows. The event goes to the scroller, which hands the movement to its pane.
    EXPECT_TRUE(s->HandleMouseWheel(m, kWheelAxis_Vertical, 2));
    EXPECT_EQ(CPointL(0, 32), p->GetScrollPosition());
    EXPECT_EQ(32, s->GetScrollBarY()->GetValue());
    // A scroll gesture is refused and leaves the position alone, so the caller can offer it to
    // another view.
    EXPECT_FALSE(s->HandleMouseScroll(m, CPointL(0, 3)));
    EXPECT_EQ(CPointL(0, 32), p->GetScrollPosition());
}

TEST_F(Scroller, AScrollPaneFindsOnlyItsParentOrWithSearchUpTheNearestScrollerAbove)
{
    CScroller* s = Make(kScroller_NoControls);
    auto* middle = new CPane(*s, CRectL(0, 0, 100, 100), 0, 0, CObjID("test/middle"));
    auto* deep = new CScrollPane(*middle, CRectL(0, 0, 50, 50), CFlags<unsigned int>(), CFlags<unsigned int>(), 50, 50,
                                 CObjID("test/deep"));
    // The direct parent is a plain pane, so the search without going up ends there with nothing;
    // going up passes it and finds the scroller.
    EXPECT_EQ(nullptr, deep->FindScroller(false));
    EXPECT_EQ(s, deep->FindScroller(true));
    // It attached, but the scroller finds its pane only among its own children.
    EXPECT_EQ(CObjID("test/deep"), s->GetScrollPaneID());
    EXPECT_EQ(nullptr, s->GetScrollPane());
    // With no scroller anywhere above it, even the upward search has to end in null.
    auto* loose = new CScrollPane(*owner, CRectL(0, 0, 50, 50), CFlags<unsigned int>(), CFlags<unsigned int>(), 50, 50,
                                  CObjID("test/loose"));
    EXPECT_EQ(nullptr, loose->FindScroller(true));
}

} // namespace
