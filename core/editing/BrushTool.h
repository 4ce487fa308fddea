#pragma once
// The clone stamp's tracker for every press and cursor probe: with Option it
// sets the clone source on the plane under the pointer; without Option and
// with a source set it paints a stroke; without a source, or with Option
// outside every plane, it drops the brush selection and shows the arrow. The
// plane under the pointer becomes the selected plane, for probes too.
#include "core/tools/DelegatingTracker.h"

#include <memory>

namespace Tavolin {

class CloneBrushLayer;
class Document;

class BrushTool : public DelegatingTracker {
public:
    BrushTool(Document* document, LayeredView* view, CloneBrushLayer* layer);
    ~BrushTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;

private:
    Document* document_;
    CloneBrushLayer* layer_;
};

} // namespace Tavolin
