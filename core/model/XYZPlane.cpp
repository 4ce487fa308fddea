/*
 * Finds the 3-D corner at which a ray of the plane starts or ends, by a switch over the ray ids.
 * The const lookups hold the logic and return references to the members, so writing through the
 * non-const forms changes the plane itself.
 */
#include "core/model/XYZPlane.h"

#include <stdexcept>

namespace Tavolin {

XYZPoint& XYZPlane::GetByOriginRay(VanishRay::EBoxVanishRay id)
{
    // The cast only removes the const that the shared lookup added, since this method runs on a
    // non-const plane.
    return const_cast<XYZPoint&>(GetByOriginRayConst(id));
}

XYZPoint const& XYZPlane::GetByOriginRayConst(VanishRay::EBoxVanishRay id) const
{
    switch (id) {
    case VanishRay::kRay1:
    case VanishRay::kRay7:
        return c0;
    case VanishRay::kRay3:
        return c1;
    case VanishRay::kRay5:
        return c2;
    }
    // Reached for a stored id outside the enumerators; unlike the fallbacks in VanishRay, a bad id
    // stops here.
    throw std::logic_error("XYZPoint::GetByOriginRay Bad VR ID.");
}

XYZPoint& XYZPlane::GetByEndRay(VanishRay::EBoxVanishRay id)
{
    return const_cast<XYZPoint&>(GetByEndRayConst(id));
}

XYZPoint const& XYZPlane::GetByEndRayConst(VanishRay::EBoxVanishRay id) const
{
    switch (id) {
    case VanishRay::kRay1:
        return c1;
    case VanishRay::kRay7:
        return c2;
    case VanishRay::kRay3:
    case VanishRay::kRay5:
        return c3;
    }
    throw std::logic_error("XYZPoint::GetByEndRay Bad VR ID.");
}

} // namespace Tavolin
