// The view tree: two-part states, children, tips, tab stops and coordinate spaces.
#include <stdexcept>

#include "ViewFixture.h"
#include "framework/foundation/CKeyboardMessage.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Checks how views form a tree and what passes along it: visible and enabled states, focus and tab
// stops, lookups, coordinate offsets, start-up and destruction. Most tests build a small context
// with panes of their own, while two further fixtures supply a nested tab order and a pane at
// known offsets. A state has an own half, set on the view, and a half pushed down by its parent,
// and it takes effect when both are on. Opening the context pushes the parent's half, so tests on
// visibility or focus open it before they check.
class ViewTreeTest : public ViewTest {};

TEST_F(ViewTreeTest, OptionsGiveOwnStatesAndParentsPushTheOtherHalf)
{
    TestContext root(CRectL(0, 0, 200, 100));
    // The panes are locals declared after the root, so they are destroyed before it.
    CPane hidden(root, CRectL(0, 0, 10, 10), kView_Invisible | kView_Disabled, 0, kID_NULL);
    EXPECT_FALSE(hidden.IsShown());
    EXPECT_FALSE(hidden.IsEnabled());
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_FALSE(hidden.IsSeen()); // the root is not seen yet

    CPane plain(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    EXPECT_TRUE(plain.IsShown());
    EXPECT_FALSE(plain.IsVisible());
    // Opening reaches the children that are already attached, which turns on the half they were
    // lacking.
    root.Open();
    EXPECT_TRUE(plain.IsVisible());
    EXPECT_TRUE(plain.IsAble());
    EXPECT_TRUE(plain.IsActive());
    EXPECT_TRUE(hidden.IsSeen());
    EXPECT_FALSE(hidden.IsVisible()); // seen, but not shown
    hidden.Show();
    EXPECT_TRUE(hidden.IsVisible());
    // The root is already enabled, so setting the own half is enough to make the pane able.
    hidden.Enable();
    EXPECT_TRUE(hidden.IsAble());
}

TEST_F(ViewTreeTest, ChildHiddenByItselfStaysHiddenAndShowsWithItsParent)
{
    struct Step {
        const char* action;
        bool parentVisible, childVisible;
    };
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    CPane parent(root, CRectL(0, 0, 100, 100), 0, 0, kID_NULL);
    CPane child(parent, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    // The steps build on each other, so their order matters. Showing the child under a hidden
    // parent has no visible effect until the parent shows. Later the child is hidden by itself,
    // and showing the parent does not bring it back.
    const Step steps[] = {
        {"hide parent", false, false}, {"show child", false, false},  {"show parent", true, true},
        {"hide child", true, false},   {"hide parent", false, false}, {"show parent", true, false},
        {"show child", true, true},
    };
    for (const Step& s : steps) {
        // A string object makes the comparisons below go by text and not by pointer.
        const std::string a = s.action;
        if (a == "hide parent")
            parent.Hide();
        if (a == "show parent")
            parent.Show();
        if (a == "hide child")
            child.Hide();
        if (a == "show child")
            child.Show();
        EXPECT_EQ(parent.IsVisible(), s.parentVisible) << a;
        EXPECT_EQ(child.IsVisible(), s.childVisible) << a;
    }
}

TEST_F(ViewTreeTest, DisabledParentMakesChildIncapableWithoutTouchingItsOwnState)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    CPane parent(root, CRectL(0, 0, 100, 100), 0, 0, kID_NULL);
    CPane child(parent, CRectL(0, 0, 10, 10), kView_Disabled, 0, kID_NULL);
    parent.Disable();
    // Enabling the child sets its own half, while the parent still withholds the other.
    child.Enable();
    EXPECT_TRUE(child.IsEnabled());
    EXPECT_FALSE(child.IsAble());
    parent.Enable();
    EXPECT_TRUE(child.IsAble());
    // The reverse case: the parent goes off and on again, which must not enable a child that was
    // disabled by itself.
    child.Disable();
    parent.Disable();
    parent.Enable();
    EXPECT_FALSE(child.IsAble());
}

TEST_F(ViewTreeTest, HiddenOrDisabledViewCannotHoldTheFocus)
{
    TestContext root(CRectL(0, 0, 200, 100), kView_Bullseye); // the window takes the focus back
    root.Open();
    CPane field(root, CRectL(0, 0, 10, 10), kView_TabStop, 0, kID_NULL);
    ASSERT_TRUE(field.CanBullseye());
    ASSERT_TRUE(field.BecomeBullseye(false));
    // Hiding takes the focus away at once and does not just forbid taking it later.
    field.Hide();
    EXPECT_FALSE(field.CanBullseye());
    EXPECT_FALSE(field.IsBullseye());
    // Showing the field makes it able to take the focus again.
    field.Show();
    EXPECT_TRUE(field.CanBullseye());
    field.Disable();
    EXPECT_FALSE(field.CanTarget());
}

TEST_F(ViewTreeTest, InsertChildClampsTheIndexAndAppends)
{
    TestContext root(CRectL(0, 0, 200, 100));
    CPane a(root, CRectL(), 0, 0, kID_NULL), b(root, CRectL(), 0, 0, kID_NULL), c(root, CRectL(), 0, 0, kID_NULL);
    // An index of 100 is past the end, so the pane is appended as the fourth child at index 3.
    CPane p(root, 100, CRectL(), 0, 0, 0, 0, kID_NULL);
    ASSERT_EQ(root.ChildCount(), 4u);
    EXPECT_EQ(root.GetChild(3), &p);
    EXPECT_EQ(root.GetChildIndex(&p), 3u);
    // A view that is not a child gives the number of children, here 4, so a caller must compare
    // the result with the count before using it as an index.
    EXPECT_EQ(root.GetChildIndex(nullptr), 4u);
    // Inserting at 0 moves the others up by one, so a goes from 0 to 1.
    CPane first(root, 0, CRectL(), 0, 0, 0, 0, kID_NULL);
    EXPECT_EQ(root.GetChild(0), &first);
    EXPECT_EQ(root.GetChildIndex(&a), 1u);
}

TEST_F(ViewTreeTest, PaneWhoseAttachingThrowsIsNotLeftInTheList)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    CPane keeper(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    struct Fails : CPane {
        using CPane::CPane;
        void SetParent(CView* view) override
        {
            // Throws on attaching alone, so that taking the pane out of the tree still works.
            if (view)
                throw std::runtime_error("attach");
            CPane::SetParent(view);
        }
    };
    // Construction succeeds although it attaches the pane: while the base constructor runs, a
    // virtual call does not reach the override of the derived class.
    auto* f = new Fails(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    root.RemoveChild(f);
    // The insertion must undo itself when the attaching fails. Otherwise the root would keep a
    // child that never became attached.
    EXPECT_THROW(root.InsertChild(0, f), std::runtime_error);
    EXPECT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0), &keeper);
    // The pane is in no child list at this point, so the test deletes it itself.
    delete f;
}

