#pragma once
// One edge of a plane's quad, running from a corner toward the vanishing point
// where it meets its partner edge. A spoofed ray's partner was parallel in the
// image, and its location holds its own end corner instead. The ray's line runs
// through origin and location either way.
#include "core/model/EVanishPoint.h"
#include "core/model/Point.h"

namespace Tavolin {

class VanishRay {
public:
    // Ray 1 runs corner 0 -> 1, 7 runs 0 -> 2 (the primary rays), 3 runs 1 -> 3,
    // 5 runs 2 -> 3. Rays 1 and 5 share one vanishing point, 7 and 3 the other.
    enum EBoxVanishRay : int {
        kRay1 = 1,
        kRay3 = 3,
        kRay5 = 5,
        kRay7 = 7,
    };
    // The corner at which a ray starts.
    enum EBoxVanishCorner : int {
        kCorner0 = 0,
        kCorner1 = 2,
        kCorner2 = 6,
    };

    VanishRay(Point<double> const& origin, Point<double> const& location, bool spoofed, EVanishPoint vp,
              EBoxVanishRay id);

    bool IsPrimary() const;
    EBoxVanishRay GetOtherOfSame() const;
    EBoxVanishRay GetOppositeOfSame() const;
    EBoxVanishRay GetOppositeOfOther() const;
    EBoxVanishCorner GetCornerOfOrigin() const;

    // Component-wise scaling of origin and location.
    void ScaleRay(Point<double> f);

    Point<double> origin;
    Point<double> location;
    bool spoofed;
    EVanishPoint vp;
    EBoxVanishRay id;
};

// Coordinates compare within 2^-23; flags, vanishing point and id exactly.
bool operator==(VanishRay const& a, VanishRay const& b);
bool operator!=(VanishRay const& a, VanishRay const& b);

} // namespace Tavolin
