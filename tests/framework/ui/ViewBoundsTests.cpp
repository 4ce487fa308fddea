// Binding, limits and bounds: how views follow their enclosures and content.
#include "ViewFixture.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Each test gets its own root of 400 by 300. Panes the tests put on the stack have to be gone
// before TearDown, because destroying the root deletes the children it still has.
class ViewBoundsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 400, 300));
        root->Open();
    }
    void TearDown() override
    {
        // The root goes first, while the process and class state that the base fixture takes down
        // is still there.
        root.reset();
        ViewTest::TearDown();
    }
    // Wraps the getter's out-parameter so that the rectangle can stand directly inside an
    // expectation.
    CRectL EnclosureView(const CView& v) const
    {
        CRectL r;
        v.GetEnclosureView(r);
        return r;
    }
    std::unique_ptr<TestContext> root;
};

TEST_F(ViewBoundsTest, ChildrenFollowAnEnclosureGrowingAtTheRight)
{
    struct Case {
        unsigned int binding;
        CRectL after;
    };
    // The enclosure's right edge moves by 50. A child fixed at the right shifts whole, from
    // 10...30 to 60...80; a sizeable one moves only its right edge, from 30 to 80; the left
    // bindings leave both edges alone.
    const Case cases[] = {
        {kBind_Fixed, CRectL(10, 10, 30, 20)},      {kBind_FixedLeft, CRectL(10, 10, 30, 20)},
        {kBind_FixedRight, CRectL(60, 10, 80, 20)}, {kBind_Sizeable, CRectL(10, 10, 80, 20)},
        {kBind_SizeLeft, CRectL(10, 10, 30, 20)},   {kBind_SizeRight, CRectL(10, 10, 80, 20)},
    };
    for (const Case& k : cases) {
        // Parent and child are built anew for each case, so no growth carries over. The child is
        // declared last and so destroyed first.
        CPane parent(*root, CRectL(0, 0, 100, 100), 0, 0, kID_NULL);
        CPane child(parent, CRectL(10, 10, 30, 20), 0, k.binding, kID_NULL);
        parent.SetViewSize(150, 100); // the parent's bounds grow by (0, 0, 50, 0)
        EXPECT_EQ(EnclosureView(child), k.after) << k.binding;
    }
}

TEST_F(ViewBoundsTest, CentredChildrenFollowTheCentreOfTheEnclosure)
{
    struct Case {
        unsigned int binding;
        CRectL after;
    };
    const Case cases[] = {
        {kBind_FixedMidX, CRectL(90, 0, 110, 10)}, // 20 wide, centred on 100
        {kBind_SizeMidX, CRectL(40, 0, 160, 10)}, // grows by 100 to 120, centred on 100
        {kBind_FixedCenterLeft, CRectL(80, 0, 100, 10)}, // its right edge on the centre line
        {kBind_FixedCenterRight, CRectL(100, 0, 120, 10)},
    };
    for (const Case& k : cases) {
        CPane parent(*root, CRectL(0, 0, 100, 100), 0, 0, kID_NULL);
        // The child starts at 3, off the centre, and that offset shows up in none of the expected
        // places: the binding places it by the centre line and its width alone.
        CPane child(parent, CRectL(3, 0, 23, 10), 0, k.binding, kID_NULL);
        parent.SetViewSize(200, 100); // bounds from 0...100 to 0...200
        EXPECT_EQ(EnclosureView(child), k.after) << k.binding;
    }
}

TEST_F(ViewBoundsTest, LimitOfContentNarrowerThanTheView)
{
    struct Case {
        unsigned int extra;
        int limitLeft, limitRight;
    };
    // The content is 40 wide in a view of 100, which leaves 60 to spare. Centring puts 30 on each
    // side (-30...70), the left limit puts all 60 after the content (0...100) and the right limit
    // puts them before it (40 - 100 = -60).
    const Case cases[] = {
        {0, -30, 70}, // centred: starts at bounds.left - 30
        {kBind_LimitLeft, 0, 100}, // starts at bounds.left
        {kBind_LimitRight, -60, 40}, // ends at bounds.right
    };
    for (const Case& k : cases) {
        CPane v(*root, CRectL(0, 0, 100, 50), 0, kBind_XScrollable | k.extra, 40, 50, kID_NULL);
        const CRectL limit = v.GetLimit();
        EXPECT_EQ(limit.left, k.limitLeft) << k.extra;
        EXPECT_EQ(limit.right, k.limitRight) << k.extra;
        EXPECT_EQ(limit.right - limit.left, 100);
        // The view lies inside the limit.
        EXPECT_GE(v.GetView().left, limit.left);
        EXPECT_LE(v.GetView().right, limit.right);
    }
}

TEST_F(ViewBoundsTest, ShrunkContentBringsTheViewOrTheContentBackInRange)
{
    CPane movesView(*root, CRectL(0, 0, 100, 50), 0, kBind_XScrollable, 300, 50, kID_NULL);
    // Scrolls the view to 200...300, flush with the right end of the content, so that shrinking
    // the content must leave it out of range.
    movesView.SetViewBounds(CRectL(0, 0, 300, 50), CPointL(200, 0), 0, 0, nullptr, false);
    ASSERT_EQ(movesView.GetView().left, 200);
    // Content ending at 150 can hold a view of 100 no further right than 150 - 100 = 50.
    movesView.SetBounds(CRectL(0, 0, 150, 50), false);
    EXPECT_EQ(movesView.GetView().left, 50);
    EXPECT_EQ(movesView.GetView().right, 150);

    // With big coordinates the bounds give way instead: the view stays at 200...300, and content
    // 150 wide ends at 300, so it now starts at 150.
    CPane movesBounds(*root, CRectL(0, 0, 100, 50), kView_BigCoordinates, kBind_XScrollable, 300, 50, kID_NULL);
    movesBounds.SetViewBounds(CRectL(0, 0, 300, 50), CPointL(200, 0), 0, 0, nullptr, false);
    const CRectL view = movesBounds.GetView();
    movesBounds.SetBounds(CRectL(0, 0, 150, 50), false);
    EXPECT_EQ(movesBounds.GetView(), view); // the view stays; the content moves under it
    EXPECT_EQ(movesBounds.GetBounds().right, view.right);
    EXPECT_EQ(movesBounds.GetBounds().right - movesBounds.GetBounds().left, 150);
}

