/*
 * Turns native events into the mouse values the framework passes around, and hands them on as
 * classic event records or through a queue of smoothing points. A state takes its position from
 * the event when the event type has one, and otherwise from CMouse. Two things are shared by the
 * whole process: the eraser flag, which outlives the event that set it, and the queue, which is
 * first in, first out. A click builds on a state and picks its button from the event type.
 */
#include "framework/ui/CMouseState.h"

#include "framework/ui/CMouse.h"
#include "framework/ui/NativeEvents.h"

namespace Kalvex {

// Registered after the key message ids, in this order.
const CObjID kMsg_MouseDown("Kalvex/Message/MouseDown");
const CObjID kMsg_MouseUp("Kalvex/Message/MouseUp");
const CObjID kMsg_MouseMoved("Kalvex/Message/MouseMoved");
const CObjID kID_PrimaryButton("Kalvex/MouseButton/Primary");
const CObjID kID_ContextButton("Kalvex/MouseButton/Context");
const CObjID kID_TertiaryButton("Kalvex/MouseButton/Tertiary");
const CObjID kID_BackwardButton("Kalvex/MouseButton/Backward");
const CObjID kID_ForwardButton("Kalvex/MouseButton/Forward");

namespace {

// Written by tablet proximity events and copied into later states, since the presses and drags
// that follow do not set it themselves.
bool g_eraser = false;

std::deque<CMouseState>& SmoothQueue()
{
    static std::deque<CMouseState> queue;
    return queue;
}

short Truncate16(double value)
{
    // Drops the fraction toward zero, then keeps the low 16 bits: -3.7 gives -3.
    return short(int(value));
}

} // namespace

bool CMouseState::HasValidMousePosition(const Native::Event* event)
{
    if (!event)
        return false;
    const int t = int(event->type);
    // Tests the raw event type numbers. A type outside these ranges sends the constructor to the
    // pointer's present location instead.
    return (t >= 1 && t <= 9) || t == 22 || (t >= 25 && t <= 27);
}

CMouseState::CMouseState(const Native::Event* event)
{
    if (event) {
        // Taken before the position test, so an event without a mouse position still supplies its
        // modifiers and time.
        modifiers_ = EventModifiers(*event);
        time_ = EventTime(*event);
    }
    if (!HasValidMousePosition(event)) {
        position_ = CMouse::Location();
        // Leaves pressure at 1 and the eraser off, whatever g_eraser holds.
        return;
    }
    position_ = FlipScreenPoint(EventScreenLocation(*event));
    using Native::EventType;
    const EventType t = event->type;
    const bool downOrDragged = t == EventType::LeftMouseDown || t == EventType::RightMouseDown
        || t == EventType::LeftMouseDragged || t == EventType::RightMouseDragged;
    // The subtype is looked at for left and right presses and drags only. Other types count as
    // subtype 0, which means full pressure and no change to the eraser flag.
    const short subtype = downOrDragged ? event->subtype : short(0);
    pressure_ = downOrDragged && subtype != 0 ? event->pressure : 1.0f;
    if (subtype == Native::kTabletProximitySubtype)
        g_eraser = event->deviceKind == Native::kEraserDevice;
    eraser_ = g_eraser;
}

bool CMouseState::Equals(const CMouseState& other) const
{
    return position_.h == other.position_.h && position_.v == other.position_.v
        && modifiers_.GetFlags() == other.modifiers_.GetFlags();
}

void CMouseState::MakeMacEvent(unsigned short what, EventRecord& record) const
{
    record.what = what;
    record.message = 0;
    record.when = time_.GetOSTime();
    record.v = Truncate16(position_.v);
    record.h = Truncate16(position_.h);
    record.modifiers = modifiers_.GetMacModifiers();
}

void CMouseState::MakeMacMouseDownEvent(EventRecord& record) const
{
    MakeMacEvent(1, record);
}
void CMouseState::MakeMacMouseUpEvent(EventRecord& record) const
{
    MakeMacEvent(2, record);
}

void CMouseState::AddSmoothMouse(const CMouseState& state)
{
    SmoothQueue().push_back(state);
}

bool CMouseState::GetNextSmoothMouse(CMouseState& state)
{
    auto& queue = SmoothQueue();
    if (queue.empty())
        return false;
    // The state is copied out before the pop destroys the queued one. On an empty queue the
    // caller's state is left untouched.
    state = queue.front();
    queue.pop_front();
    return true;
}

void CMouseState::ClearSmoothMouse()
{
    SmoothQueue().clear();
}

bool CMouseState::CurrentEraserState()
{
    return g_eraser;
}

CMouseClick::CMouseClick(const Native::Event* event, CObjID message) : CMouseState(event), message_(message)
{
    using Native::EventType;
    // A null event counts as type None and so falls through to the primary button, as moves and
    // drags do.
    const EventType t = event ? event->type : EventType::None;
    if (t == EventType::RightMouseDown || t == EventType::RightMouseUp)
        button_ = kID_ContextButton;
    else if (t == EventType::OtherMouseDown || t == EventType::OtherMouseUp)
        button_ = kID_TertiaryButton;
    else
        button_ = kID_PrimaryButton;
}

bool CMouseClick::Equals(const CMouseClick& other) const
{
    // Unlike the base comparison this one includes the time, so two clicks at the same spot at
    // different moments differ.
    return button_ == other.button_ && message_ == other.message_ && CMouseState::Equals(other)
        && GetTime() == other.GetTime();
}

} // namespace Kalvex
