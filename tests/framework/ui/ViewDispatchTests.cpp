// Mouse, tip and wheel dispatch down the view tree.
#include "ViewFixture.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// The position is in the coordinates of the view the click is handed to; handed to the root here,
// these are port coordinates. The same helper feeds MouseUpView, so there the function called, not
// the message, makes it a release.
CMouseClick At(double x, double y, double t, CObjID button = kID_PrimaryButton, unsigned int mods = 0)
{
    return CMouseClick(CPointD(x, y), CKeyboardMod(mods), CSystemTime(t), button, kMsg_MouseDown);
}

CMouseState Hover(double x, double y, unsigned int mods = 0)
{
    return CMouseState(CPointD(x, y), CKeyboardMod(mods), CSystemTime(0));
}

// A and B overlap in 40...60 both ways. A is created first and is in front there, which the clip
// and hit expectations rely on. The root deletes both panes, so the raw pointers are dead once it
// is reset.
class DispatchTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<RecordingContext>(log, "root", CRectL(0, 0, 200, 100));
        a = new RecordingPane(log, "A", *root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
        b = new RecordingPane(log, "B", *root, CRectL(40, 40, 90, 90), 0, 0, kID_NULL);
        root->Open();
        // Gives the port a known clip, so that tests can work out the narrowed clips and check
        // that the full one comes back.
        root->SetClipRegion(all);
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    const CRegion all = Rect(0, 0, 200, 100);
    std::unique_ptr<RecordingContext> root;
    RecordingPane *a = nullptr, *b = nullptr;
};

TEST_F(DispatchTest, ClickDescendsToTheFrontPaneWithTheClipNarrowed)
{
    // The point arrives in A's coordinates, 45 - 10 = 35. The origin is added to a port position
    // to get a local one, hence -10, and the clip is A's own area from zero.
    root->ClickView(At(45, 45, 1)); // inside both: the first child takes it
    ASSERT_EQ(log.Names("Click"), std::vector<std::string>{"A"});
    EXPECT_EQ(a->lastClick, CPointD(35, 35));
    EXPECT_EQ(a->lastOrigin, CPointL(-10, -10));
    EXPECT_TRUE(SameRegion(a->lastClip, Rect(0, 0, 50, 50)));

    log.Clear();
    // In B's coordinates the point is 70 - 40 = 30, and A's corner reaches to 60 - 40 = 20, so the
    // square 0...20 is cut from B's clip.
    root->ClickView(At(70, 70, 2)); // B, clipped to what A does not cover
    ASSERT_EQ(log.Names("Click"), std::vector<std::string>{"B"});
    EXPECT_EQ(b->lastClick, CPointD(30, 30));
    EXPECT_TRUE(SameRegion(b->lastClip, Minus(Rect(0, 0, 50, 50), Rect(0, 0, 20, 20))));

    log.Clear();
    root->ClickView(At(150, 50, 3)); // no child: the root, clipped to what no child covers
    ASSERT_EQ(log.Names("Click"), std::vector<std::string>{"root"});
    EXPECT_TRUE(SameRegion(root->lastClip, Minus(all, Union(Rect(10, 10, 60, 60), Rect(40, 40, 90, 90)))));
    EXPECT_EQ(root->GetOrigin(), CPointL(0, 0));
    CRegion clip;
    root->GetClipRegion(clip);
    EXPECT_TRUE(SameRegion(clip, all)); // the scopes put the port back
}

TEST_F(DispatchTest, ChildIgnoringMouseEventsHidesItsAreaButLetsTheClickThrough)
{
    a->SetIgnoreMouseEvents(true);
    // Only A lies at this point. The click passes to the root, yet A's area is still taken out of
    // the root's clip.
    root->ClickView(At(20, 20, 1));
    ASSERT_EQ(log.Names("Click"), std::vector<std::string>{"root"});
    EXPECT_TRUE(SameRegion(root->lastClip, Minus(all, Union(Rect(10, 10, 60, 60), Rect(40, 40, 90, 90)))));
    log.Clear();
    root->ClickView(At(50, 50, 2)); // behind A lies B
    EXPECT_EQ(log.Names("Click"), std::vector<std::string>{"B"});
    a->ReceiveMouseWheel(Hover(1, 1), kWheelAxis_Vertical, 3); // never asked: it goes to the parent
    EXPECT_EQ(log.Count("Wheel", "A"), 0);
    EXPECT_EQ(log.Count("Wheel", "root"), 1);
}

