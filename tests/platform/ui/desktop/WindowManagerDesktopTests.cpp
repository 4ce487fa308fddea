// The desktop back end under the window manager: a window put between pixels takes
// whole ones, so that a click lands on the point it names; a window shown with its
// content at the top of the screen keeps the window manager's title bar on the
// screen, its frame counting that title bar from then on; the window manager's close
// button asks the window, unless a modal run of another window or the save panel holds
// the user's input; the keyboard focus makes the application active and a
// window key, and its going to another client deactivates them; keys let go while
// another window had the keyboard are let go when it comes back; a tool tip shown
// under the pointer leaves the pointer to the window beneath it; an open popup menu
// goes when its window is closed or the user turns to another client; ordering a
// shown window, or bringing the process forward, restacks the windows on the display;
// a window selected from behind takes the display's keyboard; a parent the window
// manager raises over its child has the child raised over it again; and a window given
// the keyboard while another runs modally hands it on to the modal window, a key it gets
// before then going there too, or to the file chooser asking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "framework/drawing/CBrush.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CWindowState.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/HostChild.h"
#include "support/RecordingAlertUI.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

class NotingDelegate : public Native::WindowDelegate {
public:
    bool WindowShouldClose() override
    {
        ++asked;
        return allow;
    }
    void WindowWillClose() override { ++closing; }
    void WindowDidBecomeKey() override { ++becameKey; }
    void WindowDidResignKey() override { ++resignedKey; }
    void WindowDidMove() override { ++moved; }
    void WindowDidResize() override { ++moved; }
    bool WindowCanBecomeMain() override { return true; }
    int asked = 0, closing = 0, becameKey = 0, resignedKey = 0, moved = 0;
    bool allow = true;
};

class WindowManagerDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
        if (!std::getenv("ORTH_WINDOW_MANAGER"))
            GTEST_SKIP() << "no window manager";
        x = XOpenDisplay(std::getenv("DISPLAY"));
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override
    {
        if (x)
            XCloseDisplay(x);
    }
    // Runs the loop until the condition holds or the time (seconds) passes.
    bool Until(const std::function<bool()>& done, double seconds = 2)
    {
        const double until = Native::RunLoop::Main().Now() + seconds;
        while (!done() && Native::RunLoop::Main().Now() < until)
            Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, Native::RunLoop::Main().Now() + 0.02);
        return done();
    }
    // The display's window with the title, as another client finds it.
    ::Window Find(const std::string& title) { return ::Window(support::WindowNamed(title)); }
    // Gives the keyboard to the display's window, as the window manager would.
    static bool Focus(::Window target)
    {
        const std::string command = "xdotool windowfocus " + std::to_string(target) + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // Another client's window, mapped where the window manager likes; the caller
    // destroys it. Answered once the window manager has put it up.
    ::Window AnotherClient()
    {
        const ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 700, 100, 100, 100, 0, 0, 0xFFFFFF);
        XStoreName(x, other, "Another Client");
        XMapWindow(x, other);
        XSync(x, False);
        Until([&] { return Find("Another Client") != 0; });
        return other;
    }
    // Shows the window under the title and answers the display's window for it once
    // the window manager has put it up (0 if it did not).
    ::Window ShowTitled(Native::Window& w, const std::string& title)
    {
        w.SetTitle(std::u16string(title.begin(), title.end()));
        w.OrderFront();
        Until([&] { return Find(title) != 0; });
        return Find(title);
    }
    // The window manager's frame of a display's window: its ancestor that is a child
    // of the root (0 when the display cannot say).
    ::Window FrameOf(::Window id)
    {
        for (;;) {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x, id, &root, &parent, &children, &count))
                return 0;
            if (children)
                XFree(children);
            if (parent == root)
                return id;
            id = parent;
        }
    }
    // The display's windows given, the top one first, by where their frames stand among
    // the root's children (which the display lists bottom to top).
    std::vector<::Window> Stacked(const std::vector<::Window>& ids)
    {
        XSync(x, False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<::Window> out;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
            return out;
        for (unsigned i = count; i-- > 0;)
            for (const ::Window id : ids)
                if (FrameOf(id) == children[i])
                    out.push_back(id);
        if (children)
            XFree(children);
        return out;
    }
    // Whether the display's keyboard focus lies in the display's window (itself or a
    // window inside it, as the toolkit's focus window is).
    bool HasFocus(::Window id)
    {
        XSync(x, False);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        const ::Window root = DefaultRootWindow(x);
        while (focus && focus != PointerRoot && focus != root) {
            if (focus == id)
                return true;
            ::Window r = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x, focus, &r, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            focus = parent;
        }
        return false;
    }
    // Sends what the application has queued, as its run would.
    void Drain()
    {
        while (Native::EventRef e =
                   app.NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now(), Native::kDefaultRunLoopMode, true))
            app.SendEvent(e);
    }
    Native::Application& app = Native::Application::Shared();
    Display* x = nullptr;
};

