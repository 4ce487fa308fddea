#pragma once
// The tracker the measure layer hands out for every press and every cursor
// probe with the measure tool: it decides what the press hit (an unselected
// measurement's line, a selected measurement's end or line, or a plane) and
// leaves the drag to a measurement edit tracker.
#include "core/tools/DelegatingTracker.h"

namespace Tavolin {

class Document;

class MeasureTool : public DelegatingTracker {
public:
    MeasureTool(Document* document, LayeredView* view);
    ~MeasureTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;

private:
    Document* document;
};

} // namespace Tavolin
