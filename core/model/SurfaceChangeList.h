#pragma once
// The planes an edit changed, each with the box it had before the change. An
// operation that changes nothing returns no list at all, never an empty one.
#include "core/model/SurfaceBox.h"

#include <list>
#include <memory>
#include <utility>

namespace Tavolin {

class Surface;

using SurfaceChangeList = std::list<std::pair<Surface*, SurfaceBox>>;

} // namespace Tavolin
