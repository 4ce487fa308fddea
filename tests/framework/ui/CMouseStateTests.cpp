/*
 * Checks how mouse states and clicks are built from native events, compared, queued and turned
 * into classic event records. Native positions count upwards from the bottom of a 900-point screen
 * and framework positions downwards from the top, so the expected heights are 900 minus the native
 * ones. The eraser flag and the smoothing queue are shared by all mouse states and outlive each
 * test. For this reason the fixture resets the first, and the queue test empties the second before
 * using it.
 */
#include "framework/ui/CMouseState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;
using Native::EventType;

// The default pressure of 0.5 differs from the 1.0 a state reports without tablet data, so a test
// can tell whether the event's pressure was read. The fixed timestamp is checked in the same way.
Native::Event Make(EventType type, double x, double y, short subtype = 0, float pressure = 0.5f)
{
    Native::Event e;
    e.type = type;
    e.location = {x, y};
    e.subtype = subtype;
    e.pressure = pressure;
    e.timestamp = 12.5;
    return e;
}

class CMouseStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Events without a position of their own fall back to this point, which becomes (700, 500)
        // in framework coordinates.
        app.SetMouseLocation({700, 400});
        // Leave the eraser state off whatever an earlier test left.
        Native::Event off = Make(EventType::LeftMouseDown, 0, 0, Native::kTabletProximitySubtype);
        off.deviceKind = Native::kPenDevice;
        // Built only for its side effect: reading a pen proximity event switches the shared eraser
        // state off.
        CMouseState reset(&off);
    }
    Native::Application& app = Native::Application::UseHeadless();
};

// Every event is placed at native (10, 20), so a row that uses the event's position expects (10,
// 880). The event's pressure counts only for a button press or drag with the tablet point subtype.
// OtherMouseDragged reports the primary button, although the matching press and release report the
// tertiary one.
TEST_F(CMouseStateTest, EventsGiveStatesAndClicks)
{
    struct Case {
        EventType type;
        short subtype;
        double h, v; // expected global position (the screen is 900 high)
        float pressure;
        CObjID button;
    } cases[] = {
        {EventType::KeyDown, 0, 700, 500, 1.0f, kID_PrimaryButton}, // at the current mouse location
        {EventType::MouseMoved, 0, 10, 880, 1.0f, kID_PrimaryButton},
        {EventType::LeftMouseDown, 0, 10, 880, 1.0f, kID_PrimaryButton},
        {EventType::LeftMouseDragged, Native::kTabletPointSubtype, 10, 880, 0.5f, kID_PrimaryButton},
        {EventType::RightMouseDown, Native::kTabletPointSubtype, 10, 880, 0.5f, kID_ContextButton},
        {EventType::RightMouseUp, 0, 10, 880, 1.0f, kID_ContextButton},
        {EventType::LeftMouseUp, Native::kTabletPointSubtype, 10, 880, 1.0f, kID_PrimaryButton}, // up: no pressure
        {EventType::OtherMouseDown, 0, 10, 880, 1.0f, kID_TertiaryButton},
        {EventType::OtherMouseUp, 0, 10, 880, 1.0f, kID_TertiaryButton},
        {EventType::OtherMouseDragged, 0, 10, 880, 1.0f, kID_PrimaryButton},
        {EventType::ScrollWheel, 0, 10, 880, 1.0f, kID_PrimaryButton},
        {EventType::TabletProximity, 0, 700, 500, 1.0f, kID_PrimaryButton},
    };
    for (const Case& c : cases) {
        Native::Event e = Make(c.type, 10, 20, c.subtype);
        // The message is the caller's choice and is not derived from the event: even the key event
        // keeps kMsg_MouseDown.
        CMouseClick click(&e, kMsg_MouseDown);
        SCOPED_TRACE(int(c.type));
        EXPECT_DOUBLE_EQ(click.GetPosition().h, c.h);
        EXPECT_DOUBLE_EQ(click.GetPosition().v, c.v);
        EXPECT_FLOAT_EQ(click.GetPressure(), c.pressure);
        EXPECT_FALSE(click.IsEraser());
        EXPECT_EQ(click.GetButton(), c.button);
        EXPECT_EQ(click.GetMessage(), kMsg_MouseDown);
        EXPECT_DOUBLE_EQ(click.GetTime().GetSeconds(), 12.5);
    }
}

// The window's origin is added before the flip: 100 + 5 gives 105 across, and 300 + 10 gives 310
// up, which is 590 down from the top.
TEST_F(CMouseStateTest, PositionInAWindowIsConvertedToTheScreenFirst)
{
    Native::Window w({{100, 300}, {200, 100}});
    Native::Event e = Make(EventType::LeftMouseDown, 5, 10);
    e.windowNumber = w.Number();
    CMouseState state(&e);
    EXPECT_DOUBLE_EQ(state.GetPosition().h, 105);
    EXPECT_DOUBLE_EQ(state.GetPosition().v, 900 - 310);
}

TEST_F(CMouseStateTest, ModifiersComeFromTheEventAndTheSpaceBarFromTheKeyMap)
{
    Native::Event space;
    space.type = EventType::KeyDown;
    space.keyCode = 49;
    // The key has to be received before the state is built, and no key-up follows, so the space
    // bar counts as held. The mouse event itself carries only the other three modifiers.
    app.ReceiveEvent(space);
    Native::Event e = Make(EventType::MouseMoved, 0, 0);
    e.modifiers = Native::kCommandKey | Native::kShiftKey | Native::kOptionKey;
    CMouseState state(&e);
    // 1 Command, 2 Option, 8 Shift, 32 space bar
    EXPECT_EQ(state.GetModifiers().GetFlags(), 1u | 2u | 8u | 32u);
}

