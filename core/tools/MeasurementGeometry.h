#pragma once
// The edit nodes, hit tests and angle indicator of one measurement, in the
// space its toView matrix maps data coordinates into (identity for the tools,
// the view matrices for the measure layer). Made on the stack for one test or
// one drawing.
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

#include <list>
#include <utility>

namespace Tavolin {

class Measurement;

class MeasurementGeometry {
public:
    enum EditNode : int {
        kStartNode = 0,
        kEndNode = 1,
        kNoNode = 2,
    };

    using NodeList = std::list<std::pair<EditNode, Rect<double>>>;

    MeasurementGeometry(Measurement const& measurement, TransformMatrix const& toView, TransformMatrix const& fromView);

    // The 6 by 6 squares centred on the start and on the end, in that order.
    void GetSelectionNodes(NodeList& nodes) const;
    // The first node whose square holds the point (edges included); below zoom 1
    // each square is first grown by its size divided by the zoom on every side.
    EditNode FindNode(Point<double> const& p, double zoom) const;
    // The bounding rectangle of the two end points grown by 3 on every side.
    Rect<double> GetSelectionRect() const;
    // Within 4 of the line, with the foot of the perpendicular on the segment.
    bool PtInLine(Point<double> const& p) const;
    // The data-space margin of redraw rectangles around measurements.
    static int ComputeInsetVal(double zoom);
    // The two points about 25 view units from the start along the plane's two
    // directions, on the side of the measurement (the one nearer the line
    // first), and the line's angle folded into [0, 90]. All mapped through
    // toView. A plane without valid measuring data gives the start three times
    // and angle 0.
    void GetAngleIndicatorPoints(double zoom, Point<double>& corner, Point<double>& first, Point<double>& second,
                                 double& angle) const;

private:
    Measurement const* measurement; // not owned
    TransformMatrix toView;
    [[maybe_unused]] TransformMatrix fromView; // kept for callers that map back
};

} // namespace Tavolin
