#pragma once
// The messages of the marquee manager; each is valid only during the broadcast.
#include "core/model/Rect.h"

namespace Tavolin {

class SurfaceSelection;

// A selection was installed while there was none.
struct NewMarqueeSelectionMessage {
    SurfaceSelection const& selection;
};

// A selection was installed over another one (a copy of which is old).
struct ChangeMarqueeSelectionMessage {
    SurfaceSelection const& oldSelection;
    SurfaceSelection const& newSelection;
};

// A copy of the removed selection.
struct ClearMarqueeSelectionMessage {
    SurfaceSelection const& oldSelection;
};

// Image areas changed (data coordinates): redraw both, at the next drawing when
// deferred, else at once.
struct ModifyAreaMessage {
    Rect<int> first;
    Rect<int> second;
    bool deferred = false;
};

} // namespace Tavolin
