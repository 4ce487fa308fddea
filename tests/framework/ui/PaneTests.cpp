// Panes: borders and regions, hot keys, tab stops, frame clicks and teardown.
#include "ViewFixture.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Drives panes inside an opened 200 x 100 root window and reads the outcome from regions, the
// root's invalid area, its list of hot-key panes and click counters. The fixture rebuilds the root
// for each test, and ValidateAll clears the invalid area so that a later Invalid() shows just what
// the next change added. FramePane replaces the two click handlers with counters and can be told
// to refuse giving up the focus. Panes on the stack leave the root before TearDown destroys it,
// while those made with new and not deleted stay behind as its children.
struct FramePane : CPane {
    using CPane::CPane;
    void ClickFrame(const CMouseClick&) override { ++frameClicks; }
    void Click(const CMouseClick&) override { ++viewClicks; }
    // With refuse unset the base class decides as usual, so a test can let this pane take the
    // focus first and make it stubborn afterwards.
    bool ConfirmSurrender(bool force) override { return refuse ? false : CPane::ConfirmSurrender(force); }
    int frameClicks = 0, viewClicks = 0;
    bool refuse = false;
};

class PaneTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100), kView_Target | kView_Bullseye);
        root->Open();
        root->SetClipRegion(Rect(0, 0, 200, 100));
    }
    // The ring maker is shared by the whole class of panes, so it is reset after each test,
    // whether or not that test set one; otherwise later panes with a target ring would still use
    // it.
    void TearDown() override
    {
        root.reset();
        CPane::SetTargetRingMaker(nullptr);
        ViewTest::TearDown();
    }
    CRegion Invalid() const
    {
        CRegion r;
        root->GetContextInvalid(r);
        return r;
    }
    // The rectangle reaches 100 units or more past the root on each side, so borders lying outside
    // a pane are validated as well.
    void ValidateAll() { root->ValidateContext(Rect(-100, -100, 400, 400)); }
    std::unique_ptr<TestContext> root;
};

TEST_F(PaneTest, WithoutABorderPaneAndViewRegionsAreTheViewAndThereIsNoFrame)
{
    CPane p(*root, CRectL(10, 10, 50, 40), 0, 0, kID_NULL);
    CRegion pane, view, frame;
    p.GetPaneRegion(pane);
    p.GetViewRegion(view);
    p.GetFrameRegion(frame);
    // Regions are in the pane's own coordinates: (10, 10, 50, 40) in the root becomes 40 x 30 at
    // the origin.
    EXPECT_TRUE(SameRegion(pane, Rect(0, 0, 40, 30)));
    EXPECT_TRUE(SameRegion(view, pane));
    EXPECT_TRUE(frame.IsEmpty());
    ValidateAll();
    // Without a frame neither call may fall back to the view; either would show up in the invalid
    // area cleared just before.
    p.InvalidateFrame();
    p.RedrawFrame(false);
    EXPECT_TRUE(Invalid().IsEmpty());
}

TEST_F(PaneTest, VisiblePlaneLosesTheSiblingsInFrontAndWhatTheParentHides)
{
    // Earlier siblings lie in front, so the order of these declarations is what the test depends
    // on.
    CPane front(*root, CRectL(0, 0, 30, 30), 0, 0, kID_NULL);
    CPane p(*root, CRectL(20, 20, 60, 60), 0, 0, kID_NULL);
    CRegion plane;
    p.GetVisiblePane(plane);
    // The root shows 200 x 100; the front sibling covers (20..30)^2 of the pane's place.
    EXPECT_TRUE(SameRegion(plane, Minus(Rect(0, 0, 40, 40), Rect(0, 0, 10, 10))));
    CPane behind(*root, CRectL(0, 0, 200, 100), 0, 0, kID_NULL); // after p: takes nothing from it
    p.GetVisiblePane(plane);
    EXPECT_TRUE(SameRegion(plane, Minus(Rect(0, 0, 40, 40), Rect(0, 0, 10, 10))));
}

