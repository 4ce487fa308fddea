/*
 * Component-wise arithmetic and exact comparison for points, usable in constant expressions. The
 * binary operators between two points take the left operand by value and apply the matching
 * compound operator to that copy, so both operands stay unchanged.
 */
#pragma once
// A point of the image, view or plane: a plain value over int or double.

namespace Tavolin {

template <typename T>
struct Point {
    T x{};
    T y{};

    constexpr Point() = default;
    constexpr Point(T px, T py) : x(px), y(py) {}
    // The conversion can lose digits, so it has to be asked for: from double to int it cuts toward
    // zero, and (2.9, -2.9) becomes (2, -2).
    template <typename U>
    constexpr explicit Point(Point<U> const& other) : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {}

    constexpr Point& operator+=(Point const& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Point& operator-=(Point const& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // A point also serves as a pair of factors: component-wise scaling.
    constexpr Point& operator*=(Point const& o)
    {
        x *= o.x;
        y *= o.y;
        return *this;
    }
};

template <typename T>
constexpr Point<T> operator+(Point<T> a, Point<T> const& b)
{
    return a += b;
}
template <typename T>
constexpr Point<T> operator-(Point<T> a, Point<T> const& b)
{
    return a -= b;
}
template <typename T>
constexpr Point<T> operator*(Point<T> a, Point<T> const& b)
{
    return a *= b;
}
template <typename T>
constexpr Point<T> operator*(Point<T> const& a, T f)
{
    return Point<T>(a.x * f, a.y * f);
}
template <typename T>
constexpr Point<T> operator*(T f, Point<T> const& a)
{
    return Point<T>(a.x * f, a.y * f);
}
// Compares without tolerance; a NaN coordinate makes a point unequal even to itself.
template <typename T>
constexpr bool operator==(Point<T> const& a, Point<T> const& b)
{
    return a.x == b.x && a.y == b.y;
}
template <typename T>
constexpr bool operator!=(Point<T> const& a, Point<T> const& b)
{
    return !(a == b);
}

} // namespace Tavolin
