#pragma once
// Turns the floating duplicate about the centre of its destination area as
// the mouse circles that centre (Shift snaps to 15 degrees), in the
// coordinates of its destination plane: live steps on proxies while dragging,
// one final-quality step at the release.
#include "core/editing/SurfaceSelection.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;

class MarqueeRotateTracker : public Tracker {
public:
    MarqueeRotateTracker(Document* document, LayeredView* view);
    ~MarqueeRotateTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // The rotation last given to the duplicate, in degrees.
    double GetRotation() const { return rotation_; }

    // The eighth of the turn a direction points into (data coordinates, y
    // down): 0 right, 2 down, 4 left, 6 up; 0 for the zero vector.
    static int Sector(Point<double> const& direction);
    // A rotation snapped for Shift: whole degrees, then down to a multiple of
    // 15 toward zero.
    static double SnapRotation(double degrees);

private:
    Document* document_;
    double rotation_ = 0;
    std::unique_ptr<SurfaceSelection> pressSelection_;
    EKeyModifiers modifiers_ = kNoModifiers;
    // The drag bracket was opened at the press.
    bool begun_ = false;
};

} // namespace Tavolin
