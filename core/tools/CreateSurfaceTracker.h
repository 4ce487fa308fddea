#pragma once
// Draws a new plane by clicking its four corners, one press after the other,
// in any order. A tracker lives for one gesture, so the corners clicked so far
// and the rubber-band point that follows the mouse live in the plane manager's
// creationPoints. Pressing on a committed corner drags it. The release of the
// fourth corner's click orders the corners around their centre and, when the
// quad is valid, adds the plane in a group of its own as one undo step.
#include "core/model/Point.h"
#include "core/tools/Tracker.h"

#include <list>

namespace Tavolin {

class Document;
class SurfaceBox;

// The entries whose segments change when the last one moves: the last two (or
// fewer), and the first again after them when there are exactly four.
std::list<Point<double>> LimitToLastTwoPoints(std::list<Point<double>> const& points);

class CreateSurfaceTracker : public Tracker {
public:
    CreateSurfaceTracker(Document* document, LayeredView* view);

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // The common end of a created plane: inside one transaction the marquee is
    // dropped, the box becomes a plane in a new group with the active tick
    // settings, added by one posted deed, and the edit-plane tool comes back
    // when the document asks for it.
    static void AddNewSurface(Document* document, SurfaceBox const& box);
    // Where four clicked corners are ordered around: the crossing of q0-q2
    // with q1-q3 when it lies on both segments, else (a click order that does
    // not go round the quad) the mean of the corners.
    static Point<double> CreationCentre(Point<double> const& q0, Point<double> const& q1, Point<double> const& q2,
                                        Point<double> const& q3);

private:
    std::list<Point<double>>& Points() const;
    // Invalidates the changed segments: before, united with their bounds now,
    // grown by the inset.
    void Repaint(std::list<Point<double>> const& before) const;

    Document* document;
    std::list<Point<double>>::iterator grabbedPoint;
};

} // namespace Tavolin