TEST_F(ViewTreeTest, RemovedChildIsDetachedAndNotDeleted)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    auto* p = new CPane(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    root.RemoveChild(p);
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(p->GetParent(), nullptr);
    EXPECT_EQ(p->GetContext(), nullptr);
    // Detaching withdraws the parent's half of the state and keeps the pane's own. That is why the
    // pane is visible again as soon as it is inserted.
    EXPECT_FALSE(p->IsSeen());
    EXPECT_TRUE(p->IsShown());
    root.InsertChild(0, p);
    EXPECT_TRUE(p->IsVisible());
    // Null is ignored by both calls and must not leave an empty entry in the list.
    root.InsertChild(0, nullptr);
    root.RemoveChild(nullptr);
    EXPECT_EQ(root.ChildCount(), 1u);
    // Deleting a pane that is still attached also takes it out of its parent's list.
    delete p;
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST_F(ViewTreeTest, FindChildPanePrefersADirectChildOverAnEarlierDeeperOne)
{
    TestContext root(CRectL(0, 0, 200, 100));
    const CObjID id("Test/View/Target");
    CPane first(root, CRectL(), 0, 0, kID_NULL);
    // This pane comes first in a depth-first walk, while the next one with the same ID sits
    // directly under the root. The two lookups below differ in which one they prefer.
    CPane deep(first, CRectL(), 0, 0, id);
    CPane direct(root, CRectL(), 0, 0, id);
    EXPECT_EQ(root.FindChildPane(id, true), &direct);
    EXPECT_EQ(first.FindChildPane(id, false), &deep);
    EXPECT_EQ(root.FindChildPane(CObjID("Test/View/None"), true), nullptr);
    EXPECT_EQ(deep.FindParentView(kID_NULL, false), &first);
    EXPECT_EQ(root.Locate(id), static_cast<CMessenger*>(&deep)); // child order, depth first
}

TEST_F(ViewTreeTest, FindTipPrefersTheKindThenTheEarliestFallback)
{
    TestContext root(CRectL(0, 0, 200, 100));
    CPane v(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    v.AddTip("any", CTip::kTip);
    v.AddTip("able", CTip::kTipEnabled);
    ASSERT_NE(v.FindTip(2, 1), nullptr);
    // The tip made for the enabled state wins although the general one was added before it.
    EXPECT_EQ(v.FindTip(2, 1)->text.GetUTF8String(), "able");

    CPane w(root, CRectL(0, 0, 10, 10), 0, 0, kID_NULL);
    w.AddTip("first", CTip::kTip);
    w.AddTip("second", CTip::kTip);
    ASSERT_NE(w.FindTip(2, 1), nullptr);
    // No tip matches the state exactly, so the general tip that was added first is used.
    EXPECT_EQ(w.FindTip(2, 1)->text.GetUTF8String(), "first");
    EXPECT_EQ(w.FindTip(12, 10), nullptr);
    w.PrependTip(nullptr);
    EXPECT_EQ(w.FindTip(1, 1)->text.GetUTF8String(), "second");
}

TEST_F(ViewTreeTest, SetTargetingTabStopSetsAllThreeBits)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    CPane v(root, CRectL(), 0, 0, kID_NULL);
    EXPECT_FALSE(v.CanTarget());
    // Asking for a tab stop alone switches on the other two as well, because a stop must be able
    // to take the focus and be a target.
    v.SetTargeting(false, false, true);
    EXPECT_TRUE(v.IsTargetView());
    EXPECT_TRUE(v.IsBullseyeView());
    EXPECT_TRUE(v.IsTabStopView());
    EXPECT_TRUE(v.CanTabStop());
    // The call replaces the earlier setting: the target bit stays and the focus bit is cleared.
    v.SetTargeting(true, false, false);
    EXPECT_TRUE(v.CanTarget());
    EXPECT_FALSE(v.CanBullseye());
}

// Supplies a tree in which a walk must enter a group, pass over a hidden stop, leave the group
// again and skip a plain pane at the end. The pane pointers do not own what they point to.
class TabStopTest : public ViewTest {
protected:
    // root: a (stop), group { b (stop), hidden c (stop), d (stop) }, e (plain)
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 300, 100));
        a = new CPane(*root, CRectL(0, 0, 10, 10), kView_TabStop, 0, kID_NULL);
        group = new CPane(*root, CRectL(20, 0, 200, 50), kView_Target, 0, kID_NULL);
        b = new CPane(*group, CRectL(0, 0, 10, 10), kView_TabStop, 0, kID_NULL);
        c = new CPane(*group, CRectL(20, 0, 30, 10), kView_TabStop | kView_Invisible, 0, kID_NULL);
        d = new CPane(*group, CRectL(40, 0, 50, 10), kView_TabStop, 0, kID_NULL);
        e = new CPane(*root, CRectL(250, 0, 260, 10), 0, 0, kID_NULL);
        root->Open();
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    std::unique_ptr<TestContext> root;
    CPane *a, *group, *b, *c, *d, *e;
};

