#pragma once
// The marquee tool's tracker (tool 3): at the press it chooses the tracker of
// the gesture from the marquee's state, the move mode, the modifiers and what
// lies under the mouse (drawing a marquee, moving it, lifting a floating copy
// and dragging it, filling the selection from elsewhere, rotating the
// floating duplicate) and hands it the whole drag. Probes show the cursor and
// help text of what a press would do; hovering selects the plane under the
// mouse.
#include "core/tools/DelegatingTracker.h"

#include <memory>

namespace Tavolin {

class Document;

class MarqueeTool : public DelegatingTracker {
public:
    MarqueeTool(Document* document, LayeredView* view);
    ~MarqueeTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

protected:
    Document* GetDocument() const { return document_; }

private:
    Document* document_;
};

} // namespace Tavolin
