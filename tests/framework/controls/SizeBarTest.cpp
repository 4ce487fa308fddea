// Size bars on the headless back end: their layout sizes, the snap toggle, the
// tracker's limits, soft snapping and settling, and the drawn look.
#include <gtest/gtest.h>

#include <memory>

#include "framework/controls/drawn/CSizeBar.h"
#include "framework/drawing/CCursor.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/NativeCursors.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// The bar finds its neighbours by these IDs, not by pointers, so a pane must be created with the
// matching ID to take part in a move.
const CObjID kLeft("test/sizebar/left");
const CObjID kRight("test/sizebar/right");

// Builds a bar between two panes inside a 400 by 200 context. The panes and the bar are made with
// new and never deleted here, so the raw pointers are meaningful just as long as the context they
// were made in.
class SizeBar : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 400, 200));
        root->Open();
    }
    // The context goes first, while what ViewTest set up is still there for the panes to use as
    // they are destroyed.
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // Left pane 0..leftWidth, a vertical bar 7 wide, right pane to 300.
    CSizeBar& Make(int leftWidth, CSizeBar::ESnapDirection snap, CSizeBar::ELimitKind limit, int leftMin, int rightMin,
                   bool withLeft = true, bool animated = false)
    {
        if (withLeft)
            left =
                new CPane(*root, CRectL(0, 0, leftWidth, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), kLeft);
        // The right pane takes what is left up to 300, so it is 293 - leftWidth wide: 173 for a
        // left width of 120 and 193 for 100. Several expectations below are these numbers.
        right = new CPane(*root, CRectL(leftWidth + 7, 0, 300, 100), CFlags<unsigned int>(), CFlags<unsigned int>(),
                          kRight);
        bar = new CSizeBar(*root, CRectL(leftWidth, 0, leftWidth + 7, 100), CFlags<unsigned int>(),
                           CFlags<unsigned int>(), CObjID("test/sizebar/bar"), kLeft, kRight, CSizeBar::kVertical, snap,
                           limit, leftMin, rightMin, animated);
        return *bar;
    }
    // Gives the rectangle in the same coordinates as the constructors' frames, so the expected
    // values can be compared with them directly.
    static CRectL Frame(const CView& v)
    {
        CRectL r;
        v.GetEnclosureView(r);
        return r;
    }
    std::unique_ptr<TestContext> root;
    CPane* left = nullptr;
    CPane* right = nullptr;
    CSizeBar* bar = nullptr;
};

} // namespace

// The thickness across the bar is 7 and the length along it 11, so the pair swaps with the
// orientation. The specialised horizontal and vertical classes must agree with the plain one.
TEST_F(SizeBar, LayoutsWithoutASizeGiveTheOrientationsDefaults)
{
    struct Case {
        const char* text;
        int width, height;
        CSizeBar::EOrientation orientation;
    } cases[] = {
        {"CSizeBar();", 7, 11, CSizeBar::kVertical},
        {"CSizeBar(orientation: kSizeBar_Horizontal);", 11, 7, CSizeBar::kHorizontal},
        {"CHorizontalSizeBar(top_id: 'a', bottom_id: 'b', top_min: 20);", 11, 7, CSizeBar::kHorizontal},
        {"CVerticalSizeBar(left_min: 5, snap_direction: kVerticalSizeBar_SnapRight);", 7, 11, CSizeBar::kVertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CExpressView ev;
        std::unique_ptr<CPane> pane(ev.MakePane(c.text, *root));
        auto* b = dynamic_cast<CSizeBar*>(pane.get());
        ASSERT_NE(b, nullptr);
        const CRectL v = b->GetView();
        EXPECT_EQ(v.right - v.left, c.width);
        EXPECT_EQ(v.bottom - v.top, c.height);
        EXPECT_EQ(b->Orientation(), c.orientation);
        EXPECT_EQ(b->GetMinSize(), CPointL(c.width, c.height));
    }
    // A horizontal bar keeps its top and bottom neighbours in the same members a vertical one uses
    // for left and right, so top_id is read back through LeftID and top_min through LeftMinimum.
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("CHorizontalSizeBar(top_id: 'a', bottom_id: 'b', top_min: 20);", *root));
    auto* h = static_cast<CSizeBar*>(pane.get());
    EXPECT_EQ(h->LeftID(), CObjID("a"));
    EXPECT_EQ(h->RightID(), CObjID("b"));
    EXPECT_EQ(h->LeftMinimum(), 20);
}