TEST_F(TabStopTest, WalksForwardAndBackwardWithWrapAround)
{
    struct Case {
        CPane* from;
        bool forward;
        CView* expected;
    };
    // Forward from b skips the hidden c and reaches d. From d the walk leaves the group, finds
    // that e is no stop and wraps to a. Backward, the same stops come in reverse order.
    const Case cases[] = {
        {a, true, b},  {b, true, d},  {d, true, a}, // wraps to the first
        {d, false, b}, {b, false, a}, {a, false, d}, // wraps to the last
    };
    for (const Case& k : cases) {
        // A pane asks its own children, then its parent from itself.
        EXPECT_EQ(k.from->NextTabStop(nullptr, k.forward), k.expected) << k.forward;
    }
    EXPECT_EQ(root->FirstTabStop(), a);
    EXPECT_EQ(root->LastTabStop(), d);
    EXPECT_EQ(root->NextTabStop(group, true), a); // nothing after the group: the first
}

TEST_F(TabStopTest, NoTabStopAtAllGivesNull)
{
    TestContext bare(CRectL(0, 0, 100, 100));
    bare.Open();
    // The pane can be a target but is no tab stop. With nothing to find, the walk must end with
    // null and not wrap around without end.
    CPane plain(bare, CRectL(0, 0, 10, 10), kView_Target, 0, kID_NULL);
    EXPECT_EQ(bare.NextTabStop(nullptr, true), nullptr);
    EXPECT_EQ(bare.NextTabStop(&plain, false), nullptr);
}

