#pragma once
// The 3-D corners of one plane, in the corner order of its box: 0 the origin of
// rays 1 and 7, 1 the end of ray 1, 2 the end of ray 7, 3 the end of rays 3 and 5.
#include "core/model/VanishRay.h"
#include "core/model/XYZPoint.h"

namespace Tavolin {

struct XYZPlane {
    XYZPoint c0;
    XYZPoint c1;
    XYZPoint c2;
    XYZPoint c3;

    // Corner by number 0..3; any other number reads corner 3.
    XYZPoint& operator[](int i) { return i == 0 ? c0 : i == 1 ? c1 : i == 2 ? c2 : c3; }
    XYZPoint const& operator[](int i) const { return i == 0 ? c0 : i == 1 ? c1 : i == 2 ? c2 : c3; }

    // The corner at which a ray starts or ends; std::logic_error for an id other
    // than 1, 3, 5, 7.
    XYZPoint& GetByOriginRay(VanishRay::EBoxVanishRay id);
    XYZPoint const& GetByOriginRayConst(VanishRay::EBoxVanishRay id) const;
    XYZPoint& GetByEndRay(VanishRay::EBoxVanishRay id);
    XYZPoint const& GetByEndRayConst(VanishRay::EBoxVanishRay id) const;
};

} // namespace Tavolin
