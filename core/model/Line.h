#pragma once
// Two points, start and end: the infinite line through them where lines are
// intersected, the segment where one is drawn or measured.
#include "core/model/Point.h"

namespace Tavolin {

template <typename T>
struct Line {
    Point<T> start;
    Point<T> end;

    constexpr Line() = default;
    constexpr Line(Point<T> const& s, Point<T> const& e) : start(s), end(e) {}

    friend constexpr bool operator==(Line const& a, Line const& b) { return a.start == b.start && a.end == b.end; }
    friend constexpr bool operator!=(Line const& a, Line const& b) { return !(a == b); }
};

} // namespace Tavolin