// Builds a Tab key message with the given modifiers.
CKeyboardMessage Tab(unsigned int mods)
{
    return CKeyboardMessage(kMsg_KeyChar, CKeyboardKey(48, 9), CKeyboardMod(mods), CSystemTime(0));
}

TEST_F(TabStopTest, TabMovesTheFocusShiftTabBackCommandTabIsNotTaken)
{
    ASSERT_TRUE(b->BecomeBullseye(false));
    // The focus goes from b to d, past the hidden c, and Shift brings it back to b.
    EXPECT_TRUE(b->HandleKeyboard(Tab(0)));
    EXPECT_TRUE(d->IsBullseye());
    EXPECT_TRUE(d->HandleKeyboard(Tab(CKeyboardMod::kShift)));
    EXPECT_TRUE(b->IsBullseye());
    // The result false leaves the message to other handlers, and the focus stays where it was.
    EXPECT_FALSE(b->HandleKeyboard(Tab(CKeyboardMod::kCommand)));
    EXPECT_TRUE(b->IsBullseye());
}

TEST_F(TabStopTest, TabIsConsumedWhenTheFocusRefusesToSurrender)
{
    Log unused;
    TestContext w(CRectL(0, 0, 100, 100));
    auto* stubborn = new RecordingPane(unused, "s", w, CRectL(0, 0, 10, 10), kView_TabStop, 0, kID_NULL);
    auto* next = new CPane(w, CRectL(20, 0, 30, 10), kView_TabStop, 0, kID_NULL);
    w.Open();
    ASSERT_TRUE(stubborn->BecomeBullseye(false));
    // Set after the pane has taken the focus, so that the refusal affects the move away from it.
    stubborn->refuseSurrender = true;
    // The key counts as handled even though the focus could not move, so it is not passed on as an
    // ordinary key.
    EXPECT_TRUE(stubborn->HandleKeyboard(Tab(0)));
    EXPECT_TRUE(stubborn->IsBullseye());
    EXPECT_FALSE(next->IsBullseye());
}

// Views at known places: root at (10, 20) in the port, a pane at (30, 40) with its
// view rectangle starting at (5, 7) and bounds starting at (-3, -4).
class CoordinateTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(10, 20, 310, 220));
        pane = new CPane(*root, CRectL(30, 40, 130, 140), 0, kBind_Scrollable, 200, 200, kID_NULL);
        // The bounds stay 200 x 200 but start at (-3, -4). Odd offsets that all differ make a
        // mixed-up or omitted one visible in the results.
        pane->SetViewBounds(CRectL(-3, -4, 197, 196), CPointL(5, 7), 0, 0, nullptr, false);
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    std::unique_ptr<TestContext> root;
    CPane* pane = nullptr;
};

