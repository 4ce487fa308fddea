#pragma once
// Rounding to the nearest integer, halves away from zero: add 0.5 above zero and
// -0.5 otherwise, then truncate. Values beyond the 32-bit range saturate and NaN
// gives 0, so that no conversion is undefined.
#include <climits>

namespace Tavolin {

constexpr int RoundToInt(double v)
{
    double const r = v > 0 ? v + 0.5 : v - 0.5;
    if (r != r) {
        return 0;
    }
    if (r >= 2147483648.0) {
        return INT_MAX;
    }
    if (r <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

} // namespace Tavolin
