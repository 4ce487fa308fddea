// The canvas adapter's tracker protocol, keys, idle time, drawing and coordinate
// paths over a layered view of recording layers.
#include "CanvasFixture.h"
#include "core/images/ImagePixel.h"
#include "core/tools/HandTracker.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "platform/ui/RunLoop.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/KalvexFrameworkView.h"
#include "support/ShellDocument.h"

namespace {

using namespace canvastest;
using Tavolin::KalvexFrameworkView;
using Tavolin::KeyEvent;
using Tavolin::Point;
using Tavolin::Rect;

// The pane and the layered view point at each other, and a recording layer writes down each call
// it gets in steps. Tests drive the pane as the framework would and then read steps to see what
// reached the layers and trackers, and in which order.
class FrameworkViewTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // Created as a child of root, which deletes it in TearDown; the fixture keeps a plain
        // pointer.
        pane = new KalvexFrameworkView(*root, CRectL(0, 0, 200, 100), 0, kBind_Scrollable, kID_NULL);
        layered = std::make_unique<Tavolin::LayeredView>(pane);
        pane->SetLayeredView(layered.get());
        auto recording = std::make_unique<RecordingLayer>(steps);
        // The pointer is taken before the layer is moved into the layered view, which owns it from
        // then on.
        layer = recording.get();
        layered->InstallLayer(std::move(recording));
        // Zoom 1 with the data origin at the local origin: local and data agree.
        layered->ResizeDataSize(Point<int>(1000, 1000), false);
        // (100, 50) is the middle of the 200 x 100 pane, so centring on it leaves the data origin
        // at the pane's corner. The two assertions below guard this, since the tests use local
        // points as data points without converting them.
        layered->SetZoom(1.0, Point<double>(100, 50));
        ASSERT_EQ(pane->GetScrollPosition(), CPointL(0, 0));
        ASSERT_EQ(layered->GetTranslation(), Point<int>(0, 0));
        // An inactive pane refuses keys, so the key tests depend on this.
        pane->Activate();
    }
    void TearDown() override
    {
        // The order matters: a tracker left by a test goes while the pane and its layers still
        // exist, then the pane goes while the layered view it points to is still there, and the
        // base fixture is taken down last.
        pane->SetCurrentTracker(nullptr);
        root->DeleteAllChildren();
        layered.reset();
        CanvasTest::TearDown();
    }
    KalvexFrameworkView* pane = nullptr;
    std::unique_ptr<Tavolin::LayeredView> layered;
    RecordingLayer* layer = nullptr;
};

TEST_F(FrameworkViewTest, ClickModifiersReachTheTrackerTranslated)
{
    struct Case {
        unsigned int framework;
        Tavolin::EKeyModifiers core;
    } cases[] = {
        {0, Tavolin::kNoModifiers},
        {CKeyboardMod::kCommand, Tavolin::kCommandKey},
        {CKeyboardMod::kOption, Tavolin::kOptionKey},
        {CKeyboardMod::kShift, Tavolin::kShiftKey},
        {CKeyboardMod::kControl, Tavolin::kNoModifiers},
    };
    for (const Case& c : cases) {
        // Also drops the End and Delete that the previous case's mouse-up recorded.
        steps.all.clear();
        pane->Click(ClickAt(CPointD(10.4, 20.5), c.framework));
        ASSERT_EQ(steps.all.size(), 2u);
        EXPECT_EQ(steps.all[0].what, "Begin");
        EXPECT_EQ(steps.all[1].what, "Continue");
        for (const Step& s : steps.all) {
            EXPECT_EQ(s.modifiers, c.core) << c.framework;
            // Rounded half away from zero before it becomes a data point.
            EXPECT_EQ(s.point, Point<double>(10, 21));
        }
        // Ends the drag, because a click with a tracker still current would first end that one and
        // the count of two steps would no longer hold.
        EXPECT_TRUE(pane->ProcessMouseUp());
    }
}

