#pragma once
// How close two mouse points, zoom factors or view-port positions must be to
// count as the same: 2^-23 on each axis.
#include "core/model/Point.h"

#include <cmath>

namespace Tavolin {

inline constexpr double kPointTolerance = 1.1920928955078125e-07;

inline bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= kPointTolerance;
}

inline bool NearlyEqual(Point<double> const& a, Point<double> const& b)
{
    return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y);
}

} // namespace Tavolin
