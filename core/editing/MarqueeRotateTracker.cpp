/*
 * Each drag step computes an absolute rotation from a copy of the selection taken at the press, so
 * rounding does not build up from step to step. BeginTracking sets the cursor and help text, then
 * opens a bracket on the marquee manager and takes that copy. ContinueTracking measures the angle
 * swept around the copy's centre and passes a turned copy to ModifyDuplicate. EndTracking closes
 * the bracket if the press opened one.
 */
#include "core/editing/MarqueeRotateTracker.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Rounding.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

#include <algorithm>
#include <cmath>

namespace Tavolin {

using AreaTrackerUtils::Mapped;

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The direction's angle counted the other way round from the x axis, in
// [180, 540), with 0 for a direction straight along it.
double CountedAngle(Point<double> const& v)
{
    // For a leftward v with y of 0, -v.y is negative zero and atan2 gives -180; adding 360 makes
    // the result 180 rather than 540. As examples, (1, 1) gives 405 and (0, 1) gives 450.
    double a = std::atan2(-v.y, v.x) * kDegreesPerRadian;
    if (a <= -180) {
        a += 360;
    }
    return a == 0 ? 0 : 360 - a;
}

// Takes the middle of the axis-aligned bounds, which for a quad in perspective can differ from the
// midpoint of c0 and c3 used for the cursor.
Point<double> BoundsCentre(Box<double> const& q)
{
    double const x0 = std::min({q.c0.x, q.c1.x, q.c2.x, q.c3.x});
    double const x1 = std::max({q.c0.x, q.c1.x, q.c2.x, q.c3.x});
    double const y0 = std::min({q.c0.y, q.c1.y, q.c2.y, q.c3.y});
    double const y1 = std::max({q.c0.y, q.c1.y, q.c2.y, q.c3.y});
    return Point<double>((x0 + x1) / 2, (y0 + y1) / 2);
}

} // namespace

int MarqueeRotateTracker::Sector(Point<double> const& direction)
{
    double const angle =
        direction.x == 0 && direction.y == 0 ? 0 : std::atan2(direction.y, direction.x) * kDegreesPerRadian;
    int const sector = RoundToInt(angle / 45) % 8;
    // The remainder keeps the sign of its left operand, so straight up, at -90 degrees, gives -2
    // and becomes 6.
    return sector < 0 ? sector + 8 : sector;
}

double MarqueeRotateTracker::SnapRotation(double degrees)
{
    // The division is between integers and drops the remainder: 44.6 gives 45, 44.4 gives 30 and
    // -20 gives -15.
    return static_cast<double>(RoundToInt(degrees) / 15 * 15);
}

MarqueeRotateTracker::MarqueeRotateTracker(Document* document, LayeredView* view) : Tracker(view), document_(document)
{}

MarqueeRotateTracker::~MarqueeRotateTracker() = default;

void MarqueeRotateTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    if (selection != nullptr && selection->GetDestSurface() != nullptr) {
        Box<double> const quad = selection->GetDestDataArea(SurfaceSelection::kDataCoordinates);
        Point<double> const centre = (quad.c0 + quad.c3) * 0.5;
        PlatformCursors::SetCursor(static_cast<ECursorID>(kRotateRightCursor + Sector(point - centre)));
    }
    if (HelperText* const help = HelperText::Get()) {
        help->SetTrackingHelpText(kHelpRotateFloating, nullptr);
    }
    // A probe ends with the cursor and help text updated, before any drag state is touched.
    if (probe) {
        return;
    }
    startPoint_ = point;
    lastPoint_ = point;
    modifiers_ = modifiers;
    // Only a floating duplicate turns; the bracket would otherwise take back
    // whatever duplicate step tops the history.
    if (selection == nullptr || selection->GetDestSurface() == nullptr) {
        return;
    }
    begun_ = true;
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kRotate,
                              layeredView_ != nullptr ? layeredView_->GetZoomFactor().x : 1.0);
    // The selection is fetched again so that the copy matches what SetupTrackerBegin leaves in
    // place.
    if (SurfaceSelection const* const pressed = marquee.GetSelection()) {
        pressSelection_ = std::make_unique<SurfaceSelection>(*pressed);
    }
}

void MarqueeRotateTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // Modifiers are compared too, so pressing or releasing Shift with the mouse at rest still
    // updates the rotation.
    if (NearlyEqual(point, lastPoint_) && modifiers == modifiers_) {
        return;
    }
    modifiers_ = modifiers;
    lastPoint_ = point;
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (!pressSelection_ || pressSelection_->GetDestSurface() == nullptr || current == nullptr
        || current->GetDestSurface() == nullptr) {
        return;
    }
    // The centre comes from the press copy, so it stays put while the duplicate turns.
    Point<double> const centre = BoundsCentre(pressSelection_->GetDestDataArea(SurfaceSelection::kDataCoordinates));
    TransformMatrix const toPlane = CreateInverseMatrix(current->GetDestSurfaceToDataXForm());
    Point<double> const p = Mapped(toPlane, point);
    Point<double> const s = Mapped(toPlane, startPoint_);
    Point<double> const c = Mapped(toPlane, centre);
    // With a press rotation of 10, a start direction of (1, 1) and a current one of (0, 1), this
    // is 10 + 450 - 405 = 55; Shift then makes it 45. Crossing the positive x axis can add or
    // remove a whole turn, which leaves the orientation the same.
    double rotation = pressSelection_->GetDestRotation() + CountedAngle(p - c) - CountedAngle(s - c);
    if (HasModifier(modifiers, kShiftKey)) {
        rotation = SnapRotation(rotation);
    }
    rotation_ = rotation;
    SurfaceSelection turned = *pressSelection_;
    turned.SetDestRotation(rotation);
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kRotate, turned, kNearestFilter);
}

// The release point is stored but turns nothing; the rotation stays as the last ContinueTracking
// set it.
void MarqueeRotateTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    lastPoint_ = point;
    if (begun_) {
        document_->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kRotate);
    }
}

} // namespace Tavolin