TEST_F(FrameworkViewTest, ClickDuringADragEndsTheOldTrackerFirst)
{
    pane->Click(ClickAt(CPointD(10, 10), CKeyboardMod::kShift));
    pane->Click(ClickAt(CPointD(50, 60)));
    // The number after each name tells the trackers apart. The first is ended and deleted before
    // the second begins, so two are never active together.
    const std::vector<std::string> expected = {"Begin1", "Continue1", "End1", "Delete1", "Begin2", "Continue2"};
    EXPECT_EQ(steps.Names(), expected);
    // Ended where and how it was last told, not at the new click.
    EXPECT_EQ(steps.all[2].point, Point<double>(10, 10));
    EXPECT_EQ(steps.all[2].modifiers, Tavolin::kShiftKey);
    EXPECT_TRUE(pane->ProcessMouseUp());
    EXPECT_EQ(pane->GetCurrentTracker(), nullptr);
}

TEST_F(FrameworkViewTest, MouseUpEndsTheDragAtTheMouseWithTheLastModifiers)
{
    // With no tracker there is nothing to end: the mouse-up is reported as not handled and no
    // layer hears of it.
    EXPECT_FALSE(pane->ProcessMouseUp());
    EXPECT_TRUE(steps.all.empty());

    pane->Click(ClickAt(CPointD(5, 5)));
    // The pane checks the real button state before it continues a drag, so the press has to be
    // simulated as well as the click.
    PressButton(true);
    MoveMouseTo(*pane, CPointD(30, 40));
    pane->SetCursor(CMouseState(CPointD(30, 40), CKeyboardMod(CKeyboardMod::kOption), CSystemTime(0)));
    ASSERT_EQ(steps.all.back().what, "Continue");
    EXPECT_EQ(steps.all.back().point, Point<double>(30, 40));
    // The mouse moves without a SetCursor call, so the pane can learn of (70, 80) only by asking
    // for the mouse's position when the button comes up.
    MoveMouseTo(*pane, CPointD(70, 80));
    PressButton(false);
    EXPECT_TRUE(pane->ProcessMouseUp());
    const Step& end = steps.all[steps.all.size() - 2];
    EXPECT_EQ(end.what, "End");
    EXPECT_EQ(end.point, Point<double>(70, 80));
    // ProcessMouseUp is given no modifiers, so Option must have been remembered from the last
    // SetCursor.
    EXPECT_EQ(end.modifiers, Tavolin::kOptionKey);
    EXPECT_EQ(steps.all.back().what, "Delete");
    EXPECT_FALSE(pane->ProcessMouseUp());
}

TEST_F(FrameworkViewTest, MovesProbeOnceAndAStillMouseCostsNothing)
{
    MoveMouseTo(*pane, CPointD(12, 34));
    const CMouseState state(CPointD(12, 34), CKeyboardMod(0), CSystemTime(0));
    pane->SetCursor(state);
    // With no drag under way, a move acquires a tracker just to ask it about the point and then
    // drops it, which is why none is current afterwards.
    const std::vector<std::string> probe = {"Probe1", "Delete1"};
    EXPECT_EQ(steps.Names(), probe);
    EXPECT_EQ(steps.all[0].point, Point<double>(12, 34));
    EXPECT_EQ(pane->GetCurrentTracker(), nullptr);

    pane->SetCursor(state);
    EXPECT_EQ(steps.all.size(), 2u);
    // Other modifiers at the same place probe again.
    pane->SetCursor(CMouseState(CPointD(12, 34), CKeyboardMod(CKeyboardMod::kCommand), CSystemTime(0)));
    EXPECT_EQ(steps.Count("Probe"), 2);

    // A key forgets the place, so the next move probes even where the mouse stayed.
    pane->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(0), CSystemTime(0)));
    EXPECT_EQ(pane->GetLastMouseLocation(), CPointD(0, 0));
    // Same place and same modifiers as the last probe, so this third probe can come only from the
    // key having cleared the remembered location.
    pane->SetCursor(CMouseState(CPointD(12, 34), CKeyboardMod(CKeyboardMod::kCommand), CSystemTime(0)));
    EXPECT_EQ(steps.Count("Probe"), 3);
}

