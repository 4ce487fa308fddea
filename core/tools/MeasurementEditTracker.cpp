/*
 * Carries out one drag that creates a measurement, moves one end, or moves or copies a whole one.
 * BeginTracking settles which it is and records the press state, ContinueTracking waits for a real
 * movement and then calls DragWhole or DragEnd, and EndTracking makes the result undoable. During
 * the drag positions go through the manager's ChangeMeasurements, without a deed for each step. A
 * new or copied measurement is posted as an add deed when movement starts, so it needs no edit
 * deed at the end.
 */
#include "core/tools/MeasurementEditTracker.h"

#include "core/model/AddMeasurementDeed.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditMeasurementDeed.h"
#include "core/model/LineGeometry.h"
#include "core/model/MultiUndoer.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/tools/AdjustAnchorPointOnSurfaceChange.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementGeometry.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/ScopedAction.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>

namespace Tavolin {

namespace {

void ShowTrackingHelp(EHelperText text)
{
    if (HelperText* const help = HelperText::Get()) {
        help->SetTrackingHelpText(text, nullptr);
    }
}

// Tests in data coordinates, as both matrices are the identity.
bool InPlane(Surface const& plane, Point<double> const& p)
{
    TransformMatrix const identity = CreateTransMatrix::Identity();
    return SurfaceGeometry(plane, identity, identity).PtInBox(p);
}

// Posts the deed that adds a new measurement and returns the measurement, which
// the deed owns until the manager takes it; a failed post leaves no measurement.
Measurement* PostNew(Document* document, Surface* plane, Point<double> const& start, Point<double> const& end)
{
    auto made = std::make_unique<Measurement>(plane, start, end);
    Measurement* const m = made.get();
    auto deed = std::make_shared<AddMeasurementDeed>(*document, std::list<Measurement*>{m});
    // Let go only after the deed is built, so an exception before that still frees the
    // measurement.
    made.release();
    document->GetDocumentData()->GetMultiUndoer()->PostDeed(deed);
    return m;
}

} // namespace

// Rewrites distances measured along one plane's directions for a plane that shares a vanishing
// point with it. The shared component stays, and the other moves to the target's own direction
// with its sign turned: {common: 3, f: 4} becomes {common: 3, t: -4}. Without a shared vanishing
// point the map is left as it is.
void AdjustDistanceMapOnSurfaceChange(Surface const* from, Surface const* to, DistanceMap& distances)
{
    if (from == nullptr || to == nullptr || from == to) {
        return;
    }
    SurfaceBox const& a = from->GetSurfaceBox();
    SurfaceBox const& b = to->GetSurfaceBox();
    EVanishPoint common = kVP0;
    if (!GetCommonVP(a, b, common)) {
        return;
    }
    EVanishPoint const f = GetOtherVP(a.GetVanishPointsSet(), common);
    EVanishPoint const t = GetOtherVP(b.GetVanishPointsSet(), common);
    auto const found = distances.find(f);
    if (found == distances.end()) {
        return;
    }
    double const value = found->second;
    // Erasing before writing keeps the negated value in the map even when f and t are the same
    // key.
    distances.erase(found);
    distances[t] = -value;
}

// surface stays the plane at the press for the whole drag, even after the measurement has moved to
// another one. Without a measurement the tracker creates one on the given plane.
MeasurementEditTracker::MeasurementEditTracker(Document* doc, LayeredView* view, Measurement* m, Surface* plane)
    : Tracker(view), document(doc), measurement(m), surface(m != nullptr ? m->GetSurface() : plane), isNew(m == nullptr)
{
    if (m != nullptr) {
        m->GetLocation(startAtPress, endAtPress);
    }
}

MeasurementEditTracker::~MeasurementEditTracker() = default;

void MeasurementEditTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& p, bool probe)
{
    bool const option = HasModifier(modifiers, kOptionKey);
    if (measurement != nullptr) {
        TransformMatrix const identity = CreateTransMatrix::Identity();
        MeasurementGeometry::EditNode const node =
            MeasurementGeometry(*measurement, identity, identity).FindNode(p, layeredView_->GetZoomFactor().x);
        if (node == MeasurementGeometry::kNoNode) {
            moveWhole = true;
            SurfaceProjectionData const* const data = GetMeasuringData(surface);
            if (!probe && data != nullptr && data->valid) {
                // The distance from the pointer to the start point, measured in the plane.
                // DragWhole applies it to each new pointer position, so the line does not jump to
                // the pointer.
                grabOffset = data->FindDistance(p, startAtPress, kMeasureTicks, true);
            }
        } else {
            moveWhole = false;
            dragEnd = node == MeasurementGeometry::kEndNode;
        }
    }
    startPoint_ = p;
    lastPoint_ = p;

    // A probe ends here, before anything in the document can change.
    if (probe) {
        if (measurement == nullptr) {
            PlatformCursors::SetCursor(kCreateMeasurementCursor);
            ShowTrackingHelp(kHelpCreateMeasurement);
        } else if (!moveWhole) {
            PlatformCursors::SetCursor(kMoveMeasurementEndCursor);
            ShowTrackingHelp(kHelpEditMeasurement);
        } else {
            PlatformCursors::SetCursor(option ? kCopyMeasurementCursor : kMoveMeasurementCursor);
            ShowTrackingHelp(kHelpOffsetMeasurement);
        }
        return;
    }

    if (measurement != nullptr && !moveWhole) {
        ShowTrackingHelp(kHelpMoveEndPointMeasurement);
    }
    if (measurement != nullptr && moveWhole && option) {
        // Only noted here; the copy is made once the drag starts, so an Option click without
        // movement adds nothing.
        copyOnDrag = true;
    }
    DocumentData* const data = document->GetDocumentData();
    // Hidden measurements are shown for the drag. The stored action, which hides them again, holds
    // a bare pointer to the document data, so that must still exist when it runs.
    if (!data->GetShowMeasurements()) {
        data->SetShowMeasurements(true);
        restoreAction = std::make_unique<ScopedAction>([data] { data->SetShowMeasurements(false); });
    }
}

void MeasurementEditTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& p)
{
    Point<double> const A = startPoint_;
    if (!started) {
        double const zoom = layeredView_->GetZoomFactor().x;
        // The slack around the press in data units: 1 from zoom 1 upward, and more when zoomed
        // out, such as 5 at zoom 0.5. Once passed, started stays true even if the pointer comes
        // back.
        double const h = zoom >= 1 ? 1.0 : 1.0 + 2.0 / zoom;
        started = p.x < A.x - h || p.y < A.y - h || p.x > A.x + h || p.y > A.y + h;
    }
    if (started && measurement == nullptr) {
        if (surface == nullptr) {
            return;
        }
        measurement = PostNew(document, surface, A, p);
        // The new line already ends at p, so the check below can end this call if the modifiers
        // are unchanged too.
        lastPoint_ = p;
    } else if (started && copyOnDrag) {
        // The copy starts at the press position and becomes the one dragged, while the original
        // stays put.
        measurement = PostNew(document, surface, startAtPress, endAtPress);
        isNew = true;
        copyOnDrag = false;
    }
    // A change of modifiers alone still counts, so pressing Shift with the mouse at rest takes
    // effect at once.
    if (!started || (NearlyEqual(p, lastPoint_) && static_cast<int>(modifiers) == lastModifiers)) {
        lastPoint_ = p;
        return;
    }

    Tracker::ContinueTracking(modifiers, p);
    lastModifiers = static_cast<int>(modifiers);
    if (moveWhole) {
        DragWhole(modifiers, p);
    } else {
        DragEnd(modifiers, p);
    }
    lastPoint_ = p;
}

