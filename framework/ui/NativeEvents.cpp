/*
 * Translates platform event records into framework modifiers, times and points; global coordinates
 * take EventScreenLocation first, then FlipScreenPoint.
 */
#include "framework/ui/NativeEvents.h"

#include "framework/ui/CKeyboard.h"
#include "platform/system/MainScreen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {
constexpr unsigned int kSpaceBarKeyCode = 49;
}

CKeyboardMod EventModifiers(const Native::Event& event)
{
    CKeyboardMod m;
    const unsigned f = event.modifiers;
    m.SetCommand(f & Native::kCommandKey);
    m.SetOption(f & Native::kOptionKey);
    m.SetControl(f & Native::kControlKey);
    m.SetShift(f & Native::kShiftKey);
    m.SetCapsLock(f & Native::kCapsLockKey);
    m.SetNumLock(f & Native::kNumericPadKey);
    // The space bar has no bit in the event's modifiers, so this tells its state at the time of
    // the call, not when the event was made.
    m.SetSpacebar(CKeyboard::KeyState(kSpaceBarKeyCode));
    return m;
}

CSystemTime EventTime(const Native::Event& event)
{
    return CSystemTime(event.timestamp);
}

Native::Point EventScreenLocation(const Native::Event& event)
{
    // A window number that no longer finds a window, or no application yet, falls through to the
    // unconverted location.
    if (event.windowNumber != 0)
        if (Native::Application* app = Native::Application::Existing())
            if (Native::Window* window = app->WindowWithNumber(event.windowNumber))
                return window->ConvertBaseToScreen(event.location);
    return event.location;
}

CPointD FlipScreenPoint(const Native::Point& point)
{
    // With a main screen 900 high, y 100 becomes 800; x stays.
    return CPointD(point.x, Native::MainScreenHeight() - point.y);
}

} // namespace Kalvex
