/*
 * Decides between a click and a drag, draws the drag's rectangle directly on the view and changes
 * the zoom at the release. BeginTracking stores the start point and the direction,
 * ContinueTracking sets the drag flag and replaces the old outline with the new one, and
 * EndTracking reads that flag to choose between a zoom step and a fit. The last point must stay
 * that of the outline on screen, because the next movement works out from it what to redraw.
 */
#include "core/tools/ZoomTracker.h"

#include "core/images/ImagePixel.h"
#include "core/model/RectOps.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/PointTolerance.h"

#include <algorithm>
#include <cmath>

namespace Tavolin {

namespace {

constexpr double kClickTolerance = 3.0;
constexpr RGBColor kOutlineColor{255, 79, 128, 255};

// Accepts the corners in any order: (30, 10) and (10, 40) give x 10, y 10, width 20, height 30.
Rect<double> Spanned(Point<double> const& a, Point<double> const& b)
{
    return Rect<double>(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

Point<double> Centre(Rect<double> const& r)
{
    return Point<double>(r.x + r.width / 2, r.y + r.height / 2);
}

} // namespace

void ZoomTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    // Fixed at the press: with Option down then, no later movement starts a rectangle.
    zoomOut_ = HasModifier(modifiers, kOptionKey);
    ECursorID cursor = zoomOut_ ? kZoomOutCursor : kZoomInCursor;
    if (probe) {
        Point<double> const limit = zoomOut_ ? layeredView_->ZoomMin() : layeredView_->ZoomMax();
        if (NearlyEqual(layeredView_->GetZoomFactor(), limit))
            cursor = kZoomLimitCursor;
    }
    PlatformCursors::SetCursor(cursor);
    startPoint_ = point;
    lastPoint_ = point;
}

void ZoomTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    Point<double> const s = startPoint_;
    // The flag stays set once the mouse has moved more than 3 units on either axis, so coming back
    // near the start does not turn the drag into a click.
    if (!zoomOut_
        && (point.x < s.x - kClickTolerance || point.x > s.x + kClickTolerance || point.y < s.y - kClickTolerance
            || point.y > s.y + kClickTolerance))
        dragging_ = true;
    if (!dragging_ || NearlyEqual(point, lastPoint_))
        return;

    // May scroll, so it runs before the outline is converted to local coordinates.
    Tracker::ContinueTracking(modifiers, point);

    // The old outline's corners A (on the horizontal edge through the start),
    // B (on the vertical one) and M (opposite); A' and B' those of the new one.
    Point<double> const l = lastPoint_;
    Point<double> const a(l.x, s.y);
    Point<double> const b(s.x, l.y);
    Point<double> const m(l.x, l.y);
    Point<double> const a2(point.x, s.y);
    Point<double> const b2(s.x, point.y);
    // One local pixel spans 1 / zoom data units: at zoom 0.25 the margin is 4, and from zoom 1 up
    // it is 1.5.
    double const margin = std::max(1.5, 1.0 / layeredView_->GetZoomFactor().x);
    // A shortened edge leaves its old end behind: with the start at x 100, going from 200 to 150
    // redraws 150 to 200.
    if (std::fabs(a2.x - s.x) < std::fabs(a.x - s.x))
        layeredView_->UpdateDataRect(Grow(Spanned(a2, a), margin), false);
    if (std::fabs(b2.y - s.y) < std::fabs(b.y - s.y))
        layeredView_->UpdateDataRect(Grow(Spanned(b2, b), margin), false);
    // The two edges through M move with the mouse, so they are redrawn on every step.
    layeredView_->UpdateDataRect(Grow(Spanned(a, m), margin), false);
    layeredView_->UpdateDataRect(Grow(Spanned(b, m), margin), false);

    if (FrameworkView* view = layeredView_->GetFrameworkView()) {
        struct Release {
            FrameworkView* view;
            ~Release() { view->ReleaseDrawingEnvironment(); }
        };
        view->SetUpDrawingEnvironment();
        // Releases the environment on an exception too, and after the drawer is gone, since the
        // drawer's scope ends first.
        Release const release{view};
        if (std::unique_ptr<PlatformDrawer> drawer = view->AquirePlatformDrawer()) {
            Rect<double> local = Spanned(s, point);
            layeredView_->DataToLocal(local);
            // Rounds outward: 10.4 to 20.2 becomes 10 to 21.
            int const left = static_cast<int>(std::floor(local.x));
            int const top = static_cast<int>(std::floor(local.y));
            int const right = static_cast<int>(std::ceil(local.x + local.width));
            int const bottom = static_cast<int>(std::ceil(local.y + local.height));
            drawer->SetPenColor(kOutlineColor);
            drawer->SetPenWidth(1);
            drawer->StrokeRect(Rect<int>(left, top, right - left, bottom - top));
        }
    }
    lastPoint_ = point;
}

void ZoomTracker::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    Rect<double> const r = Spanned(startPoint_, point);
    // Keeps a height of 0 out of the division below. A width of 0 can pass with a greater height;
    // its ratio is then infinite and the height's ratio wins.
    if (!dragging_ || r.height < 1 || (r.height == 1 && r.width < 1)) {
        if (HasModifier(modifiers, kOptionKey))
            layeredView_->DecZoom(point);
        else
            layeredView_->IncZoom(point);
        return;
    }
    ContinueTracking(modifiers, point);
    FrameworkView* const view = layeredView_->GetFrameworkView();
    if (view == nullptr)
        return;
    Rect<double> const a = view->ViewPortDataArea();
    Point<double> const z = layeredView_->GetZoomFactor();
    // The smaller ratio keeps the whole rectangle visible: at zoom 1, a 200 x 200 rectangle in a
    // 1000 x 600 view port gives min(5, 3) = 3.
    double const wanted = std::min(z.x * a.width / r.width, z.y * a.height / r.height);
    double const zoom = std::clamp(wanted, layeredView_->ZoomMin().x, layeredView_->ZoomMax().x);
    // When the fit would leave the zoom as it is, the drag still zooms in by 1, except at the
    // maximum, where redrawing the rectangle just removes the outline.
    if (!NearlyEqual(zoom, z.x) || !NearlyEqual(zoom, z.y))
        layeredView_->SetZoomFactor(Point<double>(zoom, zoom), Centre(r));
    else if (zoom == layeredView_->ZoomMax().x)
        layeredView_->UpdateDataRect(r, false);
    else
        layeredView_->SetZoomFactor(Point<double>(zoom + 1, zoom + 1), Centre(r));
}

} // namespace Tavolin
