/*
 * Does component-wise arithmetic on 3-D points, measures distances, and picks a coordinate by
 * vanishing point. The binary operators build on the compound ones, and the point along a line is
 * built from all of these.
 */
#include "core/model/XYZPoint.h"

#include <cmath>
#include <stdexcept>

namespace Tavolin {

XYZPoint& XYZPoint::operator+=(XYZPoint const& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

XYZPoint& XYZPoint::operator-=(XYZPoint const& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

double& XYZPoint::GetByVP(EVanishPoint vp)
{
    return const_cast<double&>(GetByVPConst(vp));
}

double const& XYZPoint::GetByVPConst(EVanishPoint vp) const
{
    switch (vp) {
    case kVP0:
        return x;
    case kVP1:
        return y;
    case kVP2:
        return z;
    }
    throw std::logic_error("XYZPoint::GetByVP Bad VP ID.");
}

// The left operand is a copy, so the compound operator can change it without touching the caller's
// point.
XYZPoint operator+(XYZPoint a, XYZPoint const& b)
{
    return a += b;
}

XYZPoint operator-(XYZPoint a, XYZPoint const& b)
{
    return a -= b;
}

double Distance(XYZPoint const& a, XYZPoint const& b)
{
    XYZPoint const d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

XYZPoint GetPointAlongLine(XYZPoint const& a, XYZPoint const& b, double d)
{
    XYZPoint const dir = b - a;
    // a and b must differ, or the division by zero makes the result NaN. From (0,0,0) toward
    // (0,3,4) with d = 10, f is 10 / 5 = 2 and the result (0,6,8) lies beyond b; a negative d goes
    // the other way.
    double const f = d / Distance(a, b);
    return a + XYZPoint(dir.x * f, dir.y * f, dir.z * f);
}

} // namespace Tavolin
