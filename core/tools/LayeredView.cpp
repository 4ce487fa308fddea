#include "core/tools/LayeredView.h"

#include "core/model/Rounding.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/Layer.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/Tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tavolin {

namespace {

// The ladder of zoom steps; the view's limits clamp whatever is chosen.
constexpr std::array<double, 18> kZoomInSteps{0.001, 0.005,     0.01, 0.025,     1.0 / 16.0, 1.0 / 8.0,
                                              0.25,  1.0 / 3.0, 0.5,  2.0 / 3.0, 1.0,        2.0,
                                              3.0,   4.0,       6.0,  8.0,       10.0,       12.0};
constexpr double kZoomInLast = 16.0;
constexpr std::array<double, 17> kZoomOutSteps{12.0,      10.0,       8.0,       6.0,  4.0,       3.0,
                                               2.0,       1.0,        2.0 / 3.0, 0.5,  1.0 / 3.0, 0.25,
                                               1.0 / 8.0, 1.0 / 16.0, 0.025,     0.01, 0.005};
constexpr double kZoomOutLast = 0.001;

// Floors and ceilings of doubles far outside the int range saturate instead
// of being undefined.
int FloorToInt(double v)
{
    double const f = std::floor(v);
    if (!(f > static_cast<double>(std::numeric_limits<int>::min())))
        return f != f ? 0 : std::numeric_limits<int>::min();
    if (f >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

int CeilToInt(double v)
{
    return -FloorToInt(-v);
}

// The integer rectangle of a converted origin and extent, widened outward.
void WidenOutward(Rect<int>& rect, double x1, double y1, double width, double height)
{
    int const left = FloorToInt(x1);
    int const top = FloorToInt(y1);
    int const w = rect.width == 0 ? 0 : CeilToInt(x1 + width) - left;
    int const h = rect.height == 0 ? 0 : CeilToInt(y1 + height) - top;
    rect = Rect<int>(left, top, w, h);
}

double Clamp(double v, double low, double high)
{
    return std::min(std::max(v, low), high);
}

} // namespace

LayeredView::LayeredView(FrameworkView* view) : mFrameworkView(view) {}

LayeredView::~LayeredView()
{
    // A drag still under way ends while its layer lives, and the platform view
    // keeps no link to a view that is gone.
    if (mFrameworkView != nullptr && mFrameworkView->GetLayeredView() == this) {
        mFrameworkView->SetCurrentTracker(nullptr);
        mFrameworkView->SetLayeredView(nullptr);
    }
}

bool LayeredView::HasZoom() const
{
    return mZoomFactor.x > 0 && mZoomFactor.y > 0;
}

Point<int> LayeredView::LocalSize() const
{
    return Point<int>(RoundToInt(mDataSize.x * mZoomFactor.x), RoundToInt(mDataSize.y * mZoomFactor.y));
}

void LayeredView::ViewPortResized()
{
    Point<int> const before = mTranslation;
    UpdateTranslation();
    if (mTranslation != before && mFrameworkView != nullptr)
        mFrameworkView->DisplayResized(true);
}

void LayeredView::UpdateTranslation()
{
    if (!HasZoom() || mFrameworkView == nullptr) {
        mTranslation = Point<int>();
        return;
    }
    Point<double> const s = mFrameworkView->ViewPortDataSize();
    double const ox = mDataSize.x < s.x ? (s.x - mDataSize.x) / 2 : 0.0;
    double const oy = mDataSize.y < s.y ? (s.y - mDataSize.y) / 2 : 0.0;
    mTranslation = Point<int>(RoundToInt(ox * mZoomFactor.x), RoundToInt(oy * mZoomFactor.y));
}

void LayeredView::SetZoomFactor(Point<double> const& zoom, Point<double> const& centre)
{
    if (std::isnan(zoom.x) || std::isnan(zoom.y))
        return;
    Point<double> const low = ZoomMin();
    Point<double> const high = ZoomMax();
    Point<double> const z(Clamp(zoom.x, low.x, high.x), Clamp(zoom.y, low.y, high.y));
    if (NearlyEqual(z, mZoomFactor))
        return;
    mZoomFactor = z;
    UpdateTranslation();
    if (mFrameworkView == nullptr)
        return;
    mFrameworkView->DisplayResized(false);
    Rect<double> const a = mFrameworkView->ViewPortDataArea();
    mFrameworkView->ViewPortDataPos(Point<double>(centre.x - a.width / 2, centre.y - a.height / 2), false);
    mFrameworkView->InvalidateDataRect(mFrameworkView->ViewPortDataArea());
}

Point<double> LayeredView::ZoomMin() const
{
    return Point<double>(1.0 / 16.0, 1.0 / 16.0);
}

Point<double> LayeredView::ZoomMax() const
{
    return Point<double>(16.0, 16.0);
}

void LayeredView::InstallLayer(std::unique_ptr<Layer> layer)
{
    if (!layer)
        return;
    auto const type = layer->GetLayerType();
    auto const at = std::find_if(mLayers.begin(), mLayers.end(),
                                 [type](std::unique_ptr<Layer> const& l) { return l->GetLayerType() < type; });
    mLayers.insert(at, std::move(layer));
}

void LayeredView::NukeLayer(Layer* layer)
{
    auto const at = std::find_if(mLayers.begin(), mLayers.end(),
                                 [layer](std::unique_ptr<Layer> const& l) { return l.get() == layer; });
    if (at != mLayers.end())
        mLayers.erase(at);
}

void LayeredView::DataToLocal(Point<double>& point) const
{
    if (!HasZoom())
        return;
    point.x = point.x * mZoomFactor.x + mTranslation.x;
    point.y = point.y * mZoomFactor.y + mTranslation.y;
}

void LayeredView::DataToLocal(Point<int>& point) const
{
    if (!HasZoom())
        return;
    point = Point<int>(RoundToInt(point.x * mZoomFactor.x + mTranslation.x),
                       RoundToInt(point.y * mZoomFactor.y + mTranslation.y));
}

void LayeredView::DataToLocal(Rect<double>& rect) const
{
    if (!HasZoom())
        return;
    rect = Rect<double>(rect.x * mZoomFactor.x + mTranslation.x, rect.y * mZoomFactor.y + mTranslation.y,
                        rect.width * mZoomFactor.x, rect.height * mZoomFactor.y);
}

void LayeredView::DataToLocal(Rect<int>& rect) const
{
    if (!HasZoom())
        return;
    WidenOutward(rect, rect.x * mZoomFactor.x + mTranslation.x, rect.y * mZoomFactor.y + mTranslation.y,
                 rect.width * mZoomFactor.x, rect.height * mZoomFactor.y);
}

void LayeredView::LocalToData(Point<double>& point) const
{
    if (!HasZoom())
        return;
    point.x = (point.x - mTranslation.x) / mZoomFactor.x;
    point.y = (point.y - mTranslation.y) / mZoomFactor.y;
}

void LayeredView::LocalToData(Point<int>& point) const
{
    if (!HasZoom())
        return;
    point = Point<int>(RoundToInt((point.x - mTranslation.x) / mZoomFactor.x),
                       RoundToInt((point.y - mTranslation.y) / mZoomFactor.y));
}

void LayeredView::LocalToData(Rect<double>& rect) const
{
    if (!HasZoom())
        return;
    rect = Rect<double>((rect.x - mTranslation.x) / mZoomFactor.x, (rect.y - mTranslation.y) / mZoomFactor.y,
                        rect.width / mZoomFactor.x, rect.height / mZoomFactor.y);
}

void LayeredView::LocalToData(Rect<int>& rect) const
{
    if (!HasZoom())
        return;
    WidenOutward(rect, (rect.x - mTranslation.x) / mZoomFactor.x, (rect.y - mTranslation.y) / mZoomFactor.y,
                 rect.width / mZoomFactor.x, rect.height / mZoomFactor.y);
}

void LayeredView::SetZoom(double zoom, Point<double> centre)
{
    SetZoomFactor(Point<double>(zoom, zoom), centre);
}

void LayeredView::IncZoom(Point<double> centre)
{
    double const z = mZoomFactor.x;
    if (ZoomMax().x <= z)
        return;
    double step = kZoomInLast;
    for (double s : kZoomInSteps) {
        if (s > z) {
            step = s;
            break;
        }
    }
    SetZoomFactor(Point<double>(step, step), centre);
}

void LayeredView::DecZoom(Point<double> centre)
{
    double const z = mZoomFactor.x;
    if (z <= ZoomMin().x)
        return;
    double step = kZoomOutLast;
    for (double s : kZoomOutSteps) {
        if (s < z) {
            step = s;
            break;
        }
    }
    SetZoomFactor(Point<double>(step, step), centre);
}

namespace {

Point<double> MiddleOf(Rect<double> const& a)
{
    return Point<double>(a.x + a.width / 2, a.y + a.height / 2);
}

} // namespace

void LayeredView::IncZoom()
{
    if (mFrameworkView != nullptr)
        IncZoom(MiddleOf(mFrameworkView->ViewPortDataArea()));
}

void LayeredView::DecZoom()
{
    if (mFrameworkView != nullptr)
        DecZoom(MiddleOf(mFrameworkView->ViewPortDataArea()));
}

void LayeredView::FitInView(Point<int> viewSize)
{
    double const zx = (viewSize.x - 4.0) / mDataSize.x;
    double const zy = (viewSize.y - 4.0) / mDataSize.y;
    double const z = std::min(zx, zy);
    Point<double> const centre(mDataSize.x / 2, mDataSize.y / 2);
    SetZoomFactor(Point<double>(z, z), centre);
}

void LayeredView::ResizeDataSize(Point<int> const& size, bool flag)
{
    mDataSize = size;
    UpdateTranslation();
    if (mFrameworkView != nullptr)
        mFrameworkView->DisplayResized(flag);
}

bool LayeredView::RevealRect(Rect<double> const& r)
{
    if (mFrameworkView == nullptr)
        return false;
    Rect<double> const a = mFrameworkView->ViewPortDataArea();
    Point<double> const p = mFrameworkView->ViewPortDataPos();
    if (r.x >= a.x && r.y >= a.y && r.x + r.width <= a.x + a.width && r.y + r.height <= a.y + a.height)
        return false;
    Point<double> q = p;
    if (r.x < a.x)
        q.x = r.x;
    if (r.x + r.width > a.x + a.width)
        q.x += (r.x + r.width) - (a.x + a.width);
    if (r.y < a.y)
        q.y = r.y;
    if (r.y + r.height > a.y + a.height)
        q.y += (r.y + r.height) - (a.y + a.height);
    if (NearlyEqual(q, p))
        return false;
    mFrameworkView->ViewPortDataPos(q, true);
    return true;
}

void LayeredView::DrawLayers(Rect<double> const& area) const
{
    std::unique_ptr<PlatformDrawer> drawer = mFrameworkView->AquirePlatformDrawer();
    if (!drawer)
        return;
    for (auto const& layer : mLayers)
        if (layer->Enabled())
            layer->DoImageRect(area, *drawer);
}

void LayeredView::ProcessImageRect(Rect<double> const& area) const
{
    if (!HasZoom() || mFrameworkView == nullptr)
        return;
    DrawLayers(area);
}

std::unique_ptr<Tracker> LayeredView::ProcessAcquireTracker(Point<double> const& point, bool flag)
{
    if (!HasZoom())
        return nullptr;
    for (auto const& layer : mLayers)
        if (std::unique_ptr<Tracker> tracker = layer->DoAcquireTracker(point, flag))
            return tracker;
    return nullptr;
}

bool LayeredView::ProcessDoubleClick(EKeyModifiers modifiers, Point<double> const& point)
{
    if (!HasZoom())
        return false;
    for (auto const& layer : mLayers)
        if (layer->DoDoubleClickAction(modifiers, point))
            return true;
    return false;
}

bool LayeredView::ProcessKeyEvent(KeyEvent const& event)
{
    if (!HasZoom())
        return false;
    for (auto const& layer : mLayers)
        if (layer->DoProcessKeyEvent(event))
            return true;
    return false;
}

void LayeredView::ProcessIdleTime()
{
    if (!HasZoom())
        return;
    for (auto const& layer : mLayers)
        layer->DoProcessIdleTime();
}

void LayeredView::UpdateDataRect(Rect<double> const& area, bool deferred)
{
    if (!(area.width > 0) || !(area.height > 0) || !HasZoom() || mFrameworkView == nullptr)
        return;
    if (deferred) {
        mFrameworkView->InvalidateDataRect(area);
        return;
    }
    struct Release {
        FrameworkView* view;
        ~Release() { view->ReleaseDrawingEnvironment(); }
    };
    mFrameworkView->SetUpDrawingEnvironment();
    Release const release{mFrameworkView};
    DrawLayers(area);
    mFrameworkView->ValidateDataRect(area);
}

} // namespace Tavolin