// A document for the hand-tool switch, and the live keyboard.
class DocumentShell : public Tavolin::CanvasShell {
public:
    // Install hands back the shell that was there before, and the destructor restores it. Shells
    // must therefore be destroyed in the reverse order of their creation.
    DocumentShell() { previous = Install(this); }
    ~DocumentShell() override { Install(previous); }
    Tavolin::Document* GetCanvasDocument() const override { return &scene.document; }
    // Mutable because the const accessor above hands out a pointer through which the document can
    // be changed.
    mutable support::ShellDocument scene;
    Tavolin::CanvasShell* previous = nullptr;
};

void HoldKey(Native::Application& app, unsigned int keyCode, bool down)
{
    Native::Event e;
    e.type = down ? Native::EventType::KeyDown : Native::EventType::KeyUp;
    e.keyCode = keyCode;
    app.ReceiveEvent(e);
    // Receiving the event is what changes the live key state. The queue is then emptied, with a
    // mask that has every bit set, so that the event itself is not handled later.
    app.DiscardEvents(~Native::EventMask(0));
}

TEST_F(FrameworkViewTest, TheTemporaryHandZoomsWhileCommandOrOptionIsHeld)
{
    DocumentShell shell;
    Tavolin::DocumentData& data = shell.scene.Data();
    // In hand mode the hand turns into the zoom tool while Command or Option is down, and back
    // once neither is; Shift does not count. Outside hand mode, or with another tool chosen, the
    // tool must stay as it was.
    struct Case {
        bool handMode;
        Tavolin::ToolID before;
        unsigned int key; // 0 none, 55 Command, 58 Option, 56 Shift
        Tavolin::ToolID after;
    } cases[] = {
        {true, Tavolin::kToolHand, 55, Tavolin::kToolZoom},  {true, Tavolin::kToolHand, 58, Tavolin::kToolZoom},
        {true, Tavolin::kToolZoom, 0, Tavolin::kToolHand},   {true, Tavolin::kToolZoom, 56, Tavolin::kToolHand},
        {false, Tavolin::kToolHand, 55, Tavolin::kToolHand}, {true, Tavolin::kToolMarquee, 55, Tavolin::kToolMarquee},
    };
    double x = 10;
    for (const Case& c : cases) {
        data.SetCurTool(c.before);
        data.SetHandToolMode(c.handMode);
        if (c.key != 0)
            HoldKey(*app, c.key, true);
        x += 1; // a new place, so the move is not skipped
        MoveMouseTo(*pane, CPointD(x, 10));
        // The message carries no modifiers, yet the Command and Option rows expect a switch, so
        // the pane has to read the live keyboard here.
        pane->SetCursor(CMouseState(CPointD(x, 10), CKeyboardMod(0), CSystemTime(0)));
        // Released before the check, so a failing case does not leave its key down for the next
        // one.
        if (c.key != 0)
            HoldKey(*app, c.key, false);
        EXPECT_EQ(data.GetCurTool(), c.after) << c.before << " " << c.key;
    }
    data.SetHandToolMode(false);
}

// Hands out the hand tool's tracker, which scrolls the pane under the mouse.
class HandLayer : public Tavolin::Layer {
public:
    explicit HandLayer(Tavolin::LayeredView* view) : Tavolin::Layer(kBaseLayer, true), view_(view) {}
    std::unique_ptr<Tavolin::Tracker> DoAcquireTracker(const Point<double>&, bool) override
    {
        return std::make_unique<Tavolin::HandTracker>(view_);
    }

private:
    Tavolin::LayeredView* view_;
};

