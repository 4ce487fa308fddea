/*
 * Turns pointer movement into calls on a brush manager, keeping positions in data coordinates and
 * converting them to a plane's own coordinates just before a dab. Two paths feed the manager:
 * ContinueTracking paints under the pointer, while ProcessIdleTime walks renderCursor_ along
 * pointQueue_ and has BrushLine fill the gaps. The cursor rests on the last point reached, so new
 * points can be appended behind it. BeginTracking has to run first, since StartQueue sets up the
 * queue, cursor and Shift state that the later calls share.
 */
#include "core/editing/CloneBrushingTracker.h"

#include "core/editing/BrushModeManager.h"
#include "core/images/PlatformProgress.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/LineGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/AdjustAnchorPointOnSurfaceChange.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformClock.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>

namespace Tavolin {

namespace {

constexpr double kPointTolerance = 1.1920928955078125e-07;
constexpr std::uint32_t kSliceMilliseconds = 101;

// The cut to 32 bits lets the value wrap. ProcessIdleTime copes because it compares unsigned
// differences: a start of 4294967290 and an end of 95 still give 101 ms.
std::uint32_t Now()
{
    return static_cast<std::uint32_t>(PlatformClock::Get1000ths());
}

// A tenth of the dab's extent; 0.1 for an extent of 0.
double Spacing(int extent)
{
    double const step = extent / 10.0;
    // A zero step would keep the loop in BrushLine from ever advancing.
    return step == 0 ? 0.1 : step;
}

} // namespace

bool PtInBox(Box<double> const& box, Point<double> const& point)
{
    return Contains(point, std::list<Point<double>>{box.c0, box.c1, box.c3, box.c2});
}

// pointQueue_ is declared before renderCursor_, so the list exists when its end is taken here;
// swapping the two members would break this.
CloneBrushingTracker::CloneBrushingTracker(Document* document, LayeredView* view, IdleLayer* layer,
                                           BrushModeManager* manager)
    : IdleTracker(layer, view), document_(document), renderCursor_(pointQueue_.end()), manager_(manager)
{}

CloneBrushingTracker::~CloneBrushingTracker() = default;

Point<double> CloneBrushingTracker::ToPlane(Surface* plane, Point<double> const& point) const
{
    if (plane == nullptr) {
        return point;
    }
    SurfaceSelection const* const selection = manager_->GetSelection();
    Point<double> p;
    Transform(point, p, plane->DataToSurfaceXForm(selection != nullptr ? selection->GetSourceSurface() : nullptr));
    return p;
}

Point<double> CloneBrushingTracker::ToData(Surface* plane, Point<double> const& point) const
{
    if (plane == nullptr) {
        return point;
    }
    SurfaceSelection const* const selection = manager_->GetSelection();
    Point<double> p;
    Transform(point, p, plane->SurfaceToDataXForm(selection != nullptr ? selection->GetSourceSurface() : nullptr));
    return p;
}

// The hit-test order decides between overlapping planes: the first one that contains the point
// wins. Null comes back when no plane is hit and there is no selection to fall back on.
Surface* CloneBrushingTracker::TestForSurfaceChange(Point<double> const& point)
{
    Surface* result = nullptr;
    if (SurfaceSelection const* const selection = manager_->GetSelection()) {
        result = selection->GetDestSurface() != nullptr ? selection->GetDestSurface() : selection->GetSourceSurface();
    }
    SurfacesModeManager* const planes = document_->GetDocumentData()->GetSurfacesModeManager();
    for (Surface* plane : planes->GetHitTestOrderedList()) {
        if (SurfaceGeometry(*plane, TransformMatrix(), TransformMatrix()).PtInBox(point)) {
            if (!plane->selected) {
                planes->Select(std::list<Selectable*>{plane});
            }
            return plane;
        }
    }
    return result;
}

void CloneBrushingTracker::StartQueue(EKeyModifiers modifiers, Point<double> const& point)
{
    pointQueue_.clear();
    pointQueue_.push_back(point);
    // Clearing the list invalidated the old cursor, so it is set again before anything can render.
    renderCursor_ = pointQueue_.begin();
    axisState_ = kAxisUndecided;
    Point<double> const previousEnd = manager_->GetLastStrokeEnd();
    if (HasModifier(modifiers, kShiftKey) && previousEnd.x >= 0) {
        pointQueue_.push_back(previousEnd);
    }
}

void CloneBrushingTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    // A probe returns before the stroke copy and the queue are touched, so hovering leaves both as
    // they were.
    if (probe) {
        Surface* const plane = TestForSurfaceChange(point);
        bool const shown = plane != nullptr && manager_->EnterBrushing(plane, ToPlane(plane, point), true);
        PlatformCursors::SetCursor(shown ? kCrossHairCursor : kRefusalCursor);
        return;
    }
    strokeSelection_.reset();
    if (SurfaceSelection const* const selection = manager_->GetSelection()) {
        strokeSelection_ = std::make_unique<SurfaceSelection>(*selection);
    }
    Surface* const dest = strokeSelection_ ? strokeSelection_->GetDestSurface() : nullptr;
    bool const begun = dest != nullptr && manager_->EnterBrushing(dest, ToPlane(dest, point), false);
    PlatformCursors::SetCursor(begun ? kCrossHairCursor : kRefusalCursor);
    // The queue starts even when the stroke was refused; BrushLine draws nothing unless the
    // manager is in state 2.
    StartQueue(modifiers, point);
}

void CloneBrushingTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (std::fabs(point.x - lastPoint_.x) <= kPointTolerance && std::fabs(point.y - lastPoint_.y) <= kPointTolerance) {
        return;
    }
    SurfaceSelection const* const selection = manager_->GetSelection();
    Surface* const dest = selection != nullptr ? selection->GetDestSurface() : nullptr;
    Surface* plane = dest;
    if (selection != nullptr && selection->GetUseMultiSurface()) {
        plane = TestForSurfaceChange(point);
    }
    if (plane != nullptr && dest != nullptr && plane != dest && plane->GetRelations() == dest->GetRelations()) {
        // The Shift axis runs through startPoint_, so this anchor is carried over to the new plane
        // when both planes share the same relations.
        startPoint_ = AdjustAnchorPointOnSurfaceChange(dest, plane, startPoint_);
    }
    Tracker::ContinueTracking(modifiers, point);

    Point<double> p = ToPlane(plane, point);
    Point<double> q = point;
    Point<double> const a = ToPlane(plane, startPoint_);
    bool const shift = HasModifier(modifiers, kShiftKey);
    // The axis is picked once per stroke from the larger plane offset: (5, 3) gives horizontal and
    // holds y at the anchor, while a tie gives vertical. Letting go of Shift afterwards leads to
    // kAxisReleased, and pressing it again no longer constrains this stroke.
    if (shift && axisState_ == kAxisUndecided) {
        Point<double> const d = p - a;
        axisState_ = std::fabs(d.x) > std::fabs(d.y) ? kAxisHorizontal : kAxisVertical;
    } else if (!shift && (axisState_ == kAxisHorizontal || axisState_ == kAxisVertical)) {
        axisState_ = kAxisReleased;
    }
    if (shift && axisState_ == kAxisHorizontal) {
        p = Point<double>(p.x, a.y);
        q = ToData(plane, p);
    } else if (shift && axisState_ == kAxisVertical) {
        p = Point<double>(a.x, p.y);
        q = ToData(plane, p);
    }
    // The queue takes the constrained point in data coordinates, so the dabs filled in later
    // follow the same axis as the one painted now.
    pointQueue_.push_back(q);
    bool const painted = manager_->ContinueBrushing(plane, p, true);
    PlatformCursors::SetCursor(painted ? kCrossHairCursor : kRefusalCursor);
    lastPoint_ = point;
}

bool CloneBrushingTracker::ProcessIdleTime()
{
    if (pointQueue_.empty()) {
        return true;
    }
    std::uint32_t const start = Now();
    for (;;) {
        if (renderCursor_ == pointQueue_.end()) {
            return true;
        }
        auto const next = std::next(renderCursor_);
        if (next == pointQueue_.end()) {
            return true;
        }
        Point<double> const from = *renderCursor_;
        // Moving on before drawing means that a segment that throws is not tried again by the next
        // call. Appending to the list leaves this iterator valid.
        renderCursor_ = next;
        BrushLine(from, *next, false);
        if (static_cast<std::uint32_t>(Now() - start) >= kSliceMilliseconds) {
            return false;
        }
    }
}

void CloneBrushingTracker::BrushLine(Point<double> from, Point<double> to, bool immediate)
{
    if (manager_->GetState() != 2) {
        return;
    }
    manager_->SaveState();
    // The selection goes back to where the pointer left it, also after a failed dab.
    struct Restore {
        BrushModeManager* manager;
        ~Restore() { manager->RestoreState(); }
    } const restore{manager_};
    double const d = PointDistance(from, to);
    Line<double> const line(from, to);
    double t = Spacing(manager_->GetDestBrushSize(line, true));
    // Both ends are left out. A length of 10 with a dab extent of 30 steps by 3 and paints at 3, 6
    // and 9; the extent is asked for again after each dab, as it may change along the line.
    while (d > t) {
        Point<double> const x = from + (to - from) * (t / d);
        SurfaceSelection const* const selection = manager_->GetSelection();
        Surface* plane = selection != nullptr ? selection->GetDestSurface() : nullptr;
        if (selection != nullptr && selection->GetUseMultiSurface()) {
            plane = TestForSurfaceChange(x);
        }
        manager_->ContinueBrushing(plane, ToPlane(plane, x), immediate);
        t += Spacing(manager_->GetDestBrushSize(line, false));
    }
}

void CloneBrushingTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    manager_->SetLastStrokeEnd(point);
    std::exception_ptr failure;
    {
        std::unique_ptr<PlatformCursors::WaitCursor> const wait = PlatformCursors::GetWaitCursorContext();
        try {
            PlatformProgress progress;
            // Both counts include the point under the cursor: with 5 at first and 3 left after a
            // slice, the progress is 0.4.
            std::size_t const total = static_cast<std::size_t>(
                renderCursor_ == pointQueue_.end() ? 0 : std::distance(renderCursor_, pointQueue_.end()));
            while (!ProcessIdleTime()) {
                std::size_t const left = static_cast<std::size_t>(std::distance(renderCursor_, pointQueue_.end()));
                if (total > 0) {
                    progress.SetProgress(1.0 - static_cast<double>(left) / static_cast<double>(total));
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (strokeSelection_) {
            try {
                // The stroke is ended even when rendering failed, and the earlier failure is the
                // one kept for the report.
                manager_->ExitBrushing();
            } catch (...) {
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    }
    if (layeredView_ != nullptr) {
        Point<int> const size = layeredView_->DataSize();
        layeredView_->UpdateDataRect(Rect<double>(0, 0, size.x, size.y), true);
    }
    if (failure) {
        ReportCaughtException(failure);
    }
}

} // namespace Tavolin