TEST_F(CoordinateTest, OffsetsOfEachSpace)
{
    EXPECT_EQ(root->LocalToPortOffset(), CPointL(10, 20));
    // The sums below rest on this corner, so the test stops if the view does not start there.
    ASSERT_EQ(pane->GetView().left, 5);
    ASSERT_EQ(pane->GetView().top, 7);
    // The frame's corner less the view's: 30 - 5 = 25 and 40 - 7 = 33. Adding the root's (10, 20)
    // gives the port offset (35, 53). The normal offset undoes the bounds' corner (-3, -4).
    EXPECT_EQ(pane->LocalToEnclosureOffset(), CPointL(25, 33));
    EXPECT_EQ(pane->LocalToPortOffset(), CPointL(35, 53));
    EXPECT_EQ(pane->LocalToNormalOffset(), CPointL(3, 4));
    // The window's content is at (100, 200) on a 900-high screen, y up: its top-left
    // corner is at y 900 - 200 - 200 = 500 in framework screen coordinates.
    EXPECT_EQ(pane->LocalToGlobalOffset(), CPointL(135, 553));
}

TEST_F(CoordinateTest, EveryConversionRoundTrips)
{
    using Conv = void (CView::*)(CPointD&) const;
    const std::pair<Conv, Conv> spaces[] = {
        {&CView::LocalToNormal, &CView::NormalToLocal},
        {&CView::LocalToEnclosure, &CView::EnclosureToLocal},
        {&CView::LocalToPort, &CView::PortToLocal},
        {&CView::LocalToGlobal, &CView::GlobalToLocal},
    };
    for (const auto& [to, from] : spaces) {
        // Both numbers are exact in binary and so are their sums with whole offsets, which allows
        // a comparison without tolerance.
        CPointD p(1.25, -7.5);
        (pane->*to)(p);
        // Without this check, a pair of conversions that do nothing would pass the round trip.
        EXPECT_NE(p, CPointD(1.25, -7.5));
        (pane->*from)(p);
        EXPECT_EQ(p, CPointD(1.25, -7.5));
    }
    CRectL r(1, 2, 30, 40);
    pane->LocalToGlobal(r);
    EXPECT_EQ(r.right - r.left, 29);
    pane->GlobalToLocal(r);
    EXPECT_EQ(r, CRectL(1, 2, 30, 40));
    CRegion g = Union(Rect(0, 0, 5, 5), Rect(10, 10, 20, 30));
    const CRegion original(g);
    pane->LocalToEnclosure(g);
    // Both rectangles move by (25, 33), and the gap between them is kept.
    EXPECT_TRUE(SameRegion(g, Union(Rect(25, 33, 30, 38), Rect(35, 43, 45, 63))));
    pane->EnclosureToLocal(g);
    EXPECT_TRUE(SameRegion(g, original));
    CPointL q(3, 4);
    pane->LocalToPort(q);
    EXPECT_EQ(q, CPointL(38, 57));
}

TEST_F(CoordinateTest, DeviceConversionsAtFactorTwo)
{
    EXPECT_FLOAT_EQ(pane->GetBackingScaleFactor(), 1.0f);
    root->scale = 2.0f;
    int three = 3, seven = 7;
    pane->LogicalToDevice(three);
    // Whole numbers lose their fraction: 7 / 2 gives 3, so going to logical units and back need
    // not return the same value.
    pane->DeviceToLogical(seven);
    EXPECT_EQ(three, 6);
    EXPECT_EQ(seven, 3);
    CRectL r(1, 2, 5, 7);
    pane->LogicalToDevice(r);
    EXPECT_EQ(r, CRectL(2, 4, 10, 14));
    CRectL odd(3, 5, 7, 9);
    pane->DeviceToLogical(odd);
    // The four edges are halved one by one, each dropping its fraction: 3, 5, 7, 9 become 1, 2, 3,
    // 4.
    EXPECT_EQ(odd, CRectL(1, 2, 3, 4));
    CPointD p(1.5, 2.25);
    pane->LogicalToDevice(p);
    // Points with fractions are scaled without rounding.
    EXPECT_EQ(p, CPointD(3.0, 4.5));
    root->scale = 0.0f; // never divides by zero
    int v = 9;
    pane->DeviceToLogical(v);
    EXPECT_EQ(v, 9);
    root->scale = 0.5f; // rectangles shrink only above 1
    CRectL small(2, 2, 4, 4);
    pane->DeviceToLogical(small);
    EXPECT_EQ(small, CRectL(2, 2, 4, 4));
}

