#pragma once
// Points of the framework: h then v, with v growing downwards.
#include <cmath>

#include "framework/foundation/ValueConversion.h"

namespace Kalvex {

template <typename T>
struct CPointT {
    T h = 0;
    T v = 0;

    constexpr CPointT() = default;
    constexpr CPointT(T h_, T v_) : h(h_), v(v_) {}
    template <typename U>
    constexpr CPointT(const CPointT<U>& other) : h(ConvertField<T>(other.h)), v(ConvertField<T>(other.v))
    {}
    template <typename U>
    CPointT& operator=(const CPointT<U>& other)
    {
        h = ConvertField<T>(other.h);
        v = ConvertField<T>(other.v);
        return *this;
    }

    // The integer pixel that contains the point (floor of both coordinates).
    CPointT<int> ToLPointForRectContainment() const
    {
        return CPointT<int>(ConvertField<int>(std::floor(static_cast<double>(h))),
                            ConvertField<int>(std::floor(static_cast<double>(v))));
    }
    // Each coordinate rounded with halves going up.
    CPointT<int> RoundLPoint() const
    {
        return CPointT<int>(ConvertField<int>(std::floor(static_cast<double>(h) + 0.5)),
                            ConvertField<int>(std::floor(static_cast<double>(v) + 0.5)));
    }

    friend constexpr bool operator==(const CPointT& a, const CPointT& b) { return a.h == b.h && a.v == b.v; }
    friend constexpr bool operator!=(const CPointT& a, const CPointT& b) { return !(a == b); }
};

using CPointS = CPointT<short>;
using CPointL = CPointT<int>;
using CPointF = CPointT<float>;
using CPointD = CPointT<double>;

} // namespace Kalvex
