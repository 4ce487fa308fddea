/*
 * Collects the corners of a new plane over several press-and-release gestures and hands the
 * finished quad to AddNewSurface. Hovering arrives as BeginTracking with probe set and only moves
 * the last list entry, the rubber-band point; a real press leaves that entry behind as a corner
 * and appends a new one. The list length therefore tells how far the drawing has come: one entry
 * is the first corner alone, five are four corners plus the rubber band. EndTracking acts on the
 * fifth entry and empties the list whether or not the quad is valid.
 */
#include "core/tools/CreateSurfaceTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/AddSurfaceDeed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/Transaction.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/RepaintArea.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <memory>

namespace Tavolin {

namespace {

// Measured in the coordinates of the points, separately in x and y, so the grab area is a square.
constexpr double kGrabDistance = 3.0;
constexpr double kParallel = 0.0001;
constexpr double kFirstAngle = 90.0;

void SetHelp(EHelperText text)
{
    if (HelperText* help = HelperText::Get())
        help->SetTrackingHelpText(text, nullptr);
}

} // namespace

// For corners A, B, C, D the result is C, D, A, because D is joined both to C and back to A. An
// empty list gives an empty result.
std::list<Point<double>> LimitToLastTwoPoints(std::list<Point<double>> const& points)
{
    std::list<Point<double>> out;
    auto it = points.end();
    for (int i = 0; i < 2 && it != points.begin(); ++i)
        out.push_front(*--it);
    if (points.size() == 4)
        out.push_back(points.front());
    return out;
}

// Points() reads document, so document has to be declared before grabbedPoint. An iterator equal
// to end() means that no corner is being dragged.
CreateSurfaceTracker::CreateSurfaceTracker(Document* doc, LayeredView* view)
    : Tracker(view), document(doc), grabbedPoint(Points().end())
{}

std::list<Point<double>>& CreateSurfaceTracker::Points() const
{
    return document->GetDocumentData()->GetSurfacesModeManager()->creationPoints;
}

void CreateSurfaceTracker::Repaint(std::list<Point<double>> const& before) const
{
    // The bounds before and after the change are both needed: the first erases the old segments,
    // the second draws the new ones.
    std::optional<Rect<double>> const area =
        Unite(BoundsOf(LimitToLastTwoPoints(before)), BoundsOf(LimitToLastTwoPoints(Points())));
    if (!area)
        return;
    double const inset = SurfaceGeometry::ComputeInsetVal(layeredView_->GetZoomFactor().x);
    layeredView_->UpdateDataRect(Grow(*area, inset), true);
}

void CreateSurfaceTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    DocumentData* const data = document->GetDocumentData();
    if (!probe)
        data->SetShowEdges(true);
    std::list<Point<double>>& points = Points();
    grabbedPoint = points.end();
    if (!points.empty()) {
        // The last entry is left out of the search because it follows the mouse and would match
        // nearly everywhere.
        auto const rubberBand = std::prev(points.end());
        for (auto it = points.begin(); it != rubberBand; ++it) {
            // The limits are inclusive and the earliest clicked match wins: a corner at (100, 50)
            // is grabbed from (103, 47) but not from (103.5, 50).
            if (std::fabs(point.x - it->x) <= kGrabDistance && std::fabs(point.y - it->y) <= kGrabDistance) {
                grabbedPoint = it;
                break;
            }
        }
        SetHelp(kHelpCreatingSurface);
    }
    std::list<Point<double>> const before = points;

    if (grabbedPoint != points.end()) {
        if (probe) {
            PlatformCursors::SetCursor(kMoveNodeCursor);
            SetHelp(kHelpOverDuringCreate);
            return;
        }
        // The rubber band goes away while a corner is dragged, and EndTracking appends it again.
        // Removing it leaves grabbedPoint valid, since a std::list erase only affects iterators to
        // the erased entry.
        points.pop_back();
        Repaint(before);
        return;
    }
    if (probe) {
        PlatformCursors::SetCursor(kCreateSurfaceCursor);
        if (points.empty())
            return;
        // A single entry is the first corner and must stay; from two entries on, the last one is
        // the old rubber band.
        if (points.size() >= 2)
            points.pop_back();
        points.push_back(point);
        Repaint(before);
        Tracker::ContinueTracking(modifiers, point);
        return;
    }
    data->GetSurfacesModeManager()->DeselectAll();
    // On an empty list this is the first corner. Later the former rubber-band entry stays as the
    // new corner and this one becomes the rubber band.
    points.push_back(point);
    Repaint(before);
}

void CreateSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, lastPoint_))
        return;
    Tracker::ContinueTracking(modifiers, point);
    double const inset = SurfaceGeometry::ComputeInsetVal(layeredView_->GetZoomFactor().x);
    layeredView_->UpdateDataRect(Rect<double>(lastPoint_.x - inset, lastPoint_.y - inset, 1 + 2 * inset, 1 + 2 * inset),
                                 true);
    lastPoint_ = point;
    std::list<Point<double>>& points = Points();
    // The copy is taken before the list changes in place, so that Repaint can still see the old
    // positions.
    std::list<Point<double>> const before = points;
    if (grabbedPoint != points.end()) {
        *grabbedPoint = point;
    } else {
        if (!points.empty())
            points.pop_back();
        points.push_back(point);
    }
    Repaint(before);
}

// Solves q0 + t*a = q3 + u*b with cross products, where t runs along q0-q2 and u along q3-q1. For
// the corners (0,0), (4,0), (4,4), (0,4), d is -32, t and u are both 0.5 and the centre is (2,2).
// Clicked as (0,0), (4,4), (4,0), (0,4), the two lines are parallel, d is 0 and the mean gives
// (2,2) as well.
Point<double> CreateSurfaceTracker::CreationCentre(Point<double> const& q0, Point<double> const& q1,
                                                   Point<double> const& q2, Point<double> const& q3)
{
    Point<double> const a = q2 - q0;
    Point<double> const b = q1 - q3;
    Point<double> const c = q3 - q0;
    double const d = a.x * b.y - a.y * b.x;
    if (std::fabs(d) >= kParallel) {
        double const t = (c.x * b.y - c.y * b.x) / d;
        double const u = (c.x * a.y - c.y * a.x) / d;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            return q0 + a * t;
    }
    return Point<double>((q0.x + q1.x + q2.x + q3.x) / 4, (q0.y + q1.y + q2.y + q3.y) / 4);
}

void CreateSurfaceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    std::list<Point<double>>& points = Points();
    // Only the fourth corner's press brings the list to five entries. Up to then a release just
    // ends the gesture, restoring the rubber band if a corner was dragged.
    if (points.size() <= 4) {
        if (grabbedPoint != points.end())
            points.push_back(point);
        grabbedPoint = points.end();
        return;
    }
    auto it = points.begin();
    Point<double> const q0 = *it++;
    Point<double> const q1 = *it++;
    Point<double> const q2 = *it++;
    Point<double> const q3 = *it;
    Point<double> const centre = CreationCentre(q0, q1, q2, q3);

    std::list<Point<double>> const corners{q0, q1, q2, q3};
    Point<double> found[4];
    Point<double> current(0, 0);
    double angle = kFirstAngle;
    for (Point<double>& f : found) {
        // Each call continues from the angle the previous one returned, so the four calls step
        // from corner to corner around the centre, whatever the click order was.
        angle = EditSurfaceUtils::FindNextNode(centre, corners, angle, current);
        f = current;
    }
    SurfaceBox const box = EditSurfaceUtils::WoundPointsToSurfaceBox(found[0], found[3], found[2], found[1]);

    points.clear();
    grabbedPoint = points.end();
    if (!box.IsValid()) {
        // The segments are no longer in the list, so Repaint could not find them; the whole
        // visible area is redrawn instead.
        if (FrameworkView const* view = layeredView_->GetFrameworkView())
            layeredView_->UpdateDataRect(view->ViewPortDataArea(), false);
        return;
    }
    AddNewSurface(document, box);
}

// The box must already be valid, as EndTracking checks before calling; nothing here tests it. The
// transaction stays open until the function returns, so it also covers the change of tool.
void CreateSurfaceTracker::AddNewSurface(Document* document, SurfaceBox const& box)
{
    DocumentData* const data = document->GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    Transaction const transaction(document);
    data->GetMarqueeModeManager()->DeleteSelection(false);
    int minimum = 0;
    int maximum = 0;
    double const tick = planes->GetActiveTickDistance(minimum, maximum);
    auto const group = std::make_shared<SurfaceRelations>(planes, document, tick, tick,
                                                          planes->GetActiveUseGridTicksForMeasureTicks(), nullptr);
    auto plane = std::make_unique<Surface>(box, group, nullptr, false);
    // Ownership of the plane passes to the deed, so plane is empty after this line.
    data->GetMultiUndoer()->PostDeed(std::make_shared<AddSurfaceDeed>(*document, std::move(plane)));
    if (data->GetAutoRevertToEditTool())
        data->SetCurTool(kToolEditPlane);
}

} // namespace Tavolin
