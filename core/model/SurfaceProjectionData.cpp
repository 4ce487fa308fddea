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

// The construction of one plane's data, step by step: the measure maps, the
// calibration along the edge shared with the calibration plane, the edges and
// grid lines, then the 3-D corners (a root plane's in the plane of its axes, a
// torn-off plane's folded off its parent about the shared edge).
class PlaneMeasurement {
public:
    PlaneMeasurement(SurfaceProjectionData& data, Surface const& plane, SurfaceRelationsProjectionData const& group)
        : data_(data), plane_(plane), group_(group), box_(plane.GetSurfaceBox()),
          calibrationPlane_(plane.GetCalibrationSurface()),
          sharedRays_(FindCommonRayForMeasureBar(calibrationPlane_, &plane)),
          sharedRay_(box_.GetVanishRay(sharedRays_.second))
    {}

    void Run()
    {
        if (plane_.GetRelations()->GetProjectionType() == 1) {
            return;
        }
        SetUpMaps();
        CalibrateAlongSharedEdge();
        if (!data_.valid) {
            return;
        }
        MeasureEdgesAndGridLines();
        if (calibrationPlane_ == nullptr) {
            PlaceRootCorners();
        } else if (calibration_ != nullptr) {
            FoldOffCalibrationPlane();
        }
    }

private:
    // The group's ticks and the plane's maps with the bar at its measure-bar origin.
    void SetUpMaps()
    {
        data_.gridTicks = group_.tick;
        data_.measureTicks = group_.measureTick;
        GetMapsForBox(group_.centre, box_, data_.vanishPoints, data_.measurePoints, data_.measureBars);
        PositionMBMapForSurface(plane_, data_.measureBars);
        line_ = box_.GetVanishLine();
        data_.valid = data_.measurePoints.at(line_).second;
        bar_ = data_.measureBars.at(line_);
        measurePointLine_ = data_.measurePoints.at(line_).first;
    }

    // Where the line from a measure point through p meets the measure bar.
    Point<double> OntoBar(Point<double> const& measurePoint, Point<double> const& p) const
    {
        return CrossingOrOrigin(Line<double>(measurePoint, p), bar_);
    }

    // The ticks scaled so that the shared edge measures on this plane what it
    // measures on the calibration plane, and this plane's corner on that edge
    // in the calibration plane's 3-D frame.
    void CalibrateAlongSharedEdge()
    {
        SurfaceProjectionData const* const parent =
            calibrationPlane_ != nullptr ? group_.GetProjectionData(calibrationPlane_) : nullptr;
        if (parent == nullptr || !parent->valid) {
            return;
        }
        calibration_ = parent;
        SurfaceBox const& parentBox = calibrationPlane_->GetSurfaceBox();
        VanishRay const parentRay = parentBox.GetVanishRay(sharedRays_.first);
        Point<double> const measurePoint = GetMeasurePointForVP(line_, measurePointLine_, parentRay.vp);
        Point<double> const parentStart = OntoBar(measurePoint, parentRay.origin);
        Point<double> const parentEnd = OntoBar(measurePoint, parentBox.GetVanishRayEndPoint(parentRay.id));
        Point<double> const ownStart = OntoBar(measurePoint, sharedRay_.origin);
        double const sharedOnBar = Length(parentEnd - parentStart);
        double const parentEdgeLength = parent->edgeLengths.at(parentRay.vp);
        data_.gridTicks = parent->gridTicks * sharedOnBar / parentEdgeLength;
        data_.measureTicks = parent->measureTicks * sharedOnBar / parentEdgeLength;
        XYZPoint const parentOrigin = parent->corners.GetByOriginRayConst(parentRay.id);
        XYZPoint const parentEndCorner = parent->corners.GetByEndRayConst(parentRay.id);
        double offset = Length(parentStart - ownStart) * group_.measureTick / data_.measureTicks;
        if (Length(parentRay.origin - parentRay.location) < Length(sharedRay_.origin - sharedRay_.location)) {
            offset = -offset;
        }
        sharedOrigin_ = parentOrigin + Scaled(UnitFrom(parentOrigin, parentEndCorner), offset);
    }

