/*
 * Holds the layer stack and the zoom, converts between data and local coordinates, and passes
 * drawing and input to the layers. Every zoom change ends in SetZoomFactor, which clamps the zoom,
 * recomputes the centring offset and then moves the view port. That offset, translation_, depends
 * on the zoom, the data size and the view port size, so it is refreshed after a change to any of
 * them. Until both zoom factors are positive, conversions leave their argument unchanged and
 * events are refused. The platform view may be null, and most work that needs it is then skipped.
 */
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
// Used when no step in the table is larger than the current zoom, that is from 12 upward.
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
    // Written as a negated test so that NaN, which fails every comparison, lands here too and
    // gives 0.
    if (!(f > static_cast<double>(std::numeric_limits<int>::min())))
        return f != f ? 0 : std::numeric_limits<int>::min();
    if (f >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

int CeilToInt(double v)
{
    // The ceiling is the negated floor of the negated value: 2.3 becomes -2.3, its floor is -3,
    // and the result is 3.
    return -FloorToInt(-v);
}

// The integer rectangle of a converted origin and extent, widened outward.
void WidenOutward(Rect<int>& rect, double x1, double y1, double width, double height)
{
    int const left = FloorToInt(x1);
    int const top = FloorToInt(y1);
    // The far edge is rounded up and the near edge subtracted, rather than the width being rounded
    // alone: x 1.4 and width 2.2 end at 3.6, so left is 1, right 4 and the width 3. An empty
    // extent stays 0; otherwise an empty rectangle at 1.4 would become one wide. rect still holds
    // the old extents here, so it is assigned last.
    int const w = rect.width == 0 ? 0 : CeilToInt(x1 + width) - left;
    int const h = rect.height == 0 ? 0 : CeilToInt(y1 + height) - top;
    rect = Rect<int>(left, top, w, h);
}

double Clamp(double v, double low, double high)
{
    return std::min(std::max(v, low), high);
}

} // namespace

LayeredView::LayeredView(FrameworkView* view) : frameworkView_(view) {}

LayeredView::~LayeredView()
{
    // A drag still under way ends while its layer lives, and the platform view
    // keeps no link to a view that is gone.
    if (frameworkView_ != nullptr && frameworkView_->GetLayeredView() == this) {
        // The layers are members and are destroyed only after this body, so a tracker can still
        // reach its layer while it ends.
        frameworkView_->SetCurrentTracker(nullptr);
        frameworkView_->SetLayeredView(nullptr);
    }
}

// Also what keeps LocalToData from dividing by zero.
bool LayeredView::HasZoom() const
{
    return zoomFactor_.x > 0 && zoomFactor_.y > 0;
}

Point<int> LayeredView::LocalSize() const
{
    return Point<int>(RoundToInt(dataSize_.x * zoomFactor_.x), RoundToInt(dataSize_.y * zoomFactor_.y));
}

void LayeredView::ViewPortResized()
{
    Point<int> const before = translation_;
    UpdateTranslation();
    // Only a changed centring offset has to be reported; while the data fills the view port it
    // stays 0.
    if (translation_ != before && frameworkView_ != nullptr)
        frameworkView_->DisplayResized(true);
}

// Centres data that is smaller than the view port, separately in each direction. With data 100
// wide, a view port showing 300 data units and zoom 2, the margin is 100 data units, stored as 200
// local units. Larger data gets offset 0.
void LayeredView::UpdateTranslation()
{
    if (!HasZoom() || frameworkView_ == nullptr) {
        translation_ = Point<int>();
        return;
    }
    Point<double> const s = frameworkView_->ViewPortDataSize();
    double const ox = dataSize_.x < s.x ? (s.x - dataSize_.x) / 2 : 0.0;
    double const oy = dataSize_.y < s.y ? (s.y - dataSize_.y) / 2 : 0.0;
    translation_ = Point<int>(RoundToInt(ox * zoomFactor_.x), RoundToInt(oy * zoomFactor_.y));
}

