/*
 * Turns presses, movements and releases into calls on the tracker that the layered view hands out.
 * The framework view holds the current tracker between calls, while the driver keeps the last
 * point, the last modifiers and the button state. A press that gets a tracker starts a drag, and
 * Release clears it again.
 */
#include "support/TrackerDriver.h"

#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"
#include "support/FakeFrameworkView.h"

namespace Tavolin::test {

TrackerDriver::TrackerDriver(LayeredView& view, FakeFrameworkView& frameworkView)
    : view_(view), frameworkView_(frameworkView)
{}

Tracker* TrackerDriver::Current() const
{
    return frameworkView_.GetCurrentTracker();
}

void TrackerDriver::Remember(Point<double> point, EKeyModifiers modifiers)
{
    frameworkView_.SetMouseData(point);
    lastPoint_ = point;
    lastModifiers_ = modifiers;
    hasLast_ = true;
}

bool TrackerDriver::Press(Point<double> point, EKeyModifiers modifiers)
{
    Remember(point, modifiers);
    frameworkView_.SetCurrentTracker(view_.ProcessAcquireTracker(point, false));
    Tracker* const tracker = Current();
    if (tracker == nullptr)
        return false;
    buttonDown_ = true;
    tracker->BeginTracking(modifiers, point, false);
    // The drag gets one continuation at the press point itself; a Move to that same point with the
    // same modifiers is then skipped.
    tracker->ContinueTracking(modifiers, point);
    return true;
}

void TrackerDriver::Move(Point<double> point, EKeyModifiers modifiers)
{
    // Before the first press or movement there is nothing to compare with, hence hasLast_.
    if (hasLast_ && point == lastPoint_ && modifiers == lastModifiers_)
        return;
    Remember(point, modifiers);
    if (Tracker* tracker = Current()) {
        if (buttonDown_)
            tracker->ContinueTracking(modifiers, point);
        return;
    }
    if (std::unique_ptr<Tracker> probe = view_.ProcessAcquireTracker(point, false)) {
        ++probes_;
        // A probe never becomes the current tracker and is destroyed when this block ends.
        probe->BeginTracking(modifiers, point, true);
    }
}

bool TrackerDriver::Release(Point<double> point)
{
    buttonDown_ = false;
    Tracker* const tracker = Current();
    if (tracker == nullptr)
        return false;
    frameworkView_.SetMouseData(point);
    tracker->EndTracking(lastModifiers_, point);
    frameworkView_.SetCurrentTracker(nullptr);
    return true;
}

bool TrackerDriver::Drag(Point<double> from, std::initializer_list<Point<double>> path, EKeyModifiers modifiers)
{
    bool const taken = Press(from, modifiers);
    for (Point<double> const& p : path)
        Move(p, modifiers);
    // An empty path releases at the starting point.
    Release(path.size() == 0 ? from : *(path.end() - 1));
    return taken;
}

} // namespace Tavolin::test
