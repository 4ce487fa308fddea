#pragma once
// The 3 x 3 projective matrix of the core and the mappings through it. A point
// (x, y) maps to (X / W, Y / W) with X = m0 x + m1 y + m2, Y = m3 x + m4 y + m5,
// W = m6 x + m7 y + m8. Matrices are not normalised: m8 need not be 1.
#include "core/model/Box.h"
#include "core/model/Line.h"
#include "core/model/Point.h"
#include "core/model/Rounding.h"

#include <array>
#include <cstddef>
#include <list>
#include <type_traits>

namespace Tavolin {

struct TransformMatrix {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr TransformMatrix() = default;
    constexpr TransformMatrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                              double m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {}

    constexpr double& operator[](std::size_t i) { return m[i]; }
    constexpr double const& operator[](std::size_t i) const { return m[i]; }

    // Affine in the sense of the mapping: no divide is needed.
    constexpr bool IsAffine() const { return m[6] == 0 && m[7] == 0 && m[8] == 1; }

    friend constexpr bool operator==(TransformMatrix const& a, TransformMatrix const& b) { return a.m == b.m; }
    friend constexpr bool operator!=(TransformMatrix const& a, TransformMatrix const& b) { return !(a == b); }
};

// Row-by-column product: applied to a point, a * b maps by b first, then by a.
TransformMatrix operator*(TransformMatrix const& a, TransformMatrix const& b);

namespace detail {

template <typename T>
constexpr T FromMapped(double v)
{
    if constexpr (std::is_same_v<T, int>) {
        return RoundToInt(v);
    } else {
        return static_cast<T>(v);
    }
}

// Affine matrices skip the divide; a W of exactly zero leaves (X, Y) undivided.
inline void MapPoint(double x, double y, double& ox, double& oy, TransformMatrix const& t)
{
    auto const& m = t.m;
    double const X = m[0] * x + m[1] * y + m[2];
    double const Y = m[3] * x + m[4] * y + m[5];
    if (t.IsAffine()) {
        ox = X;
        oy = Y;
        return;
    }
    double const W = m[6] * x + m[7] * y + m[8];
    if (W != 0) {
        double const r = 1.0 / W;
        ox = X * r;
        oy = Y * r;
    } else {
        ox = X;
        oy = Y;
    }
}

} // namespace detail

// in and out may be the same object in every overload.
template <typename T>
inline void Transform(Point<T> const& in, Point<T>& out, TransformMatrix const& m)
{
    double x = 0;
    double y = 0;
    detail::MapPoint(static_cast<double>(in.x), static_cast<double>(in.y), x, y, m);
    out.x = detail::FromMapped<T>(x);
    out.y = detail::FromMapped<T>(y);
}

template <typename T>
inline void Transform(Box<T> const& in, Box<T>& out, TransformMatrix const& m)
{
    Transform(in.c0, out.c0, m);
    Transform(in.c1, out.c1, m);
    Transform(in.c2, out.c2, m);
    Transform(in.c3, out.c3, m);
}

template <typename T>
inline void Transform(Line<T> const& in, Line<T>& out, TransformMatrix const& m)
{
    Transform(in.start, out.start, m);
    Transform(in.end, out.end, m);
}

// out is emptied first, then gets one mapped point per input point, in order.
template <typename T>
inline void Transform(std::list<Point<T>> in, std::list<Point<T>>& out, TransformMatrix const& m)
{
    out.clear();
    for (auto const& p : in) {
        Point<T> q;
        Transform(p, q, m);
        out.push_back(q);
    }
}

// The matrix that maps the unit square onto box: (0,0) to corner 0, (1,0) to 1,
// (0,1) to 2, (1,1) to 3. Affine exactly when the box is a parallelogram. A
// degenerate quad gives non-finite entries.
template <typename T>
TransformMatrix CreateMatrix(Box<T> const& box);

// A matrix that undoes m under Transform. A projective matrix gets its adjugate,
// which maps exactly like the inverse but is not normalised.
TransformMatrix CreateInverseMatrix(TransformMatrix const& m);

} // namespace Tavolin
