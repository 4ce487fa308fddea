#include "support/TrackerDriver.h"

#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"
#include "support/FakeFrameworkView.h"

namespace Tavolin::test {

TrackerDriver::TrackerDriver(LayeredView& view, FakeFrameworkView& frameworkView)
    : mView(view), mFrameworkView(frameworkView)
{}

Tracker* TrackerDriver::Current() const
{
    return mFrameworkView.GetCurrentTracker();
}

void TrackerDriver::Remember(Point<double> point, EKeyModifiers modifiers)
{
    mFrameworkView.SetMouseData(point);
    mLastPoint = point;
    mLastModifiers = modifiers;
    mHasLast = true;
}

bool TrackerDriver::Press(Point<double> point, EKeyModifiers modifiers)
{
    Remember(point, modifiers);
    mFrameworkView.SetCurrentTracker(mView.ProcessAcquireTracker(point, false));
    Tracker* const tracker = Current();
    if (tracker == nullptr)
        return false;
    mButtonDown = true;
    tracker->BeginTracking(modifiers, point, false);
    tracker->ContinueTracking(modifiers, point);
    return true;
}

void TrackerDriver::Move(Point<double> point, EKeyModifiers modifiers)
{
    if (mHasLast && point == mLastPoint && modifiers == mLastModifiers)
        return;
    Remember(point, modifiers);
    if (Tracker* tracker = Current()) {
        if (mButtonDown)
            tracker->ContinueTracking(modifiers, point);
        return;
    }
    if (std::unique_ptr<Tracker> probe = mView.ProcessAcquireTracker(point, false)) {
        ++mProbes;
        probe->BeginTracking(modifiers, point, true);
    }
}

bool TrackerDriver::Release(Point<double> point)
{
    mButtonDown = false;
    Tracker* const tracker = Current();
    if (tracker == nullptr)
        return false;
    mFrameworkView.SetMouseData(point);
    tracker->EndTracking(mLastModifiers, point);
    mFrameworkView.SetCurrentTracker(nullptr);
    return true;
}

bool TrackerDriver::Drag(Point<double> from, std::initializer_list<Point<double>> path, EKeyModifiers modifiers)
{
    bool const taken = Press(from, modifiers);
    for (Point<double> const& p : path)
        Move(p, modifiers);
    Release(path.size() == 0 ? from : *(path.end() - 1));
    return taken;
}

} // namespace Tavolin::test
