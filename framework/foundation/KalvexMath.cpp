#include "framework/foundation/KalvexMath.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/ValueConversion.h"

namespace Kalvex {

double PI()
{
    static const double pi = 3.141592653589793;
    return pi;
}

double RadiansToDegrees(double radians)
{
    return radians * 180.0 / PI();
}
double DegreesToRadians(double degrees)
{
    return degrees / 180.0 * PI();
}

double TruncF(double x)
{
    return x >= 0 ? std::floor(x) : std::ceil(x);
}
double RoundF(double x)
{
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}
double FloorF(double x)
{
    return std::floor(x);
}
double CeilF(double x)
{
    return std::ceil(x);
}

std::int32_t TIntToFix(int value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 16);
}
std::int32_t TFloatToFix(double value)
{
    return ConvertField<int>(RoundF(value * 65536.0));
}
double TFixToFloat(std::int32_t value)
{
    return value * (1.0 / 65536.0);
}

bool CompareFloatsWithEpsilon(double a, double b, double epsilon)
{
    return b - epsilon <= a && a <= b + epsilon;
}

int PinCoordinate(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

int PinCoordinateF(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(-kCoordinateLimit), double(kCoordinateLimit)));
}

CRectL PinRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    return CRectL(PinCoordinate(left), PinCoordinate(top), PinCoordinate(right), PinCoordinate(bottom));
}

CRectL OutsetPinned(const CRectL& r, const CRectL& by)
{
    return PinRect(std::int64_t(r.left) - by.left, std::int64_t(r.top) - by.top, std::int64_t(r.right) + by.right,
                   std::int64_t(r.bottom) + by.bottom);
}

CRectL InsetPinned(const CRectL& r, const CRectL& by)
{
    return PinRect(std::int64_t(r.left) + by.left, std::int64_t(r.top) + by.top, std::int64_t(r.right) - by.right,
                   std::int64_t(r.bottom) - by.bottom);
}

} // namespace Kalvex