TEST_F(DispatchTest, MultiClicksCountWithinThreeUnitsAndTheDoubleClickTime)
{
    struct Case {
        double dx, dy, dt;
        CObjID button;
        bool continues;
    };
    // The distance limit is exclusive (2.9 counts, 3.0 does not) while the time limit is inclusive
    // (0.5 counts, 0.6 does not). Another button starts a new count even at the same place and in
    // time. The values at the edges, 3.0 and 0.5, are exact in binary, so rounding does not decide
    // them.
    const Case cases[] = {
        {2.9, 0, 0.1, kID_PrimaryButton, true},  {0, 2.9, 0.1, kID_PrimaryButton, true},
        {3.0, 0, 0.1, kID_PrimaryButton, false}, {0, 3.0, 0.1, kID_PrimaryButton, false},
        {0, 0, 0.5, kID_PrimaryButton, true},    {0, 0, 0.6, kID_PrimaryButton, false},
        {0, 0, 0.1, kID_ContextButton, false},
    };
    double t = 10;
    for (const Case& k : cases) {
        // Drops the click recorded by the case before, so that the first click below counts as
        // one.
        CView::VoidMultiClick();
        t += 10;
        root->ClickView(At(150, 50, t));
        // Forgets the first click, so that the log holds only what the second one caused.
        log.Clear();
        root->ClickView(At(150 + k.dx, 50 + k.dy, t + k.dt, k.button));
        EXPECT_EQ(log.Count("MultiClick2", "root"), k.continues ? 1 : 0) << k.dx << " " << k.dy << " " << k.dt;
        EXPECT_EQ(CView::GetMultiClickCount(), k.continues ? 2u : 1u);
    }
}

TEST_F(DispatchTest, ConsumedMultiClickEndsTheClickAndAThirdCountsThree)
{
    // A view that answers true has consumed the multi-click, and no Click follows it. So the
    // single Click in the log comes from the first press.
    root->multiClickAnswer = true;
    root->ClickView(At(150, 50, 1.0));
    root->ClickView(At(150, 50, 1.1));
    root->ClickView(At(151, 50, 1.2));
    EXPECT_EQ(log.Names("Click"), std::vector<std::string>{"root"});
    EXPECT_EQ(log.Count("MultiClick2"), 1);
    EXPECT_EQ(log.Count("MultiClick3"), 1);
}

TEST_F(DispatchTest, ControlClickIsContextualOnlyWithTheOption)
{
    // The three clicks are 4 apart in time, so none of them turns into a multi-click and hides the
    // difference.
    root->ClickView(At(150, 50, 1, kID_PrimaryButton, CKeyboardMod::kControl));
    EXPECT_EQ(log.Count("Click", "root"), 1);
    root->SetContextualClick(true);
    root->ClickView(At(150, 50, 5, kID_PrimaryButton, CKeyboardMod::kControl));
    EXPECT_EQ(log.Count("ClickContextual", "root"), 1);
    // Control together with Shift goes to Click even with the option on, which makes the second
    // plain Click of the test.
    root->ClickView(At(150, 50, 9, kID_PrimaryButton, CKeyboardMod::kControl | CKeyboardMod::kShift));
    EXPECT_EQ(log.Count("Click", "root"), 2);
}

