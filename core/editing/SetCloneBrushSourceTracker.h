#pragma once
// The Option-drag of the clone stamp: the clone source becomes a brush-sized
// area centred under the pointer on the plane chosen at the press, and follows
// the pointer while the button is held. A cursor probe only shows the cursor.
#include "core/model/Point.h"
#include "core/tools/Tracker.h"

namespace Tavolin {

class Document;
class Surface;

class SetCloneBrushSourceTracker : public Tracker {
public:
    SetCloneBrushSourceTracker(Document* document, Surface* plane, LayeredView* view);
    ~SetCloneBrushSourceTracker() override;

    // A press drops the old source (inside a transaction).
    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    // Places the source at the point; a point equal to the last one placed is skipped.
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    Document* document_;
    Surface* surface_;
    bool placed_ = false;
};

} // namespace Tavolin
