#pragma once
// The messages of the planes manager. A pointer in a message is valid only
// during the broadcast.
#include "core/model/SurfaceChangeList.h"

#include <list>

namespace Tavolin {

class Surface;

struct AddSurfaceMessage {
    // The group's projection status changed, and the group already had enabled planes.
    bool projectionChanged = false;
    Surface* surface = nullptr;
};

struct RemoveSurfaceMessage {
    // The group still has enabled planes and its projection status changed.
    bool projectionChanged = false;
    // Still alive during the broadcast.
    Surface* surface = nullptr;
};

struct ChangeSurfaceMessage {
    // Every plane whose box changed, with the box it had before.
    SurfaceChangeList const* changes = nullptr;
};

struct SurfaceSelectionMessage {
    // The planes whose selected flag was just flipped, possibly none.
    std::list<Surface*> const* toggled = nullptr;
};

struct SurfaceBornMessage {
    Surface* surface = nullptr;
};

struct SurfaceDiedMessage {
    Surface* surface = nullptr;
};

struct SurfaceEnableMessage {
    Surface* surface = nullptr;
};

} // namespace Tavolin
