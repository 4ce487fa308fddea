/*
 * Answers queries about a selection's handles, quad and outline by fetching them in data
 * coordinates and mapping them through toView_. Nothing is cached: each call reads the selection
 * through the pointer kept by the constructor, so edits to it show in the next answer and it must
 * outlive this object. Handles come from the selection's own node list or from the single quad;
 * showSource_ affects only the latter.
 */
#include "core/editing/SurfaceSelectionGeometry.h"

#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"

namespace Tavolin {

namespace {

// Built around an already mapped point, so a handle stays 6 units wide whatever scale toView_
// applies.
Rect<double> Handle(Point<double> const& p)
{
    return Rect<double>(p.x - 3, p.y - 3, 6, 6);
}

Point<double> Mapped(Point<double> const& p, TransformMatrix const& m)
{
    Point<double> q;
    Transform(p, q, m);
    return q;
}

Point<double> Average(Point<double> const& a, Point<double> const& b)
{
    return Point<double>((a.x + b.x) / 2, (a.y + b.y) / 2);
}

} // namespace

SurfaceSelectionGeometry::SurfaceSelectionGeometry(SurfaceSelection const& selection, TransformMatrix const& toView,
                                                   TransformMatrix const& second, bool showSource)
    : selection_(&selection), toView_(toView), second_(second), showSource_(showSource)
{}

Box<double> SurfaceSelectionGeometry::AreaBox() const
{
    // A selection that does not float has no destination quad, so the source quad is used even
    // when showSource_ is false.
    if (selection_->GetDestSurface() == nullptr || showSource_) {
        return selection_->GetSourceDataArea(SurfaceSelection::kDataCoordinates);
    }
    return selection_->GetDestDataArea(SurfaceSelection::kDataCoordinates);
}

Box<double> SurfaceSelectionGeometry::MappedAreaBox() const
{
    Box<double> box = AreaBox();
    Transform(box, box, toView_);
    return box;
}

SurfaceSelection::NodeList SurfaceSelectionGeometry::GetSelectionNodes(bool multiSurface) const
{
    SurfaceSelection::NodeList nodes;
    if (multiSurface) {
        for (auto const& [node, rect] : selection_->GetSelectionNodes(SurfaceSelection::kDataCoordinates)) {
            // Only the rectangle's x and y are mapped; its size is dropped in favour of a fresh 6
            // unit handle.
            nodes.emplace_back(node, Handle(Mapped(Point<double>(rect.x, rect.y), toView_)));
        }
        return nodes;
    }
    Box<double> const b = AreaBox();
    std::pair<SurfaceSelection::EditNode, Point<double>> const points[] = {
        {SurfaceSelection::kEdge01, Average(b.c0, b.c1)},
        {SurfaceSelection::kEdge13, Average(b.c1, b.c3)},
        {SurfaceSelection::kEdge32, Average(b.c3, b.c2)},
        {SurfaceSelection::kEdge20, Average(b.c2, b.c0)},
        {SurfaceSelection::kCorner0, b.c0},
        {SurfaceSelection::kCorner1, b.c1},
        {SurfaceSelection::kCorner3, b.c3},
        {SurfaceSelection::kCorner2, b.c2},
    };
    for (auto const& [node, p] : points) {
        nodes.emplace_back(node, Handle(Mapped(p, toView_)));
    }
    return nodes;
}

SurfaceSelection::EditNode SurfaceSelectionGeometry::FindNode(Point<double> const& point, double zoom) const
{
    for (auto const& [node, rect] : GetSelectionNodes(true)) {
        Rect<double> r = rect;
        // At zoom 0.5 dx is 6 / 0.5 = 12, so a 6 unit handle becomes 30 units wide about the same
        // centre. The division needs a zoom above zero.
        if (zoom < 1) {
            // Handles keep a usable size on screen when zoomed out.
            double const dx = r.width / zoom;
            double const dy = r.height / zoom;
            r = Rect<double>(r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy);
        }
        // Where handles overlap, the first one in the list wins.
        if (point.x >= r.x && point.x <= r.Right() && point.y >= r.y && point.y <= r.Bottom()) {
            return node;
        }
    }
    return SurfaceSelection::kNoNode;
}

Point<double> SurfaceSelectionGeometry::GetPosition(SurfaceSelection::EditNode const& node, bool multiSurface) const
{
    for (auto const& [n, rect] : GetSelectionNodes(multiSurface)) {
        if (n == node) {
            // Undoes the offset of 3 that Handle applied, giving back the mapped point.
            return Point<double>(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
    }
    return Point<double>(0, 0);
}

Box<double> SurfaceSelectionGeometry::GetSelectionBox(SurfaceSelection::NodeList& nodes) const
{
    nodes.clear();
    nodes = GetSelectionNodes(true);
    return MappedAreaBox();
}

Rect<double> SurfaceSelectionGeometry::GetSelectionBoxRect() const
{
    return Grow(BoundsOf(MappedAreaBox()), 3);
}

bool SurfaceSelectionGeometry::PtInBox(Point<double> const& point) const
{
    Box<double> const b = MappedAreaBox();
    // The corners are listed going around the quad; c2 before c3 would make the outline cross
    // itself.
    return Contains(point, std::list<Point<double>>{b.c0, b.c1, b.c3, b.c2});
}

std::list<Line<double>> SurfaceSelectionGeometry::GetEdgeLineList() const
{
    std::list<Line<double>> lines = selection_->GetEdgeLineList(SurfaceSelection::kDataCoordinates);
    for (Line<double>& line : lines) {
        Transform(line, line, toView_);
    }
    return lines;
}

} // namespace Tavolin
