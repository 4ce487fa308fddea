#pragma once
// The four corners of a quad. Corner 0 is the origin, 1 follows it along the first
// edge direction, 2 along the second, 3 is opposite 0: the outline runs 0, 1, 3, 2.
// Eight zero coordinates are the "no box" value.
#include "core/model/Point.h"

namespace Tavolin {

template <typename T>
struct Box {
    Point<T> c0;
    Point<T> c1;
    Point<T> c2;
    Point<T> c3;

    constexpr Box() = default;
    constexpr Box(Point<T> const& p0, Point<T> const& p1, Point<T> const& p2, Point<T> const& p3)
        : c0(p0), c1(p1), c2(p2), c3(p3)
    {}

    // Corner by number 0..3; any other number reads corner 3.
    constexpr Point<T>& operator[](int i) { return i == 0 ? c0 : i == 1 ? c1 : i == 2 ? c2 : c3; }
    constexpr Point<T> const& operator[](int i) const { return i == 0 ? c0 : i == 1 ? c1 : i == 2 ? c2 : c3; }

    constexpr bool IsEmpty() const { return *this == Box(); }

    friend constexpr bool operator==(Box const& a, Box const& b)
    {
        return a.c0 == b.c0 && a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3;
    }
    friend constexpr bool operator!=(Box const& a, Box const& b) { return !(a == b); }
};

} // namespace Tavolin