void LayeredView::SetZoomFactor(Point<double> const& zoom, Point<double> const& centre)
{
    // Clamping would let NaN through, and the comparison with the old zoom could not catch it.
    if (std::isnan(zoom.x) || std::isnan(zoom.y))
        return;
    Point<double> const low = ZoomMin();
    Point<double> const high = ZoomMax();
    Point<double> const z(Clamp(zoom.x, low.x, high.x), Clamp(zoom.y, low.y, high.y));
    // Tested after clamping, so a request beyond a limit already reached does nothing and does not
    // move to the new centre either.
    if (NearlyEqual(z, zoomFactor_))
        return;
    zoomFactor_ = z;
    // Needs the new zoomFactor_, and must come before the view is told, so that the view finds a
    // matching offset.
    UpdateTranslation();
    if (frameworkView_ == nullptr)
        return;
    frameworkView_->DisplayResized(false);
    Rect<double> const a = frameworkView_->ViewPortDataArea();
    // Puts centre in the middle: for centre 500 and a visible width of 200 the position is 400.
    // The area is read again below because this call moves it.
    frameworkView_->ViewPortDataPos(Point<double>(centre.x - a.width / 2, centre.y - a.height / 2), false);
    frameworkView_->InvalidateDataRect(frameworkView_->ViewPortDataArea());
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
    // Inserting before the first layer of a lower type keeps the stack sorted, and layers of equal
    // type stay in the order of installation: adding a 1 to 2, 1, 0 puts it after the existing 1.
    auto const at = std::find_if(layers_.begin(), layers_.end(),
                                 [type](std::unique_ptr<Layer> const& l) { return l->GetLayerType() < type; });
    layers_.insert(at, std::move(layer));
}

// Destroys the layer, so pointers to it are invalid afterwards and a tracker that uses it must be
// gone before. A layer that is not in the stack is ignored.
void LayeredView::NukeLayer(Layer* layer)
{
    auto const at = std::find_if(layers_.begin(), layers_.end(),
                                 [layer](std::unique_ptr<Layer> const& l) { return l.get() == layer; });
    if (at != layers_.end())
        layers_.erase(at);
}

void LayeredView::DataToLocal(Point<double>& point) const
{
    if (!HasZoom())
        return;
    // Scale first, then shift: data 10 at zoom 2 with offset 200 gives local 220. LocalToData
    // undoes it in reverse order.
    point.x = point.x * zoomFactor_.x + translation_.x;
    point.y = point.y * zoomFactor_.y + translation_.y;
}

void LayeredView::DataToLocal(Point<int>& point) const
{
    if (!HasZoom())
        return;
    // Rounds to the nearest unit, so at zooms below 1 several data points share a local point and
    // the way back is not exact.
    point = Point<int>(RoundToInt(point.x * zoomFactor_.x + translation_.x),
                       RoundToInt(point.y * zoomFactor_.y + translation_.y));
}

void LayeredView::DataToLocal(Rect<double>& rect) const
{
    if (!HasZoom())
        return;
    rect = Rect<double>(rect.x * zoomFactor_.x + translation_.x, rect.y * zoomFactor_.y + translation_.y,
                        rect.width * zoomFactor_.x, rect.height * zoomFactor_.y);
}

void LayeredView::DataToLocal(Rect<int>& rect) const
{
    if (!HasZoom())
        return;
    // Integer rectangles grow to whole units so that the result covers the full source area; x 1
    // and width 3 at zoom 0.5 span 0.5 to 2, which becomes 0 to 2.
    WidenOutward(rect, rect.x * zoomFactor_.x + translation_.x, rect.y * zoomFactor_.y + translation_.y,
                 rect.width * zoomFactor_.x, rect.height * zoomFactor_.y);
}

void LayeredView::LocalToData(Point<double>& point) const
{
    if (!HasZoom())
        return;
    point.x = (point.x - translation_.x) / zoomFactor_.x;
    point.y = (point.y - translation_.y) / zoomFactor_.y;
}

void LayeredView::LocalToData(Point<int>& point) const
{
    if (!HasZoom())
        return;
    point = Point<int>(RoundToInt((point.x - translation_.x) / zoomFactor_.x),
                       RoundToInt((point.y - translation_.y) / zoomFactor_.y));
}

void LayeredView::LocalToData(Rect<double>& rect) const
{
    if (!HasZoom())
        return;
    rect = Rect<double>((rect.x - translation_.x) / zoomFactor_.x, (rect.y - translation_.y) / zoomFactor_.y,
                        rect.width / zoomFactor_.x, rect.height / zoomFactor_.y);
}

void LayeredView::LocalToData(Rect<int>& rect) const
{
    if (!HasZoom())
        return;
    WidenOutward(rect, (rect.x - translation_.x) / zoomFactor_.x, (rect.y - translation_.y) / zoomFactor_.y,
                 rect.width / zoomFactor_.x, rect.height / zoomFactor_.y);
}

void LayeredView::SetZoom(double zoom, Point<double> centre)
{
    SetZoomFactor(Point<double>(zoom, zoom), centre);
}

void LayeredView::IncZoom(Point<double> centre)
{
    // The horizontal factor stands for both directions, and the step found is applied to both.
    double const z = zoomFactor_.x;
    if (ZoomMax().x <= z)
        return;
    double step = kZoomInLast;
    for (double s : kZoomInSteps) {
        // Strictly greater, so a zoom on a step moves on and one between steps goes to the next: 1
        // gives 2, and 0.7 gives 1.
        if (s > z) {
            step = s;
            break;
        }
    }
    SetZoomFactor(Point<double>(step, step), centre);
}

