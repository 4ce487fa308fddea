/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
 * namespace of the types they print.
 */
#pragma once
// Readable GoogleTest output for the core's geometry values.
#include "core/model/Box.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <ostream>

namespace Tavolin {

template <typename T>
void PrintTo(Point<T> const& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

template <typename T>
void PrintTo(Rect<T> const& r, std::ostream* os)
{
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

template <typename T>
void PrintTo(Box<T> const& b, std::ostream* os)
{
    *os << "[";
    // Corners appear in index order, parted by spaces, as in [(0, 0) (4, 0) (4, 3) (0, 3)].
    for (int i = 0; i < 4; ++i) {
        PrintTo(b[i], os);
        *os << (i < 3 ? " " : "]");
    }
}

template <typename T>
void PrintTo(Line<T> const& l, std::ostream* os)
{
    PrintTo(l.start, os);
    *os << " -> ";
    PrintTo(l.end, os);
}

} // namespace Tavolin
