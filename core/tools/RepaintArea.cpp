/*
 * Joins two optional rectangles; the result is absent only when both are.
 */
#include "core/tools/RepaintArea.h"

namespace Tavolin {

std::optional<Rect<double>> Unite(std::optional<Rect<double>> const& a, std::optional<Rect<double>> const& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return Union(*a, *b);
}

} // namespace Tavolin