// Closing moves the bar to 0, hides the left pane and stores its width of 120 in SnapSize. The
// second double click reads that size back to put the bar at 120 again.
TEST_F(SizeBar, ADoubleClickSnapsTheLeftSideClosedAndASecondReopensIt)
{
    CSizeBar& b = Make(120, CSizeBar::kSnapTopLeft, CSizeBar::kLimitNone, 0, 0);
    const CMouseClick click(CPointD(3, 50), CKeyboardMod(), CSystemTime::Now(), CObjID(), CObjID());
    EXPECT_TRUE(b.MultiClick(click, 2));
    EXPECT_EQ(Frame(b), CRectL(0, 0, 7, 100));
    EXPECT_TRUE(b.IsSnapClosed());
    EXPECT_EQ(b.SnapSize(), 120);
    EXPECT_FALSE(left->IsShown());
    // The right pane grows to fill the freed space and starts just after the 7 wide bar.
    EXPECT_EQ(Frame(*right).left, 7);
    EXPECT_TRUE(b.MultiClick(click, 2));
    EXPECT_EQ(Frame(b), CRectL(120, 0, 127, 100));
    EXPECT_EQ(Frame(*left), CRectL(0, 0, 120, 100));
    EXPECT_TRUE(left->IsShown());
    EXPECT_FALSE(b.IsSnapClosed());
    // The count is compared exactly: a triple click is not handled and toggles nothing.
    EXPECT_FALSE(b.MultiClick(click, 3));
}

// With the animation switched on but the bar hidden, one call must still leave the final layout
// behind.
TEST_F(SizeBar, AnAnimatedBarThatIsHiddenJumps)
{
    CSizeBar& b = Make(120, CSizeBar::kSnapBottomRight, CSizeBar::kLimitNone, 0, 0, true, true);
    b.Hide();
    b.ToggleSnapOpen();
    // The right side (127..300) closes: the bar ends at the right pane's trailing edge.
    EXPECT_EQ(Frame(b), CRectL(293, 0, 300, 100));
    // The remembered size is that of the side that closes, here 300 - 127 = 173, and not the bar's
    // position.
    EXPECT_EQ(b.SnapSize(), 173);
    EXPECT_FALSE(right->IsShown());
}

// The frame is read straight after each call, so ToggleSnapOpen has to return with the bar already
// at its end position, animated or not.
TEST_F(SizeBar, AnAnimatedToggleEndsWhereAPlainOneDoes)
{
    CSizeBar& b = Make(120, CSizeBar::kSnapTopLeft, CSizeBar::kLimitNone, 0, 0, true, true);
    b.ToggleSnapOpen();
    EXPECT_EQ(Frame(b), CRectL(0, 0, 7, 100));
    b.ToggleSnapOpen();
    EXPECT_EQ(Frame(b), CRectL(120, 0, 127, 100));
}

// With no minimum set, the neighbours' own widths are the limits: the left pane allows 100 to the
// left and the right pane 193 to the right. A pane squeezed to nothing is hidden, not left with a
// zero width on show.
TEST_F(SizeBar, TheTrackerKeepsEitherNeighbourFromGoingNegative)
{
    CSizeBar& b = Make(100, CSizeBar::kSnapNone, CSizeBar::kLimitNone, 0, 0);
    std::unique_ptr<CSizeBarTracker> t(b.MakeTracker());
    ASSERT_TRUE(t->TrackBegin());
    t->ApplyOffset(-150);
    EXPECT_EQ(t->Offset(), -100);
    EXPECT_FALSE(left->IsShown());
    EXPECT_EQ(Frame(b), CRectL(0, 0, 7, 100));
    t->ApplyOffset(500);
    EXPECT_EQ(t->Offset(), 193); // the right pane was 193 wide
    t->TrackEnd(false);
}