void LayeredView::DecZoom(Point<double> centre)
{
    double const z = zoomFactor_.x;
    if (z <= ZoomMin().x)
        return;
    double step = kZoomOutLast;
    for (double s : kZoomOutSteps) {
        // The table descends, so the first smaller step is the nearest: 0.7 gives 2/3, and 1 gives
        // 2/3 as well.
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
    if (frameworkView_ != nullptr)
        IncZoom(MiddleOf(frameworkView_->ViewPortDataArea()));
}

void LayeredView::DecZoom()
{
    if (frameworkView_ != nullptr)
        DecZoom(MiddleOf(frameworkView_->ViewPortDataArea()));
}

void LayeredView::FitInView(Point<int> viewSize)
{
    double const zx = (viewSize.x - 4.0) / dataSize_.x;
    double const zy = (viewSize.y - 4.0) / dataSize_.y;
    // The smaller ratio lets both directions fit, with 4 units kept free in each. A 404 by 304
    // view and 800 by 400 data give 0.5 and 0.75, so 0.5 is used, subject to the zoom limits.
    double const z = std::min(zx, zy);
    Point<double> const centre(dataSize_.x / 2, dataSize_.y / 2);
    SetZoomFactor(Point<double>(z, z), centre);
}

void LayeredView::ResizeDataSize(Point<int> const& size, bool flag)
{
    dataSize_ = size;
    UpdateTranslation();
    if (frameworkView_ != nullptr)
        frameworkView_->DisplayResized(flag);
}

// Scrolls no further than needed and returns true only when it asked for a scroll. With 0 to 100
// visible, a rectangle from 90 to 130 moves the position by 30.
bool LayeredView::RevealRect(Rect<double> const& r)
{
    if (frameworkView_ == nullptr)
        return false;
    Rect<double> const a = frameworkView_->ViewPortDataArea();
    Point<double> const p = frameworkView_->ViewPortDataPos();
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
    frameworkView_->ViewPortDataPos(q, true);
    return true;
}

// Callers must have checked frameworkView_. Layers are drawn from the start of the stack, base
// first, so overlays end up on top.
void LayeredView::DrawLayers(Rect<double> const& area) const
{
    std::unique_ptr<PlatformDrawer> drawer = frameworkView_->AquirePlatformDrawer();
    if (!drawer)
        return;
    for (auto const& layer : layers_)
        if (layer->Enabled())
            layer->DoImageRect(area, *drawer);
}

void LayeredView::ProcessImageRect(Rect<double> const& area) const
{
    if (!HasZoom() || frameworkView_ == nullptr)
        return;
    DrawLayers(area);
}

std::unique_ptr<Tracker> LayeredView::ProcessAcquireTracker(Point<double> const& point, bool flag)
{
    if (!HasZoom())
        return nullptr;
    // The first layer to return a tracker gets the drag. The stack is walked from its base end,
    // and disabled layers are asked too.
    for (auto const& layer : layers_)
        if (std::unique_ptr<Tracker> tracker = layer->DoAcquireTracker(point, flag))
            return tracker;
    return nullptr;
}

bool LayeredView::ProcessDoubleClick(EKeyModifiers modifiers, Point<double> const& point)
{
    if (!HasZoom())
        return false;
    for (auto const& layer : layers_)
        if (layer->DoDoubleClickAction(modifiers, point))
            return true;
    return false;
}

bool LayeredView::ProcessKeyEvent(KeyEvent const& event)
{
    if (!HasZoom())
        return false;
    for (auto const& layer : layers_)
        if (layer->DoProcessKeyEvent(event))
            return true;
    return false;
}

void LayeredView::ProcessIdleTime()
{
    if (!HasZoom())
        return;
    // Unlike keys and clicks, idle time goes to every layer, since none can claim it.
    for (auto const& layer : layers_)
        layer->DoProcessIdleTime();
}

void LayeredView::UpdateDataRect(Rect<double> const& area, bool deferred)
{
    // The negated comparisons also reject NaN extents.
    if (!(area.width > 0) || !(area.height > 0) || !HasZoom() || frameworkView_ == nullptr)
        return;
    if (deferred) {
        frameworkView_->InvalidateDataRect(area);
        return;
    }
    struct Release {
        FrameworkView* view;
        ~Release() { view->ReleaseDrawingEnvironment(); }
    };
    frameworkView_->SetUpDrawingEnvironment();
    // Created after the set-up, so the environment is released on every way out from here,
    // including an exception while drawing.
    Release const release{frameworkView_};
    DrawLayers(area);
    // Done after drawing, so that the area just painted is not left pending for another paint.
    frameworkView_->ValidateDataRect(area);
}

} // namespace Tavolin
