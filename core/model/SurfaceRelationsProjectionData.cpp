#include "core/model/SurfaceRelationsProjectionData.h"

#include "core/model/LineGeometry.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"

#include <cmath>
#include <list>
#include <numbers>

namespace Tavolin {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double Length(Point<double> const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The perpendicular of a -> b, moved to start at through.
Line<double> Altitude(Point<double> const& a, Point<double> const& b, Point<double> const& through)
{
    Line<double> const perp = ConstructPerpendicular(Line<double>(a, b));
    return Line<double>(through, through + (perp.end - perp.start));
}

// The angle of (dx, -dy) in degrees: image y grows downward.
double ScreenAngle(double dx, double dy)
{
    if (dx == 0) {
        return dy > 0 ? -90.0 : dy < 0 ? 90.0 : 0.0;
    }
    double const theta = std::atan(std::fabs(dy / dx)) * kDegrees;
    if (dy > 0) {
        return dx > 0 ? -theta : theta - 180.0;
    }
    return dx > 0 ? theta : 180.0 - theta;
}

// The angle at apex subtended by a segment of length e centred on c0 across the
// line c0 -> apex.
double ViewAngle(Point<double> const& c0, Point<double> const& apex, double e)
{
    Line<double> const perp = ConstructPerpendicular(Line<double>(c0, apex));
    Point<double> u = perp.end - perp.start;
    u = u * (1.0 / Length(u));
    Point<double> const p1 = c0 + u * (e / 2.0);
    Point<double> const p2 = c0 - u * (e / 2.0);
    double const p = Length(apex - p1);
    double const q = Length(apex - p2);
    return std::acos((p * p + q * q - e * e) / (2.0 * p * q)) * kDegrees;
}

} // namespace

SurfaceRelationsProjectionData::SurfaceRelationsProjectionData(VanishPointData const& vp0, VanishPointData const& vp1,
                                                               VanishPointData const& vp2, Point<double> const& c,
                                                               double t, double mt, bool calcProjection)
    : centre(c), tick(t), measureTick(mt)
{
    vanishPoints[kVP0] = vp0;
    vanishPoints[kVP1] = vp1;
    vanishPoints[kVP2] = vp2;
    knownCount = static_cast<std::uint8_t>((vp0.known ? 1 : 0) + (vp1.known ? 1 : 0) + (vp2.known ? 1 : 0));
    if (knownCount == 3) {
        Point<double> const a = vp0.location;
        Point<double> const b = vp1.location;
        Point<double> const d = vp2.location;
        Line<double> const alt0 = Altitude(b, d, a);
        Line<double> const alt1 = Altitude(d, a, b);
        Point<double> orthocentre;
        if (calcProjection
            && CrossLines(alt0.start, alt0.end - alt0.start, alt1.start, alt1.end - alt1.start, orthocentre)) {
            centre = orthocentre;
        }
        projectionType = Contains(centre, std::list<Point<double>>{a, b, d}) ? 0 : 2;
    } else if (knownCount == 2) {
        projectionType = 1;
    } else if (knownCount == 1) {
        for (auto const& [vp, data] : vanishPoints) {
            if (data.known) {
                centre = data.location;
            }
        }
    }
}

SurfaceRelationsProjectionData::~SurfaceRelationsProjectionData() = default;

SurfaceProjectionData const* SurfaceRelationsProjectionData::GetProjectionData(Surface const* plane) const
{
    auto const found = surfaceCache_.find(plane);
    if (found != surfaceCache_.end()) {
        return found->second.get();
    }
    // The entry exists before the data is built: building may ask for other
    // planes' data, the calibration surface's first.
    auto const entry = surfaceCache_.emplace(plane, nullptr).first;
    try {
        auto data = std::make_shared<SurfaceProjectionData>(*plane);
        entry->second = data;
        return data.get();
    } catch (...) {
        surfaceCache_.erase(plane);
        throw;
    }
}

Line<double> SurfaceRelationsProjectionData::GetRVanishLine(E_VanishOrMeasureLine line) const
{
    auto loc = [this](EVanishPoint vp) { return vanishPoints.at(vp).location; };
    if (line == kLine02) {
        return Line<double>(loc(kVP2), loc(kVP0));
    }
    if (line == kLine12) {
        return Line<double>(loc(kVP1), loc(kVP2));
    }
    return Line<double>(loc(kVP0), loc(kVP1));
}

CameraData const* SurfaceRelationsProjectionData::GetCamera(SurfaceRelations& group, double width, double height) const
{
    if (camera_) {
        return camera_.get();
    }
    auto camera = std::make_unique<CameraData>();
    Surface const* const root = group.GetRootSurface();
    SurfaceProjectionData const* const R = root != nullptr ? GetProjectionData(root) : nullptr;
    if (R == nullptr || !R->valid) {
        camera->widthAngle = 45.0;
        camera_ = std::move(camera);
        return camera_.get();
    }
    SurfaceBox const& box = root->GetSurfaceBox();
    auto const [a, b] = box.GetVanishPoints();
    EVanishPoint const o = GetOtherVP(box);
    Point<double> const Z = vanishPoints.at(o).location;
    Point<double> const c0 = box.GetBox().c0;
    Point<double> const C = centre;
    // Looking level or up, the centre and the third vanishing point lie beyond
    // the root plane's vanishing line.
    auto inBarPixels = [R](Point<double> const& p, Point<double> const& q) {
        DistanceMap d = R->FindDistanceAcrossHorizon(p, q, kMeasureTicks);
        for (auto& [vp, v] : d) {
            v *= R->measureTicks;
        }
        return d;
    };
    DistanceMap const d1 = inBarPixels(C, Z);
    DistanceMap const d2 = inBarPixels(c0, Z);
    DistanceMap const d3 = inBarPixels(c0, C);

    Point<double> F;
    Point<double> H;
    FindStationPoint(GetRVanishLine(PointsToLine(o, a)), C, F, H);
    double const tilt = std::atan(Length(Z - H) / Length(H - F));

    for (EVanishPoint axis : {a, b}) {
        camera->pointOfInterest.GetByVP(axis) = d3.at(axis);
        camera->location.GetByVP(axis) = d2.at(axis);
    }
    camera->pointOfInterest.GetByVP(o) = 0;
    camera->location.GetByVP(o) = d1.at(a) / std::tan(tilt);

    double const alpha = ScreenAngle(Z.x - C.x, Z.y - C.y);
    double const A = alpha == 0 ? 0.0 : 360.0 - alpha;
    double const r = 90.0 - A;
    camera->roll = r >= 0 ? std::fmod(r, 360.0) : 360.0 - std::fmod(std::fabs(r), 360.0);

    if (Clockwise(vanishPoints.at(kVP0).location, vanishPoints.at(kVP1).location, vanishPoints.at(kVP2).location)) {
        camera->location.GetByVP(o) = -camera->location.GetByVP(o);
        camera->roll += 180.0;
    }

    // A view axis that meets the root plane only behind the eye (a camera looking
    // level or up at a floor) looks at the point as far ahead of the eye.
    if (OppositeSides(C, c0, Line<double>(R->vanishPoints.at(a).location, R->vanishPoints.at(b).location))) {
        camera->pointOfInterest = camera->location + (camera->location - camera->pointOfInterest);
    }

    // The angles come from the focal length, which is the depth of corner 0
    // along the view axis; its distance from the camera is longer wherever
    // corner 0 lies off that axis.
    XYZPoint const toCorner = XYZPoint() - camera->location;
    XYZPoint const view = camera->pointOfInterest - camera->location;
    double const viewLength = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    double const depth = viewLength > 0
        ? (toCorner.x * view.x + toCorner.y * view.y + toCorner.z * view.z) / viewLength
        : std::sqrt(toCorner.x * toCorner.x + toCorner.y * toCorner.y + toCorner.z * toCorner.z);
    Point<double> const toZ = Z - c0;
    Point<double> const Pz = c0 + toZ * (depth / Length(toZ));
    camera->widthAngle = ViewAngle(c0, Pz, width);
    camera->heightAngle = ViewAngle(c0, Pz, height);

    camera_ = std::move(camera);
    return camera_.get();
}

} // namespace Tavolin
