#include "support/FakeFrameworkView.h"

#include "core/model/Rounding.h"
#include "core/tools/LayeredView.h"

#include <algorithm>
#include <cmath>

namespace Tavolin::test {

FakeFrameworkView::FakeFrameworkView(Point<int> paneSize) : mPaneSize(paneSize), mBounds(paneSize) {}

void FakeFrameworkView::ViewPortDataPos(Point<double> const& position, bool show)
{
    Point<double> local = position;
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(local);
    Point<int> const maxScroll(std::max(0, mBounds.x - mPaneSize.x), std::max(0, mBounds.y - mPaneSize.y));
    mScroll =
        Point<int>(std::clamp(RoundToInt(local.x), 0, maxScroll.x), std::clamp(RoundToInt(local.y), 0, maxScroll.y));
    scrollShows.push_back(show);
}

Point<double> FakeFrameworkView::ViewPortDataPos() const
{
    Point<double> p(mScroll);
    if (LayeredView* view = GetLayeredView())
        view->LocalToData(p);
    return p;
}

Point<double> FakeFrameworkView::ViewPortDataSize() const
{
    LayeredView* view = GetLayeredView();
    if (view == nullptr || !view->HasZoom())
        return Point<double>();
    Point<double> const z = view->GetZoomFactor();
    return Point<double>(mPaneSize.x / z.x, mPaneSize.y / z.y);
}

void FakeFrameworkView::InvalidateDataRect(Rect<double> const& area)
{
    invalidated.push_back(area);
    Rect<double> local = area;
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(local);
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
    ++mEnvironmentDepth;
    ++mEnvironmentSetUps;
}

void FakeFrameworkView::ReleaseDrawingEnvironment()
{
    if (mEnvironmentDepth > 0)
        --mEnvironmentDepth;
}

std::unique_ptr<PlatformDrawer> FakeFrameworkView::AquirePlatformDrawer() const
{
    return std::make_unique<RecordingDrawer>(mLog, mBackingScale, Rect<int>(0, 0, mPaneSize.x, mPaneSize.y));
}

void FakeFrameworkView::StartIdleCallbacks(int intervalMilliseconds)
{
    mIdleRunning = true;
    mIdleInterval = intervalMilliseconds;
    ++mIdleStarts;
}

void FakeFrameworkView::StopIdleCallbacks()
{
    mIdleRunning = false;
    ++mIdleStops;
}

void FakeFrameworkView::DisplayResized(bool flag)
{
    displayResized.push_back(flag);
    Point<int> local;
    if (LayeredView* view = GetLayeredView())
        local = view->LocalSize();
    mBounds = Point<int>(std::max(local.x, mPaneSize.x), std::max(local.y, mPaneSize.y));
    mScroll = Point<int>(std::clamp(mScroll.x, 0, mBounds.x - mPaneSize.x),
                         std::clamp(mScroll.y, 0, mBounds.y - mPaneSize.y));
}

Point<double> FakeFrameworkView::GetCurMouseDataPos() const
{
    Point<double> p = mMouseLocal;
    if (LayeredView* view = GetLayeredView())
        view->LocalToData(p);
    return p;
}

void FakeFrameworkView::SetMouseData(Point<double> data)
{
    if (LayeredView* view = GetLayeredView())
        view->DataToLocal(data);
    mMouseLocal = data;
}

void FakeFrameworkView::LocalToScreen(Point<int>& point) const
{
    point += mScreenOrigin;
}

void FakeFrameworkView::ScreenToLocal(Point<int>& point) const
{
    point -= mScreenOrigin;
}

RGBColor FakeFrameworkView::GetScreenColor(Point<int> const& screenPoint)
{
    mLastScreenPoint = screenPoint;
    return mScreenColor;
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
    mPaneSize = size;
    DisplayResized(false);
    if (LayeredView* view = GetLayeredView(); view != nullptr && updateTranslation)
        view->UpdateTranslation();
}

void FakeFrameworkView::TickIdle()
{
    if (!mIdleRunning)
        return;
    if (LayeredView* view = GetLayeredView())
        view->ProcessIdleTime();
}

void FakeFrameworkView::ClearRecords()
{
    invalidated.clear();
    invalidatedLocal.clear();
    validated.clear();
    displayResized.clear();
    autoScrolls.clear();
    redrawn.clear();
    scrollShows.clear();
    mLog.Clear();
}

} // namespace Tavolin::test
