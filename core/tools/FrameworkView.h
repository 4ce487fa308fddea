#pragma once
// The platform view that shows a layered view: the shell's canvas adapter
// implements it over a scroll pane, tests over a fake. Points and rectangles
// named "data" are in data coordinates; the view converts them to its own local
// units through its layered view. It also owns the tracker of the drag under
// way, which ends when either this view or its layered view is destroyed.
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <memory>

namespace Tavolin {

class LayeredView;
class PlatformDrawer;
class Tracker;
struct RGBColor;

class FrameworkView {
public:
    explicit FrameworkView(LayeredView* view = nullptr);
    FrameworkView(FrameworkView const&) = delete;
    FrameworkView& operator=(FrameworkView const&) = delete;
    virtual ~FrameworkView();

    // Scrolls so that the view port's top-left corner shows the data point; with
    // show false the view may hide its content while it scrolls.
    virtual void ViewPortDataPos(Point<double> const& position, bool show) = 0;
    // The data point at the view port's top-left corner (negative while a
    // smaller image is centred).
    virtual Point<double> ViewPortDataPos() const = 0;
    // The view port's size in data units.
    virtual Point<double> ViewPortDataSize() const = 0;
    // The rectangle, widened outward to whole local units, is redrawn by the
    // next native draw.
    virtual void InvalidateDataRect(Rect<double> const& area) = 0;
    virtual void ValidateDataRect(Rect<double> const& area) = 0;
    virtual int GetClickCount() = 0;
    // Lets a drawer draw on the view outside a native draw, until released.
    virtual void SetUpDrawingEnvironment() = 0;
    // Without a set-up it does nothing.
    virtual void ReleaseDrawingEnvironment() = 0;
    // A drawer in local coordinates; the caller owns it.
    virtual std::unique_ptr<PlatformDrawer> AquirePlatformDrawer() const = 0;
    // LayeredView::ProcessIdleTime is called periodically (at least every
    // interval milliseconds) until StopIdleCallbacks.
    virtual void StartIdleCallbacks(int intervalMilliseconds) = 0;
    virtual void StopIdleCallbacks() = 0;
    // The local size or the translation changed: the scrollable extent becomes
    // at least the local size and at least the view port.
    virtual void DisplayResized(bool flag) = 0;
    virtual Point<double> GetCurMouseDataPos() const = 0;
    virtual void LocalToScreen(Point<int>& point) const = 0;
    virtual void ScreenToLocal(Point<int>& point) const = 0;
    // Four zero bytes from a view that cannot read the screen.
    virtual RGBColor GetScreenColor(Point<int> const& screenPoint) = 0;
    // After an auto-scroll: the data point now under the unmoved mouse.
    virtual void PostAutoScroll(Point<double> const& dataPoint) = 0;
    virtual void RedrawDataRect(Rect<double> const& area, bool flag) = 0;

    // {ViewPortDataPos(), ViewPortDataSize()}.
    Rect<double> ViewPortDataArea() const;

    LayeredView* GetLayeredView() const { return layeredView_; }
    void SetLayeredView(LayeredView* view) { layeredView_ = view; }

    // The tracker of the drag under way; replacing it deletes the previous one.
    Tracker* GetCurrentTracker() const { return currentTracker_.get(); }
    void SetCurrentTracker(std::unique_ptr<Tracker> tracker);

private:
    LayeredView* layeredView_;
    std::unique_ptr<Tracker> currentTracker_;
};

} // namespace Tavolin
