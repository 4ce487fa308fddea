#pragma once
// A selection's handles and outline in the space its transform maps data
// coordinates into (view coordinates for drawing, identity for the tools);
// made on the stack for one query.
#include "core/editing/SurfaceSelection.h"

namespace Tavolin {

class SurfaceSelectionGeometry {
public:
    SurfaceSelectionGeometry(SurfaceSelection const& selection, TransformMatrix const& toView,
                             TransformMatrix const& second, bool showSource);

    SurfaceSelection::NodeList GetSelectionNodes(bool multiSurface) const;
    SurfaceSelection::EditNode FindNode(Point<double> const& point, double zoom) const;
    // The centre of the node's rectangle; (0, 0) for a node not in the list.
    Point<double> GetPosition(SurfaceSelection::EditNode const& node, bool multiSurface) const;
    Box<double> GetSelectionBox(SurfaceSelection::NodeList& nodes) const;
    Rect<double> GetSelectionBoxRect() const;
    bool PtInBox(Point<double> const& point) const;
    std::list<Line<double>> GetEdgeLineList() const;

private:
    // The single-plane quad in data coordinates.
    Box<double> AreaBox() const;
    Box<double> MappedAreaBox() const;

    SurfaceSelection const* selection_;
    TransformMatrix toView_;
    [[maybe_unused]] TransformMatrix second_;
    bool showSource_;
};

} // namespace Tavolin
