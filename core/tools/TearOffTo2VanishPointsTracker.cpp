/*
 * Builds a plane whose two directions both converge, from the parent's side, the press point and
 * the mouse. TornLocation finds where the torn edges meet, and BuildBox then measures the drag
 * along the line from the press point to that place. Whether the mouse has moved towards it or
 * away decides the ray ids, the ray origins and the box angle.
 */
#include "core/tools/TearOffTo2VanishPointsTracker.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/LineGeometry.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/HelperText.h"
#include "core/tools/ResizeSurfaceTracker.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>

namespace Tavolin {

namespace {

// Only the direction of the point found with this length is used, so it has no bearing on the size
// of the new plane.
constexpr double kDirectionLength = 1000.0;

} // namespace

TearOffTo2VanishPointsTracker::TearOffTo2VanishPointsTracker(Document* doc, Surface* parentSurface, LayeredView* view,
                                                             EVanishPoint sideVP, EVanishPoint tornVP,
                                                             SurfaceGeometry::EditNode const& n)
    : TearOffConstructionTracker(doc, parentSurface, view, n), sideVanishPoint(sideVP), tornVanishPoint(tornVP)
{}

Point<double> TearOffTo2VanishPointsTracker::TornLocation() const
{
    // Without a calibration surface the cached point is enough. Otherwise the location is worked
    // out below from a box perpendicular to the parent.
    if (parent->GetCalibrationSurface() == nullptr)
        return FindParentsCachedVP(*parent, tornVanishPoint);
    Point<double> offset;
    SurfaceBox const b = EditSurfaceUtils::GetPerpendicularBoxForMeasure(*parent, offset);
    VanishPointMap vanishPoints;
    MeasurePointMap measurePoints;
    MeasureBarMap measureBars;
    GetMapsForBox(parent->GetRelations()->GetProjectionData().centre, b, vanishPoints, measurePoints, measureBars);
    // The bars are positioned with the offset before FindLocation reads them.
    PositionMBMapForSurfaceBox(b, measureBars, offset);
    Point<double> const c0 = b.GetBox().c0;
    double const a = parent->GetSurfaceBox().GetAngle() + 90;
    double const r = std::fmod(std::fabs(a), 360.0);
    // Brings the angle into the range 0 to 360: a = 390 gives 30, and a = -10 gives 360 - 10 =
    // 350.
    double const direction = a < 0 ? 360 - r : r;
    Point<double> const q =
        FindLocation(b, vanishPoints, measureBars, measurePoints, c0, direction, kDirectionLength, 1.0);
    auto const [first, second] = b.GetVanishPoints();
    Point<double> const v0 = b.GetVPLocationCache(first, false);
    Point<double> const v1 = b.GetVPLocationCache(second, false);
    // The line from c0 through q is extended to the line joining the box's two vanishing points;
    // edges in that direction meet there.
    return CrossingOr(c0, q - c0, v0, v1 - v0, Point<double>(0, 0));
}

SurfaceBox TearOffTo2VanishPointsTracker::BuildBox(Point<double> const& point) const
{
    SurfaceBox const& parentBox = parent->GetSurfaceBox();
    Point<double> const p1 = parentBox.GetVPLocationCache(sideVanishPoint, false);
    Point<double> const p2 = TornLocation();
    Point<double> const a = side->origin;
    Point<double> const e = parentBox.GetVanishRayEndPoint(side->id);
    Point<double> const f = startPoint_;

    Point<double> const toP2 = p2 - f;
    // Projects the mouse onto the line from the press point to p2, so sideways movement does not
    // count. With f at (0, 0), p2 at (100, 0) and the mouse at (30, 12), x is (30, 0); its
    // distance to p2 is 70, less than 100, so the plane grows towards p2.
    Point<double> const x = CrossingOr(f, toP2, point, Point<double>(-toP2.y, toP2.x), Point<double>(0, 0));
    Point<double> const y1 = CrossingOr(x, p1 - x, a, p2 - a, p2);
    Point<double> const y2 = CrossingOr(x, p1 - x, e, p2 - e, p2);
    bool const towards = PointDistance(p2, f) > PointDistance(p2, x);

    VanishRay copy = *side;
    double angle = 0;
    VanishRay rB = copy;
    VanishRay rC = copy;
    if (towards) {
        // The remaining ids are derived from copy.id, so it is set first. Each torn ray starts at
        // its end farther from p2: on the shared edge in this branch, on the far edge in the
        // other.
        copy.id = side->IsPrimary() ? side->GetOppositeOfSame() : side->GetOppositeOfOther();
        rB = VanishRay(a, p2, false, tornVanishPoint, copy.GetOppositeOfSame());
        rC = VanishRay(e, p2, false, tornVanishPoint, copy.GetOppositeOfOther());
        angle = 180;
    } else {
        copy.id = side->IsPrimary() ? side->GetOppositeOfOther() : side->GetOppositeOfSame();
        rB = VanishRay(y1, p2, false, tornVanishPoint, copy.GetOppositeOfOther());
        rC = VanishRay(y2, p2, false, tornVanishPoint, copy.GetOppositeOfSame());
        angle = 0;
    }
    VanishRay const rA(y1, side->location, false, copy.vp, copy.GetOtherOfSame());
    // A side that shares its vanishing point with ray 1 turns the box a quarter further: 180
    // becomes 270, and 0 becomes 90.
    if (sideVanishPoint == parentBox.GetVanishRay(VanishRay::kRay1).vp)
        angle += 90;
    return SurfaceBox(angle, tornVanishPoint, p2, rA, copy, rB, rC);
}

void TearOffTo2VanishPointsTracker::AfterStep()
{
    ShowSurfaceSize(newSurface);
}

void TearOffTo2VanishPointsTracker::AfterEnd(bool posted)
{
    // By now the base class has posted the deed and perhaps switched the tool. Without a drag step
    // newSurface is still null, so there is nothing to select.
    if (posted)
        document->GetDocumentData()->GetSurfacesModeManager()->Select(std::list<Selectable*>{newSurface});
    // The press set this text, so it is cleared after a click without a drag too.
    if (HelperText* help = HelperText::Get())
        help->ClearTrackingHelpText();
}

} // namespace Tavolin
