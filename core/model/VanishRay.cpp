/*
 * Answers how the four edge rays of a quad relate to one another, from the id alone, and scales
 * and compares rays. The ids are odd steps round a ring of eight, which one lookup uses as
 * arithmetic and the others spell out as switches. An id outside 1, 3, 5 and 7 raises no error
 * here; the switches fall back to ray 1 or corner 0.
 */
#include "core/model/VanishRay.h"

#include <cmath>

namespace Tavolin {

namespace {

// An absolute tolerance, not a relative one; a difference of exactly this size still counts as
// equal.
constexpr double kSameCoordinate = 1.1920928955078125e-07;

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kSameCoordinate;
}

} // namespace

VanishRay::VanishRay(Point<double> const& o, Point<double> const& l, bool s, EVanishPoint v, EBoxVanishRay i)
    : origin(o), location(l), spoofed(s), vp(v), id(i)
{}

bool VanishRay::IsPrimary() const
{
    return id == kRay1 || id == kRay7;
}

// The partner toward the same vanishing point lies half the ring away: 1 gives 5, 5 gives 9 % 8 =
// 1, 3 gives 7, and 7 gives 11 % 8 = 3.
VanishRay::EBoxVanishRay VanishRay::GetOtherOfSame() const
{
    // Wide arithmetic: ids read from stored planes may be any 32-bit value.
    return static_cast<EBoxVanishRay>((static_cast<long long>(id) + 4) % 8);
}

// Pairs the rays that meet at a like end: 1 and 7 both start at corner 0, 3 and 5 both end at
// corner 3.
VanishRay::EBoxVanishRay VanishRay::GetOppositeOfSame() const
{
    switch (id) {
    case kRay1:
        return kRay7;
    case kRay7:
        return kRay1;
    case kRay3:
        return kRay5;
    case kRay5:
        return kRay3;
    }
    return kRay1;
}

// Pairs the rays that follow each other round the quad: 1 ends at corner 1 where 3 starts, and 7
// ends at corner 2 where 5 starts.
VanishRay::EBoxVanishRay VanishRay::GetOppositeOfOther() const
{
    switch (id) {
    case kRay1:
        return kRay3;
    case kRay3:
        return kRay1;
    case kRay5:
        return kRay7;
    case kRay7:
        return kRay5;
    }
    return kRay1;
}

VanishRay::EBoxVanishCorner VanishRay::GetCornerOfOrigin() const
{
    switch (id) {
    case kRay1:
    case kRay7:
        return kCorner0;
    case kRay3:
        return kCorner1;
    case kRay5:
        return kCorner2;
    }
    return kCorner0;
}

// Both points take the same factors, so a spoofed ray's location still matches its end corner if
// that corner is scaled too.
void VanishRay::ScaleRay(Point<double> f)
{
    origin *= f;
    location *= f;
}

bool operator==(VanishRay const& a, VanishRay const& b)
{
    return Near(a.origin.x, b.origin.x) && Near(a.origin.y, b.origin.y) && Near(a.location.x, b.location.x)
        && Near(a.location.y, b.location.y) && a.spoofed == b.spoofed && a.vp == b.vp && a.id == b.id;
}

bool operator!=(VanishRay const& a, VanishRay const& b)
{
    return !(a == b);
}

} // namespace Tavolin
