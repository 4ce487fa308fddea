/*
 * Keeps pane, bounds, scroll and mouse in local units and converts to or from data units through
 * the layered view at the moment of a call. Without a layered view the conversions are skipped, so
 * data and local coordinates coincide. Resizing goes through DisplayResized, which keeps the
 * bounds at least as large as the pane and the scroll inside them; the scroll setter relies on the
 * same limits.
 */
#include "support/FakeFrameworkView.h"

#include "core/model/Rounding.h"
#include "core/tools/LayeredView.h"

#include <algorithm>
#include <cmath>

namespace Tavolin::test {

FakeFrameworkView::FakeFrameworkView(Point<int> paneSize) : paneSize_(paneSize), bounds_(paneSize) {}

void FakeFrameworkView::ViewPortDataPos(Point<double> const& position, bool show)
{
    Point<double> local = position;
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(local);
    // A 100 wide pane over bounds of 250 can scroll to 150 at most, so a request for local 180.4
    // ends at 150.
    Point<int> const maxScroll(std::max(0, bounds_.x - paneSize_.x), std::max(0, bounds_.y - paneSize_.y));
    scroll_ =
        Point<int>(std::clamp(RoundToInt(local.x), 0, maxScroll.x), std::clamp(RoundToInt(local.y), 0, maxScroll.y));
    scrollShows.push_back(show);
}

Point<double> FakeFrameworkView::ViewPortDataPos() const
{
    Point<double> p(scroll_);
    if (LayeredView* view = GetLayeredView())
        view->LocalToData(p);
    return p;
}

Point<double> FakeFrameworkView::ViewPortDataSize() const
{
    LayeredView* view = GetLayeredView();
    // Leaving early keeps the zoom from being used as a divisor before there is one; a 300 wide
    // pane at zoom 2 shows 150 data units.
    if (view == nullptr || !view->HasZoom())
        return Point<double>();
    Point<double> const z = view->GetZoomFactor();
    return Point<double>(paneSize_.x / z.x, paneSize_.y / z.y);
}

void FakeFrameworkView::InvalidateDataRect(Rect<double> const& area)
{
    invalidated.push_back(area);
    Rect<double> local = area;
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(local);
    // Rounds the edges outward, not the size, so partly covered pixels count: x 1.8 with width 2.5
    // spans 1 to 5, a width of 4, where rounding the width alone would give 3.
    int const left = static_cast<int>(std::floor(local.x));
    int const top = static_cast<int>(std::floor(local.y));
    invalidatedLocal.emplace_back(left, top, static_cast<int>(std::ceil(local.x + local.width)) - left,
                                  static_cast<int>(std::ceil(local.y + local.height)) - top);
}

void FakeFrameworkView::ValidateDataRect(Rect<double> const& area)
{
    validated.push_back(area);
}

void FakeFrameworkView::SetUpDrawingEnvironment()
{
    ++environmentDepth_;
    ++environmentSetUps_;
}

void FakeFrameworkView::ReleaseDrawingEnvironment()
{
    // An unmatched release leaves the depth at 0, so the next set-up still counts as 1.
    if (environmentDepth_ > 0)
        --environmentDepth_;
}

std::unique_ptr<PlatformDrawer> FakeFrameworkView::AquirePlatformDrawer() const
{
    return std::make_unique<RecordingDrawer>(log_, backingScale_, Rect<int>(0, 0, paneSize_.x, paneSize_.y));
}

void FakeFrameworkView::StartIdleCallbacks(int intervalMilliseconds)
{
    idleRunning_ = true;
    idleInterval_ = intervalMilliseconds;
    ++idleStarts_;
}

void FakeFrameworkView::StopIdleCallbacks()
{
    idleRunning_ = false;
    ++idleStops_;
}

void FakeFrameworkView::DisplayResized(bool flag)
{
    displayResized.push_back(flag);
    Point<int> local;
    if (LayeredView* view = GetLayeredView())
        local = view->LocalSize();
    // Taking the larger of content and pane keeps the upper limits of the clamps below from going
    // negative. If content shrinks from 500 to 350 in a 200 wide pane, a scroll of 300 is pulled
    // back to 150.
    bounds_ = Point<int>(std::max(local.x, paneSize_.x), std::max(local.y, paneSize_.y));
    scroll_ = Point<int>(std::clamp(scroll_.x, 0, bounds_.x - paneSize_.x),
                         std::clamp(scroll_.y, 0, bounds_.y - paneSize_.y));
}

Point<double> FakeFrameworkView::GetCurMouseDataPos() const
{
    Point<double> p = mouseLocal_;
    if (LayeredView* view = GetLayeredView())
        view->LocalToData(p);
    return p;
}

void FakeFrameworkView::SetMouseData(Point<double> data)
{
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(data);
    // Only the local position is kept, so a later zoom or scroll changes the data position this
    // mouse reports.
    mouseLocal_ = data;
}

void FakeFrameworkView::LocalToScreen(Point<int>& point) const
{
    point += screenOrigin_;
}

void FakeFrameworkView::ScreenToLocal(Point<int>& point) const
{
    point -= screenOrigin_;
}

RGBColor FakeFrameworkView::GetScreenColor(Point<int> const& screenPoint)
{
    lastScreenPoint_ = screenPoint;
    return screenColor_;
}

void FakeFrameworkView::PostAutoScroll(Point<double> const& dataPoint)
{
    autoScrolls.push_back(dataPoint);
}

void FakeFrameworkView::RedrawDataRect(Rect<double> const& area, bool)
{
    redrawn.push_back(area);
}

void FakeFrameworkView::SetPaneSize(Point<int> size, bool updateTranslation)
{
    // The new size must be stored first because DisplayResized reads it; UpdateTranslation then
    // finds bounds and scroll already adjusted.
    paneSize_ = size;
    DisplayResized(false);
    if (LayeredView* view = GetLayeredView(); view != nullptr && updateTranslation)
        view->UpdateTranslation();
}

void FakeFrameworkView::TickIdle()
{
    if (!idleRunning_)
        return;
    if (LayeredView* view = GetLayeredView())
        view->ProcessIdleTime();
}

void FakeFrameworkView::ClearRecords()
{
    // Scroll, bounds, mouse and the idle and environment counters survive, so tests compare those
    // counters against earlier values.
    invalidated.clear();
    invalidatedLocal.clear();
    validated.clear();
    displayResized.clear();
    autoScrolls.clear();
    redrawn.clear();
    scrollShows.clear();
    log_.Clear();
}

} // namespace Tavolin::test