// Notes the window each key typed went to, as the application sends it.
class KeyWitness : public Native::ApplicationDelegate {
public:
    KeyWitness() : outer_(Native::GetApplicationDelegate()) { Native::SetApplicationDelegate(this); }
    ~KeyWitness() override { Native::SetApplicationDelegate(outer_); }
    KeyWitness(const KeyWitness&) = delete;
    KeyWitness& operator=(const KeyWitness&) = delete;
    void ApplicationWillSendEvent(const Native::Event& e) override
    {
        if (e.type == Native::EventType::KeyDown)
            windows.push_back(e.windowNumber);
        if (outer_)
            outer_->ApplicationWillSendEvent(e);
    }
    std::vector<int> windows;

private:
    Native::ApplicationDelegate* outer_;
};

// A window filled with one colour.
void Fill(Native::Window& w, std::uint32_t rgb)
{
    w.SetDrawHandler([rgb, &w](Native::GraphicsContext& c, const Native::Rect&) {
        c.SetFillColor({(rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1});
        c.FillRect({{0, 0}, w.Frame().size});
    });
    w.SetNeedsDisplay();
}

} // namespace

TEST_F(WindowManagerDesktop, AWindowPutBetweenPixelsTakesWholeOnesAndAClickLandsOnItsPoint)
{
    Native::Window w({{200.4, 300.6}, {120.3, 80.5}});
    EXPECT_EQ(w.Frame().origin.x, 200);
    EXPECT_EQ(w.Frame().origin.y, 301);
    // The edges go to the nearest pixels: 200.4 to 320.7, 300.6 to 381.1.
    EXPECT_EQ(w.Frame().size.width, 121);
    EXPECT_EQ(w.Frame().size.height, 80);
    w.OrderFront();
    app.DiscardEvents(Native::kAnyEvent);
    ASSERT_TRUE(Native::PlayPointer(w, {30, 20}));
    ASSERT_TRUE(Native::PlayButton(1, true));
    Native::EventRef down = app.NextEvent(Native::MaskOf(Native::EventType::LeftMouseDown),
                                          Native::RunLoop::Main().Now() + 2, Native::kDefaultRunLoopMode, true);
    Native::PlayButton(1, false);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->location.x, 30);
    EXPECT_EQ(down->location.y, 20);
}