    // The length of each edge on the bar and the grid lines across the plane,
    // one per grid tick stepped back from the edge's far end.
    void MeasureEdgesAndGridLines()
    {
        std::set<EVanishPoint> const vps = box_.GetVanishPointsSet();
        VanishRay::EBoxVanishCorner const corner = sharedRay_.GetCornerOfOrigin();
        for (EVanishPoint v : vps) {
            VanishRay const edge = box_.GetVanishRay(corner, v);
            Line<double> const edgeLine(edge.origin, box_.GetVanishRayEndPoint(edge.id));
            VanishRay const opposite = box_.GetVanishRay(edge.GetOtherOfSame());
            Line<double> const oppositeLine(opposite.origin, box_.GetVanishRayEndPoint(opposite.id));
            Point<double> const measurePoint = GetMeasurePointForVP(line_, measurePointLine_, v);
            Point<double> const barStart = OntoBar(measurePoint, edgeLine.start);
            Point<double> const barEnd = OntoBar(measurePoint, edgeLine.end);
            double const length = Length(barEnd - barStart);
            data_.edgeLengths[v] = length;
            Point<double> const across = box_.GetVPLocationCache(GetOtherVP(vps, v), false);
            std::list<Line<double>>& lines = data_.gridLines[v];
            double const tick = data_.gridTicks;
            // A tick of 0 or less would never step down the edge.
            if (length > 0 && tick > 0 && length / tick < kMaxGridLines) {
                for (int i = 0;; ++i) {
                    double const remaining = length - i * tick;
                    if (remaining <= tick * kGridTickTolerance) {
                        break;
                    }
                    Point<double> const onBar = barStart + (barEnd - barStart) * (remaining / length);
                    Point<double> const onEdge = CrossingOrOrigin(Line<double>(measurePoint, onBar), edgeLine);
                    Line<double> gridLine(onEdge, across);
                    ClipLine(gridLine, edgeLine, oppositeLine);
                    lines.push_back(gridLine);
                }
            }
        }
    }

    // The length of the edge toward v in measure units times the group's
    // measure tick distance: the unit of the 3-D corners.
    double EdgeInCornerUnits(EVanishPoint v) const
    {
        return data_.edgeLengths.at(v) * group_.measureTick / data_.measureTicks;
    }

    // A root plane: corner 0 at the origin, its edges toward negative
    // coordinates on the axes of its two vanishing points.
    void PlaceRootCorners()
    {
        auto const [a, b] = box_.GetVanishPoints();
        XYZPlane& corners = data_.corners;
        corners.c0 = XYZPoint();
        corners.c1 = corners.c0;
        corners.c1.GetByVP(a) -= EdgeInCornerUnits(a);
        corners.c2 = corners.c0;
        corners.c2.GetByVP(b) -= EdgeInCornerUnits(b);
        corners.c3 = corners.c0;
        corners.c3.GetByVP(a) -= EdgeInCornerUnits(a);
        corners.c3.GetByVP(b) -= EdgeInCornerUnits(b);
    }

