#pragma once
// Points and directions of a 3-D scene as three doubles, with the vector arithmetic
// the camera tests need, and a point of a picture (pixels from its top-left corner).
#include <array>
#include <cmath>
#include <numbers>

namespace support {

using Vec3 = std::array<double, 3>;

inline Vec3 Minus(Vec3 a, Vec3 b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 Plus(Vec3 a, Vec3 b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline Vec3 Times(Vec3 a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline double Dot(Vec3 a, Vec3 b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norm(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec3 Unit(Vec3 a)
{
    return Times(a, 1 / Norm(a));
}
inline double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

struct PicturePoint {
    double x = 0, y = 0;
};

} // namespace support