// Works out both ends anew from the press state on each move, so rounding does not add up over a
// long drag.
void MeasurementEditTracker::DragWhole(EKeyModifiers modifiers, Point<double> p)
{
    Surface* const current = measurement->GetSurface();
    Surface* target = current;
    SurfacesModeManager* const planes = document->GetDocumentData()->GetSurfacesModeManager();
    // The measurement keeps its plane while the pointer is inside it, even if another plane is in
    // front. Outside, the first plane under the pointer takes over; with none there, the current
    // plane goes on being used.
    if (current == nullptr || !InPlane(*current, p)) {
        for (Surface* plane : planes->GetHitTestOrderedList()) {
            if (InPlane(*plane, p)) {
                target = plane;
                if (!plane->selected) {
                    planes->Select({plane});
                }
                break;
            }
        }
    }
    if (target == nullptr) {
        return;
    }
    if (target != current) {
        // The anchor serves the Shift constraint below and has to lie in terms of the target
        // plane.
        startPoint_ = AdjustAnchorPointOnSurfaceChange(current, target, startPoint_);
    }
    SurfaceProjectionData const* const onTarget = GetMeasuringData(target);
    SurfaceProjectionData const* const onPress = GetMeasuringData(surface);
    if (onTarget == nullptr || !onTarget->valid || onPress == nullptr || !onPress->valid) {
        return;
    }
    if (HasModifier(modifiers, kShiftKey)) {
        // Along one of the target plane's directions only.
        DistanceMap components = onTarget->FindDistance(startPoint_, p, kMeasureTicks, true);
        if (!components.empty()) {
            auto smaller = components.begin();
            for (auto it = components.begin(); it != components.end(); ++it) {
                if (std::fabs(it->second) < std::fabs(smaller->second)) {
                    smaller = it;
                }
            }
            // Dropping the smaller component leaves the dominant direction: components 3 and -8
            // become 0 and -8. Magnitudes are compared, so the sign does not matter.
            smaller->second = 0;
        }
        p = onTarget->FindLocation(startPoint_, components, kMeasureTicks);
    }
    DistanceMap offset = grabOffset;
    // Converted from the plane at the press, not the current one, because grabOffset was measured
    // there. The copy keeps the original for the next move.
    AdjustDistanceMapOnSurfaceChange(surface, target, offset);
    Point<double> const start = onTarget->FindLocation(p, offset, kMeasureTicks);
    // The extent is kept in plane distances, so the line's length on screen follows the
    // perspective while its measured length is carried over.
    DistanceMap extent = onPress->FindDistance(startAtPress, endAtPress, kMeasureTicks, true);
    AdjustDistanceMapOnSurfaceChange(surface, target, extent);
    Point<double> const end = onTarget->FindLocation(start, extent, kMeasureTicks);
    document->GetDocumentData()->GetMeasurementManager()->ChangeMeasurements(
        {{measurement, MeasurementData(target, start, end)}});
}

void MeasurementEditTracker::DragEnd(EKeyModifiers modifiers, Point<double> const& p)
{
    Point<double> start;
    Point<double> end;
    measurement->GetLocation(start, end);
    Point<double> const fixed = dragEnd ? start : end;
    Surface* const plane = measurement->GetSurface();
    SurfaceProjectionData const* const data = GetMeasuringData(plane);
    if (data == nullptr || !data->valid) {
        return;
    }

    Point<double> T = p;
    if (HasModifier(modifiers, kOptionKey) && !isNew) {
        // The end slides along the measurement's own line.
        Point<double> const along = endAtPress - startAtPress;
        Point<double> const across(-along.y, along.x);
        // Drops the pointer squarely onto the line as it was at the press. For a line from (0, 0)
        // to (10, 0) and a pointer at (7, 4) the end lands on (7, 0).
        CrossLines(startAtPress, along, p, across, T);
    } else {
        double angle = data->FindAngle(fixed, p);
        bool const command = HasModifier(modifiers, kCommandKey);
        if (command) {
            // Snaps to multiples of 15 degrees: 52 becomes 45 and 53 becomes 60.
            angle = RoundToInt(angle / 15) * 15.0;
        }
        if (HasModifier(modifiers, kShiftKey) && !isNew) {
            SurfaceProjectionData const* const onPress = GetMeasuringData(surface);
            if (onPress == nullptr || !onPress->valid) {
                return;
            }
            // Shift keeps the measured length from the press, so the end only swings around the
            // fixed one. With Command held too, the angle is the snapped one.
            double const L = DistanceMapLength(onPress->FindDistance(startAtPress, endAtPress, kMeasureTicks, true));
            T = data->FindLocation(fixed, angle, L, kMeasureTicks);
        } else if (command) {
            // Command alone keeps the pointer's measured distance from the fixed end and changes
            // just the direction.
            T = data->FindLocation(fixed, angle, MeasuredLength(*data, fixed, p), kMeasureTicks);
        }
    }
    if (dragEnd) {
        end = T;
    } else {
        start = T;
    }
    document->GetDocumentData()->GetMeasurementManager()->ChangeMeasurements(
        {{measurement, MeasurementData(plane, start, end)}});
}

void MeasurementEditTracker::EndTracking(EKeyModifiers, Point<double> const&)
{
    // A click without movement changed nothing, and a new or copied measurement already has its
    // add deed.
    if (!started || measurement == nullptr || isNew) {
        return;
    }
    // The manager already holds the final position, so the deed is given the state to go back to,
    // including the plane at the press.
    std::list<std::pair<Measurement*, MeasurementData>> const atPress{
        {measurement, MeasurementData(surface, startAtPress, endAtPress)}};
    document->GetDocumentData()->GetMultiUndoer()->PostDeed(
        std::make_shared<EditMeasurementDeed>(*document, atPress, true));
}

} // namespace Tavolin