    // A torn-off plane: laid in its parent's plane along the shared edge,
    // then turned about that edge by its angle to the perpendicular box.
    void FoldOffCalibrationPlane()
    {
        SurfaceBox const& parentBox = calibrationPlane_->GetSurfaceBox();
        Point<double> perpendicularOrigin;
        SurfaceBox const perpendicular = EditSurfaceUtils::GetPerpendicularBoxForMeasure(plane_, perpendicularOrigin);
        Box<double> const perpendicularCorners = perpendicular.GetBox();
        data_.perpendicularWinding =
            Clockwise(perpendicularCorners.c0, perpendicularCorners.c1, perpendicularCorners.c3);
        VanishRay const parentRay = parentBox.GetVanishRay(sharedRays_.first);
        VanishRay const parentOpposite = parentBox.GetVanishRay(parentRay.GetOtherOfSame());
        data_.perpendicularAngle = FindAngleWithBarAt(group_.centre, perpendicular, perpendicularOrigin,
                                                      parentRay.origin, parentOpposite.origin);

        double turnDegrees = box_.GetAngle() - data_.perpendicularAngle;
        EVanishPoint unused = kVP0;
        bool turn = false;
        GetOtherVPAndDir(perpendicular.GetVanishRay(VanishRay::kRay1), perpendicular.GetVanishRay(VanishRay::kRay7),
                         unused, turn);
        if (!data_.perpendicularWinding != turn) {
            turnDegrees = -turnDegrees;
        }
        if (CoordinateSystemIsLH(perpendicular, parentBox)) {
            turnDegrees = -turnDegrees;
        }
        double reduced = std::fmod(turnDegrees, 360.0);
        if (reduced < 0) {
            reduced += 360.0;
        }
        double const theta = reduced * std::numbers::pi / 180.0;

        EVanishPoint const along = parentRay.vp;
        EVanishPoint const other = GetOtherVP(box_.GetVanishPointsSet(), along);
        XYZPlane const& parentCorners = calibration_->corners;
        XYZPoint const parentEnd = parentCorners.GetByEndRayConst(parentRay.id);
        XYZPoint const parentOrigin = parentCorners.GetByOriginRayConst(parentRay.id);
        XYZPoint const parentOppositeOrigin = parentCorners.GetByOriginRayConst(parentOpposite.id);
        XYZPoint const sharedEnd = sharedOrigin_ + Scaled(UnitFrom(sharedOrigin_, parentEnd), EdgeInCornerUnits(along));
        XYZPoint const across = Scaled(UnitFrom(parentOrigin, parentOppositeOrigin), EdgeInCornerUnits(other));
        VanishRay::EBoxVanishRay const farSide = sharedRay_.GetOtherOfSame();
        XYZPlane& corners = data_.corners;
        corners.GetByOriginRay(sharedRay_.id) = sharedOrigin_;
        corners.GetByEndRay(sharedRay_.id) = sharedEnd;
        corners.GetByOriginRay(farSide) = Rotated(sharedOrigin_ + across, theta, sharedEnd, sharedOrigin_);
        corners.GetByEndRay(farSide) = Rotated(sharedEnd + across, theta, sharedEnd, sharedOrigin_);
    }

    SurfaceProjectionData& data_;
    Surface const& plane_;
    SurfaceRelationsProjectionData const& group_;
    SurfaceBox const& box_;
    Surface const* calibrationPlane_;
    // The calibration plane's data, when the plane has one and it is valid.
    SurfaceProjectionData const* calibration_ = nullptr;
    // (calibration plane's ray, this plane's ray) along the shared edge.
    std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay> sharedRays_;
    // This plane's ray along the shared edge.
    VanishRay sharedRay_;
    E_VanishOrMeasureLine line_{};
    Line<double> bar_;
    Line<double> measurePointLine_;
    // This plane's corner on the shared edge, in 3-D.
    XYZPoint sharedOrigin_;
};

} // namespace

SurfaceProjectionData::SurfaceProjectionData(Surface const& s) : surface(&s)
{
    PlaneMeasurement(*this, s, s.GetRelations()->GetProjectionData()).Run();
}

SurfaceProjectionData::~SurfaceProjectionData() = default;

DistanceMap SurfaceProjectionData::FindDistance(Point<double> const& p1, Point<double> const& p2,
                                                ETicksForResolution resolution, bool isSigned) const
{
    return Tavolin::FindDistance(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p1, p2,
                                 GetTicks(resolution), isSigned);
}

DistanceMap SurfaceProjectionData::FindDistanceAcrossHorizon(Point<double> const& p1, Point<double> const& p2,
                                                             ETicksForResolution resolution) const
{
    return Tavolin::FindDistanceAcrossHorizon(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p1,
                                              p2, GetTicks(resolution));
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
    return Tavolin::FindLocation(surface->GetSurfaceBox(), vanishPoints, measureBars, measurePoints, p, angle, length,
                                 GetTicks(resolution));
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
