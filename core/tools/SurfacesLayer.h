#pragma once
// The planes layer: shows every plane's outline coloured by its group's
// projection, the grid and edit nodes of selected planes and the corners of a
// plane being created; hands out the plane tool in planes mode; takes the keys
// that delete planes or shorten and cancel a plane being created; repaints
// what the plane manager reports as added, removed and changed. Enabled in
// planes and measure mode only.
#include <map>

#include "core/images/ImagePixel.h"
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/Layer.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfaceMessages.h"

namespace Tavolin {

class Document;
class LayeredView;
class Surface;

class SurfacesLayer : public Layer,
                      public Listener<EditingMode const>,
                      public Listener<AddSurfaceMessage const&>,
                      public Listener<RemoveSurfaceMessage const&>,
                      public Listener<ChangeSurfaceMessage const&> {
public:
    SurfacesLayer(Document* document, LayeredView* view);
    ~SurfacesLayer() override;

    // Data to view (the layered view's DataToLocal) and back.
    void ComputeToFromViewMatrix(TransformMatrix& toView, TransformMatrix& fromView) const;

    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;
    void ImageSurface(Rect<double> const& area, PlatformDrawer& drawer, Surface* surface,
                      SurfaceGeometry const& geometry) const;
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag) override;
    bool DoProcessKeyEvent(KeyEvent const& event) override;

    void ListenToMessage(AddSurfaceMessage const& message) override;
    void ListenToMessage(RemoveSurfaceMessage const& message) override;
    void ListenToMessage(ChangeSurfaceMessage const& message) override;
    void ListenToMessage(EditingMode const mode) override;

private:
    void InvalidateWholeViewPort() const;
    void InvalidatePlaneAdded(Surface* surface, bool projectionChanged) const;
    double Inset() const;
    // The plane's outline colour as the document now has it.
    RGBColor OutlineColour(Surface const& surface) const;

    Document* document;
    LayeredView* view;
    // The colour each plane was last drawn in (the planes are not owned, nor read
    // through these keys).
    mutable std::map<Surface const*, RGBColor> drawnColours_;
};

} // namespace Tavolin