TEST_F(PaneTest, GivingBordersInvalidatesOnlyWhatChanges)
{
    CPane p(*root, CRectL(10, 10, 50, 40), 0, 0, kID_NULL);
    auto* ring = new RingBorder(2);
    ValidateAll();
    p.GiveBorder(ring, false);
    // A ring 2 wide round (10, 10, 50, 40) has the outer edge (8, 8, 52, 42). The view inside it
    // is unchanged and must stay valid. The area is worked out from numbers, so it can still be
    // compared after the ring is gone.
    const CRegion ringArea = Minus(Rect(8, 8, 52, 42), Rect(10, 10, 50, 40));
    EXPECT_TRUE(SameRegion(Invalid(), ringArea));
    EXPECT_EQ(ring->GetOwner(), &p);
    ValidateAll();
    p.GiveBorder(ring, false); // the same border again: nothing
    EXPECT_TRUE(Invalid().IsEmpty());
    p.GiveBorder(nullptr, false); // removing the ring repaints the ring alone
    EXPECT_TRUE(SameRegion(Invalid(), ringArea));
    CRegion pane;
    p.GetPaneRegion(pane);
    EXPECT_TRUE(SameRegion(pane, Rect(0, 0, 40, 30)));

    p.Hide();
    ValidateAll();
    p.GiveBorder(new RingBorder(1), true); // invisible: installed, nothing invalidated
    EXPECT_TRUE(Invalid().IsEmpty());
    ASSERT_NE(p.GetBorder(), nullptr);
}

