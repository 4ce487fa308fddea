#pragma once
// Plays the canvas adapter's part of the tracker contract on a layered view
// over a FakeFrameworkView: a press asks the layers for a tracker and starts
// it, movements continue it while the button is down or probe the cursor
// while it is up, a release ends and deletes it. Points are data coordinates;
// the fake's mouse follows them.
#include "core/model/Point.h"
#include "core/tools/EKeyModifiers.h"

#include <initializer_list>

namespace Tavolin {
class LayeredView;
class Tracker;
} // namespace Tavolin

namespace Tavolin::test {

class FakeFrameworkView;

class TrackerDriver {
public:
    TrackerDriver(LayeredView& view, FakeFrameworkView& frameworkView);

    // True when a layer handed out a tracker for the press.
    bool Press(Point<double> point, EKeyModifiers modifiers = kNoModifiers);
    // Skipped when neither the point nor the modifiers changed since the last
    // press or movement.
    void Move(Point<double> point, EKeyModifiers modifiers = kNoModifiers);
    // Ends the drag with the modifiers of the last movement; false when there
    // was no tracker.
    bool Release(Point<double> point);
    // Press, one movement per point, release.
    bool Drag(Point<double> from, std::initializer_list<Point<double>> path, EKeyModifiers modifiers = kNoModifiers);

    bool ButtonDown() const { return buttonDown_; }
    Tracker* Current() const;
    int ProbesMade() const { return probes_; }

private:
    void Remember(Point<double> point, EKeyModifiers modifiers);

    LayeredView& view_;
    FakeFrameworkView& frameworkView_;
    Point<double> lastPoint_;
    EKeyModifiers lastModifiers_ = kNoModifiers;
    bool hasLast_ = false;
    bool buttonDown_ = false;
    int probes_ = 0;
};

} // namespace Tavolin::test