TEST_F(DispatchTest, MultiOnMouseUpReportsTheDoubleClickOnTheSecondRelease)
{
    for (bool consumed : {false, true}) {
        // The times start again at 1.0 in each pass, so the recorded click of the pass before has
        // to go.
        CView::VoidMultiClick();
        log.Clear();
        // With this option the second press is an ordinary Click and the count is reported on its
        // release. If the view consumes it, the MouseUp that would follow is left out.
        root->SetMultiOnMouseUp(true);
        root->multiClickAnswer = consumed;
        root->ClickView(At(150, 50, 1.0));
        root->MouseUpView(At(150, 50, 1.05));
        root->ClickView(At(150, 50, 1.1));
        root->MouseUpView(At(150, 50, 1.15));
        std::vector<std::string> seen;
        for (const Call& c : log.calls)
            seen.push_back(c.what);
        const std::vector<std::string> expected = consumed
            ? std::vector<std::string>{"Click", "MouseUp", "Click", "MultiClick2"}
            : std::vector<std::string>{"Click", "MouseUp", "Click", "MultiClick2", "MouseUp"};
        EXPECT_EQ(seen, expected) << consumed;
    }
}

TEST_F(DispatchTest, RefusedFocusChangeEndsTheClickSilently)
{
    auto* field = new RecordingPane(log, "field", *root, CRectL(100, 0, 150, 30), kView_Bullseye, 0, kID_NULL);
    auto* other = new RecordingPane(log, "other", *root, CRectL(100, 40, 150, 70), kView_Bullseye, 0, kID_NULL);
    auto* plain = new RecordingPane(log, "plain", *root, CRectL(160, 40, 190, 70), 0, 0, kID_NULL);
    ASSERT_TRUE(field->BecomeBullseye(false));
    field->refuseSurrender = true;
    root->ClickView(At(110, 10, 1)); // the focus itself: no change asked
    ASSERT_EQ(log.Count("Click", "field"), 1);
    // Refused clicks must leave the multi-click record as it is, so the recorded view is kept for
    // comparison.
    const CView* recorded = CView::GetMultiClickView();
    log.Clear();
    root->ClickView(At(110, 50, 2));
    root->ClickView(At(170, 50, 3)); // takes no focus, but the focus must agree to lose it
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(CView::GetMultiClickView(), recorded);
    EXPECT_TRUE(field->IsBullseye());
    // The same click as before, now with consent: the focus moves first and the view then gets its
    // Click.
    field->refuseSurrender = false;
    root->ClickView(At(110, 50, 4));
    EXPECT_TRUE(other->IsBullseye());
    EXPECT_EQ(log.Count("Click", "other"), 1);
    (void)plain;
}

TEST_F(DispatchTest, ClickOnTheFocusBringsItsWindowToTheKeyboard)
{
    // Plays the window system's part: the window is not key until MakeKeyWindow is called, and
    // each such request is kept.
    struct Focus : CMessenger::WindowFocus {
        bool IsKeyWindow(COSWindow) override { return key; }
        bool CanBecomeKey(COSWindow) override { return true; }
        void MakeKeyWindow(COSWindow w) override
        {
            made.push_back(w);
            key = true;
        }
        void FocusContentView(COSWindow) override {}
        bool key = false;
        std::vector<COSWindow> made;
    };
    struct Windowed : RecordingPane {
        using RecordingPane::RecordingPane;
        // The pane's own address serves as its window handle, so the requests can be compared with
        // the pane itself.
        COSWindow OSWindowTarget() const override { return const_cast<Windowed*>(this); }
    };
    auto* field = new Windowed(log, "field", *root, CRectL(100, 0, 150, 30), kView_Bullseye, 0, kID_NULL);
    ASSERT_TRUE(field->BecomeBullseye(false));
    Focus focus;
    CMessenger::SetWindowFocus(&focus);
    root->ClickView(At(110, 10, 1));
    root->ClickView(At(110, 10, 5));
    // The object is a local of this test, so the messenger must let go of it before it leaves
    // scope. For the same reason no ASSERT, which would return early, stands between the two
    // calls.
    CMessenger::SetWindowFocus(nullptr);
    EXPECT_EQ(focus.made, std::vector<COSWindow>{field}); // once: then it is key
    EXPECT_EQ(log.Count("Click", "field"), 2);
}

