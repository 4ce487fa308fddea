#pragma once
// Rectangles of the framework: left, top, right, bottom, with y growing downwards.
#include "framework/foundation/ValueConversion.h"

namespace Kalvex {

template <typename T>
struct CRectT {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr CRectT() = default;
    constexpr CRectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
    template <typename U>
    constexpr CRectT(const CRectT<U>& o)
        : left(ConvertField<T>(o.left)), top(ConvertField<T>(o.top)), right(ConvertField<T>(o.right)),
          bottom(ConvertField<T>(o.bottom))
    {}
    template <typename U>
    CRectT& operator=(const CRectT<U>& o)
    {
        left = ConvertField<T>(o.left);
        top = ConvertField<T>(o.top);
        right = ConvertField<T>(o.right);
        bottom = ConvertField<T>(o.bottom);
        return *this;
    }

    friend constexpr bool operator==(const CRectT& a, const CRectT& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend constexpr bool operator!=(const CRectT& a, const CRectT& b) { return !(a == b); }
};

using CRectS = CRectT<short>;
using CRectL = CRectT<int>;
using CRectF = CRectT<float>;
using CRectD = CRectT<double>;

} // namespace Kalvex
