/*
 * Works out where a plane's corners and edge middles fall in a chosen space, and which of them can
 * be dragged. GetSelectionBox does the geometry in data space and maps the results with toSpace at
 * the end. The hit test, the bounds, the inside test and the position lookup call it afresh each
 * time, so they follow the plane's current box and fixed edges.
 */
#include "core/tools/SurfaceGeometry.h"

#include "core/model/LineGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <algorithm>
#include <stdexcept>

namespace Tavolin {

namespace {

constexpr double kHalfNode = 3.0;
constexpr double kNodeSize = 6.0;

Rect<double> NodeRect(Point<double> const& p)
{
    return Rect<double>(p.x - kHalfNode, p.y - kHalfNode, kNodeSize, kNodeSize);
}

} // namespace

SurfaceGeometry::SurfaceGeometry(Surface const& plane, TransformMatrix const& to, TransformMatrix const& from)
    : surface(plane), toSpace(to), fromSpace(from)
{}

unsigned int SurfaceGeometry::ComputeInsetVal(double zoom)
{
    // The negated comparison also catches NaN, so neither that nor zero or a negative zoom reaches
    // the division. Zoom 0.5 gives 8, and 0.3 gives 13.
    if (zoom >= 1 || !(zoom > 0))
        return 4;
    return static_cast<unsigned int>(RoundToInt(4 / zoom));
}

Box<double> SurfaceGeometry::GetSelectionBox(NodeList& nodes) const
{
    nodes.clear();
    SurfaceBox const& box = surface.GetSurfaceBox();
    Box<double> const c = box.GetBox();
    // The diagonals cross at the perspective middle of the quad, which is in general not the
    // average of its corners. A line from there towards ray 1's vanishing point runs along with
    // edges 1 and 5 and so cuts edges 3 and 7; the line towards ray 7's cuts edges 1 and 5.
    Point<double> const centre = CrossingOr(c.c0, c.c3 - c.c0, c.c1, c.c2 - c.c1, Point<double>(0, 0));
    Point<double> const v1 = box.GetVanishRay(VanishRay::kRay1).location;
    Point<double> const v7 = box.GetVanishRay(VanishRay::kRay7).location;
    Point<double> s3 = CrossingOr(centre, v1 - centre, c.c1, c.c3 - c.c1, Point<double>(0, 0));
    Point<double> s7 = CrossingOr(centre, v1 - centre, c.c0, c.c2 - c.c0, Point<double>(0, 0));
    Point<double> s1 = CrossingOr(centre, v7 - centre, c.c0, c.c1 - c.c0, Point<double>(0, 0));
    Point<double> s5 = CrossingOr(centre, v7 - centre, c.c2, c.c3 - c.c2, Point<double>(0, 0));

    Box<double> corners;
    Transform(c, corners, toSpace);
    Transform(s1, s1, toSpace);
    Transform(s3, s3, toSpace);
    Transform(s5, s5, toSpace);
    Transform(s7, s7, toSpace);

    std::list<VanishRay::EBoxVanishRay> const fixed =
        surface.GetRelations()->GetProjectionData().GetProjectionData(&surface)->GetFixedEdges();
    auto const isFree = [&fixed](VanishRay::EBoxVanishRay id) {
        return std::find(fixed.begin(), fixed.end(), id) == fixed.end();
    };
    bool const free1 = isFree(VanishRay::kRay1);
    bool const free3 = isFree(VanishRay::kRay3);
    bool const free5 = isFree(VanishRay::kRay5);
    bool const free7 = isFree(VanishRay::kRay7);
    if (free1)
        nodes.emplace_back(kStretch1, NodeRect(s1));
    if (free3)
        nodes.emplace_back(kStretch3, NodeRect(s3));
    if (free5)
        nodes.emplace_back(kStretch5, NodeRect(s5));
    if (free7)
        nodes.emplace_back(kStretch7, NodeRect(s7));
    // A corner belongs to two edges, so it is offered only when both are free. If edge 1 is fixed,
    // kStretch1, kCorner0 and kCorner1 all drop out.
    if (free1 && free7)
        nodes.emplace_back(kCorner0, NodeRect(corners.c0));
    if (free1 && free3)
        nodes.emplace_back(kCorner1, NodeRect(corners.c1));
    if (free3 && free5)
        nodes.emplace_back(kCorner3, NodeRect(corners.c3));
    if (free5 && free7)
        nodes.emplace_back(kCorner2, NodeRect(corners.c2));
    return corners;
}

SurfaceGeometry::EditNode SurfaceGeometry::FindNode(Point<double> const& point, double zoom) const
{
    NodeList nodes;
    GetSelectionBox(nodes);
    // List order settles overlaps: where squares cover each other, a stretch node wins over a
    // corner. At zoom 0.5 each 6-wide square gains 12 on either side and becomes 30 wide.
    for (auto const& [node, r] : nodes) {
        double growX = 0;
        double growY = 0;
        if (zoom < 1) {
            growX = r.width / zoom;
            growY = r.height / zoom;
        }
        if (r.x - growX <= point.x && point.x <= r.x + r.width + growX && r.y - growY <= point.y
            && point.y <= r.y + r.height + growY)
            return node;
    }
    return kNoNode;
}

Rect<double> SurfaceGeometry::GetSelectionBoxRect() const
{
    NodeList nodes;
    // The node squares reach 3 beyond the corners they are centred on, so the growth keeps them
    // within the rectangle.
    return Grow(BoundsOf(GetSelectionBox(nodes)), kHalfNode);
}

bool SurfaceGeometry::PtInBox(Point<double> const& point) const
{
    NodeList nodes;
    Box<double> const c = GetSelectionBox(nodes);
    // This order walks round the outline; c0, c1, c2, c3 would cross over itself.
    return Contains(point, std::list<Point<double>>{c.c0, c.c1, c.c3, c.c2});
}

Point<double> SurfaceGeometry::GetPosition(EditNode node) const
{
    NodeList nodes;
    GetSelectionBox(nodes);
    for (auto const& [n, r] : nodes)
        if (n == node)
            return Point<double>(r.x + r.width / 2, r.y + r.height / 2);
    return Point<double>(0, 0);
}

VanishRay SurfaceGeometry::GetSide(EditNode node) const
{
    switch (node) {
    case kStretch1:
    case kStretch3:
    case kStretch5:
    case kStretch7:
        // The cast relies on each stretch node having the same number as its edge's ray.
        return surface.GetSurfaceBox().GetVanishRay(static_cast<VanishRay::EBoxVanishRay>(node));
    default:
        throw std::logic_error("Invalid node <SurfaceGeometry::GetSide>");
    }
}

} // namespace Tavolin
