// The desktop back end under a private X server: the scripted session, the window
// shown on the display against the headless render, and GDK's events as records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/ui/CProcess.h"
#include "framework/ui/ScriptedSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Native;

// Checks the back end against a live display, with one fixture giving the tests the shared
// application object. One test reads the screen list, one compares the captured window with its
// own surface pixel by pixel, and one plays button and key input. That input makes a round trip: a
// Simulate call sends it, Await runs the loop until the matching record comes out, and only then
// is the pressed state checked.
class DesktopBackEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests below may take a display
        // for granted.
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
    }
    // Runs the loop until an event in the mask arrives or two seconds pass.
    EventRef Await(EventMask mask) { return app.NextEvent(mask, RunLoop::Main().Now() + 2, kDefaultRunLoopMode, true); }
    Application& app = Application::Shared();
};

TEST_F(DesktopBackEnd, ScreensComeFromTheDisplay)
{
    const auto screens = Screens::All();
    ASSERT_FALSE(screens.empty());
    EXPECT_DOUBLE_EQ(screens[0].frame.size.width, 1280);
    EXPECT_DOUBLE_EQ(screens[0].frame.size.height, 1024);
    EXPECT_DOUBLE_EQ(screens[0].frame.origin.y, 0);
    EXPECT_DOUBLE_EQ(screens[0].backingScale, 1);
    EXPECT_EQ(screens[0].depth, 24);
}

TEST_F(DesktopBackEnd, ScriptedSessionTracesAsHeadlessAndTheDisplayShowsTheHeadlessRender)
{
    // Declared before the process and the session, so it outlives both.
    support::RecordingAlertUI alerts;
    Kalvex::CProcess process(false);
    Window canvas({{60, 500}, {160, 120}});
    session::Session s(app, process);
    EXPECT_EQ(s.Run(canvas), session::kExpectedTrace);
    EXPECT_EQ(alerts.alerts.size(), 1u);

    const Picture drawn = WindowPicture(canvas);
    const Picture shown = CaptureScreen(canvas.Frame());
    const std::string dir = ORTH_BUILD_DIR;
    // Written before the checks, so a mismatch still leaves both pictures to look at.
    WritePNG(dir + "/session-desktop.png", shown);
    WritePNG(dir + "/session-desktop-surface.png", drawn);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

TEST_F(DesktopBackEnd, DisplayEventsBecomeEventRecords)
{
    Window w({{200, 200}, {100, 80}});
    w.OrderFront();
    // Drops what showing the window queued, so that the records awaited below come from the
    // simulated input.
    app.DiscardEvents(kAnyEvent);
    ASSERT_TRUE(SimulateButton(w, {30, 20}, 1, true));
    EventRef down = Await(MaskOf(EventType::LeftMouseDown));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->windowNumber, w.Number());
    EXPECT_DOUBLE_EQ(down->location.x, 30);
    EXPECT_DOUBLE_EQ(down->location.y, 20); // y up from the window's bottom
    EXPECT_EQ(down->clickCount, 1);
    EXPECT_EQ(app.PressedMouseButtons() & 1u, 1u);
    // The window's origin plus the point inside it: 200 + 30 = 230, and 200 + 20 = 220 below.
    EXPECT_DOUBLE_EQ(app.MouseLocation().x, 230); // the pointer, asked of the display
    EXPECT_DOUBLE_EQ(app.MouseLocation().y, 220);
    ASSERT_TRUE(SimulateButton(w, {30, 20}, 1, false));
    ASSERT_TRUE(Await(MaskOf(EventType::LeftMouseUp)));
    EXPECT_EQ(app.PressedMouseButtons() & 1u, 0u);

    const unsigned kControlMask = 1u << 2, kKeyZ = 0x7a;
    ASSERT_TRUE(SimulateKey(w, kKeyZ, true, kControlMask));
    EventRef key = Await(MaskOf(EventType::KeyDown));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, 6); // the Z key
    EXPECT_TRUE(key->modifiers & kCommandKey); // Ctrl stands for Command
    // The plain letter is expected, not the control character that Ctrl+Z would otherwise give.
    EXPECT_EQ(key->characters, u"z");
    EXPECT_TRUE(app.IsKeyDown(6));
    ASSERT_TRUE(SimulateKey(w, kKeyZ, false, kControlMask));
    ASSERT_TRUE(Await(MaskOf(EventType::KeyUp)));
    EXPECT_FALSE(app.IsKeyDown(6));
}

} // namespace
