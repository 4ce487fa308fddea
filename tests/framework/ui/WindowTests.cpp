/*
 * Drives framework windows on the headless backend and checks both what the framework reports and
 * what the native window under it shows. Input is either sent through the application, which does
 * its own routing, or handed straight to a window's HandleWindowEvent to see the result code.
 * TestWindow and the recording panes note the calls that reach them, so many tests clear those
 * notes after setting up and before the step they check. Tests of a modal run post a process event
 * first, because the run blocks until that event calls SetClosing(true). Screens, hooks, the
 * desktop and the application are shared by the whole process, so a change to them can outlast the
 * window it was made for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "ViewFixture.h"
#include "framework/controls/native/CSizeBox.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/foundation/ScreenTranslation.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CMessageAlert.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CWindowPartners.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowFace.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "support/DenseScreen.h"

using namespace Kalvex;
using viewtest::Log;
using viewtest::RecordingPane;

namespace {

// A window that notes what reaches it and then lets CWindow do the work. HandleValue is the
// exception: it notes the reason, answers true and passes nothing on. The two throw flags make a
// handler fail on demand, to show how the framework contains an exception.
class TestWindow : public CWindow {
public:
    TestWindow(int kind, unsigned int features, const CWindowState& state = CWindowState(),
               CExecutable* owner = nullptr)
        : CWindow(owner, kind, CFlags<unsigned int>(features), state, kID_NULL, false)
    {}
    // Taken down here, while the overrides of this class still apply; once this destructor has
    // ended, virtual calls would reach CWindow's own versions.
    ~TestWindow() override { DestructWindow(); }
    void UpdateContext(const CRegion& r) override
    {
        updates.push_back(r);
        CWindow::UpdateContext(r);
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return CWindow::HandleCommand(m);
    }
    bool HandleValue(const CValueMessage& m) override
    {
        values.push_back(m.GetReason());
        return true;
    }
    std::vector<int> values;
    bool ConfirmClose() override
    {
        if (throwOnConfirm)
            throw std::runtime_error("confirm");
        return CWindow::ConfirmClose();
    }
    bool throwOnConfirm = false;
    int HandleRawKeyDown(THandlerInfo& info) override
    {
        // Noted before the throw, so the log shows that the handler was reached even when it
        // fails.
        log.push_back("down");
        if (throwOnKey)
            throw std::runtime_error("key");
        return CWindow::HandleRawKeyDown(info);
    }
    int HandleRawKeyRepeat(THandlerInfo& info) override
    {
        log.push_back("repeat");
        return CWindow::HandleRawKeyRepeat(info);
    }
    int HandleTextInputUnicodeForKeyEvent(THandlerInfo& info) override
    {
        log.push_back("char");
        return CWindow::HandleTextInputUnicodeForKeyEvent(info);
    }
    // A menu of the window's own: usable while the window is active and able.
    bool HandleMenu(const CMenuMessage& m) override
    {
        // Without a menu of its own, or for a menu with another ID, the window behaves as a plain
        // CWindow. The null test has to come first, since ownMenu is read right after it.
        if (!ownMenu || m.ID().GetValue() != ownMenu->GetValue())
            return CWindow::HandleMenu(m);
        m.SetEnabled(IsActive() && IsAble());
        return true;
    }
    std::vector<CRegion> updates;
    std::vector<CObjID> commands;
    // The key handlers in the order they ran; apart from the fixture's log, which the panes write
    // to.
    std::vector<std::string> log;
    bool throwOnKey = false;
    // Borrowed, not owned: the ID it points to has to outlive the window's use of it.
    const CMenuID* ownMenu = nullptr;
};

// A pane that records its wheel amounts.
class WheelPane : public RecordingPane {
public:
    using RecordingPane::RecordingPane;
    bool HandleMouseWheel(const CMouseState&, EScrollWheelAxis a, int d) override
    {
        // The last amount only; an earlier one is overwritten. Answering true claims the wheel for
        // this pane.
        axis = a;
        delta = d;
        return true;
    }
    int axis = 0, delta = 0;
};

// Opens windows at a known place and makes mouse events for them. The unique_ptr from Open owns
// the framework window, so a window leaves the screen lists when the test's local goes.
class WindowTest : public viewtest::ViewTest {
protected:
    // Opens a window placed with its content at (left, top) on the screen, w x h.
    std::unique_ptr<TestWindow> Open(int kind, unsigned int features, int left, int top, int w, int h)
    {
        auto window = std::make_unique<TestWindow>(
            kind, features, CWindowState(kWinState_Normal, CRectL(left, top, left + w, top + h)));
        window->Open();
        return window;
    }
    // Builds a mouse event from a point in the content's own coordinates, counted down from the
    // top left. Native locations count up from the bottom, so the height is taken from y: in a
    // content 100 high, y 45 becomes 55. Points outside the content are allowed and used by some
    // tests.
    Native::EventRef MouseAt(Native::EventType type, TestWindow& w, double x, double y)
    {
        Native::Event e;
        e.type = type;
        e.windowNumber = w.GetOSWindow()->Number();
        e.location = {x, w.GetOSWindow()->ContentRect().size.height - y};
        e.clickCount = 1;
        return std::make_shared<Native::Event>(e);
    }
    // Hands the event straight to the window, past the application and its modal filtering. The
    // answer is 0 for a handled event and kEventNotHandled for one that was not.
    int Send(TestWindow& w, Native::EventRef e)
    {
        THandlerInfo info{e};
        return w.HandleWindowEvent(info);
    }
};

} // namespace

TEST_F(WindowTest, KindsChooseClassStateAndStyle)
{
    // Asking for everything at once shows what a kind refuses: the alert given all of these ends
    // with style 1 alone, the popup with none.
    constexpr unsigned kAllFrame = kWin_CanClose | kWin_CanMove | kWin_CanSize | kWin_HasSizeBox | kWin_LiveResize
        | kWin_CanZoom | kWin_CanCollapse;
    struct Case {
        int kind;
        unsigned features;
        unsigned osClass;
        unsigned state;
        unsigned style;
        bool panel;
    } cases[] = {
        // A dialog that cannot move loses every resize ability.
        {kWin_Dialog, kWin_CanSize | kWin_HasSizeBox | kWin_LiveResize, 3, 0x2 | 0x4000, 0, true},
        {kWin_Dialog, kWin_CanMove | kWin_CanSize | kWin_HasSizeBox | kWin_LiveResize, 4,
         0x2 | 0x40 | 0x80 | 0x100 | 0x200 | 0x4000, 1 | 8, true},
        {kWin_Alert, kAllFrame, 2, 0x2 | 0x40 | 0x4000, 1, true},
        {kWin_Alert, 0, 1, 0x2 | 0x4000, 0, true},
        {kWin_Toolbar, kAllFrame | kWin_DisableOwner, 12, 0x4, 0, false},
        {kWin_Document, kWin_CanClose, 6, 0x20 | 0x40 | 0x800, 1 | 2 | 4, false},
        {kWin_Palette, 0, 5, 0x4 | 0x40 | 0x800, 1 | 4 | 16, true},
        {11, 0, 8, 0x8 | 0x40 | 0x800, 1 | 4 | 16, true},
        {kWin_Popup, kAllFrame, 10, 0x1, 0, true},
        {9, 0, 14, 0x20000000, 0, true},
        {10, 0, 18, 0, 0, false},
        {kWin_MDIFrame, kWin_CanClose, 13, 0x20, 0, false},
        {kWin_DocumentSeamless, kWin_DropFiles, 6, 0x40 | 0x800 | 0x4000000, 1 | 4, false},
        {99, 0, 13, 0, 0, false},
    };
    // The windows are built but not opened, so the table is about construction and not about
    // showing. The first two rows differ only in kWin_CanMove, and it alone brings back the sizing
    // bits and the style 1 | 8. The unknown kind 99 still gets a window, of class 13 with no state
    // bits.
    for (const Case& c : cases) {
        TestWindow w(c.kind, c.features);
        w.BuildWindow();
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(w.GetOSWindowClass(), c.osClass);
        EXPECT_EQ(w.GetWindowStateBits().Value(), c.state);
        ASSERT_NE(w.GetOSWindow(), nullptr);
        EXPECT_EQ(w.GetOSWindow()->StyleMask(), c.style);
        EXPECT_EQ(w.GetOSWindow()->Kind() == Native::WindowKind::Panel, c.panel);
        // The way back from the native window has to find the same object, since native callbacks
        // start from the native side.
        EXPECT_EQ(CWindow::OSWinToWindow(w.GetOSWindow()), &w);
    }
}

TEST_F(WindowTest, NativeTraitsFollowTheClass)
{
    // These are only built, so the visibility checks below tell what building alone does: the
    // dialog stays hidden while the plain window is already ordered in.
    TestWindow popup(kWin_Popup, 0), overlay(9, 0), dialog(kWin_Dialog, 0), plain(kWin_MDIFrame, 0);
    for (TestWindow* w : {&popup, &overlay, &dialog, &plain})
        w->BuildWindow();
    EXPECT_EQ(popup.GetOSWindow()->Level(), Native::kStatusWindowLevel);
    EXPECT_TRUE(popup.GetOSWindow()->IsFloatingPanel());
    TestWindow palette(kWin_Palette, 0);
    palette.BuildWindow();
    EXPECT_EQ(palette.GetOSWindow()->Level(), Native::kFloatingWindowLevel);
    EXPECT_TRUE(popup.GetOSWindow()->WorksWhenModal());
    EXPECT_TRUE(popup.GetOSWindow()->HasShadow());
    EXPECT_FALSE(overlay.GetOSWindow()->IsOpaque());
    EXPECT_FALSE(overlay.GetOSWindow()->HidesOnDeactivate());
    EXPECT_TRUE(dialog.GetOSWindow()->HasShadow());
    EXPECT_FALSE(dialog.GetOSWindow()->IsVisible());
    // Plain windows are ordered below all others as they are made.
    EXPECT_TRUE(plain.GetOSWindow()->IsVisible());
    EXPECT_FALSE(plain.GetOSWindow()->HasShadow());
}

TEST_F(WindowTest, ErasersFollowTheKind)
{
    struct Case {
        int kind;
        short active, inactive;
    } cases[] = {{1, 5, 6}, {2, 3, 4},  {3, 1, 2},    {4, 7, 8},  {5, 7, 8},
                 {6, 7, 8}, {11, 7, 8}, {12, 15, 15}, {7, 15, 15}};
    // No native window is built here: the brushes are known from the kind as soon as the object
    // exists. Kinds 4, 5, 6 and 11 share one pair, and 12 and 7 use the same brush whether active
    // or not.
    for (const Case& c : cases) {
        TestWindow w(c.kind, 0);
        EXPECT_EQ(w.GetActiveEraserBrush(), c.active) << c.kind;
        EXPECT_EQ(w.GetInactiveEraserBrush(), c.inactive) << c.kind;
    }
}

TEST_F(WindowTest, FeaturesNormalise)
{
    // Each feature brings in the ones it rests on, in one direction: 0x200 adds 0x100 and 0x80 to
    // make 0x380, 0x100 adds only 0x80 to make 0x180, and 0x80 stands alone.
    EXPECT_EQ(CWindow::NormalizeFeatures(CFlags<unsigned int>(0x200)).Value(), 0x380u);
    EXPECT_EQ(CWindow::NormalizeFeatures(CFlags<unsigned int>(0x100)).Value(), 0x180u);
    EXPECT_EQ(CWindow::NormalizeFeatures(CFlags<unsigned int>(0x80)).Value(), 0x80u);
    TestWindow w(kWin_Document, 0x200);
    // The constructor normalises too, so code that asks for the features sees the completed set
    // and not the one passed in.
    EXPECT_EQ(w.GetFeatures().Value(), 0x380u);
}

TEST_F(WindowTest, SizeBoxOnlyWhenTheWindowCanSize)
{
    // Asking for a size box without the ability to size gives none, even after the native window
    // is built.
    TestWindow without(kWin_Document, kWin_HasSizeBox);
    without.BuildWindow();
    EXPECT_EQ(without.FindChildPane(kID_SizeBox, false), nullptr);

    auto w = Open(kWin_Document, kWin_CanSize | kWin_HasSizeBox, 100, 100, 200, 150);
    auto* box = dynamic_cast<CSizeBox*>(w->FindChildPane(kID_SizeBox, false));
    ASSERT_NE(box, nullptr);
    CRectL r;
    box->GetEnclosureView(r);
    // The box is 15 by 15 in the bottom right corner of a 200 x 150 content: 200 - 15 = 185 across
    // and 150 - 15 = 135 down.
    EXPECT_EQ(r, CRectL(185, 135, 200, 150));
    // Turning the feature off takes the box away and the resizable style stays.
    w->SetFeatures(CFlags<unsigned int>(kWin_CanSize));
    EXPECT_EQ(w->FindChildPane(kID_SizeBox, false), nullptr);
    EXPECT_FALSE(w->GetWindowStateBits().IsSet(CWindow::kState_SizeBox));
    EXPECT_TRUE(w->GetOSWindow()->StyleMask() & Native::kTitledWindowMask);
}

TEST_F(WindowTest, FindMacWindowWithoutOnScreenLooksOnlyAtHiddenWindows)
{
    auto shown = Open(kWin_Document, 0, 100, 100, 50, 50);
    TestWindow hidden(kWin_Palette, 0);
    hidden.BuildWindow();
    // Ordered out by hand to be sure it is hidden, whatever building it did.
    hidden.GetOSWindow()->OrderOut();
    // This call and the next differ only in the second argument: false finds the hidden palette
    // and passes over the shown document, true does the opposite.
    EXPECT_EQ(CWindow::FindMacWindow(true, false, false, true, true, true, true), hidden.GetOSWindow());
    EXPECT_EQ(CWindow::FindMacWindow(true, true, false, true, true, true, true), shown->GetOSWindow());
    // With the fourth, fifth and seventh arguments withdrawn, the shown document no longer
    // qualifies and the walk ends with null.
    EXPECT_EQ(CWindow::FindMacWindow(true, true, false, false, false, true, false), nullptr);
    // A window of no framework window stops a walk that stops at foreign windows.
    Native::Window foreign({{0, 0}, {10, 10}});
    foreign.OrderFront();
    EXPECT_EQ(CWindow::FindMacWindow(true, true, true, false, false, false, false), &foreign);
    // The foreign window is still in front here, yet this lookup passes over it and answers the
    // framework's document.
    EXPECT_EQ(CWindow::GetTopNonFloater(false), shown.get());
}

TEST_F(WindowTest, WindowFromPointIncludesTheRightAndBottomEdges)
{
    auto w = Open(kWin_Document, 0, 100, 200, 50, 40);
    CRectL frame;
    w->GetGlobalFrame(frame);
    // The frame is the content with the title bar on top: 200 - 22 = 178, the other three sides as
    // they were.
    EXPECT_EQ(frame, CRectL(100, 178, 150, 240));
    struct Case {
        double h, v;
        bool inside;
    } cases[] = {{150, 240, true},  {100, 178, true},  {150.9, 240.9, true},
                 {151, 200, false}, {120, 241, false}, {99.5, 200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CWindow::WindowFromPoint(CPointD(c.h, c.v)), c.inside ? w.get() : nullptr) << c.h << "," << c.v;
}

TEST_F(WindowTest, RectangleConversionsFlipAgainstTheContentHeight)
{
    auto w = Open(kWin_Document, 0, 100, 200, 50, 40);
    // Native rectangles count up from the bottom, so the top is 40 - 5.5 - 20 = 14.5, cut to 14,
    // and the left 2.7 is cut to 2. Right and bottom then follow from the size: 2 + 10 and 14 +
    // 20.
    EXPECT_EQ(CWindow::TranslateCGRectToKalvexRect(w.get(), {{2.7, 5.5}, {10, 20}}), CRectL(2, 14, 12, 34));
    // Without a window there is no height to flip against, which works out as a height of 0: the
    // top is 0 - 5 - 20 = -25.
    EXPECT_EQ(CWindow::TranslateCGRectToKalvexRect(nullptr, {{2, 5}, {10, 20}}), CRectL(2, -25, 12, -5));
    const Native::Rect cg = CWindow::TranslateKalvexRectToCGRect(w.get(), CRectL(1, 2, 11, 32));
    EXPECT_EQ(cg.origin.x, 1);
    EXPECT_EQ(cg.origin.y, 2);
    EXPECT_EQ(cg.size.width, 10);
    EXPECT_EQ(cg.size.height, 30);
}

TEST_F(WindowTest, NativeMouseDownReachesThePaneUnderIt)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    // The panes are made with new and handed to their parent; the test keeps plain pointers and
    // does not delete them.
    auto* outer = new RecordingPane(log, "outer", *w, CRectL(10, 10, 190, 90), CFlags<unsigned int>(),
                                    CFlags<unsigned int>(), kID_NULL);
    auto* inner = new RecordingPane(log, "inner", *outer, CRectL(20, 20, 60, 60), CFlags<unsigned int>(),
                                    CFlags<unsigned int>(), kID_NULL);
    outer->Show();
    inner->Show();
    // The point (45, 45) lies in both panes, and only the inner one may hear of the click. It goes
    // through the application here, to cover the routing to the window as well.
    Native::Application::Shared().SendEvent(MouseAt(Native::EventType::LeftMouseDown, *w, 45, 45));
    EXPECT_EQ(log.Names("Click"), std::vector<std::string>{"inner"});
    // Outside the visible region the click reaches nothing and still counts as handled.
    EXPECT_EQ(Send(*w, MouseAt(Native::EventType::LeftMouseDown, *w, 500, 45)), 0);
    EXPECT_EQ(log.Count("Click"), 1);
}

TEST_F(WindowTest, MouseUpDuringATrackReachesNoViewAndIsNotHandled)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new RecordingPane(log, "pane", *w, CRectL(0, 0, 200, 100), CFlags<unsigned int>(),
                                   CFlags<unsigned int>(), kID_NULL);
    pane->Show();
    bool tracking = true;
    // The hook is shared by the whole process and holds a reference to a local of this test, so it
    // is cleared again at the end; left in place it would refer to a variable that is gone.
    CProcess::GetHooks().trackerActive = [&] { return tracking; };
    EXPECT_EQ(Send(*w, MouseAt(Native::EventType::LeftMouseUp, *w, 20, 20)), kEventNotHandled);
    EXPECT_EQ(log.Count("MouseUp"), 0);
    tracking = false;
    // The same event again with the track over: the pane now gets its mouse up, but the answer is
    // still that the window did not handle it. The result code alone therefore cannot tell the two
    // cases apart.
    EXPECT_EQ(Send(*w, MouseAt(Native::EventType::LeftMouseUp, *w, 20, 20)), kEventNotHandled);
    EXPECT_EQ(log.Count("MouseUp"), 1);
    CProcess::GetHooks().trackerActive = nullptr;
}

TEST_F(WindowTest, WheelDeltasAreNegatedTimesTenAndTruncated)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new WheelPane(log, "pane", *w, CRectL(0, 0, 200, 100), CFlags<unsigned int>(), CFlags<unsigned int>(),
                               kID_NULL);
    pane->Show();
    struct Case {
        double dx, dy;
        int axis, delta;
    } cases[] = {{0, -0.5, 2, 5}, {0.3, 0.3, 2, -3}, {-1.25, 0.5, 1, 12}, {0.05, 0.09, 2, 0}};
    for (const Case& c : cases) {
        auto e = MouseAt(Native::EventType::ScrollWheel, *w, 30, 30);
        // The event reference is to a const event, but MouseAt made the object itself non-const,
        // so writing through the cast is allowed.
        const_cast<Native::Event&>(*e).deltaX = c.dx;
        const_cast<Native::Event&>(*e).deltaY = c.dy;
        EXPECT_EQ(Send(*w, e), 0);
        EXPECT_EQ(pane->axis, c.axis) << c.dx << "," << c.dy;
        EXPECT_EQ(pane->delta, c.delta) << c.dx << "," << c.dy;
    }
}

TEST_F(WindowTest, KeysWithoutCharactersAndRepeats)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    // A key event without characters is dropped before a handler sees it, as the empty log shows.
    EXPECT_EQ(Send(*w, std::make_shared<Native::Event>(e)), kEventNotHandled);
    EXPECT_TRUE(w->log.empty());
    e.characters = e.charactersIgnoringModifiers = u"a";
    e.isRepeat = true;
    EXPECT_EQ(Send(*w, std::make_shared<Native::Event>(e)), kEventNotHandled);
    // A repeat goes to the repeat handler in place of the key-down one, and then on to text input,
    // because the first of them did not handle it.
    EXPECT_EQ(w->log, (std::vector<std::string>{"repeat", "char"}));
}

TEST_F(WindowTest, AThrowingHandlerIsReportedOnceAndNotHandled)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    w->throwOnKey = true;
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.characters = e.charactersIgnoringModifiers = u"a";
    // Compared with the count before, so that only alerts raised by this one event are judged.
    const std::size_t before = alerts.alerts.size();
    // The exception must not leave HandleWindowEvent: it turns into one alert and a result that
    // says the event was not handled.
    EXPECT_EQ(Send(*w, std::make_shared<Native::Event>(e)), kEventNotHandled);
    EXPECT_EQ(alerts.alerts.size(), before + 1);
}

TEST_F(WindowTest, DormantActivationDeactivatesAndIsHandled)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    ASSERT_TRUE(w->IsActive());
    // The dormant state belongs to the shared desktop and not to this window, so it has to be left
    // again before the test ends.
    CDesktop::Get(true)->EnterDormantState();
    THandlerInfo info;
    // While dormant the activation is taken as handled, which keeps it from going further, and the
    // window is made inactive instead. After leaving, the same call activates the window and
    // reports the event as not handled.
    EXPECT_EQ(w->HandleWindowActivated(info), 0);
    EXPECT_FALSE(w->IsActive());
    CDesktop::Get(true)->LeaveDormantState();
    EXPECT_EQ(w->HandleWindowActivated(info), kEventNotHandled);
    EXPECT_TRUE(w->IsActive());
}

TEST_F(WindowTest, DrawRectangleIsUnitedAndUpdatedGrownByOne)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    THandlerInfo info;
    // Clears what opening left invalid; otherwise that area would be united with the rectangle
    // drawn below and the bounds would be larger.
    w->ValidateContext(CRegion(-100, -100, 1000, 1000));
    w->updates.clear();
    info.rect = {{10.5, 10.5}, {1, 1}};
    EXPECT_EQ(w->HandleWindowDrawContent(info), 0);
    ASSERT_EQ(w->updates.size(), 1u);
    CRectL b;
    w->updates[0].GetBounds(b);
    // From 10.5 to 11.5 the whole units touched are 10 to 12, and one more on each side gives 9 to
    // 13. The rectangle is taken as counting down from the top; a flip in the height of 100 would
    // have put it near 88.
    EXPECT_EQ(b, CRectL(9, 9, 13, 13));
    EXPECT_TRUE(w->updates[0].IsRectangle());
}

TEST_F(WindowTest, InvalidationMarksTheNativeViewOnlyWhileVisible)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    // Uses up the dirty rectangles left from opening, so that the list holds just the one made
    // next.
    w->GetOSWindow()->DisplayIfNeeded();
    w->InvalidateContext(CRegion(10, 20, 30, 25));
    ASSERT_EQ(w->GetOSWindow()->DirtyRects().size(), 1u);
    const Native::Rect d = w->GetOSWindow()->DirtyRects()[0];
    EXPECT_EQ(d.origin.x, 10);
    // The region's bottom edge becomes the native origin, counted from below: 100 - 25 = 75, with
    // the width 20 and the height 5 kept.
    EXPECT_EQ(d.origin.y, 100 - 25);
    EXPECT_EQ(d.size.width, 20);
    EXPECT_EQ(d.size.height, 5);
    w->GetOSWindow()->DisplayIfNeeded();
    // An invalidation of a hidden window leaves no native mark.
    w->Hide();
    w->InvalidateContext(CRegion(10, 20, 30, 25));
    EXPECT_FALSE(w->GetOSWindow()->NeedsDisplay());
}

TEST_F(WindowTest, PostponedUpdatesReplayInOrderAtTheLastEnd)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    Native::Window& native = *w->GetOSWindow();
    native.DisplayIfNeeded();
    // Postponing is counted, so two starts need two ends.
    w->StartPostponeUpdates();
    w->StartPostponeUpdates();
    EXPECT_TRUE(w->PostponeUpdates());
    // Each display below uses up a native dirty rectangle without an update reaching the window.
    // The window has to remember those rectangles itself, or the areas would stay unpainted.
    w->updates.clear();
    native.SetNeedsDisplayInRect({{0, 0}, {5, 5}});
    native.DisplayIfNeeded();
    native.SetNeedsDisplayInRect({{50, 50}, {5, 5}});
    native.DisplayIfNeeded();
    EXPECT_TRUE(w->updates.empty());
    w->EndPostponeUpdates();
    EXPECT_TRUE(w->PostponeUpdates());
    // After the first end one start is still open, so nothing has been given back to the native
    // window yet.
    EXPECT_FALSE(native.NeedsDisplay());
    w->EndPostponeUpdates();
    EXPECT_FALSE(w->PostponeUpdates());
    // The last end marks the remembered rectangles dirty again, as two separate ones and in the
    // order they came. They are then painted by the next ordinary display.
    ASSERT_EQ(native.DirtyRects().size(), 2u);
    EXPECT_EQ(native.DirtyRects()[0].origin.x, 0);
    EXPECT_EQ(native.DirtyRects()[1].origin.x, 50);
    w->EndPostponeUpdates(); // never started: nothing
}

TEST_F(WindowTest, PlacementWithTheTitleBar)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    CRectL delta;
    w->GetFrameDelta(delta);
    EXPECT_EQ(delta, CRectL(0, -22, 0, 0));
    // The work area of the headless screen is {0, 22, 1440, 900}.
    w->Place(0.5, 0.5);
    CRectL frame;
    w->GetGlobalFrame(frame);
    // Half the free space each way: (1440 - 200) / 2 = 620 and (878 - 122) / 2 = 378.
    EXPECT_EQ(frame, CRectL(620, 22 + 378, 820, 22 + 378 + 122));
    // The two numbers share out the free space around the frame: 1 puts all of it before the
    // window, against the right and bottom edges, and 0 puts none there, leaving the frame at the
    // work area's corner (0, 22).
    w->Place(1, 1);
    w->GetGlobalFrame(frame);
    EXPECT_EQ(frame.right, 1440);
    EXPECT_EQ(frame.bottom, 900);
    w->Place(0, 0);
    w->GetGlobalFrame(frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 22);
    // The minimum content height of 16 comes with the title bar added to the frame.
    w->Position(CRectL(100, 200, 105, 203));
    CRectL content;
    w->GetDesktopBounds(content);
    // The 5 x 3 content asked for grows to 16 x 16 with its top left corner kept. The frame is
    // then 16 + 22 = 38 high.
    EXPECT_EQ(content, CRectL(100, 200, 116, 216));
}

TEST_F(WindowTest, ConfirmOnScreenMovesOnlyWindowsOutsideTheWorkArea)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    w->ConfirmOnScreen(false);
    CRectL content;
    w->GetDesktopBounds(content);
    EXPECT_EQ(content, CRectL(100, 200, 300, 300));
    w->Position(CRectL(1400, 850, 1600, 950));
    w->ConfirmOnScreen(false);
    w->GetDesktopBounds(content);
    // The content is 160 past the right edge and 50 past the bottom, so it moves by just that and
    // keeps its size: 1400 - 160 = 1240 and 850 - 50 = 800.
    EXPECT_EQ(content, CRectL(1240, 800, 1440, 900));
}

TEST_F(WindowTest, MovableWindowThatCannotSizeTakesTheDefaultSize)
{
    // The saved bounds are 600 x 400 and the default size is 300 x 150. The corner comes from the
    // bounds and the size from the default, which gives the right edge 400 and the bottom 350.
    CWindowState state(kWinState_Normal, CRectL(100, 200, 700, 600));
    state.SetDefault(kMonitor_Main, CPointL(300, 150), CPointL(0, 0));
    // Put back after SetDefault, so that the window is built from the saved bounds of a normal
    // window.
    state.SetState(kWinState_Normal);
    TestWindow w(kWin_Document, kWin_CanMove, state);
    w.BuildWindow();
    CRectL content;
    w.GetDesktopBounds(content);
    EXPECT_EQ(content, CRectL(100, 200, 400, 350));
}

TEST_F(WindowTest, DialogRunsModallyUntilAProcessEventClosesIt)
{
    TestWindow w(kWin_Dialog, kWin_CanMove | kWin_CanSize, CWindowState(kWinState_Normal, CRectL(300, 300, 500, 400)));
    // Runs inside the modal loop. It holds plain pointers to locals of the test, which stay good
    // because Run does not return before the event has closed the window.
    struct Closer : CProcessEvent {
        TestWindow* window;
        bool* ranInModal;
        void Execute() override
        {
            *ranInModal = Native::Application::Shared().ModalWindow() == window->GetOSWindow();
            window->SetClosing(true);
        }
    };
    bool ranInModal = false;
    auto* closer = new Closer;
    closer->window = &w;
    closer->ranInModal = &ranInModal;
    // Posted before Run, since Run blocks and nothing after it could end it.
    process->PostProcessEvent(closer);
    w.Run();
    EXPECT_TRUE(ranInModal);
    // Run takes the native window down on its way out, so code after it has to ask the saved state
    // and not the native window for the placement.
    EXPECT_EQ(w.GetOSWindow(), nullptr);
    EXPECT_TRUE(w.IsClosed());
    // Hiding saved the placement.
    EXPECT_EQ(w.WindowState().GetState(), kWinState_Normal);
    // The last bounds are those of the content, the user bounds those of the frame, so the second
    // top is 300 - 22 = 278.
    EXPECT_EQ(w.WindowState().LastBounds(), CRectL(300, 300, 500, 400));
    EXPECT_EQ(w.WindowState().UserBounds(), CRectL(300, 278, 500, 400));
}

TEST_F(WindowTest, ClosingADialogUnderAnAlertLeavesTheAlertsRun)
{
    auto dialog = Open(kWin_Dialog, 0, 100, 100, 200, 100);
    auto alert = Open(kWin_Alert, 0, 150, 150, 100, 50);
    Native::Application& app = Native::Application::Shared();
    bool alertStillRunning = false;
    auto timer = std::make_shared<std::function<void()>>();
    struct Step : CProcessEvent {
        std::function<void()> f;
        void Execute() override { f(); }
    };
    auto* step = new Step;
    step->f = [&] {
        // The dialog is open but not the one running, so telling it to close must not stop the
        // loop that belongs to the alert.
        dialog->SetClosing(true);
        alertStillRunning = app.ModalWindow() == alert->GetOSWindow();
        // Ends the run; without it RunExecute below would not come back.
        alert->SetClosing(true);
    };
    process->PostProcessEvent(step);
    alert->RunExecute();
    EXPECT_TRUE(alertStillRunning);
    EXPECT_TRUE(dialog->IsClosing());
}

namespace {

// An alert noting, as it is told to close, whether its native window still stands on
// another.
class ClosingAlert : public CMessageAlert {
public:
    // Only the OK button and the message are given; the other texts stay empty.
    ClosingAlert(CExecutable* owner, const char* message)
        : CMessageAlert(owner, kAlertStyle_OK, kAlertIcon_Stop, CString(message), CString(), CString(), kAlert_OK,
                        false, false, false, false)
    {}
    void SetClosing(bool closing) override
    {
        // The base goes first, so the parent noted afterwards is the one left once the base has
        // done its part. Read before the call, it would still be the dialog.
        CMessageAlert::SetClosing(closing);
        if (closing && GetOSWindow())
            parentAtClose = GetOSWindow()->ParentWindow();
    }
    // Starts as a value that is no window and not null, so the check for null can only pass if
    // SetClosing(true) really ran while the native window was there.
    Native::Window* parentAtClose = reinterpret_cast<Native::Window*>(1);
};

} // namespace

// An alert about a dialog (its owner) stands on the dialog as its child: just in front
// of it, moving with it, the one of the two that may take the keyboard; Return answers
// it, and it leaves the dialog as it is told to close.
TEST_F(WindowTest, AnAlertOverADialogIsItsChildUntilItIsToldToClose)
{
    auto dialog = Open(kWin_Dialog, kWin_CanMove, 100, 100, 500, 400);
    Native::Window& d = *dialog->GetOSWindow();
    ClosingAlert alert(dialog.get(), "The scene could not be exported.");
    // Filled in by the timer while the alert runs. The two flags start as the opposite of what is
    // expected, so a look that never happened fails the test.
    struct Seen {
        Native::Window *alert = nullptr, *parent = nullptr;
        std::vector<Native::Window*> children, order;
        bool dialogTakesKeys = true, alertTakesKeys = false;
        Native::Point before, after;
    } seen;
    // A look while the alert runs, then the dialog moved by the user 40 right, 30 down.
    Native::Timer look(0.5, false, [&](Native::Timer&) {
        Native::Window* a = alert.GetOSWindow();
        // Inside the lambda this leaves the lambda only; the alert goes on running and the script
        // still answers it.
        ASSERT_NE(a, nullptr);
        seen.alert = a;
        seen.parent = a->ParentWindow();
        seen.children = d.ChildWindows();
        seen.order = Native::OrderedWindows();
        seen.dialogTakesKeys = d.Delegate()->WindowCanBecomeKey();
        seen.alertTakesKeys = a->Delegate()->WindowCanBecomeKey();
        seen.before = a->Frame().origin;
        // Native y counts upward, so moving down by 30 takes 30 from it. The alert's origin is
        // read before and after, to see that it went along.
        d.UserMove({d.WindowFrame().origin.x + 40, d.WindowFrame().origin.y - 30});
        seen.after = a->Frame().origin;
    });
    // Scheduled for the common modes, since it has to fire while the alert's modal run is going
    // on.
    look.Schedule(Native::kCommonRunLoopModes);
    // The script waits 1 before it presses Return, later than the look at 0.5, so the alert is
    // still up when the look is taken.
    Native::EventPlayer player(Native::ParseEventScript("window\nwait 1\nkey Return\n"));
    player.Start();
    EXPECT_EQ(alert.RunAlert(), kAlert_OK);
    EXPECT_EQ(player.Failure(), "");
    EXPECT_EQ(seen.parent, &d);
    EXPECT_EQ(seen.children.size(), 1u);
    // The list runs from front to back: the alert first, with the dialog directly behind it.
    EXPECT_EQ(seen.order, (std::vector<Native::Window*>{seen.alert, &d}));
    EXPECT_FALSE(seen.dialogTakesKeys);
    EXPECT_TRUE(seen.alertTakesKeys);
    EXPECT_EQ(seen.after.x - seen.before.x, 40);
    EXPECT_EQ(seen.after.y - seen.before.y, -30);
    EXPECT_EQ(alert.parentAtClose, nullptr) << "still on the dialog when told to close";
    EXPECT_TRUE(d.ChildWindows().empty());
    // With its child gone, the dialog may take the keyboard again.
    EXPECT_TRUE(d.Delegate()->WindowCanBecomeKey());
}

// While a dialog runs modally, a window standing on it as its child (an alert shown but
// not run) still takes clicks and the keyboard; the dialog, with a window of its own on
// it, does not take the keyboard; a window beside both takes neither.
TEST_F(WindowTest, DuringAModalRunTheModalWindowsChildTakesClicksAndTheKeyboard)
{
    auto dialog = Open(kWin_Dialog, kWin_CanMove, 100, 100, 500, 400);
    auto beside = Open(kWin_Document, 0, 700, 100, 200, 200);
    // The dialog is passed as the owner, and that is what makes the child's native window stand on
    // the dialog's when it opens.
    auto child = std::make_unique<TestWindow>(kWin_Alert, kWin_CanMove,
                                              CWindowState(kWinState_Normal, CRectL(200, 200, 400, 300)), dialog.get());
    child->Open();
    ASSERT_EQ(child->GetOSWindow()->ParentWindow(), dialog->GetOSWindow());
    // Each window gets a pane under the point clicked later, so a click that is let through leaves
    // a name in the log.
    for (TestWindow* w : {child.get(), beside.get()})
        (new RecordingPane(log, w == child.get() ? "child" : "beside", *w, CRectL(0, 0, 100, 100),
                           CFlags<unsigned int>(), CFlags<unsigned int>(), kID_NULL))
            ->Show();
    // Each flag starts as the opposite of the expected answer, so the checks fail if the step
    // never runs.
    bool childKeys = false, dialogKeys = true, besideKeys = true;
    struct Step : CProcessEvent {
        std::function<void()> f;
        void Execute() override { f(); }
    };
    auto* step = new Step;
    // Everything is asked from inside the dialog's run, as the answers depend on which window is
    // modal at that moment. Closing the dialog comes last because it ends the run.
    step->f = [&] {
        for (TestWindow* w : {child.get(), beside.get()})
            app->SendEvent(MouseAt(Native::EventType::LeftMouseDown, *w, 20, 20));
        childKeys = child->GetOSWindow()->Delegate()->WindowCanBecomeKey();
        dialogKeys = dialog->GetOSWindow()->Delegate()->WindowCanBecomeKey();
        besideKeys = beside->GetOSWindow()->Delegate()->WindowCanBecomeKey();
        dialog->SetClosing(true);
    };
    process->PostProcessEvent(step);
    dialog->RunExecute();
    EXPECT_EQ(log.Names("Click"), std::vector<std::string>{"child"});
    EXPECT_TRUE(childKeys);
    EXPECT_FALSE(dialogKeys);
    EXPECT_FALSE(besideKeys);
    // The child is closed while the dialog's native window is still there, so the dialog's list of
    // children can be looked at afterwards.
    child->Close();
    EXPECT_TRUE(dialog->GetOSWindow()->ChildWindows().empty()) << "closing took it off the dialog";
}

// An alert built over a dialog that has closed since shows on its own: its owner's
// native window went with the dialog, and nothing of it is reached for.
TEST_F(WindowTest, AnAlertWhoseDialogHasClosedShowsAlone)
{
    auto dialog = Open(kWin_Dialog, kWin_CanMove, 100, 100, 500, 400);
    TestWindow alert(kWin_Alert, kWin_CanMove, CWindowState(kWinState_Normal, CRectL(200, 200, 400, 300)),
                     dialog.get());
    // The alert's native window is built while the dialog still has one, and the dialog closes
    // before the alert is shown. Between the two steps the alert's owner has lost its native
    // window.
    alert.BuildWindow();
    dialog->Close();
    // Only the native window has gone; the dialog object itself lives until the end of the test.
    ASSERT_EQ(dialog->GetOSWindow(), nullptr);
    alert.Open();
    EXPECT_EQ(alert.GetOwnerWindow(), nullptr);
    EXPECT_EQ(alert.GetOSWindow()->ParentWindow(), nullptr);
    EXPECT_TRUE(alert.GetOSWindow()->IsVisible());
    alert.Close();
}

TEST_F(WindowTest, SetClosingOnAWindowThatIsNotModalOnlyMarksIt)
{
    auto w = Open(kWin_Document, 0, 100, 100, 200, 100);
    // The mark is what ends a modal loop. With no loop running nothing acts on it, so the window
    // stays on the screen until someone closes it.
    w->SetClosing(true);
    EXPECT_TRUE(w->IsClosing());
    EXPECT_TRUE(w->GetOSWindow()->IsVisible());
}

TEST_F(WindowTest, CloseBoxCommandClosesTheWindow)
{
    auto w = Open(kWin_Document, kWin_CanClose, 100, 100, 200, 100);
    // The native close does not close the window by itself: it sends the close box command through
    // HandleCommand once, and handling that command marks the window as closing.
    EXPECT_TRUE(w->GetOSWindow()->PerformClose());
    ASSERT_EQ(w->commands.size(), 1u);
    EXPECT_EQ(w->commands[0], kID_CloseBox);
    EXPECT_TRUE(w->IsClosing());
}

namespace {

// Sits above a size box and takes every command sent to it. Answering true stops the command here,
// so the window does not act on it.
class CommandLog : public CPane {
public:
    using CPane::CPane;
    bool HandleCommand(const CCommandMessage& m) override
    {
        ids.push_back(m.ID());
        return true;
    }
    std::vector<CObjID> ids;
};

} // namespace

TEST_F(WindowTest, SizeBoxClickAnnouncesBeginAndEndOnlyWhenItCanResize)
{
    // The window is not asked for a size box of its own, so the one made below is the only one and
    // reports to the holder.
    auto w = Open(kWin_Document, kWin_CanSize, 100, 100, 200, 100);
    auto* holder = new CommandLog(*w, CRectL(0, 0, 200, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), kID_NULL);
    holder->Show();
    holder->SetCapable(true);
    auto* box = new CSizeBox(*holder, CRectL(185, 85, 200, 100), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             kID_NULL, false, false);
    box->Show();
    box->SetCapable(true);
    ASSERT_TRUE(box->CanResize());
    CMouseClick click(nullptr, kMsg_MouseDown);
    box->Click(click);
    EXPECT_EQ(holder->ids, (std::vector<CObjID>{kMsg_SizeBoxBegin, kMsg_SizeBoxEnd}));
    holder->ids.clear();
    // Disabling the box, and later making it a filler, each has to silence the click completely:
    // neither a begin nor an end may be sent alone.
    box->Disable();
    box->Click(click);
    EXPECT_TRUE(holder->ids.empty());
    box->Enable();
    box->SetFiller(true);
    box->Click(click);
    EXPECT_TRUE(holder->ids.empty());
    EXPECT_EQ(box->GetMinSize(), CPointL(15, 15));
    EXPECT_EQ(box->GetDefaultSize(), CPointL(15, 15));
}

TEST_F(WindowTest, SizeBoxOutsideAWindowCannotResize)
{
    // A view context that is not a window: the box finds nothing above it that could be resized,
    // even though it is shown.
    viewtest::TestContext context(CRectL(0, 0, 100, 100));
    context.Open();
    auto* box = new CSizeBox(context, CRectL(85, 85, 100, 100), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             kID_NULL, false, false);
    box->Show();
    EXPECT_FALSE(box->CanResize());
}

TEST_F(WindowTest, SecondModalLevelRaisesTheTopPlainWindow)
{
    auto document = Open(kWin_Document, 0, 100, 100, 200, 100);
    auto dialog = Open(kWin_Dialog, 0, 120, 120, 100, 80);
    CDesktop* desktop = CDesktop::Get(false);
    ASSERT_NE(desktop, nullptr);
    // Read with the dialog already showing, so this count includes the dialog. That is why it ends
    // at one less once both are hidden.
    const unsigned base = desktop->ModalCount();
    EXPECT_EQ(document->GetOSWindow()->Level(), Native::kNormalWindowLevel);
    auto alert = Open(kWin_Alert, 0, 150, 150, 80, 40);
    EXPECT_EQ(desktop->ModalCount(), base + 1);
    // One modal window leaves the document at the normal level; the second one raises it, and
    // hiding that second one lowers it again.
    EXPECT_EQ(document->GetOSWindow()->Level(), Native::kFloatingWindowLevel);
    alert->Hide();
    EXPECT_EQ(document->GetOSWindow()->Level(), Native::kNormalWindowLevel);
    dialog->Hide();
    EXPECT_EQ(desktop->ModalCount(), base - 1);
}

TEST_F(WindowTest, BackingScaleConversionsAtFactorsTwoAndOneHalf)
{
    struct Case {
        double scale;
        CPointL logical, device, deviceIn, logicalOut;
        bool rectUnchanged;
    } cases[] = {
        {2, {3, 5}, {6, 10}, {5, 5}, {2, 2}, false},
        {0.5, {4, 6}, {2, 3}, {5, 5}, {10, 10}, true},
    };
    for (const Case& c : cases) {
        Native::ScreenInfo s = Native::Screens::Main();
        s.backingScale = c.scale;
        // Set before the window is opened, so that the window starts on a screen of this factor.
        Native::Headless::SetScreens({s});
        auto w = Open(kWin_Document, 0, 100, 100, 200, 100);
        ASSERT_FLOAT_EQ(w->GetBackingScaleFactor(), float(c.scale));
        CPointL p = c.logical;
        w->LogicalToDevice(p);
        EXPECT_EQ(p, c.device) << c.scale;
        p = c.deviceIn;
        w->DeviceToLogical(p);
        EXPECT_EQ(p, c.logicalOut) << c.scale;
        // Rectangles do not follow the points at every factor: at 2 this one is converted, at one
        // half it comes back as it went in.
        CRectL r(4, 8, 12, 16);
        w->DeviceToLogical(r);
        EXPECT_EQ(r == CRectL(4, 8, 12, 16), c.rectUnchanged) << c.scale;
    }
}

TEST_F(WindowTest, ZoomingTwiceReturnsToTheFrameBeforeTheFirstZoom)
{
    // The standard frame is kept for the whole class and not per window, so a zoom in an earlier
    // test would otherwise decide this one.
    OrthelionCocoaWindowDelegate::ResetStandardFrame();
    auto w = Open(kWin_Document, kWin_CanZoom | kWin_CanSize, 100, 200, 300, 150);
    CRectL before, frame;
    w->GetGlobalFrame(before);
    w->Zoom();
    EXPECT_TRUE(w->IsZoomed());
    w->GetGlobalFrame(frame);
    EXPECT_EQ(frame, CRectL(0, 22, 1440, 900)); // the work area
    w->Normalize();
    EXPECT_FALSE(w->IsZoomed());
    w->GetGlobalFrame(frame);
    EXPECT_EQ(frame, before);
}

TEST_F(WindowTest, FirstUnzoomOfAWindowMadeZoomedGoesToEightyPercentCentred)
{
    OrthelionCocoaWindowDelegate::ResetStandardFrame();
    // With the title bar the frame is 44 - 22 = 22 at the top, exactly the work area. The window
    // thus counts as zoomed from the start, and the Zoom below takes it out of that state with no
    // earlier frame to go back to.
    TestWindow w(kWin_Document, kWin_CanZoom | kWin_CanSize, CWindowState(kWinState_Normal, CRectL(0, 44, 1440, 900)));
    w.Open();
    w.GetOSWindow()->Zoom();
    CRectL frame;
    w.GetGlobalFrame(frame);
    // 80 % of 1440 x 878 (1152 x 702.4) a tenth of it (144, 87.8) in from the work
    // area's bottom-left corner: top 900 - 87.8 - 702.4 = 109.8 and the height 702.4,
    // both truncated.
    EXPECT_EQ(frame, CRectL(144, 109, 144 + 1152, 109 + 702));
}

TEST_F(WindowTest, UserResizeStopsAtTheMinimumContentHeightPlusTheTitleBar)
{
    auto w = Open(kWin_Document, kWin_CanSize, 100, 200, 300, 150);
    // Leaves out the values that opening the window may have sent.
    w->values.clear();
    w->GetOSWindow()->UserResize({5, 5});
    CRectL content;
    w->GetDesktopBounds(content);
    EXPECT_EQ(content.right - content.left, 16);
    EXPECT_EQ(content.bottom - content.top, 16);
    CRectL view;
    w->GetView(view);
    // The view has to follow the size that was really given, 16 x 16, and not the 5 x 5 the user
    // asked for.
    EXPECT_EQ(view, CRectL(0, 0, 16, 16));
    // Begin, tracking for the change of bounds, then the end's two messages.
    EXPECT_EQ(w->values, (std::vector<int>{6, 7, 8, 2}));
}

TEST_F(WindowTest, SetResizingTwiceSendsOneBegin)
{
    auto w = Open(kWin_Document, kWin_CanSize, 100, 200, 300, 150);
    w->values.clear();
    w->SetResizing(true);
    // The window is already resizing, so the second call sends nothing.
    w->SetResizing(true);
    EXPECT_EQ(w->values, std::vector<int>{6});
    w->SetResizing(false);
    // No 7 appears here, as it does in a resize by the user, because the bounds did not change
    // between begin and end.
    EXPECT_EQ(w->values, (std::vector<int>{6, 8, 2}));
}

TEST_F(WindowTest, MiniaturizingMinimizesTheViewAndRestoringNormalizes)
{
    auto w = Open(kWin_Document, kWin_CanCollapse, 100, 200, 300, 150);
    w->Minimize();
    // Two states have to move together: collapsed is the native window's, minimized the view's.
    // Normalize has to bring back both.
    EXPECT_TRUE(w->IsCollapsed());
    EXPECT_TRUE(w->IsMinimized());
    w->Normalize();
    EXPECT_FALSE(w->IsCollapsed());
    EXPECT_TRUE(w->IsNormalized());
}

TEST_F(WindowTest, APartnerCallThatThrowsIsReportedAndAnswersTheSafeResult)
{
    auto w = Open(kWin_Document, kWin_CanClose, 100, 200, 300, 150);
    w->throwOnConfirm = true;
    const std::size_t before = alerts.alerts.size();
    // The answer to the native side is false, meaning do not close. A failed question about
    // closing thus keeps the window and its content.
    EXPECT_FALSE(w->GetOSWindow()->PerformClose());
    EXPECT_EQ(alerts.alerts.size(), before + 1);
    EXPECT_TRUE(w->GetOSWindow()->IsVisible());
    EXPECT_FALSE(w->IsClosing());
}

TEST_F(WindowTest, FullScreenTakesTheScreenAndNormalScreenGivesTheFrameBack)
{
    auto w = Open(kWin_Document, kWin_CanSize | kWin_HasSizeBox, 100, 200, 300, 150);
    auto* box = dynamic_cast<CSizeBox*>(w->FindChildPane(kID_SizeBox, false));
    ASSERT_NE(box, nullptr);
    box->Show();
    EXPECT_TRUE(box->CanResize());
    w->FullScreen(false);
    EXPECT_TRUE(w->IsFullScreen());
    EXPECT_TRUE(CDesktop::Get(true)->InFullScreenState());
    CRectL content;
    w->GetDesktopBounds(content);
    // The whole screen, with the 22 units at the top that the work area leaves out.
    EXPECT_EQ(content, CRectL(0, 0, 1440, 900));
    EXPECT_FALSE(w->GetOSWindow()->StyleMask() & Native::kTitledWindowMask);
    EXPECT_FALSE(box->CanResize());
    // The saved bounds checked below are still the ones from before the first call, so this one
    // did not replace them with those of the full screen.
    w->FullScreen(false); // already there: nothing
    w->SaveDisplay();
    EXPECT_EQ(w->WindowState().GetState(), kWinState_FullScreen);
    // The state says full screen while the user bounds keep the former place, so both can be
    // restored from one saved state.
    EXPECT_EQ(w->WindowState().UserBounds(), CRectL(100, 200, 400, 350));
    w->NormalScreen();
    EXPECT_FALSE(w->IsFullScreen());
    EXPECT_FALSE(CDesktop::Get(true)->InFullScreenState());
    w->GetDesktopBounds(content);
    EXPECT_EQ(content, CRectL(100, 200, 400, 350));
    EXPECT_TRUE(w->GetOSWindow()->StyleMask() & Native::kTitledWindowMask);
    EXPECT_TRUE(box->CanResize());
}

TEST_F(WindowTest, HidingInFullScreenSavesItAndShowingEntersItAgain)
{
    auto w = Open(kWin_Document, kWin_CanSize | kWin_HasSizeBox, 100, 200, 300, 150);
    w->FullScreen(false);
    w->Hide();
    // Hiding leaves full screen, but the saved state keeps it. Show goes by that saved state and
    // enters full screen again.
    EXPECT_FALSE(w->IsFullScreen());
    EXPECT_EQ(w->WindowState().GetState(), kWinState_FullScreen);
    w->Show();
    EXPECT_TRUE(w->IsFullScreen());
    // Full screen is also a state of the shared desktop, so it is left before the window goes.
    w->NormalScreen();
}

TEST_F(WindowTest, TitleIsResolvedAndSetOnTheNativeWindow)
{
    auto w = Open(kWin_Document, 0, 100, 200, 300, 150);
    // The part before the equals sign is the key for a translation and the part after it the text
    // used when there is none. The title shown must not contain the key.
    w->SetTitle(CString("$$$/Test/Window/Title=Perspective"));
    CString title;
    w->GetTitle(title);
    EXPECT_EQ(title, CString("Perspective"));
}

TEST_F(WindowTest, MouseMovesReachTheViewUnderTheMouseAndLeavingForgetsIt)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new RecordingPane(log, "pane", *w, CRectL(10, 10, 60, 60), CFlags<unsigned int>(),
                                   CFlags<unsigned int>(), kID_NULL);
    pane->Show();
    // Mouse moves are sent with the process in front, which the next line makes sure of, so that a
    // failure below is about the views and not the process.
    process->MakeFrontProcess(false);
    ASSERT_TRUE(process->IsFrontProcess());
    Native::Application::Shared().SendEvent(MouseAt(Native::EventType::MouseMoved, *w, 30, 30));
    EXPECT_EQ(log.Count("MouseEnter", "pane"), 1);
    EXPECT_EQ(CView::GetMouseView(), pane);
    // The point is outside the 200 wide window. The view under the mouse is kept in one place for
    // all windows, so leaving has to clear it.
    Native::Application::Shared().SendEvent(MouseAt(Native::EventType::MouseExited, *w, 300, 30));
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

TEST_F(WindowTest, ADragFollowsTheViewThePressWentToEvenOutsideIt)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new RecordingPane(log, "pane", *w, CRectL(10, 10, 60, 60), CFlags<unsigned int>(),
                                   CFlags<unsigned int>(), kID_NULL);
    pane->Show();
    process->MakeFrontProcess(false);
    // This move makes the pane the view under the mouse, the starting point for the drags that
    // follow.
    Native::Application::Shared().SendEvent(MouseAt(Native::EventType::MouseMoved, *w, 30, 30));
    ASSERT_EQ(CView::GetMouseView(), pane);
    const int before = log.Count("SetCursor", "pane");
    // Dragged past the pane's right edge: the pane still hears where the pointer is.
    for (double x : {40.0, 70.0, 150.0})
        Native::Application::Shared().SendEvent(MouseAt(Native::EventType::LeftMouseDragged, *w, x, 30));
    // The pane ends at 60, so 40 is inside it and 70 and 150 are not. All three drags must reach
    // it, one cursor call each.
    EXPECT_EQ(log.Count("SetCursor", "pane") - before, 3);
    EXPECT_EQ(CView::GetMouseView(), pane);
}

TEST_F(WindowTest, AWindowPaintsItsWholeContentOnScreensOfEitherDensity)
{
    auto& backend = static_cast<Native::HeadlessBackend&>(Native::Application::Shared().GetBackend());
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        std::vector<Native::ScreenInfo> screens = Native::HeadlessBackend::DefaultScreens();
        screens[0].backingScale = scale;
        // Given to the backend before the window opens, so its surface is made at this density.
        backend.SetScreens(screens);
        auto w = Open(kWin_Document, 0, 100, 200, 60, 40);
        w->SetBackgroundColor(CBrush(CColor(0xFF0000), kDrawCopy), true);
        w->Show();
        w->InvalidateAll();
        Native::Window& native = *w->GetOSWindow();
        // Marks the native side dirty as well, so the display that follows repaints the whole
        // content.
        native.SetNeedsDisplay();
        native.DisplayIfNeeded();
        ASSERT_EQ(native.PixelWidth(), int(60 * scale));
        ASSERT_EQ(native.PixelHeight(), int(40 * scale));
        int red = 0;
        for (int y = 0; y < native.PixelHeight(); ++y)
            for (int x = 0; x < native.PixelWidth(); ++x)
                red += native.PixelAt(x, y) == 0xFFFF0000u;
        // Every pixel has to be the background: 60 x 40 = 2400 at scale 1 and 120 x 80 = 9600 at
        // scale 2. Painting in logical units only would leave three quarters bare at scale 2.
        EXPECT_EQ(red, native.PixelWidth() * native.PixelHeight());
    }
    // The backend outlives the test, so the usual screens are put back.
    backend.SetScreens(Native::HeadlessBackend::DefaultScreens());
}

TEST_F(WindowTest, WindowOrderLookupsFollowTheApplicationsList)
{
    // b is never ordered in. The lookups go by the application's list, here a, b, c, and not by
    // what is in front on the screen, where c was ordered last.
    Native::Window a({{0, 0}, {10, 10}}), b({{0, 0}, {10, 10}}), c({{0, 0}, {10, 10}});
    a.OrderFront();
    c.OrderFront();
    EXPECT_EQ(CWindow::MacWindowInFront(&c, false), &b);
    // With true the windows that are not showing are skipped, so the answer goes past b to a.
    EXPECT_EQ(CWindow::MacWindowInFront(&c, true), &a);
    EXPECT_EQ(CWindow::MacWindowBehind(&a, false), &b);
    EXPECT_EQ(CWindow::MacWindowBehind(&a, true), &c);
    EXPECT_EQ(CWindow::MacWindowInFront(&a, false), nullptr);
    EXPECT_TRUE(CWindow::MacWindowIsInFront(&a, &c));
    EXPECT_FALSE(CWindow::MacWindowIsInFront(&c, &a));
    EXPECT_FALSE(CWindow::MacWindowIsInFront(nullptr, nullptr));
    // Displaying first clears the marks of both, so what is dirty afterwards comes from
    // UpdateAllWindows. It marks a and leaves the hidden b alone.
    a.DisplayIfNeeded();
    b.DisplayIfNeeded();
    CWindow::UpdateAllWindows();
    EXPECT_TRUE(a.NeedsDisplay());
    EXPECT_FALSE(b.NeedsDisplay());
}

TEST_F(WindowTest, ActivityAndSelectionFollowTheFrontWindows)
{
    process->MakeFrontProcess(false);
    // The order of opening decides which document is in front: the one opened later. The palette
    // floats, so it can be active together with the front document.
    auto back = Open(kWin_Document, 0, 100, 100, 200, 100);
    auto front = Open(kWin_Document, 0, 150, 150, 200, 100);
    auto palette = Open(kWin_Palette, 0, 10, 10, 50, 50);
    EXPECT_TRUE(front->ShouldBeActive());
    EXPECT_FALSE(back->ShouldBeActive());
    EXPECT_TRUE(palette->ShouldBeActive());
    EXPECT_TRUE(front->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    EXPECT_TRUE(palette->IsSelected());
    // A floating palette stays in front of a dialog that is not running.
    auto dialog = Open(kWin_Dialog, 0, 200, 200, 100, 80);
    // The palette is in front of the dialog here, and in that state none of the three should be
    // active.
    EXPECT_FALSE(front->ShouldBeActive());
    EXPECT_FALSE(palette->ShouldBeActive());
    EXPECT_FALSE(dialog->ShouldBeActive());
    // Without it, in the modal state only the modal window is.
    palette->Hide();
    EXPECT_TRUE(dialog->ShouldBeActive());
    EXPECT_TRUE(dialog->IsSelected());
    EXPECT_FALSE(front->IsSelected());
    dialog->Hide();
}

namespace {

// Gives a zoom size of its own, smaller than the screen, so the tests can see where a zoomed
// window is put and not just that it fills the area.
class SmallZoom : public TestWindow {
public:
    using TestWindow::TestWindow;
    CPointL GetZoomSize() const override { return CPointL(400, 300); }
};

} // namespace

TEST_F(WindowTest, ZoomBoundsKeepTheCornerUnlessTheAreaEnds)
{
    // The zoom area: the work area {0, 22, 1440, 900} in by 2, below the title bar:
    // {2, 46, 1438, 898}.
    struct Case {
        CRectL content, zoomed;
    } cases[] = {
        {{100, 200, 300, 300}, {100, 200, 500, 500}},
        {{1300, 700, 1400, 800}, {1038, 598, 1438, 898}},
    };
    // The first window has room and keeps its corner: 100 + 400 and 200 + 300. The second would
    // reach 1700 and 1000, so it is moved back to end at 1438 and 898, which puts its corner at
    // 1038 and 598.
    for (const Case& c : cases) {
        SmallZoom w(kWin_Document, kWin_CanZoom, CWindowState(kWinState_Normal, c.content));
        w.Open();
        CRectL r;
        // The answer tells whether the window already has the bounds it hands out: no at first,
        // yes once it has been placed there.
        EXPECT_FALSE(w.GetZoomBounds(r));
        EXPECT_EQ(r, c.zoomed);
        w.Position(c.zoomed);
        EXPECT_TRUE(w.GetZoomBounds(r));
    }
}

TEST_F(WindowTest, PortToDesktopScalesTheCornerAndKeepsTheSize)
{
    Native::ScreenInfo s = Native::Screens::Main();
    s.backingScale = 2;
    Native::Headless::SetScreens({s});
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    CRectL r(3, 4, 13, 24);
    w->PortToDesktop(r);
    // Only the corner is scaled: 100 + 3 * 2 = 106 and 200 + 4 * 2 = 208. The size stays 10 x 20.
    EXPECT_EQ(r, CRectL(106, 208, 116, 228));
    w->DesktopToPort(r);
    // This direction takes off the window's corner without dividing by the scale, so the result is
    // (6, 8) and not the (3, 4) begun with. Do not count on a round trip at scale 2.
    EXPECT_EQ(r, CRectL(6, 8, 16, 28));
    CRegion region(3, 4, 13, 24);
    w->PortToDesktop(region);
    CRectL b;
    region.GetBounds(b);
    // Regions are moved by the window's corner alone: 100 + 3 and 200 + 4, with no scaling.
    EXPECT_EQ(b, CRectL(103, 204, 113, 224));
}

TEST_F(WindowTest, CursorChangesReachTheViewUnderTheMouseOnlyWhileActive)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new RecordingPane(log, "pane", *w, CRectL(10, 10, 60, 60), CFlags<unsigned int>(),
                                   CFlags<unsigned int>(), kID_NULL);
    pane->Show();
    THandlerInfo info{MouseAt(Native::EventType::MouseMoved, *w, 30, 30)};
    EXPECT_EQ(w->HandleWindowCursorChange(info), 0);
    EXPECT_EQ(CView::GetMouseView(), pane);
    w->Deactivate();
    // The event still counts as handled when the window is inactive, but the view under the mouse
    // is forgotten, so no view of this window sets the cursor.
    EXPECT_EQ(w->HandleWindowCursorChange(info), 0);
    EXPECT_EQ(CView::GetMouseView(), nullptr);
}

TEST_F(WindowTest, FloatingWindowsHideWhileTheProcessIsSuspended)
{
    auto palette = Open(kWin_Palette, 0, 10, 10, 50, 50);
    auto document = Open(kWin_Document, 0, 100, 100, 200, 100);
    ASSERT_TRUE(document->IsActive());
    // Suspending is told to each window in turn here, without a change of process, so each one's
    // own reaction shows: the palette hides, the document only loses its activity.
    palette->DoSuspend();
    document->DoSuspend();
    EXPECT_FALSE(palette->IsVisible());
    EXPECT_FALSE(document->IsActive());
    EXPECT_TRUE(document->IsVisible());
    palette->DoResume(true);
    document->DoResume(true);
    EXPECT_TRUE(palette->IsVisible());
    EXPECT_TRUE(document->IsActive());
}

TEST_F(WindowTest, DuringAModalRunOnlyTheModalWindowAndPopupsTakeClicks)
{
    auto document = Open(kWin_Document, 0, 100, 100, 200, 100);
    auto popup = Open(kWin_Popup, 0, 400, 400, 100, 100);
    auto dialog = Open(kWin_Dialog, 0, 150, 150, 200, 100);
    std::vector<std::string> reached;
    // Each window gets a named pane under the click point, so the log tells which windows the
    // modal filter let through.
    for (TestWindow* w : {document.get(), popup.get(), dialog.get()}) {
        auto* pane =
            new RecordingPane(log,
                              w == document.get()    ? "document"
                                  : w == popup.get() ? "popup"
                                                     : "dialog",
                              *w, CRectL(0, 0, 100, 100), CFlags<unsigned int>(), CFlags<unsigned int>(), kID_NULL);
        pane->Show();
    }
    struct Step : CProcessEvent {
        std::function<void()> f;
        void Execute() override { f(); }
    };
    auto* step = new Step;
    // The clicks go through the application and not through Send, because it is the application
    // that filters them during a modal run.
    step->f = [&] {
        Native::Application& app = Native::Application::Shared();
        for (TestWindow* w : {document.get(), popup.get(), dialog.get()})
            app.SendEvent(MouseAt(Native::EventType::LeftMouseDown, *w, 20, 20));
        dialog->SetClosing(true);
    };
    process->PostProcessEvent(step);
    dialog->RunExecute();
    // The document's click is dropped. The other two come in the order they were sent.
    EXPECT_EQ(log.Names("Click"), (std::vector<std::string>{"popup", "dialog"}));
}

namespace {

// A pane noting the factor it sees at each backing-scale change it is told of.
class ScaleNotingPane : public RecordingPane {
public:
    using RecordingPane::BackingScaleFactorChanged;
    using RecordingPane::RecordingPane;
    // Asks for the factor at the moment of the call, so the test fails if the views are told
    // before the new factor is in place.
    void BackingScaleFactorChanged() override { seen.push_back(GetBackingScaleFactor()); }
    std::vector<float> seen;
};

} // namespace

TEST_F(WindowTest, AMoveToAScreenOfAnotherScaleReachesTheViews)
{
    auto& backend = static_cast<Native::HeadlessBackend&>(Native::Application::Shared().GetBackend());
    support::DenseScreenBeside denseScreen(backend);
    std::vector<Native::ScreenInfo>& screens = denseScreen.screens;
    auto w = Open(kWin_Document, kWin_CanMove, 100, 200, 200, 100);
    auto* pane = new ScaleNotingPane(log, "pane", *w, CRectL(0, 0, 200, 100), CFlags<unsigned int>(),
                                     CFlags<unsigned int>(), kID_NULL);
    Native::Window& native = *w->GetOSWindow();
    // The steps build on each other: seen is the whole history up to that step, not just what the
    // step added. A step that repeats the list before it must have sent no notice.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<float> seen;
        double scale;
    } steps[] = {
        {"onto the dense screen", [&] { w->Move(CPointL(1600, 200)); }, {2}, 2},
        {"along the dense screen", [&] { w->Move(CPointL(1800, 300)); }, {2}, 2},
        {"back", [&] { w->Move(CPointL(100, 200)); }, {2, 1}, 1},
        {"its screen turning dense",
         [&] {
             screens[0].backingScale = 2;
             backend.SetScreens(screens);
         },
         {2, 1, 2},
         2},
        {"the screens changing otherwise", [&] { backend.SetScreens(screens); }, {2, 1, 2}, 2},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(pane->seen, s.seen) << s.what;
        EXPECT_DOUBLE_EQ(native.BackingScale(), s.scale) << s.what;
        // The surface has to be remade with each change of scale; a fraction of a pixel is rounded
        // up so the content is covered.
        EXPECT_EQ(native.PixelWidth(), int(std::ceil(native.ContentRect().size.width * s.scale))) << s.what;
    }
    w.reset();
}

namespace {

// A pane filled with one colour.
class ColourPane : public CPane {
public:
    ColourPane(CView& parent, const CRectL& frame, std::uint32_t rgb)
        : CPane(parent, frame, CFlags<unsigned int>(), CFlags<unsigned int>(), kID_NULL), rgb_(rgb)
    {}
    void Draw(const CViewState& s) override
    {
        CRectL r;
        GetView(r);
        s.GetPort()->FillRect(r, CBrush(CColor(rgb_), kDrawCopy));
    }
    // Set directly by the test, which invalidates nothing. A new colour therefore shows only where
    // the pane has really been drawn again.
    std::uint32_t rgb_;
};

} // namespace

TEST_F(WindowTest, AViewRedrawnAtOnceShowsInTheWindowsSurfaceBeforeAnyDisplay)
{
    auto w = Open(kWin_Document, 0, 100, 200, 200, 100);
    auto* pane = new ColourPane(*w, CRectL(20, 10, 80, 50), 0x2060A0);
    auto* other = new ColourPane(*w, CRectL(100, 10, 160, 50), 0x40C040);
    Native::Window& native = *w->GetOSWindow();
    // Paints both panes once and leaves nothing dirty, so later changes of pixels come from
    // RedrawView alone.
    native.DisplayIfNeeded();
    ASSERT_EQ(native.PixelAt(30, 20), 0xFF2060A0u);
    ASSERT_FALSE(native.NeedsDisplay());
    const std::shared_ptr<Native::GraphicsContext> current = Native::GraphicsContext::Current();

    // Both colours change but only one pane is redrawn, so the old green of the other shows that
    // the drawing did not spread.
    pane->rgb_ = 0xC02020;
    other->rgb_ = 0x000000;
    pane->RedrawView(true);
    // The first and last pixel of the pane, which covers 20 to 80 across and 10 to 50 down with
    // the far edges left out.
    EXPECT_EQ(native.PixelAt(20, 10), 0xFFC02020u);
    EXPECT_EQ(native.PixelAt(79, 49), 0xFFC02020u);
    EXPECT_EQ(native.PixelAt(80, 30), native.PixelAt(90, 30)) << "just the pane";
    EXPECT_EQ(native.PixelAt(120, 20), 0xFF40C040u) << "the other pane waits for its own redraw";
    EXPECT_FALSE(native.NeedsDisplay()) << "drawn now, not left for a display";
    EXPECT_EQ(w->GetOSPort(), nullptr) << "the port gives the surface back";
    // Drawing at once borrows the window's surface and has to put back whatever context was
    // current before.
    EXPECT_EQ(Native::GraphicsContext::Current(), current);

    // Part of a view, in its own coordinates.
    pane->rgb_ = 0x102030;
    // The region 0 to 10 in the pane is 20 to 30 across and 10 to 20 down in the window. The pixel
    // at 25 gets the new colour and the one at 35 keeps the last.
    pane->RedrawView(CRegion(0, 0, 10, 10), true);
    EXPECT_EQ(native.PixelAt(25, 15), 0xFF102030u);
    EXPECT_EQ(native.PixelAt(35, 15), 0xFFC02020u);
}

TEST_F(WindowTest, AWindowWithoutItsNativeWindowDrawsIntoNothingNotIntoAnotherWindowsSurface)
{
    auto shown = Open(kWin_Document, 0, 100, 200, 200, 100);
    // Never opened, so it has a place and a size but no surface to draw into.
    TestWindow closed(kWin_Document, 0, CWindowState(kWinState_Normal, CRectL(100, 400, 300, 500)));
    ASSERT_EQ(closed.GetOSWindow(), nullptr);
    Native::Window& native = *shown->GetOSWindow();
    native.DisplayIfNeeded();
    const std::uint32_t before = native.PixelAt(10, 10);
    // Drawing at once while the shown window holds the focus.
    native.LockFocus();
    const std::shared_ptr<Native::GraphicsContext> focus = Native::GraphicsContext::Current();
    ASSERT_TRUE(focus);
    {
        // Choosing a port without a native window must not fall back on the current context. The
        // inner block ends the choice, so the check after it sees the focus given back.
        CSaveGraphicsPort save(&closed);
        EXPECT_EQ(closed.GetOSPort(), nullptr);
        closed.SetClipRegion(CRegion(0, 0, 200, 100));
        closed.FillRect(CRectL(0, 0, 200, 100), CBrush(CColor(0xC02020), kDrawCopy));
    }
    EXPECT_EQ(Native::GraphicsContext::Current(), focus);
    native.UnlockFocus();
    // The pixel lies inside the area filled above, so a fill that went astray would have changed
    // it.
    EXPECT_EQ(native.PixelAt(10, 10), before);
}

TEST_F(WindowTest, BringingTheProcessForwardRestoresACollapsedFrontWindow)
{
    for (bool allWindows : {false, true}) {
        SCOPED_TRACE(allWindows);
        auto back = Open(kWin_Document, kWin_CanZoom, 100, 100, 200, 100);
        auto front = Open(kWin_Document, kWin_CanZoom, 150, 150, 200, 100);
        ASSERT_EQ(Native::OrderedWindows().front(), front->GetOSWindow());
        front->Collapse();
        ASSERT_TRUE(front->IsCollapsed());
        ASSERT_FALSE(front->GetOSWindow()->IsVisible());
        // The process has to be in the background first, so that MakeFrontProcess has an
        // activation to do.
        Native::SetApplicationActive(false);
        process->MakeFrontProcess(allWindows);
        EXPECT_FALSE(front->IsCollapsed());
        EXPECT_TRUE(front->GetOSWindow()->IsVisible());
        EXPECT_EQ(Native::OrderedWindows().front(), front->GetOSWindow());
        EXPECT_FALSE(back->IsCollapsed());

        // A window collapsed behind the front one is not the front window: it stays down.
        back->Collapse();
        Native::SetApplicationActive(false);
        process->MakeFrontProcess(allWindows);
        EXPECT_TRUE(back->IsCollapsed());
        EXPECT_FALSE(back->GetOSWindow()->IsVisible());
    }
}

TEST_F(WindowTest, BringingTheProcessForwardWithAllWindowsRaisesEveryOneOfThem)
{
    struct Case {
        bool allWindows;
        // Front to back afterwards: 0 the front window, 1 the back one, 2 the other.
        std::vector<int> order;
    } cases[] = {{true, {0, 1, 2}}, {false, {0, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allWindows);
        auto back = Open(kWin_Document, 0, 100, 100, 200, 100);
        auto front = Open(kWin_Document, 0, 150, 150, 200, 100);
        // A window in front of both that the activation does not bring forward, as a
        // helper of the display's is not.
        Native::Window other({{120, 120}, {50, 50}});
        // Marked as a helper, so the activation leaves it where it is and it serves as a fixed
        // point to measure the others against.
        other.SetFloatingHelper(true);
        other.OrderFront();
        Native::SetApplicationActive(false);
        process->MakeFrontProcess(c.allWindows);
        const Native::Window* windows[] = {front->GetOSWindow(), back->GetOSWindow(), &other};
        std::vector<int> order;
        // Turns the order on the screen into the numbers of the table, passing over windows the
        // test does not know. With all windows both documents pass the helper, without it only the
        // front one does.
        for (Native::Window* w : Native::OrderedWindows())
            for (int i = 0; i < 3; ++i)
                if (w == windows[i])
                    order.push_back(i);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(WindowTest, TheMenuBarFollowsTheWindowsActivationAndAbility)
{
    const CMenuID kOwnMenu("test/window/menu");
    CMenuBar bar;
    // Handed to the bar at once; the test keeps the pointer only to ask about its state.
    auto* menu = new CMenu(&bar, CString("Window"), kOwnMenu, 0);
    CDesktop* desktop = CDesktop::Get(true);
    desktop->InstallMenuBar(&bar);
    // Installed before the window opens. The changes of activation further down come from the
    // application, and the menu has to follow them without the test updating it.
    process->InstallEventHooks();
    process->MakeFrontProcess(false);
    auto w = std::make_unique<TestWindow>(kWin_Document, 0, CWindowState(kWinState_Normal, CRectL(100, 100, 300, 200)),
                                          process.get());
    w->ownMenu = &kOwnMenu;
    // Set before Open, so that opening the window is already enough to enable the menu.
    menu->SetReceiver(w.get());
    w->Open();
    EXPECT_TRUE(menu->IsEnabled()) << "opened";
    // The user turns to another program and back.
    Native::SetApplicationActive(false);
    ASSERT_FALSE(w->IsActive());
    EXPECT_FALSE(menu->IsEnabled()) << "deactivated";
    Native::SetApplicationActive(true);
    ASSERT_TRUE(w->IsActive());
    EXPECT_TRUE(menu->IsEnabled()) << "activated";
    w->Disable();
    EXPECT_FALSE(menu->IsEnabled()) << "disabled";
    w->Enable();
    EXPECT_TRUE(menu->IsEnabled()) << "enabled";
    // The teardown runs from the user to the used: the menu lets go of the window before the
    // window is destroyed, and the desktop lets go of the bar before the bar, a local, goes out of
    // scope.
    menu->SetReceiver(nullptr);
    w.reset();
    desktop->RemoveMenuBar();
    process->RemoveEventHooks();
}
