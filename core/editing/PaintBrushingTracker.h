#pragma once
// The stroke tracker of the paint brush. A cursor probe chooses the plane
// under the pointer, gives the paint manager a brush selection on it when it
// has none in that plane's group, and shows the preview dab there; a press
// begins a stroke at the brush selection's destination. Everything after the
// press is the clone-stamp tracker's.
#include "core/editing/CloneBrushingTracker.h"

namespace Tavolin {

class PaintBrushingTracker : public CloneBrushingTracker {
public:
    PaintBrushingTracker(Document* document, LayeredView* view, IdleLayer* layer);
    ~PaintBrushingTracker() override;

    // A press while the paint manager has no brush selection begins no
    // stroke and shows the refusal cursor.
    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
};

} // namespace Tavolin
