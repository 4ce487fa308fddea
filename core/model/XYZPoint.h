#pragma once
// A 3-D point or vector. Its x, y and z lie on the axes of vanishing points 0, 1
// and 2; the units are the producer's.
#include "core/model/EVanishPoint.h"

namespace Tavolin {

struct XYZPoint {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr XYZPoint() = default;
    constexpr XYZPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}

    XYZPoint& operator+=(XYZPoint const& o);
    XYZPoint& operator-=(XYZPoint const& o);

    // The coordinate on vp's axis; throws std::logic_error for another value.
    double& GetByVP(EVanishPoint vp);
    double const& GetByVPConst(EVanishPoint vp) const;
};

XYZPoint operator+(XYZPoint a, XYZPoint const& b);
XYZPoint operator-(XYZPoint a, XYZPoint const& b);

double Distance(XYZPoint const& a, XYZPoint const& b);
// The point at distance d from a toward b.
XYZPoint GetPointAlongLine(XYZPoint const& a, XYZPoint const& b, double d);

} // namespace Tavolin
