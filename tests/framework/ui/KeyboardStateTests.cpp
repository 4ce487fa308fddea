/*
 * Feeds native events to the headless application and reads the results back through the calls
 * that poll the keyboard and mouse. An event has two effects: it updates the live key, button and
 * position state, and it waits in the queue until taken or discarded. The tracking tests depend on
 * keeping the two apart.
 */
#include <gtest/gtest.h>

#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMouse.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"

using namespace Kalvex;

namespace {

class LiveState : public ::testing::Test {
protected:
    // The headless application is requested anew for each test, and the first checks expect no key
    // or button to be down.
    void SetUp() override { app = &Native::Application::UseHeadless(); }

    void Key(unsigned short code, bool down)
    {
        Native::Event e;
        e.type = down ? Native::EventType::KeyDown : Native::EventType::KeyUp;
        e.keyCode = code;
        app->ReceiveEvent(e);
    }
    void Mouse(Native::EventType type, double x, double y, int button = 0)
    {
        Native::Event e;
        e.type = type;
        e.location = {x, y};
        e.buttonNumber = button;
        app->ReceiveEvent(e);
    }
    // Native events measure y from the bottom of the screen and CMouse from the top, so expected
    // values are the height minus the event's y.
    double Height() const { return Native::Screens::Main().frame.size.height; }

    Native::Application* app = nullptr;
};

} // namespace

TEST_F(LiveState, KeyStateReadsTheKeyMap)
{
    EXPECT_FALSE(CKeyboard::KeyState(0));
    Key(0, true);
    // 127 is the last code the key map holds.
    Key(127, true);
    EXPECT_TRUE(CKeyboard::KeyState(0));
    EXPECT_TRUE(CKeyboard::KeyState(127, true));
    EXPECT_FALSE(CKeyboard::KeyState(1));
    // Codes past the 128-key map are never down.
    for (unsigned int code : {128u, 255u, 1000u, 0xFFFFFFFFu})
        EXPECT_FALSE(CKeyboard::KeyState(code)) << code;
    Key(0, false);
    EXPECT_FALSE(CKeyboard::KeyState(0));
}

TEST_F(LiveState, ModifiersComeFromTheKeyMap)
{
    EXPECT_EQ(CKeyboard::Modifiers().GetFlags(), 0u);
    const struct {
        unsigned short key;
        unsigned int bit;
    } keys[] = {{55, 1}, {58, 2}, {59, 4}, {56, 8}, {57, 16}, {49, 32}};
    unsigned int expected = 0;
    // Keys are pressed one after another and held, so the expected bits accumulate from 1 up to
    // 63.
    for (const auto& k : keys) {
        Key(k.key, true);
        expected |= k.bit;
        EXPECT_EQ(CKeyboard::Modifiers().GetFlags(), expected) << k.key;
    }
    // All bits are set beforehand to prove that the call replaces the value instead of adding to
    // it. With Command released, 63 becomes 62.
    CKeyboardMod out(0xFFFFFFFFu);
    Key(55, false);
    CKeyboard::Modifiers(out);
    EXPECT_EQ(out.GetFlags(), expected & ~1u);
}

TEST_F(LiveState, MouseLocationIsFlipped)
{
    Mouse(Native::EventType::MouseMoved, 100, 200);
    const CPointD p = CMouse::Location();
    EXPECT_DOUBLE_EQ(p.h, 100);
    EXPECT_DOUBLE_EQ(p.v, Height() - 200);
    EXPECT_FALSE(CMouse::ButtonDown());
    Mouse(Native::EventType::RightMouseDown, 100, 200, 1);
    EXPECT_TRUE(CMouse::ButtonDown());
    Mouse(Native::EventType::RightMouseUp, 100, 200, 1);
    Mouse(Native::EventType::OtherMouseDown, 100, 200, 3);
    EXPECT_FALSE(CMouse::ButtonDown()); // only buttons 0, 1 and 2 count
}

TEST_F(LiveState, TrackingWithoutMotion)
{
    CPointD p;
    EXPECT_FALSE(CMouse::TrackMouseLocation(0, p));
    // A held button with no button event waiting: still tracking.
    Mouse(Native::EventType::LeftMouseDown, 10, 20);
    EXPECT_FALSE(CMouse::TrackMouseLocation(0, p)); // the down itself is still queued
    // Discarding empties the queue but leaves the button held, which is the state in which
    // tracking goes on.
    app->DiscardEvents(Native::kAnyEvent);
    EXPECT_TRUE(CMouse::TrackMouseLocation(0, p));
    EXPECT_DOUBLE_EQ(p.h, 10);
    EXPECT_DOUBLE_EQ(p.v, Height() - 20);
}

TEST_F(LiveState, TrackingTakesDragsWithoutDequeuingOthers)
{
    Mouse(Native::EventType::LeftMouseDown, 10, 20);
    app->DiscardEvents(Native::kAnyEvent);
    Mouse(Native::EventType::LeftMouseDragged, 30, 40);
    CPointD p;
    // A waiting drag is consumed and supplies the new position.
    EXPECT_TRUE(CMouse::TrackMouseLocation(1, p));
    EXPECT_DOUBLE_EQ(p.h, 30);
    EXPECT_DOUBLE_EQ(p.v, Height() - 40);
    // The drag was removed, so the next call sees no motion.
    EXPECT_FALSE(
        app->NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now(), Native::kEventTrackingRunLoopMode, false));
    // A mouse-up is reported but left in the queue for the tracker's owner.
    Mouse(Native::EventType::LeftMouseUp, 50, 60);
    // The result is false because the button went up, yet the position is still updated to that of
    // the mouse-up.
    EXPECT_FALSE(CMouse::TrackMouseLocation(1, p));
    EXPECT_DOUBLE_EQ(p.h, 50);
    EXPECT_TRUE(
        app->NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now(), Native::kEventTrackingRunLoopMode, false));
}
