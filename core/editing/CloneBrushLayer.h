#pragma once
// The canvas layer of both brushes, enabled in the clone-stamp and paint-brush
// modes: it outlines the planes (the clone source plane thin and green, with a
// cross-hair at the clone source point while the clone stamp is active),
// hands out the brushes' trackers, takes the bracket keys that step the brush
// width and hardness, and redraws the canvas when a brush selection changes.
// The dab itself is painted into the working image by the brush deeds. It is
// the idle layer through which the stroke trackers render their queued dabs.
#include "core/editing/BrushMessages.h"
#include "core/images/ImagePixel.h"
#include "core/model/DocumentMessage.h"
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/tools/IdleLayer.h"

namespace Tavolin {

class Document;

class CloneBrushLayer : public IdleLayer,
                        public Listener<DocumentMessage const&>,
                        public Listener<EditingMode const>,
                        public Listener<NewBrushSelectionMessage const&>,
                        public Listener<ClearBrushSelectionMessage const&>,
                        public Listener<ChangeBrushSelectionMessage const&> {
public:
    static constexpr RGBColor kSourceGreen{255, 0, 255, 0};
    static constexpr RGBColor kPlaneBlue{255, 79, 128, 255};

    CloneBrushLayer(Document* document, LayeredView* view);
    // Takes both brushes' previews out of the image; their selections stay.
    ~CloneBrushLayer() override;

    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;
    // A paint-brush tracker in the brush mode, a brush tool in the clone-stamp
    // mode; none without planes or in any other mode.
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag) override;
    // '[' and ']' step the width of the current brush, with Shift its hardness.
    bool DoProcessKeyEvent(KeyEvent const& event) override;

    void ListenToMessage(DocumentMessage const& message) override;
    void ListenToMessage(NewBrushSelectionMessage const& message) override;
    void ListenToMessage(ClearBrushSelectionMessage const& message) override;
    void ListenToMessage(ChangeBrushSelectionMessage const& message) override;
    void ListenToMessage(EditingMode const mode) override;

    // The cross-hair at a point in view units.
    void ImageCrossHair(PlatformDrawer& drawer, Point<int> const& point) const;

private:
    // At once, or at the next drawing.
    void Redraw(Rect<double> const& area, bool immediate) const;
    void Invalidate(Rect<double> const& area) const;

    Document* document_;
};

} // namespace Tavolin