TEST_F(PaneTest, HotKeysRegisterOnceWithTheirWindow)
{
    // The pane registers itself in the root's list, which holds panes and not keys: changing the
    // key from a to b keeps one entry.
    CPane p(*root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    p.SetHotKey('a');
    EXPECT_EQ(root->hotKeys, std::vector<CPane*>{&p});
    p.SetHotKey('b');
    p.SetHotKey('b');
    EXPECT_EQ(root->hotKeys.size(), 1u);
    root->RemoveChild(&p);
    EXPECT_TRUE(root->hotKeys.empty());
    EXPECT_EQ(p.GetHotKey(), unsigned('b')); // kept while detached
    root->InsertChild(0, &p);
    EXPECT_EQ(root->hotKeys.size(), 1u);
    p.SetHotKey(0);
    EXPECT_TRUE(root->hotKeys.empty());
    // Ends with the pane detached and a key still set, so its destructor also runs without a
    // window to unregister from.
    p.SetHotKey('c');
    root->RemoveChild(&p);
}

TEST_F(PaneTest, DestroyedPaneUnregistersItsHotKey)
{
    auto* p = new CPane(*root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    p->SetHotKey('x');
    // The list holds plain pointers, so an entry left behind here would point at a destroyed pane.
    delete p;
    EXPECT_TRUE(root->hotKeys.empty());
}

TEST_F(PaneTest, HotKeyFocusesAPaneThatCanTakeTheFocus)
{
    // Neither pane has a hot key set. HandleHotKey is called directly, so matching a key to its
    // pane plays no part here.
    const CKeyboardMessage key(kMsg_KeyChar, CKeyboardKey(0, 'f'), CKeyboardMod(), CSystemTime(0));
    CPane field(*root, CRectL(0, 0, 10, 10), kView_Bullseye, 0, kID_NULL);
    CPane label(*root, CRectL(20, 0, 30, 10), 0, 0, kID_NULL);
    EXPECT_TRUE(label.HandleHotKey(key)); // cannot take the focus: consumed, nothing happens
    EXPECT_FALSE(label.IsBullseye());
    EXPECT_TRUE(field.HandleHotKey(key));
    EXPECT_TRUE(field.IsBullseye());
    // Already being the focus still counts as handled.
    EXPECT_TRUE(field.HandleHotKey(key));
    field.Deactivate();
    EXPECT_FALSE(field.HandleHotKey(key));
    // Each state is undone before the next is tried, so inactive, disabled and hidden are each the
    // single cause of their refusal.
    field.Activate();
    field.Disable();
    EXPECT_FALSE(field.HandleHotKey(key));
    field.Enable();
    field.Hide();
    EXPECT_FALSE(field.HandleHotKey(key));
}

TEST_F(PaneTest, TabStopsLeaveAPaneForItsParentAndComeBackToIt)
{
    // The tab order is group, first, last, after: a pane comes before its children, and children
    // before the pane's next sibling.
    CPane group(*root, CRectL(0, 0, 100, 100), kView_TabStop, 0, kID_NULL);
    CPane first(group, CRectL(0, 0, 10, 10), kView_TabStop, 0, kID_NULL);
    CPane last(group, CRectL(20, 0, 30, 10), kView_TabStop, 0, kID_NULL);
    CPane after(*root, CRectL(120, 0, 130, 10), kView_TabStop, 0, kID_NULL);
    EXPECT_EQ(group.NextTabStop(&last, true), &after); // forward past the last child: up
    EXPECT_EQ(group.NextTabStop(&first, false), &group); // backward past the first: the pane
    EXPECT_EQ(group.NextTabStop(&last, false), &first);
    EXPECT_EQ(after.NextTabStop(nullptr, true), &group); // wraps to the first of the window
}

TEST_F(PaneTest, FrameClicksRunClickFrameUnlessTheFocusChangeIsRefused)
{
    auto* p = new FramePane(*root, CRectL(10, 10, 50, 40), 0, 0, kID_NULL);
    p->GiveBorder(new RingBorder(3), false);
    // The ring covers 7 to 10 across on the left, so 8 hits the frame; the click at 20 below lies
    // inside the view.
    root->ClickView(CMouseClick(CPointD(8, 20), CKeyboardMod(), CSystemTime(1), kID_PrimaryButton, kMsg_MouseDown));
    EXPECT_EQ(p->frameClicks, 1); // cannot take the focus
    EXPECT_EQ(p->viewClicks, 0);
    root->ClickView(CMouseClick(CPointD(20, 20), CKeyboardMod(), CSystemTime(2), kID_PrimaryButton, kMsg_MouseDown));
    EXPECT_EQ(p->viewClicks, 1);

    auto* focusable = new FramePane(*root, CRectL(100, 10, 150, 40), kView_Bullseye, 0, kID_NULL);
    focusable->GiveBorder(new RingBorder(3), false);
    auto* holder = new FramePane(*root, CRectL(160, 10, 190, 40), kView_Bullseye, 0, kID_NULL);
    // The holder must have the focus before it starts refusing, because a click on the other pane
    // then has to ask it to surrender.
    ASSERT_TRUE(holder->BecomeBullseye(false));
    holder->refuse = true;
    root->ClickView(CMouseClick(CPointD(98, 20), CKeyboardMod(), CSystemTime(3), kID_PrimaryButton, kMsg_MouseDown));
    EXPECT_EQ(focusable->frameClicks, 0); // refused: nothing runs
    holder->refuse = false;
    root->ClickView(CMouseClick(CPointD(98, 20), CKeyboardMod(), CSystemTime(4), kID_PrimaryButton, kMsg_MouseDown));
    EXPECT_EQ(focusable->frameClicks, 1);
    EXPECT_TRUE(focusable->IsBullseye());
    root->ClickView(CMouseClick(CPointD(98, 20), CKeyboardMod(), CSystemTime(5), kID_PrimaryButton, kMsg_MouseDown));
    EXPECT_EQ(focusable->frameClicks, 2); // already the focus
    EXPECT_EQ(CView::GetMultiClickView(), nullptr); // frame clicks void the multi-click state
}

TEST_F(PaneTest, TargetedPaneWithATargetRingShowsItWhileActive)
{
    // Makes a new border at each call, as the ring below is removed and put back several times.
    CPane::SetTargetRingMaker([] { return new RingBorder(2); });
    CPane field(*root, CRectL(10, 10, 50, 40), kView_Bullseye | kView_TargetRing, 0, kID_NULL);
    EXPECT_EQ(field.GetBorder(), nullptr);
    ASSERT_TRUE(field.BecomeBullseye(false));
    ASSERT_NE(field.GetBorder(), nullptr);
    field.Deactivate();
    EXPECT_EQ(field.GetBorder(), nullptr);
    field.Activate();
    EXPECT_NE(field.GetBorder(), nullptr);
    // The root can take the focus because SetUp made it with kView_Bullseye; losing the focus
    // removes the ring although the field is still active.
    ASSERT_TRUE(root->BecomeBullseye(false));
    EXPECT_EQ(field.GetBorder(), nullptr);
}

TEST_F(PaneTest, TeardownAnnouncesTheDisposalAndLeavesTheParent)
{
    struct Listening : TestContext {
        using TestContext::TestContext;
        // Answers true for every command, so the announcements stop at this window, whose counter
        // is the one checked.
        bool HandleCommand(const CCommandMessage& m) override
        {
            if (m.ID() == kMsg_DisposePane)
                ++disposals;
            return true;
        }
        int disposals = 0;
    };
    Listening window(CRectL(0, 0, 100, 100));
    window.Open();
    auto* outer = new CPane(window, CRectL(0, 0, 50, 50), 0, 0, kID_NULL);
    // No pointer is kept: the inner pane is destroyed along with the outer one, which gives the
    // second of the two disposals counted below.
    new CPane(*outer, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    delete outer;
    EXPECT_EQ(window.disposals, 2);
    EXPECT_EQ(window.ChildCount(), 0u);
}

} // namespace
