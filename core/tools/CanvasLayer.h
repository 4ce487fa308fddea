#pragma once
// The bottom layer of the canvas: paints the working image at the current
// zoom (from the proxy while one exists), fills the view port around it with
// the theme's content colour and frames it with a black line. It is asked
// first for every key and takes the canvas-wide ones (undo and redo, zoom,
// fit and 100 %, the press-and-hold zoom key X, Space for the temporary hand
// or zoom tool, show edges and measurements, deleting the marquee, the export
// shortcuts); it hands out the hand, zoom and eyedropper trackers; it redraws
// the areas that changed images, settings and plane selections name.
#include "core/editing/MarqueeMessages.h"
#include "core/model/DocumentMessage.h"
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/tools/Layer.h"
#include "core/tools/SurfaceMessages.h"

namespace Tavolin {

class Document;
class LayeredView;

class CanvasLayer : public Layer,
                    public Listener<ModifyAreaMessage const&>,
                    public Listener<DocumentSettingMessage const&>,
                    public Listener<SurfaceSelectionMessage const&> {
public:
    // A null document paints the empty canvas and takes only view keys.
    CanvasLayer(Document* document, LayeredView* view);
    ~CanvasLayer() override;

    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;
    bool DoDoubleClickAction(EKeyModifiers modifiers, Point<double> const& point) override;
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag) override;
    bool DoProcessKeyEvent(KeyEvent const& event) override;

    void ListenToMessage(DocumentSettingMessage const& message) override;
    void ListenToMessage(ModifyAreaMessage const& message) override;
    void ListenToMessage(SurfaceSelectionMessage const& message) override;

    // Zooms in or out by factor keeping the data point under the mouse where
    // it is in the view port.
    void DoZoomOnCursor(bool zoomIn, double factor);

    bool GetTemporaryZoom() const { return temporaryZoom_; }
    ToolID GetRememberedTool() const { return rememberedTool_; }

private:
    bool ProcessCommandKey(KeyEvent const& event);
    bool ProcessTemporaryZoomKey(KeyEvent const& event);
    void ProcessSpaceKey(KeyEvent const& event);
    // Paints the image part of the area; false when it could not be built.
    bool PaintImage(Rect<double> const& area, PlatformDrawer& drawer) const;
    double Inset() const;

    Document* document_;
    LayeredView* view_;
    bool temporaryZoom_ = false;
    ToolID rememberedTool_ = kToolCreatePlane;
};

} // namespace Tavolin