// The window manager frames the window outside its content, where it was put: a
// window whose content starts at the top of the screen (a placement saved without a
// window manager, say) would have its title bar above the screen, out of the user's
// reach.
TEST_F(WindowManagerDesktop, AWindowShownAtTheTopOfTheScreenKeepsItsTitleBarOnTheScreen)
{
    const Native::Rect visible = Native::Screens::Main().visibleFrame;
    Native::Window w(visible, Native::kTitledWindowMask | Native::kResizableWindowMask, Native::WindowKind::Window);
    const ::Window id = ShowTitled(w, "Whole Screen");
    ASSERT_NE(id, 0u);
    const ::Window frame = FrameOf(id);
    ASSERT_NE(frame, 0u);
    const auto frameTop = [&] {
        XSync(x, False);
        XWindowAttributes a{};
        XGetWindowAttributes(x, frame, &a);
        return a.y; // the outer edge, border included
    };
    EXPECT_TRUE(Until([&] { return frameTop() >= 0; })) << "the title bar lies above the screen";
    EXPECT_EQ(frameTop(), 0) << "it moved no further than it had to";
    // The platform's frame now holds the title bar, and the content gave up its height.
    const double titleBar = w.WindowFrame().size.height - w.Frame().size.height;
    EXPECT_GT(titleBar, 0);
    EXPECT_EQ(w.WindowFrame().size.height, visible.size.height);
    EXPECT_EQ(w.Frame().size.width, visible.size.width);
    // A later window's frame counts the title bar from the start.
    Native::Window later({{100, 100}, {200, 100}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    EXPECT_EQ(later.WindowFrame().size.height, 100 + titleBar);
}

// Task bars and window rules know a window by the program its WM_CLASS names.
TEST_F(WindowManagerDesktop, ATitledWindowNamesItsProgramForTheWindowManager)
{
    Native::Window w({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    const ::Window id = ShowTitled(w, "Named");
    ASSERT_NE(id, 0u);
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(x, id, &hint), 0) << "no WM_CLASS";
    const std::string name = hint.res_name ? hint.res_name : "", kind = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(name, program_invocation_short_name);
    EXPECT_FALSE(kind.empty());
}

TEST_F(WindowManagerDesktop, TheCloseButtonAsksTheWindowAndClosesItOnlyWhenItAgrees)
{
    NotingDelegate delegate;
    Native::Window w({{300, 300}, {200, 120}}, Native::kTitledWindowMask | Native::kClosableWindowMask,
                     Native::WindowKind::Window);
    w.SetDelegate(&delegate);
    const ::Window id = ShowTitled(w, "Close Me");
    ASSERT_NE(id, 0u) << "the window manager shows the title";
    const auto close = [&] { ASSERT_TRUE(Native::PlayCloseRequest(w)); };
    delegate.allow = false;
    close();
    EXPECT_TRUE(Until([&] { return delegate.asked == 1; }));
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(delegate.closing, 0);
    delegate.allow = true;
    close();
    EXPECT_TRUE(Until([&] { return !w.IsVisible(); }));
    EXPECT_EQ(delegate.asked, 2);
    EXPECT_EQ(delegate.closing, 1);
    w.SetDelegate(nullptr);
}

// The window manager learns from the style what to offer (the Motif hints' functions and
// decorations; a maximize only where the window zooms), and a window without a close
// box ignores a close request that comes anyway: the user's work in it is not thrown
// away by a button it does not have.
TEST_F(WindowManagerDesktop, TheWindowManagerOffersWhatTheStyleAllowsAndNoCloseWithoutACloseBox)
{
    // The Motif hints' bits: functions resize 2, move 4, minimize 8, maximize 16, close
    // 32; decorations border 2, resize handles 4, title 8, menu 16, minimize 32,
    // maximize 64.
    const struct {
        const char* title;
        unsigned style;
        long functions, decorations;
        bool closes;
        bool zooms = true;
    } cases[] = {
        {"Dialog", Native::kTitledWindowMask | Native::kResizableWindowMask, 2 | 4 | 16, 2 | 4 | 8 | 16 | 64, false},
        {"No Zoom", Native::kTitledWindowMask | Native::kResizableWindowMask, 2 | 4, 2 | 4 | 8 | 16, false, false},
        {"Document", Native::kTitledWindowMask | Native::kClosableWindowMask | Native::kMiniaturizableWindowMask,
         4 | 8 | 32, 2 | 8 | 16 | 32, true},
        {"Plain", Native::kBorderlessWindowMask, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        NotingDelegate delegate;
        Native::Window w({{300, 300}, {200, 120}}, c.style, Native::WindowKind::Window);
        w.SetDelegate(&delegate);
        w.SetCanZoom(c.zooms);
        const ::Window id = ShowTitled(w, c.title);
        ASSERT_NE(id, 0u);
        const Atom hints = XInternAtom(x, "_MOTIF_WM_HINTS", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(XGetWindowProperty(x, id, hints, 0, 5, False, hints, &type, &format, &count, &after, &data), Success);
        ASSERT_EQ(count, 5u) << "no Motif hints";
        const long* words = reinterpret_cast<const long*>(data);
        EXPECT_EQ(words[0] & 3, 3) << "functions and decorations given";
        EXPECT_EQ(words[1], c.functions);
        EXPECT_EQ(words[2], c.decorations);
        XFree(data);
        Native::PlayCloseRequest(w);
        Until([&] { return delegate.asked > 0; }, 1);
        EXPECT_EQ(delegate.asked, c.closes ? 1 : 0);
        EXPECT_EQ(w.IsVisible(), !c.closes);
        w.SetDelegate(nullptr);
    }
}

// The close button of a window behind a modal one does nothing, as a click on its own
// would: the dialog closed under the failed OK's alert, which then stood alone without
// the keyboard; or under the save panel's chooser.
TEST_F(WindowManagerDesktop, TheCloseButtonOfAWindowBehindAnAlertOrTheSavePanelDoesNothing)
{
    NotingDelegate delegate;
    Native::Window w({{300, 300}, {300, 200}}, Native::kTitledWindowMask | Native::kClosableWindowMask,
                     Native::WindowKind::Window);
    w.SetDelegate(&delegate);
    const ::Window id = ShowTitled(w, "Behind");
    ASSERT_NE(id, 0u);
    Native::Window front({{350, 350}, {160, 80}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    front.SetTitle(u"In Front");
    front.OrderFront();
    // Closes the window behind while the modal run holds, and ends it a while later,
    // noting whether the window was asked meanwhile.
    int askedDuring = -1;
    bool done = false;
    Native::Timer close(0.3, false, [&](Native::Timer&) { Native::PlayCloseRequest(w); });
    Native::Timer end(1.0, false, [&](Native::Timer&) {
        askedDuring = delegate.asked;
        done = true;
        app.StopModal(0);
    });
    close.Schedule(Native::kCommonRunLoopModes);
    end.Schedule(Native::kCommonRunLoopModes);
    app.RunModal(front);
    EXPECT_EQ(askedDuring, 0) << "under the modal window";
    EXPECT_TRUE(w.IsVisible());
    front.OrderOut();

    askedDuring = -1;
    done = false;
    Native::SavePanel::SetResponder([&](Native::SavePanel&) {
        Native::SavePanel::RunUntil([&] { return done; });
        return Native::kSavePanelCancel;
    });
    close.Schedule(Native::kCommonRunLoopModes);
    end.Schedule(Native::kCommonRunLoopModes);
    Native::SavePanel panel;
    panel.RunModal();
    Native::SavePanel::SetResponder(nullptr);
    EXPECT_EQ(askedDuring, 0) << "under the save panel";
    EXPECT_TRUE(w.IsVisible());

    // Alone again, the window is asked.
    Native::PlayCloseRequest(w);
    EXPECT_TRUE(Until([&] { return delegate.asked == 1; }));
    w.SetDelegate(nullptr);
}

TEST_F(WindowManagerDesktop, TheFocusMakesTheApplicationActiveAndTheWindowKeyAndTakesThemAway)
{
    NotingDelegate delegate;
    Native::Window w({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    w.SetDelegate(&delegate);
    const ::Window id = ShowTitled(w, "Focus Me");
    ASSERT_NE(id, 0u);
    const ::Window other = AnotherClient();
    ASSERT_NE(Find("Another Client"), 0u);
    ASSERT_TRUE(Focus(id));
    EXPECT_TRUE(Until([&] { return w.IsKeyWindow(); }));
    EXPECT_TRUE(app.IsActive());
    EXPECT_EQ(delegate.becameKey, 1);
    ASSERT_TRUE(Focus(other));
    EXPECT_TRUE(Until([&] { return !app.IsActive(); }));
    EXPECT_FALSE(w.IsKeyWindow());
    EXPECT_EQ(delegate.resignedKey, 1);
    ASSERT_TRUE(Focus(id));
    EXPECT_TRUE(Until([&] { return w.IsKeyWindow() && app.IsActive(); }));
    EXPECT_EQ(delegate.becameKey, 2);
    XDestroyWindow(x, other);
    XSync(x, False);
    w.SetDelegate(nullptr);
}

// Command-E opens a file chooser, which takes the keyboard: the releases of Ctrl and E
// go to it. Back in the window, neither may still count as held (Ctrl stands for
// Command: the dialog would show its Command-held buttons until Ctrl was pressed again).
TEST_F(WindowManagerDesktop, KeysLetGoWhileAnotherWindowHadTheKeyboardAreUpWhenItComesBack)
{
    NotingDelegate delegate;
    Native::Window w({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    w.SetDelegate(&delegate);
    const ::Window id = ShowTitled(w, "Hold Keys");
    ASSERT_NE(id, 0u);
    const ::Window other = AnotherClient();
    ASSERT_NE(Find("Another Client"), 0u);
    ASSERT_TRUE(Focus(id));
    ASSERT_TRUE(Until([&] { return w.IsKeyWindow(); }));
    const unsigned command = 55, e = 14; // the framework's Command and E keys
    ASSERT_TRUE(Native::PlayKey(XK_Control_L, true));
    ASSERT_TRUE(Native::PlayKey(XK_e, true));
    ASSERT_TRUE(Until([&] { return app.IsKeyDown(command) && app.IsKeyDown(e); }));
    EXPECT_TRUE(app.ModifierFlags() & Native::kCommandKey);
    ASSERT_TRUE(Focus(other));
    ASSERT_TRUE(Until([&] { return !w.IsKeyWindow(); }));
    Native::PlayKey(XK_e, false);
    Native::PlayKey(XK_Control_L, false);
    XSync(x, False);
    ASSERT_TRUE(Focus(id));
    ASSERT_TRUE(Until([&] { return w.IsKeyWindow(); }));
    EXPECT_TRUE(Until([&] { return !app.IsKeyDown(command) && !app.IsKeyDown(e); }));
    EXPECT_FALSE(app.ModifierFlags() & Native::kCommandKey);
    // A key still held when the keyboard comes back stays held.
    ASSERT_TRUE(Native::PlayKey(XK_Shift_L, true));
    ASSERT_TRUE(Until([&] { return app.IsKeyDown(56); }));
    ASSERT_TRUE(Focus(other));
    ASSERT_TRUE(Until([&] { return !w.IsKeyWindow(); }));
    ASSERT_TRUE(Focus(id));
    ASSERT_TRUE(Until([&] { return w.IsKeyWindow(); }));
    Until([] { return false; }, 0.5); // whatever the display has to say about it, said
    EXPECT_TRUE(app.IsKeyDown(56));
    Native::PlayKey(XK_Shift_L, false);
    EXPECT_TRUE(Until([&] { return !app.IsKeyDown(56); }));
    XDestroyWindow(x, other);
    XSync(x, False);
    w.SetDelegate(nullptr);
}

// A tip placed over the pointer (the help line's tip at the bottom of the screen has no
// room below it) must not take the pointer from the window beneath: leaving that window
// took the tip away, coming back showed it again at once, and so on for ever, the
// dialog busy and deaf to keys and clicks.
TEST_F(WindowManagerDesktop, AToolTipOverThePointerLeavesThePointerToTheWindowBeneath)
{
    Native::Window w({{300, 300}, {300, 200}});
    w.OrderFront();
    Until([] { return false; }, 0.3);
    ASSERT_TRUE(Native::PlayPointer(w, {150, 100}));
    Until([] { return false; }, 0.3);
    app.DiscardEvents(Native::kAnyEvent);
    const Native::Rect around{{w.Frame().origin.x + 140, w.Frame().origin.y + 90}, {20, 20}};
    Native::ToolTipWindow::SetString("Over the pointer", around, Native::ToolTipWindow::kAbsoluteCenter, {});
    const Native::Rect tip = Native::ToolTipWindow::TipFrame();
    const Native::Point pointer{w.Frame().origin.x + 150, w.Frame().origin.y + 100};
    ASSERT_TRUE(tip.origin.x < pointer.x && pointer.x < tip.origin.x + tip.size.width && tip.origin.y < pointer.y
                && pointer.y < tip.origin.y + tip.size.height);
    const Native::EventRef left = app.NextEvent(Native::MaskOf(Native::EventType::MouseExited),
                                                Native::RunLoop::Main().Now() + 0.5, Native::kDefaultRunLoopMode, true);
    EXPECT_FALSE(left) << "the window was left for the tip";
    ASSERT_TRUE(Native::PlayButton(1, true));
    const Native::EventRef down = app.NextEvent(Native::MaskOf(Native::EventType::LeftMouseDown),
                                                Native::RunLoop::Main().Now() + 2, Native::kDefaultRunLoopMode, true);
    Native::PlayButton(1, false);
    ASSERT_TRUE(down) << "the click under the tip reached no window of ours";
    EXPECT_EQ(down->windowNumber, w.Number());
    EXPECT_EQ(down->location.x, 150);
    EXPECT_EQ(down->location.y, 100);
    Native::ToolTipWindow::Release();
}

// Clicks outside the application's windows never reach it: a popup menu left open
// when its window went (the window manager's close button) or the user turned to
// another client stood on the screen, its tracking waiting for a click that could not
// come.
TEST_F(WindowManagerDesktop, AnOpenPopupMenuGoesWithItsWindowOrWhenAnotherClientTakesTheKeyboard)
{
    NotingDelegate delegate;
    Native::Window w({{300, 300}, {300, 200}}, Native::kTitledWindowMask | Native::kClosableWindowMask,
                     Native::WindowKind::Window);
    w.SetDelegate(&delegate);
    const ::Window id = ShowTitled(w, "Menu Owner");
    ASSERT_NE(id, 0u);
    const ::Window other = AnotherClient();
    ASSERT_NE(Find("Another Client"), 0u);
    ASSERT_TRUE(Focus(id));
    ASSERT_TRUE(Until([&] { return w.IsKeyWindow() && app.IsActive(); }));
    auto menu = std::make_shared<Native::Menu>(u"popup");
    menu->InsertItemWithTitle(
        u"one", [](Native::MenuItem&) {}, u"", 0);
    // What takes the menu away, a while after it opened; should it stay, a click
    // outside it that our own window takes.
    const auto popUp = [&](const std::function<void()>& away) {
        Native::Timer take(0.3, false, [&](Native::Timer&) { away(); });
        Native::Timer outside(3, false, [&](Native::Timer&) {
            Native::Event click;
            click.type = Native::EventType::LeftMouseDown;
            click.windowNumber = w.Number();
            click.location = {290, 10};
            app.PostEvent(std::make_shared<Native::Event>(click), false);
        });
        take.Schedule(Native::kEventTrackingRunLoopMode);
        outside.Schedule(Native::kEventTrackingRunLoopMode);
        const double start = Native::RunLoop::Main().Now();
        EXPECT_EQ(menu->PopUpContextMenu(w, {20, 180}), -1);
        return Native::RunLoop::Main().Now() - start;
    };
    EXPECT_LT(popUp([&] { Focus(other); }), 2) << "another client took the keyboard";
    ASSERT_TRUE(Focus(id));
    ASSERT_TRUE(Until([&] { return w.IsKeyWindow() && app.IsActive(); }));
    EXPECT_LT(popUp([&] { Native::PlayCloseRequest(w); }), 2) << "the window manager closed the window";
    EXPECT_FALSE(w.IsVisible());
    XDestroyWindow(x, other);
    XSync(x, False);
    w.SetDelegate(nullptr);
}

// Three overlapping windows ordered anew while shown: the display stacks them as the
// application orders them, and the window manager's answers to the restacking are
// not taken for the user moving them.
TEST_F(WindowManagerDesktop, OrderingAShownWindowRestacksItOnTheDisplay)
{
    const std::uint32_t colours[] = {0xD02020, 0x20A040, 0x2040D0};
    const char* titles[] = {"Stack A", "Stack B", "Stack C"};
    std::vector<std::unique_ptr<Native::Window>> windows;
    NotingDelegate delegates[3];
    std::vector<::Window> ids;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<Native::Window>(Native::Rect{{200.0 + 60 * i, 300.0 - 40 * i}, {300, 200}},
                                                           Native::kTitledWindowMask, Native::WindowKind::Window));
        Fill(*windows.back(), colours[i]);
        windows.back()->SetDelegate(&delegates[i]);
        ids.push_back(ShowTitled(*windows.back(), titles[i]));
        ASSERT_NE(ids.back(), 0u);
    }
    Native::Window &a = *windows[0], &b = *windows[1], &c = *windows[2];
    ASSERT_TRUE(Until([&] { return Stacked(ids) == std::vector<::Window>{ids[2], ids[1], ids[0]}; }));
    const struct {
        const char* step;
        std::function<void()> order;
        int front, middle, back;
    } steps[] = {
        {"A to the front", [&] { a.OrderFront(); }, 0, 2, 1},
        {"B just behind A", [&] { b.OrderBelow(a.Number()); }, 0, 1, 2},
        {"A behind all", [&] { a.OrderBelow(0); }, 1, 2, 0},
        {"C to the front", [&] { c.OrderFront(); }, 2, 1, 0},
    };
    // Where all three overlap, on the screen (y up).
    const Native::Rect overlap{{330, 310}, {160, 100}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.order();
        const std::vector<::Window> want{ids[s.front], ids[s.middle], ids[s.back]};
        EXPECT_TRUE(Until([&] { return Stacked(ids) == want; }));
        std::vector<Native::Window*> ordered = Native::OrderedWindows();
        ASSERT_GE(ordered.size(), 3u);
        EXPECT_EQ(ordered[0], windows[s.front].get());
        support::Settle(app);
        const Native::Picture shown = Native::CaptureScreen(overlap);
        ASSERT_EQ(shown.width, 160);
        EXPECT_EQ(support::ColourAt(shown, 80, 50) & 0xFFFFFFu, colours[s.front]);
    }
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/window-order-desktop.png",
                     Native::CaptureScreen({{180, 200}, {460, 340}}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(delegates[i].moved, 0) << titles[i] << " was taken for moved";
        EXPECT_EQ(windows[i]->Frame().origin.x, 200.0 + 60 * i);
        windows[i]->SetDelegate(nullptr);
    }
}

// Bringing the process forward over another client's window: with all its windows,
// the back-most comes over it too, in the order the process keeps; otherwise only the
// front window does.
TEST_F(WindowManagerDesktop, BringingTheProcessForwardRaisesItsWindowsOverAnotherClients)
{
    using namespace Kalvex;
    support::RecordingAlertUI alerts;
    CProcess process(false);
    const auto make = [&](const CRectL& r, const char* title) {
        auto w = std::make_unique<CWindow>(nullptr, kWin_Document, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize),
                                           CWindowState(kWinState_Normal, r), kID_NULL, false);
        w->Open();
        const std::string t = title;
        w->GetOSWindow()->SetTitle(std::u16string(t.begin(), t.end()));
        return w;
    };
    std::unique_ptr<CWindow> back = make(CRectL(620, 60, 820, 200), "Back Window");
    std::unique_ptr<CWindow> front = make(CRectL(660, 90, 860, 230), "Front Window");
    ASSERT_TRUE(Until([&] { return Find("Back Window") != 0 && Find("Front Window") != 0; }));
    const ::Window b = Find("Back Window"), f = Find("Front Window");
    const ::Window other = AnotherClient();
    const struct {
        bool allWindows;
        std::vector<::Window> stacked;
    } cases[] = {
        {false, {f, other, b}},
        {true, {f, b, other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allWindows ? "all windows" : "the front window");
        XRaiseWindow(x, other);
        ASSERT_TRUE(Until([&] { return Stacked({f, b, other}).front() == other; }));
        process.MakeFrontProcess(c.allWindows);
        EXPECT_TRUE(Until([&] { return Stacked({f, b, other}) == c.stacked; }));
    }
    XDestroyWindow(x, other);
    XSync(x, False);
}

// The window behind, selected, comes in front with the display's keyboard, whatever the
// pointer (left over the other window) does: the next key typed goes to it, where it
// came in front and the other window kept the keys.
TEST_F(WindowManagerDesktop, AWindowSelectedFromBehindTakesTheDisplaysKeyboard)
{
    using namespace Kalvex;
    support::RecordingAlertUI alerts;
    CProcess process(false);
    const auto make = [&](const CRectL& r, const char* title, std::uint32_t rgb) {
        auto w = std::make_unique<CWindow>(nullptr, kWin_Document,
                                           CFlags<unsigned int>(kWin_CanMove | kWin_CanSize | kWin_CanTarget),
                                           CWindowState(kWinState_Normal, r), kID_NULL, false);
        w->SetBackgroundColor(CBrush(CColor(rgb), kDrawCopy), true);
        w->Open();
        const std::string t = title;
        w->GetOSWindow()->SetTitle(std::u16string(t.begin(), t.end()));
        return w;
    };
    std::unique_ptr<CWindow> back = make(CRectL(200, 200, 500, 400), "Selected Back", 0xC03020);
    std::unique_ptr<CWindow> front = make(CRectL(300, 260, 600, 460), "Selected Front", 0x2050D0);
    ASSERT_TRUE(Until([&] { return Find("Selected Back") != 0 && Find("Selected Front") != 0; }));
    const ::Window b = Find("Selected Back"), f = Find("Selected Front");
    // The pointer over the front window where the back one will not cover it; the keys there.
    ASSERT_TRUE(Native::PlayPointer(*front->GetOSWindow(), {250, 50}));
    ASSERT_TRUE(Focus(f));
    ASSERT_TRUE(Until([&] { return front->GetOSWindow()->IsKeyWindow() && HasFocus(f); }));
    ASSERT_TRUE(Until([&] { return Stacked({b, f}) == std::vector<::Window>{f, b}; }));
    KeyWitness keys;
    back->Select();
    EXPECT_TRUE(Until([&] { return HasFocus(b); })) << "the display's keyboard stayed with the front window";
    EXPECT_TRUE(Until([&] { return Stacked({b, f}) == std::vector<::Window>{b, f}; }));
    EXPECT_TRUE(back->GetOSWindow()->IsKeyWindow());
    EXPECT_FALSE(front->GetOSWindow()->IsKeyWindow());
    support::Settle(app);
    ASSERT_TRUE(Native::PlayKey(XK_x, true));
    ASSERT_TRUE(Native::PlayKey(XK_x, false));
    EXPECT_TRUE(Until([&] {
        Drain();
        return !keys.windows.empty();
    }));
    EXPECT_EQ(keys.windows, std::vector<int>{back->GetOSWindow()->Number()});
    // Both windows on the screen; where they overlap (the back window's content point
    // (200, 130) from its top left), the back window's colour.
    support::Settle(app);
    const Native::Rect a = back->GetOSWindow()->WindowFrame(), z = front->GetOSWindow()->WindowFrame();
    const double left = std::min(a.origin.x, z.origin.x), bottom = std::min(a.origin.y, z.origin.y);
    const double right = std::max(a.origin.x + a.size.width, z.origin.x + z.size.width);
    const double top = std::max(a.origin.y + a.size.height, z.origin.y + z.size.height);
    const Native::Picture shown = Native::CaptureScreen({{left, bottom}, {right - left, top - bottom}});
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/selected-from-behind-desktop.png", shown);
    const Native::Rect content = back->GetOSWindow()->Frame();
    const int px = int(content.origin.x + 200 - left), py = int(top - (content.origin.y + content.size.height - 130));
    EXPECT_EQ(support::ColourAt(shown, px, py) & 0xFFFFFFu, 0xC03020u) << "the back window is not in front";
}

// A window manager raising the parent (as twm does when the user drags its title bar)
// leaves the child under it, out of the user's sight: the child is raised over it
// again, and stays over it when the parent is raised once more.
TEST_F(WindowManagerDesktop, AParentTheWindowManagerRaisesOverItsChildHasTheChildOverItAgain)
{
    Native::Window parent({{200, 200}, {400, 300}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    Fill(parent, 0x2040D0);
    Native::Window child({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Panel);
    Fill(child, 0xD02020);
    const ::Window p = ShowTitled(parent, "Family Parent");
    ASSERT_NE(p, 0u);
    child.SetTitle(u"Family Child");
    parent.AddChildWindow(child, Native::kWindowAbove);
    ASSERT_TRUE(Until([&] { return Find("Family Child") != 0; }));
    const ::Window c = Find("Family Child");
    ASSERT_TRUE(Until([&] { return Stacked({c, p}) == std::vector<::Window>{c, p}; }));
    // Once the display has raised the parent, as another client (the window manager) asks.
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "raised" : "raised again");
        XRaiseWindow(x, p);
        XSync(x, False);
        const ::Window frame = FrameOf(p);
        bool raised = false;
        ASSERT_TRUE(Until([&] {
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                raised = raised || (e.type == ConfigureNotify && e.xconfigure.window == frame);
            }
            return raised;
        }));
        EXPECT_TRUE(Until([&] {
            return Stacked({c, p}) == std::vector<::Window>{c, p};
        })) << "the child stayed under its parent";
        EXPECT_EQ(Native::OrderedWindows().front(), &child);
    }
    XSelectInput(x, DefaultRootWindow(x), NoEventMask);
    support::Settle(app);
    const Native::Picture shown = Native::CaptureScreen({{180, 180}, {440, 360}});
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/child-over-raised-parent-desktop.png", shown);
    // The child's middle (screen 400, 360) and the parent beside it (screen 250, 250), the
    // picture's rows running down from its top (screen 540).
    EXPECT_EQ(support::ColourAt(shown, 220, 180) & 0xFFFFFFu, 0xD02020u);
    EXPECT_EQ(support::ColourAt(shown, 70, 290) & 0xFFFFFFu, 0x2040D0u);
}

// While a window runs modally, the display giving the keyboard to another window of
// ours (as a window manager whose focus follows the pointer does when the pointer
// enters it, or on a click in its title bar) hands it on to the modal window: the next
// key goes there, where it went to the window that could take none.
TEST_F(WindowManagerDesktop, AWindowGivenTheKeyboardWhileAnotherRunsModallyHandsItToTheModalWindow)
{
    Native::Window behind({{200, 200}, {400, 300}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    const ::Window b = ShowTitled(behind, "Held Behind");
    ASSERT_NE(b, 0u);
    Native::Window modal({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Panel);
    modal.SetTitle(u"Holding Modal");
    behind.AddChildWindow(modal, Native::kWindowAbove);
    KeyWitness keys;
    bool modalHadFocus = false, behindHadFocus = true;
    support::TimedSteps at;
    at(0.8, [&] { Focus(b); });
    at(1.6, [&] {
        const ::Window m = Find("Holding Modal");
        modalHadFocus = m && HasFocus(m);
        behindHadFocus = HasFocus(b);
        Native::PlayKey(XK_x, true);
        Native::PlayKey(XK_x, false);
    });
    at(2.4, [&] { app.StopModal(0); });
    app.RunModal(modal);
    EXPECT_TRUE(modalHadFocus);
    EXPECT_FALSE(behindHadFocus);
    EXPECT_EQ(keys.windows, std::vector<int>{modal.Number()});
    behind.RemoveChildWindow(modal);
}

// A key the display gives a window behind a modal one before the keyboard is handed on
// (as while one window goes and the next comes: the typed-ahead Escape after the
// chooser's Return, the question gone) goes to the modal window, as a desktop toolkit's
// grab sends it; or, under the save panel, to the chooser asking. Where the window behind
// dropped it: the alert waited for the next key, the chooser for ever.
TEST_F(WindowManagerDesktop, AKeyTheDisplayGivesAWindowBehindAModalOneGoesToTheModalWindowOrTheChooser)
{
    Native::Window behind({{200, 200}, {600, 400}}, Native::kTitledWindowMask, Native::WindowKind::Window);
    const ::Window b = ShowTitled(behind, "Held Behind");
    ASSERT_NE(b, 0u);
    // The keyboard goes to the window behind, and the key at once, before the
    // application hears of either.
    const auto typeBehind = [&] {
        XSetInputFocus(x, b, RevertToParent, CurrentTime);
        XSync(x, False);
        Native::PlayKey(XK_Escape, true);
        Native::PlayKey(XK_Escape, false);
    };

    Native::Window modal({{300, 300}, {200, 120}}, Native::kTitledWindowMask, Native::WindowKind::Panel);
    modal.SetTitle(u"Holding Modal");
    modal.SetEventHandler([&](const Native::Event& e) {
        if (e.type == Native::EventType::KeyDown && e.keyCode == 53)
            app.StopModal(53);
    });
    behind.AddChildWindow(modal, Native::kWindowAbove);
    {
        KeyWitness keys;
        support::WhenSteps steps;
        steps([&] { return Find("Holding Modal") && HasFocus(Find("Holding Modal")); }, typeBehind);
        // A key that went nowhere leaves the run to end here.
        support::TimedSteps at;
        at(10, [&] { app.StopModal(0); });
        EXPECT_EQ(app.RunModal(modal), 53) << "the Escape went nowhere";
        EXPECT_EQ(steps.Played(), 1u);
        EXPECT_EQ(keys.windows, std::vector<int>{modal.Number()});
    }
    behind.RemoveChildWindow(modal);
    modal.OrderOut();

    ScratchFolder dir;
    Native::SavePanel panel;
    panel.SetTitle(u"Export DXF");
    panel.SetDirectory(dir.Path());
    panel.SetAllowedFileTypes({"dxf"});
    panel.SetNameFieldStringValue(u"plan.dxf");
    support::WhenSteps steps;
    steps(
        [] {
            const Native::SavePanel* running = Native::SavePanel::Running();
            return running && running->Peer() && running->Peer()->HasKeyboard();
        },
        typeBehind);
    support::TimedSteps at;
    at(10, [] {
        if (Native::SavePanel* running = Native::SavePanel::Running(); running && running->Peer())
            running->Peer()->Answer(true, "plan.dxf");
    });
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel) << "the Escape went nowhere";
    EXPECT_EQ(steps.Played(), 1u);
}