TEST_F(DispatchTest, WheelFallsBackToTheParentInItsCoordinates)
{
    auto* inner = new RecordingPane(log, "inner", *b, CRectL(5, 6, 25, 26), 0, 0, kID_NULL);
    b->takesWheel = true;
    // The position is shifted by the view's location at each step up: (1, 2) in inner is (6, 8) in
    // B, as inner lies at (5, 6), and (46, 48) in the root, as B lies at (40, 40).
    EXPECT_TRUE(inner->ReceiveMouseWheel(Hover(1, 2), kWheelAxis_Vertical, -3));
    EXPECT_EQ(log.Names("Wheel"), (std::vector<std::string>{"inner", "B"}));
    EXPECT_EQ(b->lastWheel, CPointD(6, 8));
    b->takesWheel = false;
    log.Clear();
    EXPECT_FALSE(inner->ReceiveMouseWheel(Hover(1, 2), kWheelAxis_Vertical, -3)); // nobody up to the root
    EXPECT_EQ(root->lastWheel, CPointD(46, 48));
    EXPECT_FALSE(inner->ReceiveMouseScroll(Hover(1, 2), CPointL(0, 4)));
}

TEST_F(DispatchTest, HoverMakesTheViewUnderTheMouseTheMouseView)
{
    root->MouseInView(Hover(20, 20));
    EXPECT_EQ(CView::GetMouseView(), a);
    EXPECT_EQ(log.Names("MouseEnter"), std::vector<std::string>{"A"});
    // Still inside A: no second enter, but the cursor is set again on each hover.
    root->MouseInView(Hover(21, 21));
    EXPECT_EQ(log.Count("MouseEnter"), 1);
    EXPECT_EQ(log.Count("SetCursor", "A"), 2);
    root->MouseInView(Hover(150, 50));
    EXPECT_EQ(log.Names("MouseLeave"), std::vector<std::string>{"A"});
    EXPECT_EQ(CView::GetMouseView(), root.get());
    // Right and bottom edges are exclusive, so 59.9 still belongs to A and 60.0 to B. A point
    // outside the root comes back as the root, not as null.
    EXPECT_EQ(root->FindViewByLocation(CPointD(59.9, 59.9)), a);
    EXPECT_EQ(root->FindViewByLocation(CPointD(60.0, 60.0)), b);
    EXPECT_EQ(root->FindViewByLocation(CPointD(-1, 5)), root.get());
}

TEST_F(DispatchTest, DisabledChildLeavesTheHoverToItsParent)
{
    // A disabled child is passed over, so the root becomes the mouse view and sets the cursor,
    // although the point lies in A.
    a->Disable();
    root->MouseInView(Hover(20, 20));
    EXPECT_EQ(CView::GetMouseView(), root.get());
    EXPECT_EQ(log.Count("SetCursor", "root"), 1);
    EXPECT_EQ(log.Count("SetCursor", "A"), 0);
}

TEST_F(DispatchTest, TipsFollowTheStateTheyAreDefinedFor)
{
    a->AddTip("any state", CTip::kTip);
    b->AddTip("only while able", CTip::kTipEnabled);
    root->MouseInView(Hover(20, 20));
    ASSERT_NE(CTip::GetCurrentTip(), nullptr);
    EXPECT_EQ(CTip::GetCurrentTip()->text.GetUTF8String(), "any state");
    root->MouseInView(Hover(80, 80));
    ASSERT_NE(CTip::GetCurrentTip(), nullptr);
    EXPECT_EQ(CTip::GetCurrentTip()->text.GetUTF8String(), "only while able");
    // Not able: the tips are asked of a view that is the mouse view all the same.
    a->Disable();
    b->Disable();
    // Hovering would not choose a disabled pane, so A is made the mouse view by hand before its
    // tip is asked for.
    CView::SetMouseView(a, Hover(5, 5));
    a->SetTip(Hover(5, 5));
    ASSERT_NE(CTip::GetCurrentTip(), nullptr);
    EXPECT_EQ(CTip::GetCurrentTip()->text.GetUTF8String(), "any state");
    // A failed search also takes down the tip that A put up just before.
    b->SetTip(Hover(5, 5)); // none for the disabled state: the root has none either
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
}

} // namespace
