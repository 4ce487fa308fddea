/*
 * Answers where the pointer is and whether a button is held by asking the application object,
 * turning the platform's upward y into the framework's downward y. Tracking waits for one event at
 * a time and reports from that event, or from the live pointer when the wait runs out. Without an
 * application object the queries still return, with no button held.
 */
#include "framework/ui/CMouse.h"

#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {

// Left up, right up, moved, left dragged, right dragged.
constexpr Native::EventMask kTrackMask = 0xF4;
// Left, right and other button downs and ups.
constexpr Native::EventMask kButtonMask = Native::MaskOf(Native::EventType::LeftMouseDown)
    | Native::MaskOf(Native::EventType::LeftMouseUp) | Native::MaskOf(Native::EventType::RightMouseDown)
    | Native::MaskOf(Native::EventType::RightMouseUp) | Native::MaskOf(Native::EventType::OtherMouseDown)
    | Native::MaskOf(Native::EventType::OtherMouseUp);

CPointD Flipped(const Native::Point& p)
{
    // On a main screen 1080 high, a platform y of 1000 becomes 80. The main screen's height serves
    // for points on other screens too, so these can come out negative or beyond it.
    return CPointD(p.x, Native::Screens::Main().frame.size.height - p.y);
}

} // namespace

CPointD CMouse::Location()
{
    CPointD p;
    Location(p);
    return p;
}

void CMouse::Location(CPointD& out)
{
    const Native::Application* app = Native::Application::Existing();
    out = Flipped(app ? app->MouseLocation() : Native::Point());
}

bool CMouse::ButtonDown()
{
    const Native::Application* app = Native::Application::Existing();
    return app && (app->PressedMouseButtons() & 7) != 0;
}

bool CMouse::TrackMouseLocation(double timeout, CPointD& out)
{
    Native::Application* existing = Native::Application::Existing();
    if (!existing) {
        out = Flipped(Native::Point());
        return false;
    }
    Native::Application& app = *existing;
    const double now = Native::RunLoop::Main().Now();
    const Native::EventRef event = app.NextEvent(kTrackMask, now + timeout, Native::kEventTrackingRunLoopMode, false);
    if (event) {
        Native::Point p = event->location;
        // An event tied to a window carries window coordinates, which must become screen
        // coordinates before the flip.
        if (event->windowNumber != 0)
            if (const Native::Window* window = app.WindowWithNumber(event->windowNumber))
                p = window->ConvertBaseToScreen(p);
        out = Flipped(p);
        // Drags of one kind pile up while tracking; the next call should see fresh motion.
        if (event->type == Native::EventType::LeftMouseDragged || event->type == Native::EventType::RightMouseDragged)
            app.DiscardEvents(Native::MaskOf(event->type));
        // Asked afresh after the event, so letting go of one button while another is held still
        // gives true.
        return ButtonDown();
    }
    out = Flipped(app.MouseLocation());
    // After a timeout, a button event already waiting makes the answer false even if a button is
    // down.
    const Native::EventRef pending =
        app.NextEvent(kButtonMask, Native::RunLoop::Main().Now(), Native::kEventTrackingRunLoopMode, false);
    return !pending && ButtonDown();
}

} // namespace Kalvex
