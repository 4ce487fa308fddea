#pragma once
// One vanishing point of a plane group: whether it is a real point, and where.
// The location is meaningful only while the point is known.
#include "core/model/Point.h"

namespace Tavolin {

struct VanishPointData {
    bool known = false;
    Point<double> location;
};

} // namespace Tavolin
