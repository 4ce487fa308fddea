#pragma once
// The zoomable canvas: a stack of layers over a platform view. It converts
// between data and local coordinates (local = data x zoom + translation),
// keeps the zoom on a ladder of steps within its limits, centres an image
// smaller than the view port, scrolls to reveal an area, and hands drawing,
// keys, double clicks, tracker requests and idle time to its layers front to
// back. It never draws by itself.
//
// Until the first zoom is set the zoom factor is (0, 0): the conversions then
// leave their arguments unchanged and nothing is dispatched to the layers.
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/tools/EKeyModifiers.h"

#include <list>
#include <memory>

namespace Tavolin {

class FrameworkView;
class Layer;
class Tracker;
struct KeyEvent;

class LayeredView {
public:
    explicit LayeredView(FrameworkView* view);
    LayeredView(LayeredView const&) = delete;
    LayeredView& operator=(LayeredView const&) = delete;
    virtual ~LayeredView();

    // Remembers the translation, recomputes it and tells the platform view
    // (DisplayResized(true)) when it moved.
    virtual void ViewPortResized();
    // Centres an image smaller than the view port on that axis.
    virtual void UpdateTranslation();
    // Clamps the zoom to the limits and, when it changes, shows the data point
    // centre in the middle of the view port and invalidates the view port.
    virtual void SetZoomFactor(Point<double> const& zoom, Point<double> const& centre);
    virtual Point<double> ZoomMin() const;
    virtual Point<double> ZoomMax() const;

    void SetFrameworkView(FrameworkView* view) { frameworkView_ = view; }
    FrameworkView* GetFrameworkView() const { return frameworkView_; }

    // Inserted before the first layer of a strictly lower type, so layers of
    // one type keep their installation order.
    void InstallLayer(std::unique_ptr<Layer> layer);
    // Removes and destroys this very layer; one not installed is ignored.
    void NukeLayer(Layer* layer);

    Point<int> DataSize() const { return dataSize_; }
    // Data size x zoom, rounded half away from zero.
    Point<int> LocalSize() const;
    Point<int> GetTranslation() const { return translation_; }
    Point<double> GetZoomFactor() const { return zoomFactor_; }
    // False until the first zoom is set.
    bool HasZoom() const;

    void DataToLocal(Point<double>& point) const;
    void DataToLocal(Point<int>& point) const;
    void DataToLocal(Rect<double>& rect) const;
    // Widened outward to whole units; a zero width or height stays zero.
    void DataToLocal(Rect<int>& rect) const;
    void LocalToData(Point<double>& point) const;
    void LocalToData(Point<int>& point) const;
    void LocalToData(Rect<double>& rect) const;
    void LocalToData(Rect<int>& rect) const;

    void SetZoom(double zoom, Point<double> centre);
    // One step up or down the zoom ladder about centre, or about the middle of
    // the view port.
    void IncZoom(Point<double> centre);
    void DecZoom(Point<double> centre);
    void IncZoom();
    void DecZoom();
    // The zoom that shows the whole image in a view of this local size, with a
    // margin of 2 units on each side.
    void FitInView(Point<int> viewSize);
    void ResizeDataSize(Point<int> const& size, bool flag);
    // Scrolls just enough to bring the data rectangle into the view port; true
    // when it scrolled.
    bool RevealRect(Rect<double> const& rect);

    // A native draw of a data area, in an environment the caller set up.
    void ProcessImageRect(Rect<double> const& area) const;
    std::unique_ptr<Tracker> ProcessAcquireTracker(Point<double> const& point, bool flag);
    bool ProcessDoubleClick(EKeyModifiers modifiers, Point<double> const& point);
    bool ProcessKeyEvent(KeyEvent const& event);
    void ProcessIdleTime();
    // Redraws the data area now, or (deferred) at the next native draw. Empty
    // areas are ignored.
    void UpdateDataRect(Rect<double> const& area, bool deferred);

private:
    void DrawLayers(Rect<double> const& area) const;

    Point<int> dataSize_;
    Point<int> translation_;
    Point<double> zoomFactor_;
    FrameworkView* frameworkView_;
    std::list<std::unique_ptr<Layer>> layers_;
};

} // namespace Tavolin
