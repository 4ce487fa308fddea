/*
 * Maps a measurement's end points through toView and answers hit tests and drawing questions from
 * the mapped points. These calls read the location from the measurement each time instead of
 * keeping it. The node search tests the same squares that the selection shows. The angle indicator
 * is worked out in data coordinates on the plane's measuring data and mapped only as the last
 * step.
 */
#include "core/tools/MeasurementGeometry.h"

#include "core/model/LineGeometry.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"

#include <algorithm>
#include <cmath>

namespace Tavolin {

namespace {

double const kNodeHalfSize = 3.0;
double const kLineTolerance = 4.0;

Rect<double> NodeAround(Point<double> const& p)
{
    return Rect<double>(p.x - kNodeHalfSize, p.y - kNodeHalfSize, 2 * kNodeHalfSize, 2 * kNodeHalfSize);
}

bool Holds(Rect<double> const& r, Point<double> const& p)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

double Length(Point<double> const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

MeasurementGeometry::MeasurementGeometry(Measurement const& m, TransformMatrix const& to, TransformMatrix const& from)
    : measurement(&m), toView(to), fromView(from)
{}

void MeasurementGeometry::GetSelectionNodes(NodeList& nodes) const
{
    nodes.clear();
    Point<double> start;
    Point<double> end;
    measurement->GetLocation(start, end);
    Transform(start, start, toView);
    Transform(end, end, toView);
    nodes.emplace_back(kStartNode, NodeAround(start));
    nodes.emplace_back(kEndNode, NodeAround(end));
}

// The start square is tested first, so it wins where the two squares overlap, as on a very short
// line.
MeasurementGeometry::EditNode MeasurementGeometry::FindNode(Point<double> const& p, double zoom) const
{
    NodeList nodes;
    GetSelectionNodes(nodes);
    for (auto [node, r] : nodes) {
        if (zoom < 1) {
            // At zoom 0.5 a square 6 wide gets dx = 12 and ends up 30 wide.
            double const dx = r.width / zoom;
            double const dy = r.height / zoom;
            r = Rect<double>(r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy);
        }
        if (Holds(r, p)) {
            return node;
        }
    }
    return kNoNode;
}

Rect<double> MeasurementGeometry::GetSelectionRect() const
{
    Point<double> s;
    Point<double> e;
    measurement->GetLocation(s, e);
    Transform(s, s, toView);
    Transform(e, e, toView);
    double const x = std::min(s.x, e.x);
    double const y = std::min(s.y, e.y);
    return Rect<double>(x - 3, y - 3, std::fabs(e.x - s.x) + 6, std::fabs(e.y - s.y) + 6);
}

bool MeasurementGeometry::PtInLine(Point<double> const& p) const
{
    Point<double> S;
    Point<double> E;
    measurement->GetLocation(S, E);
    Transform(S, S, toView);
    Transform(E, E, toView);

    Line<double> const line(S, E);
    Line<double> perpendicular = ConstructPerpendicular(line);
    // Shifting both ends by the same amount keeps the direction and puts the line through p, so
    // its crossing with the measurement is the foot.
    Point<double> const shift = p - perpendicular.start;
    perpendicular.start += shift;
    perpendicular.end += shift;
    Point<double> const foot = CrossingOrOrigin(line, perpendicular);
    // The negated less-than makes a distance that is not a number count as a miss too.
    if (!(Length(p - foot) < kLineTolerance)) {
        return false;
    }

    // The midpoint is taken on the line along its longer axis.
    Point<double> mid = S;
    // Dividing by the larger component avoids a zero divisor on upright and level lines: (0,0) to
    // (10,4) gives mid.x = 5 and mid.y = 5 * 4 / 10 = 2. With both ends equal, mid stays at S.
    double const dx = E.x - S.x;
    double const dy = E.y - S.y;
    if (std::fabs(dx) > std::fabs(dy) && dx != 0) {
        mid.x = (S.x + E.x) / 2;
        mid.y = S.y + (mid.x - S.x) * dy / dx;
    } else if (dy != 0) {
        mid.y = (S.y + E.y) / 2;
        mid.x = S.x + (mid.y - S.y) * dx / dy;
    }
    // The foot is already on the line, so it lies on the segment when it is no farther from the
    // middle than half the length.
    return Length(E - S) / 2 >= Length(mid - foot);
}

int MeasurementGeometry::ComputeInsetVal(double zoom)
{
    if (zoom >= 1) {
        return 28;
    }
    return RoundToInt(28 / zoom);
}

void MeasurementGeometry::GetAngleIndicatorPoints(double zoom, Point<double>& corner, Point<double>& first,
                                                  Point<double>& second, double& angle) const
{
    Point<double> start;
    Point<double> end;
    measurement->GetLocation(start, end);
    // Set before the data check, so the outputs are defined on a plane that cannot be measured.
    corner = start;
    first = start;
    second = start;
    angle = 0;
    Surface const* const plane = measurement->GetSurface();
    SurfaceProjectionData const* const data = GetMeasuringData(plane);
    if (data != nullptr && data->valid) {
        auto const [v1, v2] = plane->GetSurfaceBox().GetVanishPoints();
        DistanceMap const components = data->FindDistance(start, end, kGridTicks, true);
        auto component = [&components](EVanishPoint vp) {
            auto const found = components.find(vp);
            return found != components.end() ? found->second : 0.0;
        };
        // Turns view units into grid ticks: at zoom 2 with a tick distance of 5, 12.5 / 5 gives
        // 2.5 ticks.
        double const r = (25 / zoom) / plane->GetRelations()->GetTickDistance();
        first = data->FindLocation(start, DistanceMap{{v1, 0.0}, {v2, component(v2) > 0 ? r : -r}}, kGridTicks);
        angle = data->FindAngle(start, end);
        if (angle > 270) {
            angle -= 270;
        } else if (angle > 180) {
            angle -= 180;
        } else if (angle > 90) {
            angle -= 90;
        }
        second = data->FindLocation(start, DistanceMap{{v1, component(v1) > 0 ? r : -r}, {v2, 0.0}}, kGridTicks);
        if (angle > 45) {
            std::swap(first, second);
        }
    }
    Transform(corner, corner, toView);
    Transform(first, first, toView);
    Transform(second, second, toView);
}

} // namespace Tavolin