TEST_F(ViewTreeTest, InitializationRunsChildrenFirstAndOnce)
{
    struct Init : CPane {
        Init(std::vector<int>& order, int n, CView& parent) : CPane(parent, CRectL(), 0, 0, kID_NULL), o(order), id(n)
        {}
        // Records the moment of initialization, so the list shows the order in which the views are
        // reached.
        void InitializeView() override { o.push_back(id); }
        std::vector<int>& o;
        int id;
    };
    std::vector<int> order;
    TestContext root(CRectL(0, 0, 10, 10));
    auto* one = new Init(order, 1, root);
    new Init(order, 2, *one);
    new Init(order, 3, root);
    root.InitializeHierarchy();
    // The second call must add nothing, since views that are already initialized are skipped.
    root.InitializeHierarchy();
    // Children are taken last first, and a view follows its own children. That gives 3, then 2 as
    // the child of 1, then 1.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(root.IsInitialized());
}

TEST_F(ViewTreeTest, HidingTheMouseViewEndsItsHoverOnce)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    auto* v = new RecordingPane(log, "v", root, CRectL(10, 10, 50, 50), 0, 0, kID_NULL);
    // The point (20, 20) lies inside the pane, which makes it the view under the mouse.
    root.MouseInView(CMouseState(CPointD(20, 20), CKeyboardMod(), CSystemTime(0)));
    ASSERT_EQ(CView::GetMouseView(), v);
    v->Hide();
    EXPECT_EQ(log.Count("MouseLeave", "v"), 1);
    EXPECT_EQ(CView::GetMouseView(), nullptr);
    v->Show();
    // The pane has already lost the mouse, so hiding its parent must not report a second leave.
    root.Hide();
    EXPECT_EQ(log.Count("MouseLeave", "v"), 1);
}

TEST_F(ViewTreeTest, DestroyedViewIsForgottenByTheClassWideState)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    auto* v = new CPane(root, CRectL(10, 10, 50, 50), 0, 0, kID_NULL);
    root.MouseInView(CMouseState(CPointD(20, 20), CKeyboardMod(), CSystemTime(0)));
    CView::SetDragView(v);
    // Makes the pane the multi-click view, the third of the class-wide pointers that refer to it.
    v->SetFirstClick(CMouseClick(CPointD(1, 1), CKeyboardMod(), CSystemTime(0), kID_PrimaryButton, kMsg_MouseDown));
    // The destructor has to clear these pointers, or later mouse handling would use a deleted
    // view.
    delete v;
    EXPECT_EQ(CView::GetMouseView(), nullptr);
    EXPECT_EQ(CView::GetDragView(), nullptr);
    EXPECT_EQ(CView::GetMultiClickView(), nullptr);
}

TEST_F(ViewTreeTest, SetVacantClearsStateAndGeometry)
{
    TestContext root(CRectL(0, 0, 200, 100));
    root.Open();
    CPane v(root, CRectL(10, 10, 50, 50), kView_TabStop, 0, kID_NULL);
    // Clears the own half of the states together with the parent's, and the position and view
    // rectangle as well, although the pane was open and placed.
    v.SetVacant();
    EXPECT_EQ(v.GetState().Value(), 0u);
    EXPECT_EQ(v.GetView(), CRectL());
    EXPECT_EQ(v.GetLocation(), CPointL());
}

} // namespace