// Only the first event names a device; the plain drag after it is still an eraser because the
// state was remembered. Its pressure is 1.0 since it has no tablet subtype.
TEST_F(CMouseStateTest, EraserStateFollowsProximityAndStays)
{
    Native::Event near = Make(EventType::LeftMouseDown, 0, 0, Native::kTabletProximitySubtype);
    near.deviceKind = Native::kEraserDevice;
    EXPECT_TRUE(CMouseState(&near).IsEraser());
    Native::Event plain = Make(EventType::LeftMouseDragged, 0, 0);
    CMouseState dragged(&plain);
    EXPECT_TRUE(dragged.IsEraser());
    EXPECT_FLOAT_EQ(dragged.GetPressure(), 1.0f);
    Native::Event key = Make(EventType::KeyDown, 0, 0);
    EXPECT_FALSE(CMouseState(&key).IsEraser()); // no position: no eraser
}

TEST_F(CMouseStateTest, EqualityIgnoresTimeButClicksDoNot)
{
    const CPointD p(3, 4);
    // The two states differ in time, pressure and eraser flag, yet compare equal, since only
    // position and modifiers count. Clicks made from them differ.
    CMouseState a(p, CKeyboardMod(1), CSystemTime(1)), b(p, CKeyboardMod(1), CSystemTime(2), 0.3f, true);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(CMouseState(p, CKeyboardMod(9), CSystemTime(1))));
    EXPECT_FALSE(
        CMouseClick(a, kID_PrimaryButton, kMsg_MouseDown).Equals(CMouseClick(b, kID_PrimaryButton, kMsg_MouseDown)));
    EXPECT_TRUE(
        CMouseClick(a, kID_PrimaryButton, kMsg_MouseDown).Equals(CMouseClick(a, kID_PrimaryButton, kMsg_MouseDown)));
    // NaN never equals itself, so a state with such a position is not even equal to itself.
    const CMouseState nan(CPointD(std::nan(""), 0), CKeyboardMod(), CSystemTime());
    EXPECT_FALSE(nan.Equals(nan));
    const CMouseState fresh;
    EXPECT_FLOAT_EQ(fresh.GetPressure(), 1.0f);
    EXPECT_FALSE(fresh.IsEraser());
}

// Taking from an empty queue answers false and leaves the output alone, so callers can keep their
// previous state. The second state is still waiting when the queue is cleared, which shows that
// clearing drops unread entries.
TEST_F(CMouseStateTest, SmoothingQueueIsFirstInFirstOut)
{
    CMouseState::ClearSmoothMouse();
    CMouseState out(CPointD(9, 9), CKeyboardMod(), CSystemTime());
    EXPECT_FALSE(CMouseState::GetNextSmoothMouse(out));
    EXPECT_DOUBLE_EQ(out.GetPosition().h, 9); // untouched
    CMouseState::AddSmoothMouse(CMouseState(CPointD(1, 0), CKeyboardMod(), CSystemTime()));
    CMouseState::AddSmoothMouse(CMouseState(CPointD(2, 0), CKeyboardMod(), CSystemTime()));
    ASSERT_TRUE(CMouseState::GetNextSmoothMouse(out));
    EXPECT_DOUBLE_EQ(out.GetPosition().h, 1);
    CMouseState::ClearSmoothMouse();
    EXPECT_FALSE(CMouseState::GetNextSmoothMouse(out));
}

// Fractions are cut towards zero, so -3.7 becomes -3 and not -4. 70000.9 becomes 70000, which does
// not fit 16 bits and wraps to 4464. Time is counted in sixtieths of a second, so 2.0 seconds give
// 120.
TEST_F(CMouseStateTest, ClassicRecordsTruncateAndCountTicks)
{
    CMouseState s(CPointD(-3.7, 70000.9), CKeyboardMod(CKeyboardMod::kCommand | CKeyboardMod::kShift),
                  CSystemTime(2.0));
    EventRecord down, up;
    s.MakeMacMouseDownEvent(down);
    s.MakeMacMouseUpEvent(up);
    EXPECT_EQ(down.what, 1);
    EXPECT_EQ(up.what, 2);
    EXPECT_EQ(down.when, 120u);
    EXPECT_EQ(down.h, -3);
    EXPECT_EQ(down.v, short(70000 - 65536));
    EXPECT_EQ(down.modifiers, 0x100 | 0x200);
}

// Pins the written names behind the IDs, so a changed string on the framework side fails here.
TEST_F(CMouseStateTest, MouseAndButtonIdsHaveTheirNames)
{
    EXPECT_TRUE(kMsg_MouseDown.EqualsName("Kalvex/Message/MouseDown"));
    EXPECT_TRUE(kMsg_MouseMoved.EqualsName("Kalvex/Message/MouseMoved"));
    EXPECT_TRUE(kID_ForwardButton.EqualsName("Kalvex/MouseButton/Forward"));
    EXPECT_NE(kID_PrimaryButton, kID_ContextButton);
}

} // namespace
