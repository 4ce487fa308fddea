#pragma once
// The edit nodes of one plane in a chosen space: its four corners and the four
// stretch nodes at the perspective middles of its edges, each a 6 x 6 square
// around its point. The planes layer draws with it in view space; the tools
// hit-test with it in data space (two identity matrices). Made afresh for each
// drawing or hit test; it must not outlive the plane.
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"
#include "core/model/VanishRay.h"

#include <cstdint>
#include <list>
#include <utility>

namespace Tavolin {

class Surface;

class SurfaceGeometry {
public:
    // Corners are even, stretch nodes odd and named by the ray of their edge.
    enum EditNode : std::int32_t {
        kCorner0 = 0,
        kStretch1 = 1,
        kCorner1 = 2,
        kStretch3 = 3,
        kCorner3 = 4,
        kStretch5 = 5,
        kCorner2 = 6,
        kStretch7 = 7,
        kNoNode = 8,
    };
    using NodeList = std::list<std::pair<EditNode, Rect<double>>>;

    SurfaceGeometry(Surface const& surface, TransformMatrix const& toSpace, TransformMatrix const& fromSpace);

    // The margin, in data units, by which repaints around plane geometry grow:
    // 4, or 4 / zoom rounded when zoomed out.
    static unsigned int ComputeInsetVal(double zoom);

    // Fills nodes with the editable nodes (stretch nodes first, then corners;
    // none on or at an edge that calibration fixes) and returns the corners.
    Box<double> GetSelectionBox(NodeList& nodes) const;
    // The first node whose square holds the point (bounds included); below zoom 1
    // the squares grow by 6 / zoom on every side. kNoNode when none.
    EditNode FindNode(Point<double> const& point, double zoom) const;
    // The corners' bounding rectangle grown by 3 on every side.
    Rect<double> GetSelectionBoxRect() const;
    // Inside the quad c0, c1, c3, c2 (non-zero winding).
    bool PtInBox(Point<double> const& point) const;
    // The node's point; (0, 0) for a node not in the list.
    Point<double> GetPosition(EditNode node) const;
    // The box's ray of a stretch node; std::logic_error for any other node.
    VanishRay GetSide(EditNode node) const;

private:
    Surface const& surface;
    TransformMatrix toSpace;
    TransformMatrix fromSpace;
};

} // namespace Tavolin
