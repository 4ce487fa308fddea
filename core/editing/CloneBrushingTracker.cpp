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

std::uint32_t Now()
{
    return static_cast<std::uint32_t>(PlatformClock::Get1000ths());
}

// A tenth of the dab's extent; 0.1 for an extent of 0.
double Spacing(int extent)
{
    double const step = extent / 10.0;
    return step == 0 ? 0.1 : step;
}

} // namespace

bool PtInBox(Box<double> const& box, Point<double> const& point)
{
    return Contains(point, std::list<Point<double>>{box.c0, box.c1, box.c3, box.c2});
}

CloneBrushingTracker::CloneBrushingTracker(Document* document, LayeredView* view, IdleLayer* layer,
                                           BrushModeManager* manager)
    : IdleTracker(layer, view), mDocument(document), mRenderCursor(mPointQueue.end()), mManager(manager)
{}

CloneBrushingTracker::~CloneBrushingTracker() = default;

Point<double> CloneBrushingTracker::ToPlane(Surface* plane, Point<double> const& point) const
{
    if (plane == nullptr) {
        return point;
    }
    SurfaceSelection const* const selection = mManager->GetSelection();
    Point<double> p;
    Transform(point, p, plane->DataToSurfaceXForm(selection != nullptr ? selection->GetSourceSurface() : nullptr));
    return p;
}

Point<double> CloneBrushingTracker::ToData(Surface* plane, Point<double> const& point) const
{
    if (plane == nullptr) {
        return point;
    }
    SurfaceSelection const* const selection = mManager->GetSelection();
    Point<double> p;
    Transform(point, p, plane->SurfaceToDataXForm(selection != nullptr ? selection->GetSourceSurface() : nullptr));
    return p;
}

Surface* CloneBrushingTracker::TestForSurfaceChange(Point<double> const& point)
{
    Surface* result = nullptr;
    if (SurfaceSelection const* const selection = mManager->GetSelection()) {
        result = selection->GetDestSurface() != nullptr ? selection->GetDestSurface() : selection->GetSourceSurface();
    }
    SurfacesModeManager* const planes = mDocument->GetDocumentData()->GetSurfacesModeManager();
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
    mPointQueue.clear();
    mPointQueue.push_back(point);
    mRenderCursor = mPointQueue.begin();
    mAxisState = kAxisUndecided;
    Point<double> const previousEnd = mManager->GetLastStrokeEnd();
    if (HasModifier(modifiers, kShiftKey) && previousEnd.x >= 0) {
        mPointQueue.push_back(previousEnd);
    }
}

void CloneBrushingTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    if (probe) {
        Surface* const plane = TestForSurfaceChange(point);
        bool const shown = plane != nullptr && mManager->EnterBrushing(plane, ToPlane(plane, point), true);
        PlatformCursors::SetCursor(shown ? kCrossHairCursor : kRefusalCursor);
        return;
    }
    mStrokeSelection.reset();
    if (SurfaceSelection const* const selection = mManager->GetSelection()) {
        mStrokeSelection = std::make_unique<SurfaceSelection>(*selection);
    }
    Surface* const dest = mStrokeSelection ? mStrokeSelection->GetDestSurface() : nullptr;
    bool const begun = dest != nullptr && mManager->EnterBrushing(dest, ToPlane(dest, point), false);
    PlatformCursors::SetCursor(begun ? kCrossHairCursor : kRefusalCursor);
    StartQueue(modifiers, point);
}

void CloneBrushingTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (std::fabs(point.x - mLastPoint.x) <= kPointTolerance && std::fabs(point.y - mLastPoint.y) <= kPointTolerance) {
        return;
    }
    SurfaceSelection const* const selection = mManager->GetSelection();
    Surface* const dest = selection != nullptr ? selection->GetDestSurface() : nullptr;
    Surface* plane = dest;
    if (selection != nullptr && selection->GetUseMultiSurface()) {
        plane = TestForSurfaceChange(point);
    }
    if (plane != nullptr && dest != nullptr && plane != dest && plane->GetRelations() == dest->GetRelations()) {
        mStartPoint = AdjustAnchorPointOnSurfaceChange(dest, plane, mStartPoint);
    }
    Tracker::ContinueTracking(modifiers, point);

    Point<double> p = ToPlane(plane, point);
    Point<double> q = point;
    Point<double> const a = ToPlane(plane, mStartPoint);
    bool const shift = HasModifier(modifiers, kShiftKey);
    if (shift && mAxisState == kAxisUndecided) {
        Point<double> const d = p - a;
        mAxisState = std::fabs(d.x) > std::fabs(d.y) ? kAxisHorizontal : kAxisVertical;
    } else if (!shift && (mAxisState == kAxisHorizontal || mAxisState == kAxisVertical)) {
        mAxisState = kAxisReleased;
    }
    if (shift && mAxisState == kAxisHorizontal) {
        p = Point<double>(p.x, a.y);
        q = ToData(plane, p);
    } else if (shift && mAxisState == kAxisVertical) {
        p = Point<double>(a.x, p.y);
        q = ToData(plane, p);
    }
    mPointQueue.push_back(q);
    bool const painted = mManager->ContinueBrushing(plane, p, true);
    PlatformCursors::SetCursor(painted ? kCrossHairCursor : kRefusalCursor);
    mLastPoint = point;
}

bool CloneBrushingTracker::ProcessIdleTime()
{
    if (mPointQueue.empty()) {
        return true;
    }
    std::uint32_t const start = Now();
    for (;;) {
        if (mRenderCursor == mPointQueue.end()) {
            return true;
        }
        auto const next = std::next(mRenderCursor);
        if (next == mPointQueue.end()) {
            return true;
        }
        Point<double> const from = *mRenderCursor;
        mRenderCursor = next;
        BrushLine(from, *next, false);
        if (static_cast<std::uint32_t>(Now() - start) >= kSliceMilliseconds) {
            return false;
        }
    }
}

void CloneBrushingTracker::BrushLine(Point<double> from, Point<double> to, bool immediate)
{
    if (mManager->GetState() != 2) {
        return;
    }
    mManager->SaveState();
    // The selection goes back to where the pointer left it, also after a failed dab.
    struct Restore {
        BrushModeManager* manager;
        ~Restore() { manager->RestoreState(); }
    } const restore{mManager};
    double const d = PointDistance(from, to);
    Line<double> const line(from, to);
    double t = Spacing(mManager->GetDestBrushSize(line, true));
    while (d > t) {
        Point<double> const x = from + (to - from) * (t / d);
        SurfaceSelection const* const selection = mManager->GetSelection();
        Surface* plane = selection != nullptr ? selection->GetDestSurface() : nullptr;
        if (selection != nullptr && selection->GetUseMultiSurface()) {
            plane = TestForSurfaceChange(x);
        }
        mManager->ContinueBrushing(plane, ToPlane(plane, x), immediate);
        t += Spacing(mManager->GetDestBrushSize(line, false));
    }
}

void CloneBrushingTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    mManager->SetLastStrokeEnd(point);
    std::exception_ptr failure;
    {
        std::unique_ptr<PlatformCursors::WaitCursor> const wait = PlatformCursors::GetWaitCursorContext();
        try {
            PlatformProgress progress;
            std::size_t const total = static_cast<std::size_t>(
                mRenderCursor == mPointQueue.end() ? 0 : std::distance(mRenderCursor, mPointQueue.end()));
            while (!ProcessIdleTime()) {
                std::size_t const left = static_cast<std::size_t>(std::distance(mRenderCursor, mPointQueue.end()));
                if (total > 0) {
                    progress.SetProgress(1.0 - static_cast<double>(left) / static_cast<double>(total));
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (mStrokeSelection) {
            try {
                mManager->ExitBrushing();
            } catch (...) {
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    }
    if (mLayeredView != nullptr) {
        Point<int> const size = mLayeredView->DataSize();
        mLayeredView->UpdateDataRect(Rect<double>(0, 0, size.x, size.y), true);
    }
    if (failure) {
        ReportCaughtException(failure);
    }
}

} // namespace Tavolin
