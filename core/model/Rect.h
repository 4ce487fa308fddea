#pragma once
// An axis-aligned rectangle {x, y, width, height}: it covers x .. x + width and
// y .. y + height, x and y being the minimum edges.

namespace Tavolin {

template <typename T>
struct Rect {
    T x{};
    T y{};
    T width{};
    T height{};

    constexpr Rect() = default;
    constexpr Rect(T rx, T ry, T w, T h) : x(rx), y(ry), width(w), height(h) {}
    template <typename U>
    constexpr explicit Rect(Rect<U> const& o)
        : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)), width(static_cast<T>(o.width)),
          height(static_cast<T>(o.height))
    {}

    constexpr T Right() const { return x + width; }
    constexpr T Bottom() const { return y + height; }
};

template <typename T>
constexpr bool operator==(Rect<T> const& a, Rect<T> const& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
template <typename T>
constexpr bool operator!=(Rect<T> const& a, Rect<T> const& b)
{
    return !(a == b);
}

} // namespace Tavolin
