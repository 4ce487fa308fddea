#pragma once
// Field conversions shared by the point and rectangle types: floating values go
// to integers truncated toward zero (saturated at the 32-bit range, NaN as 0),
// and to short through a 32-bit integer keeping its low 16 bits.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Kalvex {

namespace detail {
template <typename F>
inline std::int32_t TruncateToInt32(F value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<F>(2147483647.0))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<F>(-2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
} // namespace detail

template <typename To, typename From>
inline To ConvertField(From value)
{
    if constexpr (std::is_same_v<To, From>) {
        return value;
    } else if constexpr (std::is_floating_point_v<To>) {
        return static_cast<To>(value);
    } else if constexpr (std::is_floating_point_v<From>) {
        return static_cast<To>(detail::TruncateToInt32(value));
    } else {
        return static_cast<To>(value); // the low bits, as C++20 defines it
    }
}

} // namespace Kalvex