TEST_F(FrameworkViewTest, EveryStepOfAHandDragPansEvenWhereTheScrollBroughtTheMouseBackToItsLastLocalPoint)
{
    layered->InstallLayer(std::make_unique<HandLayer>(layered.get()));
    pane->ScrollTo(CPointL(300, 300), false, false);
    ASSERT_EQ(pane->GetScrollPosition(), CPointL(300, 300));
    // Pressed at window point (100, 50), then moved 10 points right and down twice: each
    // step pans by 10, so the mouse's local point after the first step's scroll is the
    // one it had before that step.
    const CPointD press(400, 350);
    MoveMouseTo(*pane, press);
    pane->Click(ClickAt(press));
    PressButton(true);
    for (int k = 1; k <= 2; ++k) {
        const CPointL scroll = pane->GetScrollPosition();
        // Turns the window point into a local one with the current scroll. Step 1 gives 110 + 300
        // = 410 and step 2 gives 120 + 290 = 410, so SetCursor gets the same local point twice. If
        // the pane skipped it as a still mouse, the second step would not pan.
        const CPointD at(100 + 10 * k + scroll.h, 50 + 10 * k + scroll.v);
        MoveMouseTo(*pane, at);
        pane->SetCursor(CMouseState(at, CKeyboardMod(0), CSystemTime(0)));
        EXPECT_EQ(pane->GetScrollPosition(), CPointL(300 - 10 * k, 300 - 10 * k)) << "step " << k;
    }
    PressButton(false);
    EXPECT_TRUE(pane->ProcessMouseUp());
}

TEST_F(FrameworkViewTest, DragContinuesOnlyWhileTheButtonIsDown)
{
    pane->Click(ClickAt(CPointD(5, 5)));
    // The button comes up without the pane being told, as when the move arrives before the
    // mouse-up.
    PressButton(false);
    MoveMouseTo(*pane, CPointD(20, 20));
    pane->SetCursor(CMouseState(CPointD(20, 20), CKeyboardMod(0), CSystemTime(0)));
    // The one Continue is the click's own. There is no Probe either, because the tracker is still
    // current; the mouse-up below is handled for the same reason.
    EXPECT_EQ(steps.Count("Continue"), 1);
    EXPECT_EQ(steps.Count("Probe"), 0);
    EXPECT_TRUE(pane->ProcessMouseUp());
}

TEST_F(FrameworkViewTest, KeysBecomeCoreKeyEvents)
{
    // System key messages are treated like plain ones, and a repeat becomes a kind of its own. '{'
    // with Command gives 1 + 4 = 5, since Shift is added. Character messages are refused, and
    // their last three columns are not compared.
    struct Case {
        CObjID kind;
        unsigned int keyCode, character, mods;
        bool repeat;
        bool handled;
        int code;
        unsigned int coreMods;
        KeyEvent::Kind coreKind;
    } cases[] = {
        {kMsg_KeyDown, 0, 'h', 0, false, true, 72, 0, KeyEvent::kKeyDown},
        {kMsg_SysKeyDown, 0, 'X', CKeyboardMod::kShift, false, true, 88, 4, KeyEvent::kKeyDown},
        {kMsg_KeyUp, 0, 'h', 0, false, true, 72, 0, KeyEvent::kKeyUp},
        {kMsg_SysKeyUp, 123, 0, CKeyboardMod::kControl, false, true, 37, 0, KeyEvent::kKeyUp},
        {kMsg_KeyDown, 124, 0, 0, true, true, 39, 0, KeyEvent::kKeyRepeat},
        // Brush hardness keys carry Shift even when it was not reported.
        {kMsg_KeyDown, 33, '{', CKeyboardMod::kCommand, false, true, 219, 5, KeyEvent::kKeyDown},
        {kMsg_KeyDown, 30, '}', 0, false, true, 221, 4, KeyEvent::kKeyDown},
        {kMsg_KeyDown, 33, '[', 0, false, true, 219, 0, KeyEvent::kKeyDown},
        {kMsg_KeyDown, 24, '=', CKeyboardMod::kCommand, false, true, 187, 1, KeyEvent::kKeyDown},
        {kMsg_KeyChar, 0, 'h', 0, false, false, 0, 0, KeyEvent::kKeyDown},
        {kMsg_SysKeyChar, 0, 'h', 0, false, false, 0, 0, KeyEvent::kKeyDown},
    };
    for (const Case& c : cases) {
        steps.all.clear();
        const CKeyboardMessage m(c.kind, CKeyboardKey(c.keyCode, c.character), CKeyboardMod(c.mods), CSystemTime(0), 1,
                                 c.repeat);
        EXPECT_EQ(pane->HandleKeyboard(m), c.handled) << c.character << " " << c.keyCode;
        if (!c.handled) {
            // A refused message must not reach the layers at all, which is more than returning
            // false.
            EXPECT_EQ(steps.Count("Key"), 0);
            continue;
        }
        ASSERT_EQ(steps.Count("Key"), 1);
        EXPECT_EQ(steps.all[0].key.code, c.code) << c.character << " " << c.keyCode;
        EXPECT_EQ(unsigned(steps.all[0].key.modifiers), c.coreMods) << c.character << " " << c.keyCode;
        EXPECT_EQ(steps.all[0].key.kind, c.coreKind) << c.character << " " << c.keyCode;
    }
}

