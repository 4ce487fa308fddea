#pragma once
// One event record as the display back ends deliver it and the application's queue
// holds it. Types carry the numbers the framework tests for; a mask bit is 1 << type.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/Geometry.h"

namespace Native {

enum class EventType : int {
    None = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ApplicationDefined = 15,
    Rotate = 18,
    BeginGesture = 19,
    EndGesture = 20,
    ScrollWheel = 22,
    TabletPoint = 23,
    TabletProximity = 24,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
    Swipe = 31,
};

using EventMask = std::uint64_t;
constexpr EventMask MaskOf(EventType type)
{
    return EventMask{1} << static_cast<int>(type);
}
constexpr EventMask kAnyEvent = ~EventMask{0};

// Modifier flags of an event. Ctrl on the keyboard is Command, Alt is Option and
// Super is Control.
enum ModifierFlag : unsigned {
    kShiftKey = 1u << 0,
    kControlKey = 1u << 1,
    kOptionKey = 1u << 2,
    kCommandKey = 1u << 3,
    kCapsLockKey = 1u << 4,
    kNumericPadKey = 1u << 5,
};

// Subtypes of mouse events.
enum EventSubtype : short { kMouseSubtype = 0, kTabletPointSubtype = 1, kTabletProximitySubtype = 2 };
// The pointing device a tablet proximity event reports.
enum PointingDevice : int { kUnknownDevice = 0, kPenDevice = 1, kCursorDevice = 2, kEraserDevice = 3 };

// The window of a key typed where no window of ours could take it, into a toolkit
// dialog that had already answered: it goes to what comes next (Application::SendEvent).
inline constexpr int kWindowGone = -1;

struct Event {
    EventType type = EventType::None;
    // In the window's base coordinates (origin bottom left, y up); in screen
    // coordinates when the event has no window.
    Point location;
    int windowNumber = 0; // 0: no window; kWindowGone
    unsigned modifiers = 0;
    double timestamp = 0; // seconds on the run loop's clock
    short subtype = kMouseSubtype;
    float pressure = 0;
    int deviceKind = kUnknownDevice;
    std::u16string characters;
    std::u16string charactersIgnoringModifiers;
    unsigned short keyCode = 0; // virtual key number
    unsigned keysym = 0; // the display's key symbol (an X key symbol), 0 where none came
    bool isRepeat = false;
    double deltaX = 0, deltaY = 0, deltaZ = 0;
    double magnification = 0, rotation = 0;
    int clickCount = 0;
    int buttonNumber = 0; // 0 left, 1 right, 2 middle, ...
    long data1 = 0, data2 = 0;
};

using EventRef = std::shared_ptr<const Event>;

// An application-defined event as the observer posts it to end a run.
EventRef MakeApplicationDefinedEvent(short subtype = 0, long data1 = 0, long data2 = 0);

bool IsMouseType(EventType type); // 1 to 9, 22, 25 to 27
bool IsButtonDownType(EventType type);
bool IsButtonUpType(EventType type);
bool IsDraggedType(EventType type);
// A key-down that cancels, as the system's menus take it: Escape, or Command-period.
bool IsCancelKeyDown(const Event& event);

} // namespace Native
