#pragma once
// The canvas layer that shows the marquee selection: the outline of the area
// on every plane it covers, a white line under a dashed black one, and, while
// the transform tool works on a floating selection, its square handles. It
// keeps the screen current as the marquee manager announces selections.
#include "core/editing/MarqueeMessages.h"
#include "core/model/Listener.h"
#include "core/tools/Layer.h"

namespace Tavolin {

class Document;
class LayeredView;

class SelectionLayer : public Layer,
                       public Listener<NewMarqueeSelectionMessage const&>,
                       public Listener<ClearMarqueeSelectionMessage const&>,
                       public Listener<ChangeMarqueeSelectionMessage const&> {
public:
    SelectionLayer(Document* document, LayeredView* view);
    ~SelectionLayer() override;

    // Draws the whole outline whatever the area asked for.
    void DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const override;

    void ListenToMessage(NewMarqueeSelectionMessage const& message) override;
    void ListenToMessage(ClearMarqueeSelectionMessage const& message) override;
    void ListenToMessage(ChangeMarqueeSelectionMessage const& message) override;

private:
    Document* document_;
    LayeredView* view_;
};

} // namespace Tavolin