TEST_F(FrameworkViewTest, KeysNeedAVisibleActiveAblePane)
{
    const CKeyboardMessage m(kMsg_KeyDown, CKeyboardKey(0, 'h'), CKeyboardMod(0), CSystemTime(0));
    // Here the layer is asked and declines, so the key is recorded although the result is false.
    // In the later refusals the pane itself stops the key, and the count stays at 1.
    layer->takesKeys = false;
    EXPECT_FALSE(pane->HandleKeyboard(m));
    EXPECT_EQ(steps.Count("Key"), 1);
    layer->takesKeys = true;
    pane->Deactivate();
    EXPECT_FALSE(pane->HandleKeyboard(m));
    // Each condition is restored before the next is broken, so every refusal has a single cause.
    pane->Activate();
    pane->Disable();
    EXPECT_FALSE(pane->HandleKeyboard(m));
    pane->Enable();
    pane->Hide();
    EXPECT_FALSE(pane->HandleKeyboard(m));
    EXPECT_EQ(steps.Count("Key"), 1);
}

TEST_F(FrameworkViewTest, DoubleClicksGoToTheLayers)
{
    EXPECT_TRUE(pane->MultiClick(ClickAt(CPointD(3.5, 4.2), CKeyboardMod::kOption), 2));
    ASSERT_EQ(steps.Count("DoubleClick"), 1);
    // 3.5 rounds to 4 and 4.2 to 4, the same rounding as for single clicks.
    EXPECT_EQ(steps.all[0].point, Point<double>(4, 4));
    EXPECT_EQ(steps.all[0].modifiers, Tavolin::kOptionKey);
    layer->takesDoubleClicks = false;
    EXPECT_FALSE(pane->MultiClick(ClickAt(CPointD(3, 4)), 3));
}

TEST_F(FrameworkViewTest, IdleTicksEveryTenMillisecondsWhateverTheIntervalAsked)
{
    pane->StartIdleCallbacks(100);
    // A second start must not add a second timer, which would double the count below.
    pane->StartIdleCallbacks(100);
    EXPECT_TRUE(pane->IsIdleTicking());
    // Ticks fall at 0.01, 0.02 and so on up to 0.10 s. Stopping half a period later takes in the
    // tenth and leaves out the eleventh at 0.11.
    const double end = Now() + 0.105;
    while (Now() < end)
        Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, end);
    EXPECT_EQ(steps.Count("Idle"), 10);
    pane->StopIdleCallbacks();
    EXPECT_FALSE(pane->IsIdleTicking());
    // A direct call still reaches the layers after the ticking has stopped, which makes eleven.
    pane->IdleMonitor();
    EXPECT_EQ(steps.Count("Idle"), 11);
}

