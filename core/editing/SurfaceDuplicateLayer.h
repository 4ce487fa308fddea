#pragma once
// The canvas layer of the marquee editing mode (the marquee and transform
// tools): it frames every plane while plane edges are shown, hands out the
// tool's tracker for each press, takes the marquee keys (arrow nudges, copy,
// paste, duplicate, repeat, delete) and selects a whole plane on a double
// click. It is enabled exactly while that mode is active; leaving the mode
// switches the marquee's selection mask on.
#include "core/model/DocumentMessage.h"
#include "core/model/Listener.h"
#include "core/model/ToolID.h"
#include "core/tools/Layer.h"

namespace Tavolin {

class Document;
class LayeredView;

class SurfaceDuplicateLayer : public Layer,
                              public Listener<DocumentMessage const&>,
                              public Listener<EditingMode const> {
public:
    SurfaceDuplicateLayer(Document* document, LayeredView* view);
    ~SurfaceDuplicateLayer() override;

    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;
    bool DoDoubleClickAction(EKeyModifiers modifiers, Point<double> const& point) override;
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const& point, bool flag) override;
    bool DoProcessKeyEvent(KeyEvent const& event) override;
    using Layer::Enabled;

    void ListenToMessage(DocumentMessage const& message) override;
    void ListenToMessage(EditingMode const mode) override;

private:
    Document* document_;
    LayeredView* view_;
};

} // namespace Tavolin