TEST_F(ViewBoundsTest, SetBoundsKeepsTheViewAndMovesChildrenByTheChange)
{
    CPane v(*root, CRectL(0, 0, 100, 100), 0, kBind_Scrollable, 200, 200, kID_NULL);
    // The child's right edge lies 30 short of the content's end at 200. After the content grows by
    // 60 it must lie 30 short of 260, at 230, and its left edge at 150 + 60 = 210.
    CPane child(v, CRectL(150, 10, 170, 20), 0, kBind_FixedRight, kID_NULL);
    const CRectL view = v.GetView();
    v.SetBounds(CRectL(0, 0, 260, 200), false);
    EXPECT_EQ(v.GetView(), view);
    EXPECT_EQ(EnclosureView(child), CRectL(210, 10, 230, 20));
}

TEST_F(ViewBoundsTest, UnchangedSizeOrPlaceChangesNothing)
{
    CPane v(*root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
    // Clears what opening the root and adding the pane left invalid; otherwise the empty region
    // expected below would say nothing about the two calls.
    root->ValidateContext(Rect(0, 0, 400, 300));
    v.SetViewSize(50, 50);
    v.SetEnclosureView(CRectL(10, 10, 60, 60));
    CRegion invalid;
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    // Moving by 10 to the right joins 10...60 and 20...70 into the single rectangle 10...70.
    v.SetEnclosureView(CRectL(20, 10, 70, 60));
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(SameRegion(invalid, Rect(10, 10, 70, 60))); // the old place and the new
    EXPECT_EQ(EnclosureView(v), CRectL(20, 10, 70, 60));
}

TEST_F(ViewBoundsTest, PortCoordinatesViewStartsAtItsLocationInThePort)
{
    CPane holder(*root, CRectL(30, 40, 230, 240), 0, 0, kID_NULL);
    ASSERT_EQ(holder.LocalToPortOffset(), CPointL(30, 40));
    // The local origin is the port's own, so the view begins at the holder's offset plus its
    // location: 30 + 5 = 35 and 40 + 6 = 46. That is why its offset to the port is zero.
    CPane v(holder, CRectL(5, 6, 25, 26), 0, kBind_PortCoordinates | kBind_Sizeable, kID_NULL);
    EXPECT_EQ(v.GetView(), CRectL(35, 46, 55, 66));
    EXPECT_EQ(v.LocalToPortOffset(), CPointL(0, 0));
    // Only the width changes, from 200 to 250, so the child's width goes from 20 to 70.
    holder.SetViewSize(250, 200);
    EXPECT_EQ(v.GetView().left, v.GetLocation().h + 30);
    EXPECT_EQ(v.GetView().top, v.GetLocation().v + 40);
    EXPECT_EQ(v.GetView().right - v.GetView().left, 70); // sizeable: grew with the holder
}

TEST_F(ViewBoundsTest, PinsDecideWhichLocalEdgesMove)
{
    struct Case {
        unsigned int pins;
        CRectL view;
    };
    // The left edge moves by -10 and the right by 20, so the width goes from 20 to 50. The pinned
    // local edge keeps its value and the other takes the whole difference: a right edge held at 20
    // gives a left of 20 - 50 = -30. Without a pin each edge moves by its own change, to -10 and
    // 40. No flag acts like a left pin.
    const Case cases[] = {
        {0, CRectL(0, 0, 50, 30)},
        {kBind_PinLeft, CRectL(0, 0, 50, 30)},
        {kBind_PinRight, CRectL(-30, 0, 20, 30)},
        {kBind_XNoPin, CRectL(-10, 0, 40, 30)},
    };
    for (const Case& k : cases) {
        CPane v(*root, CRectL(10, 10, 30, 40), 0, k.pins, kID_NULL);
        v.ChangeEnclosureView(CRectL(-10, 0, 20, 0));
        EXPECT_EQ(v.GetView(), k.view) << k.pins;
        // The pins change only local coordinates; the place in the enclosure is the same in each
        // case.
        EXPECT_EQ(EnclosureView(v), CRectL(0, 10, 50, 40));
    }
}

TEST_F(ViewBoundsTest, RootContextBindingAndSizes)
{
    EXPECT_EQ(root->GetBinding().Value(), 3075u);
    EXPECT_EQ(root->GetMinSize(), CPointL(0, 0));
    // 0x7FFFFFFF is the largest signed 32-bit value, so adding to this maximum in 32 bits would
    // overflow.
    EXPECT_EQ(root->GetMaxSize(), CPointL(0x7FFFFFFF, 0x7FFFFFFF));
    CRectL interior;
    root->GetInterior(interior, 0);
    EXPECT_EQ(interior, root->GetBounds());
}

} // namespace