TEST_F(FrameworkViewTest, DataRectanglesInvalidateEveryTouchedPixel)
{
    // Edges are rounded outward, left and top down, right and bottom up. The first case spans 0.5
    // to 1.5 and so touches pixels 0 and 1; the last spans -0.25 to 0.25 across and needs -1 to 1,
    // which truncating toward zero would get wrong.
    struct Case {
        Rect<double> data;
        CRectL expected;
    } cases[] = {
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},
        {{10, 20, 5, 5}, {10, 20, 15, 25}},
        {{-0.25, 3.75, 0.5, 0.25}, {-1, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        // Clears a region far larger than the pane, so that what is invalid afterwards comes from
        // this case alone.
        root->ValidateContext(CRegion(CRectL(-1000, -1000, 5000, 5000)));
        pane->InvalidateDataRect(c.data);
        CRegion invalid;
        root->GetContextInvalid(invalid);
        CRegion expected(c.expected);
        // The invalid region is kept in port coordinates, while the expected one was written in
        // local ones.
        pane->LocalToPort(expected);
        EXPECT_TRUE(invalid.Equals(expected)) << c.data.x << ", " << c.data.y;
        // Validating has to round the same way as invalidating, or a strip along the edges would
        // stay invalid.
        pane->ValidateDataRect(c.data);
        root->GetContextInvalid(invalid);
        EXPECT_TRUE(invalid.IsEmpty());
    }
}

TEST_F(FrameworkViewTest, DisplayResizedCoversTheZoomedImageAndTheEnclosure)
{
    pane->DisplayResized(false);
    CRectL bounds;
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 1000, 1000));
    // The image shrinks to 1000 * 0.05 = 50 pixels a side, less than the 200 x 100 enclosure, so
    // the enclosure sets the bounds. DisplayResized is not called here: the zoom change must
    // update the bounds itself.
    layered->SetZoom(0.05, Point<double>(500, 500));
    pane->GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 200, 100));
}

TEST_F(FrameworkViewTest, DrawingHandsTheVisibleDrawnDataAreaToTheLayers)
{
    CRegion area(CRectL(-50, 10, 80, 500));
    CViewState state(*root, area);
    pane->Draw(state);
    ASSERT_EQ(steps.Count("Draw"), 1);
    // The area (-50, 10)-(80, 500) is cut to the pane's (0, 0)-(200, 100), which leaves (0,
    // 10)-(80, 100), or 80 wide and 90 high.
    EXPECT_EQ(steps.all[0].area, Rect<double>(0, 10, 80, 90));
    steps.all.clear();
    // Nothing of the drawn area is visible: the layers are given the zero rectangle.
    pane->Draw(CViewState(*root, CRegion(CRectL(300, 300, 400, 400))));
    ASSERT_EQ(steps.Count("Draw"), 1);
    EXPECT_EQ(steps.all[0].area, Rect<double>(0, 0, 0, 0));
}

TEST_F(FrameworkViewTest, TheScreenIsNeverSampled)
{
    const Tavolin::RGBColor c = pane->GetScreenColor(Point<int>(3, 4));
    EXPECT_EQ(c, Tavolin::RGBColor{});
}

TEST_F(FrameworkViewTest, DrawingEnvironmentRestoresThePortWhenReleased)
{
    CSystemPort* port = pane->GetPort();
    ASSERT_NE(port, nullptr);
    port->SetOrigin(CPointL(7, 9));
    pane->SetUpDrawingEnvironment();
    // Setting up twice does not nest: the second call must neither save the port again nor require
    // a second release.
    pane->SetUpDrawingEnvironment();
    EXPECT_TRUE(pane->HasDrawingEnvironment());
    port->SetOrigin(CPointL(-3, -3));
    pane->ReleaseDrawingEnvironment();
    EXPECT_FALSE(pane->HasDrawingEnvironment());
    // The origin is the one from the first set-up, not the (-3, -3) set in between.
    EXPECT_EQ(port->GetOrigin(), CPointL(7, 9));
    // A release with nothing set up must be harmless.
    pane->ReleaseDrawingEnvironment();
}

TEST_F(FrameworkViewTest, ZoomFollowsTheLayeredView)
{
    pane->SetZoom(2.0);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 2.0);
    // Without a layered view the zoom reads as 1, and the two calls below must return without
    // reaching for the missing view.
    pane->SetLayeredView(nullptr);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 1.0);
    pane->FitInView(true);
    pane->DisplayResized(true);
    pane->SetLayeredView(layered.get());
}

} // namespace
