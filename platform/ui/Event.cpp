/*
 * Builds application-defined events and classes event types and key-downs by plain tests on the
 * values passed in, with no state of its own.
 */
#include "platform/ui/Event.h"

namespace Native {

EventRef MakeApplicationDefinedEvent(short subtype, long data1, long data2)
{
    auto event = std::make_shared<Event>();
    event->type = EventType::ApplicationDefined;
    event->subtype = subtype;
    event->data1 = data1;
    event->data2 = data2;
    return event;
}

bool IsMouseType(EventType type)
{
    const int t = static_cast<int>(type);
    // The wheel (22) counts as a mouse type while keys, gestures and tablet events do not; code
    // that means buttons only needs the narrower tests below.
    return (t >= 1 && t <= 9) || t == 22 || (t >= 25 && t <= 27);
}

bool IsButtonDownType(EventType type)
{
    return type == EventType::LeftMouseDown || type == EventType::RightMouseDown || type == EventType::OtherMouseDown;
}

bool IsButtonUpType(EventType type)
{
    return type == EventType::LeftMouseUp || type == EventType::RightMouseUp || type == EventType::OtherMouseUp;
}

bool IsDraggedType(EventType type)
{
    return type == EventType::LeftMouseDragged || type == EventType::RightMouseDragged
        || type == EventType::OtherMouseDragged;
}

bool IsCancelKeyDown(const Event& event)
{
    constexpr unsigned short kKeyEscape = 53;
    if (event.type != EventType::KeyDown)
        return false;
    // Only Command's own bit is tested, so Command-Option-period cancels as well, while a period
    // without Command does not.
    return event.keyCode == kKeyEscape
        || ((event.modifiers & kCommandKey) && event.charactersIgnoringModifiers == u".");
}

} // namespace Native