// An empty left ID means there is no pane to run out of room, so -150 is taken as it is. To the
// right the 80 wide pane still sets a limit.
TEST_F(SizeBar, WithOnlyARightNeighbourTheBarMovesLeftFreely)
{
    root = std::make_unique<TestContext>(CRectL(0, 0, 400, 200));
    root->Open();
    right = new CPane(*root, CRectL(220, 0, 300, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), kRight);
    bar = new CSizeBar(*root, CRectL(213, 0, 220, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID(),
                       CObjID(), kRight, CSizeBar::kVertical, CSizeBar::kSnapNone, CSizeBar::kLimitNone, 0, 0, false);
    std::unique_ptr<CSizeBarTracker> t(bar->MakeTracker());
    ASSERT_TRUE(t->TrackBegin());
    t->ApplyOffset(-150);
    EXPECT_EQ(t->Offset(), -150);
    // Offsets count from where the tracking began, not from the last one applied. Counted from
    // -150, a further 120 would give -30 and never reach the limit of 80.
    t->ApplyOffset(120);
    EXPECT_EQ(t->Offset(), 80);
    t->TrackEnd(false);
}

// The left pane starts 100 wide with a minimum of 50. A soft limit pulls widths near 50 or near 0
// onto them during the drag: -60 asks for 40 and gets 50, -95 asks for 5 and gets 0. In between
// the width follows the mouse, and release settles it: 35 goes to 50, 20 to 0. A hard limit never
// goes below 50, while no limit lets the drag pass 50 but still settles on release.
TEST_F(SizeBar, SoftMinimaSnapToTheMinimumOrToNothingAndSettleOnRelease)
{
    struct Case {
        CSizeBar::ELimitKind limit;
        int drag; // mouse movement from the click
        int during; // the left pane's width while dragged
        int afterRelease;
    } cases[] = {
        {CSizeBar::kLimitSoft, -45, 50, 50}, {CSizeBar::kLimitSoft, -60, 50, 50}, {CSizeBar::kLimitSoft, -65, 35, 50},
        {CSizeBar::kLimitSoft, -80, 20, 0},  {CSizeBar::kLimitSoft, -95, 0, 0},   {CSizeBar::kLimitNone, -65, 35, 50},
        {CSizeBar::kLimitHard, -65, 50, 50}, {CSizeBar::kLimitHard, -99, 50, 50}, {CSizeBar::kLimitSoft, 30, 130, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "limit " << c.limit << " drag " << c.drag);
        // Each case needs its own context, or panes of earlier cases would share the IDs the bar
        // looks up. The fixture's pointers are stale from here until Make sets them again.
        root = std::make_unique<TestContext>(CRectL(0, 0, 400, 200));
        root->Open();
        CSizeBar& b = Make(100, CSizeBar::kSnapNone, c.limit, 50, 0);
        std::unique_ptr<CSizeBarTracker> t(b.MakeTracker());
        ASSERT_TRUE(t->TrackBegin());
        t->ApplyOffset(c.drag);
        EXPECT_EQ(Frame(*left).right - Frame(*left).left, c.during);
        // The left pane begins at 0, so its width and the bar's left edge are the same number.
        EXPECT_EQ(Frame(b).left, c.during);
        t->TrackEnd(false);
        EXPECT_EQ(Frame(b).left, c.afterRelease);
        EXPECT_EQ(Frame(*right).left, c.afterRelease + 7);
    }
}

// Reading and setting are not inverse for a horizontal bar: GetLocation gives the left edge, 10,
// while SetLocation(80) moves the top edge to 80 and takes both neighbours along.
TEST_F(SizeBar, AHorizontalBarsLocationIsItsLeftEdge)
{
    auto* top = new CPane(*root, CRectL(10, 0, 200, 60), CFlags<unsigned int>(), CFlags<unsigned int>(), kLeft);
    auto* bottom = new CPane(*root, CRectL(10, 67, 200, 150), CFlags<unsigned int>(), CFlags<unsigned int>(), kRight);
    auto* h = new CHorizontalSizeBar(*root, CRectL(10, 60, 200, 67), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                     CObjID(), kLeft, kRight, CSizeBar::kSnapNone, 0, 0);
    EXPECT_EQ(h->GetLocation(), 10);
    h->SetLocation(80);
    EXPECT_EQ(Frame(*h), CRectL(10, 80, 200, 87));
    EXPECT_EQ(Frame(*top).bottom, 80);
    EXPECT_EQ(Frame(*bottom).top, 87);
}

TEST_F(SizeBar, ADragThatClosesTheSnapSideRemembersItsSize)
{
    CSizeBar& b = Make(100, CSizeBar::kSnapTopLeft, CSizeBar::kLimitNone, 0, 0);
    CPointD g(3, 50);
    b.LocalToGlobal(g);
    // Native locations count upwards from the bottom, so the vertical coordinate is flipped, while
    // dx shifts the point sideways from the grabbed spot.
    auto post = [&](Native::EventType type, double dx) {
        Native::Event e;
        e.type = type;
        e.location = {g.h + dx, 900 - g.v};
        app->ReceiveEvent(e);
    };
    // The drag and the release are queued before Click, which tracks the mouse until the button is
    // up. Without a waiting release it would have nothing to end on.
    post(Native::EventType::LeftMouseDragged, -150);
    post(Native::EventType::LeftMouseUp, -150);
    Native::Event down;
    down.type = Native::EventType::LeftMouseDown;
    down.location = {g.h, 900 - g.v};
    CMouseClick click(&down, kMsg_MouseDown);
    click.SetPosition(CPointD(3, 50));
    b.Click(click);
    app->DiscardEvents(Native::kAnyEvent);
    EXPECT_EQ(Frame(b).left, 0);
    EXPECT_TRUE(b.IsSnapClosed());
    // The drag of -150 is limited to -100, which closes the snap side. The size kept is the width
    // before the drag, not the final 0, so the toggle can reopen to 100.
    EXPECT_EQ(b.SnapSize(), 100);
    b.ToggleSnapOpen();
    EXPECT_EQ(Frame(b).left, 100);
}

TEST_F(SizeBar, AnAbleBarShowsItsGripAndTheResizeCursor)
{
    CSizeBar& b = Make(100, CSizeBar::kSnapNone, CSizeBar::kLimitNone, 0, 0);
    // Invalidates everything before updating, so the pixels read afterwards show the bar's present
    // state and not an earlier drawing.
    auto paint = [&] {
        root->InvalidateContext(Rect(0, 0, 400, 200));
        root->UpdateContext(Rect(0, 0, 400, 200));
        return root->GetOSPort();
    };
    // Bounds 7 x 100: cx = 3, cy = 50; the grip lines are the columns 2 and 4, rows 45..55.
    Native::GraphicsContext* s = paint();
    // The bar starts at x 100, so 102 is its column 2 on the grip, 103 the gap between the lines
    // and 100 its outer edge. Row 40 lies above the grip and must show the plain face.
    const std::uint32_t grip = s->PixelAt(102, 50), face = s->PixelAt(103, 50), edge = s->PixelAt(100, 50);
    EXPECT_NE(grip, face);
    EXPECT_EQ(s->PixelAt(104, 50), grip);
    EXPECT_EQ(s->PixelAt(102, 40), face);
    EXPECT_EQ(s->PixelAt(106, 50), edge);
    b.SetCursor(CMouseState(CPointD(3, 50), CKeyboardMod(), CSystemTime::Now()));
    EXPECT_EQ(Native::CurrentCursor(), BarLtoRCursor().NativeCursor());
    b.Disable();
    // Disabling is checked on a fresh drawing: the grip column now has the face colour, and the
    // cursor falls back to the arrow.
    s = paint();
    EXPECT_EQ(s->PixelAt(102, 50), face);
    b.SetCursor(CMouseState(CPointD(3, 50), CKeyboardMod(), CSystemTime::Now()));
    EXPECT_EQ(Native::CurrentCursor(), ArrowCursor().NativeCursor());
}
