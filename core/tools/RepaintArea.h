#pragma once
// Repaint rectangles around plane geometry: the rectangle arithmetic, and the
// union of areas of which either may be absent (a bounding box of nothing).
#include "core/model/RectOps.h"

#include <optional>

namespace Tavolin {

// The smallest rectangle holding both; an absent one contributes nothing.
std::optional<Rect<double>> Unite(std::optional<Rect<double>> const& a, std::optional<Rect<double>> const& b);

} // namespace Tavolin
