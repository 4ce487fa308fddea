#pragma once
// The messages of the brush managers; each is valid only during the broadcast.

namespace Tavolin {

class SurfaceSelection;

// A selection was made while there was none.
struct NewBrushSelectionMessage {
    SurfaceSelection const& selection;
};

// The selection was replaced or moved. immediate: draw the changed areas at
// once; forced: draw the destination even when it did not move.
struct ChangeBrushSelectionMessage {
    SurfaceSelection const& oldSelection;
    SurfaceSelection const& newSelection;
    bool immediate;
    bool forced;
};

// A copy of the selection whose preview was released.
struct ClearBrushSelectionMessage {
    SurfaceSelection const& selection;
};

struct ChangeBrushParamsMessage {};

} // namespace Tavolin
