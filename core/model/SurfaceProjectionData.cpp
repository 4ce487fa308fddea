#include "core/model/SurfaceProjectionData.h"

#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/EditSurfaceUtils.h"

#include <cmath>
#include <numbers>

namespace Tavolin {

namespace {

// No line is drawn for an edge this many grid ticks long or longer.
constexpr double kMaxGridLines = 5000;
// A remaining edge length below this fraction of a tick is the edge's origin,
// where no line is drawn; it absorbs the rounding of the edge length.
constexpr double kGridTickTolerance = 1e-9;

double Length(Point<double> const& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

XYZPoint Scaled(XYZPoint const& v, double k)
{
    return XYZPoint(v.x * k, v.y * k, v.z * k);
}

double Dot(XYZPoint const& a, XYZPoint const& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

XYZPoint CrossProduct(XYZPoint const& a, XYZPoint const& b)
{
    return XYZPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The unit direction from a to b; zero when they coincide.
XYZPoint UnitFrom(XYZPoint const& a, XYZPoint const& b)
{
    double const len = Distance(a, b);
    return len > 0 ? Scaled(b - a, 1.0 / len) : XYZPoint();
}

// Right-handed rotation of p by theta (radians) about the axis from a1 to a2.
XYZPoint Rotated(XYZPoint const& p, double theta, XYZPoint const& a1, XYZPoint const& a2)
{
    XYZPoint const u = UnitFrom(a1, a2);
    XYZPoint const q = p - a1;
    double const c = std::cos(theta);
    double const s = std::sin(theta);
    return a1 + Scaled(q, c) + Scaled(CrossProduct(u, q), s) + Scaled(u, Dot(u, q) * (1.0 - c));
}

} // namespace

SurfaceProjectionData::SurfaceProjectionData(Surface const& s) : surface(&s)
{
    std::shared_ptr<SurfaceRelations> const group = s.GetRelations();
    SurfaceRelationsProjectionData const& gd = group->GetProjectionData();
    if (group->GetProjectionType() == 1) {
        return;
    }
    gridTicks = gd.tick;
    measureTicks = gd.measureTick;

    SurfaceBox const& box = s.GetSurfaceBox();
    GetMapsForBox(gd.centre, box, vanishPoints, measurePoints, measureBars);
    PositionMBMapForSurface(s, measureBars);

    Surface const* const calib = s.GetCalibrationSurface();
    auto const pair = FindCommonRayForMeasureBar(calib, &s);
    E_VanishOrMeasureLine const line = box.GetVanishLine();
    valid = measurePoints.at(line).second;
    Line<double> const bar = measureBars.at(line);
    Line<double> const measurePointLine = measurePoints.at(line).first;
    auto onBar = [&bar](Point<double> const& from, Point<double> const& p) {
        return CrossingOrOrigin(Line<double>(from, p), bar);
    };
    VanishRay const sRay = box.GetVanishRay(pair.second);

    // Calibration along the shared edge, so that it measures the same on both planes.
    SurfaceProjectionData const* const cd = calib != nullptr ? gd.GetProjectionData(calib) : nullptr;
    bool const calibrated = cd != nullptr && cd->valid;
    XYZPoint sharedOrigin;
    if (calibrated) {
        SurfaceBox const& cbox = calib->GetSurfaceBox();
        VanishRay const R = cbox.GetVanishRay(pair.first);
        Point<double> const M = GetMeasurePointForVP(line, measurePointLine, R.vp);
        Point<double> const X1 = onBar(M, R.origin);
        Point<double> const X2 = onBar(M, cbox.GetVanishRayEndPoint(R.id));
        Point<double> const X3 = onBar(M, sRay.origin);
        double const shared = Length(X2 - X1);
        double const Lc = cd->edgeLengths.at(R.vp);
        gridTicks = cd->gridTicks * shared / Lc;
        measureTicks = cd->measureTicks * shared / Lc;
        XYZPoint const Po = cd->corners.GetByOriginRayConst(R.id);
        XYZPoint const Pe = cd->corners.GetByEndRayConst(R.id);
        double k = Length(X1 - X3) * gd.measureTick / measureTicks;
        if (Length(R.origin - R.location) < Length(sRay.origin - sRay.location)) {
            k = -k;
        }
        sharedOrigin = Po + Scaled(UnitFrom(Po, Pe), k);
    }

    if (!valid) {
        return;
    }

    std::set<EVanishPoint> const vps = box.GetVanishPointsSet();
    VanishRay::EBoxVanishCorner const corner = sRay.GetCornerOfOrigin();
    for (EVanishPoint v : vps) {
        VanishRay const edge = box.GetVanishRay(corner, v);
        Line<double> const edgeLine(edge.origin, box.GetVanishRayEndPoint(edge.id));
        VanishRay const opposite = box.GetVanishRay(edge.GetOtherOfSame());
        Line<double> const oppositeLine(opposite.origin, box.GetVanishRayEndPoint(opposite.id));
        Point<double> const M = GetMeasurePointForVP(line, measurePointLine, v);
        Point<double> const X1 = onBar(M, edgeLine.start);
        Point<double> const X2 = onBar(M, edgeLine.end);
        double const L = Length(X2 - X1);
        edgeLengths[v] = L;
        Point<double> const W = box.GetVPLocationCache(GetOtherVP(vps, v), false);
        std::list<Line<double>>& lines = gridLines[v];
        // A tick of 0 or less would never step down the edge.
        if (L > 0 && gridTicks > 0 && L / gridTicks < kMaxGridLines) {
            for (int i = 0;; ++i) {
                double const t = L - i * gridTicks;
                if (t <= gridTicks * kGridTickTolerance) {
                    break;
                }
                Point<double> const P = X1 + (X2 - X1) * (t / L);
                Point<double> const T = CrossingOrOrigin(Line<double>(M, P), edgeLine);
                Line<double> gridLine(T, W);
                ClipLine(gridLine, edgeLine, oppositeLine);
                lines.push_back(gridLine);
            }
        }
    }

    auto f = [&](EVanishPoint v) { return edgeLengths.at(v) * gd.measureTick / measureTicks; };
    if (calib == nullptr) {
        auto const [a, b] = box.GetVanishPoints();
        corners.c0 = XYZPoint();
        corners.c1 = corners.c0;
        corners.c1.GetByVP(a) -= f(a);
        corners.c2 = corners.c0;
        corners.c2.GetByVP(b) -= f(b);
        corners.c3 = corners.c0;
        corners.c3.GetByVP(a) -= f(a);
        corners.c3.GetByVP(b) -= f(b);
    } else if (calibrated) {
        SurfaceBox const& cbox = calib->GetSurfaceBox();
        Point<double> origin;
        SurfaceBox const B = EditSurfaceUtils::GetPerpendicularBoxForMeasure(s, origin);
        Box<double> const bc = B.GetBox();
        perpendicularWinding = Clockwise(bc.c0, bc.c1, bc.c3);
        VanishRay const R = cbox.GetVanishRay(pair.first);
        VanishRay const Ropp = cbox.GetVanishRay(R.GetOtherOfSame());
        perpendicularAngle = FindAngleWithBarAt(gd.centre, B, origin, R.origin, Ropp.origin);

        double d = box.GetAngle() - perpendicularAngle;
        EVanishPoint unused = kVP0;
        bool turn = false;
        GetOtherVPAndDir(B.GetVanishRay(VanishRay::kRay1), B.GetVanishRay(VanishRay::kRay7), unused, turn);
        if (!perpendicularWinding != turn) {
            d = -d;
        }
        if (CoordinateSystemIsLH(B, cbox)) {
            d = -d;
        }
        double degrees = std::fmod(d, 360.0);
        if (degrees < 0) {
            degrees += 360.0;
        }
        double const theta = degrees * std::numbers::pi / 180.0;

        EVanishPoint const c = R.vp;
        EVanishPoint const o = GetOtherVP(vps, c);
        XYZPoint const Pe = cd->corners.GetByEndRayConst(R.id);
        XYZPoint const Po = cd->corners.GetByOriginRayConst(R.id);
        XYZPoint const P2o = cd->corners.GetByOriginRayConst(Ropp.id);
        XYZPoint const Oo = sharedOrigin;
        XYZPoint const end = Oo + Scaled(UnitFrom(Oo, Pe), f(c));
        XYZPoint const across = Scaled(UnitFrom(Po, P2o), f(o));
        VanishRay::EBoxVanishRay const sOpp = sRay.GetOtherOfSame();
        corners.GetByOriginRay(sRay.id) = Oo;
        corners.GetByEndRay(sRay.id) = end;
        corners.GetByOriginRay(sOpp) = Rotated(Oo + across, theta, end, Oo);
        corners.GetByEndRay(sOpp) = Rotated(end + across, theta, end, Oo);
    }
}

SurfaceProjectionData::~SurfaceProjectionData() = default;

DistanceMap SurfaceProjectionData::FindDistance(Point<double> const& p1, Point<double> const& p2,
                                                ETicksForResolution resolution, bool isSigned) const
{
    return Tavolin::FindDistance(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p1, p2,
                                 GetTicks(resolution), isSigned);
}

Point<double> SurfaceProjectionData::FindLocation(Point<double> const& p, DistanceMap const& distances,
                                                  ETicksForResolution resolution) const
{
    return Tavolin::FindLocation(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p, distances,
                                 GetTicks(resolution));
}

Point<double> SurfaceProjectionData::FindLocation(Point<double> const& p, double angle, double length,
                                                  ETicksForResolution resolution) const
{
    return Tavolin::FindLocation(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p, angle,
                                 length, GetTicks(resolution));
}

double SurfaceProjectionData::FindAngle(Point<double> const& p1, Point<double> const& p2) const
{
    return Tavolin::FindAngle(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p1, p2);
}

double SurfaceProjectionData::GetTicks(ETicksForResolution resolution) const
{
    switch (resolution) {
    case kGridTicks:
        return gridTicks;
    case kMeasureTicks:
        return measureTicks;
    default:
        return 1.0;
    }
}

Line<double> SurfaceProjectionData::GetVanishLine(E_VanishOrMeasureLine line) const
{
    auto loc = [this](EVanishPoint vp) {
        auto const found = vanishPoints.find(vp);
        return found != vanishPoints.end() ? found->second.location : Point<double>();
    };
    if (line == kLine02) {
        return Line<double>(loc(kVP2), loc(kVP0));
    }
    if (line == kLine12) {
        return Line<double>(loc(kVP1), loc(kVP2));
    }
    return Line<double>(loc(kVP0), loc(kVP1));
}

void SurfaceProjectionData::PopulateEdgeMap() const
{
    if (!edgeMap.empty()) {
        return;
    }
    for (Surface const* child : surface->GetCalibratedSurfaces(true)) {
        edgeMap[child] = FindCommonRayForMeasureBar(surface->GetSurfaceBox(), child->GetSurfaceBox());
    }
}

std::list<VanishRay::EBoxVanishRay> SurfaceProjectionData::GetCalibrationEdges() const
{
    PopulateEdgeMap();
    std::list<VanishRay::EBoxVanishRay> edges;
    for (auto const& [plane, rays] : edgeMap) {
        edges.push_back(rays.first);
    }
    return edges;
}

std::list<VanishRay::EBoxVanishRay> SurfaceProjectionData::GetFixedEdges() const
{
    std::list<VanishRay::EBoxVanishRay> edges = GetCalibrationEdges();
    Surface const* const calib = surface->GetCalibrationSurface();
    if (calib != nullptr) {
        SurfaceProjectionData const* const cd = calib->GetRelations()->GetProjectionData().GetProjectionData(calib);
        cd->PopulateEdgeMap();
        auto const found = cd->edgeMap.find(surface);
        if (found != cd->edgeMap.end()) {
            edges.push_back(found->second.second);
        }
    }
    return edges;
}

VanishRay::EBoxVanishRay SurfaceProjectionData::GetSharedEdge(Surface const* other) const
{
    PopulateEdgeMap();
    auto const found = edgeMap.find(other);
    return found != edgeMap.end() ? found->second.second : VanishRay::kRay1;
}

} // namespace Tavolin
