#pragma once
// Plane boxes for tests, built the way the plane tools build them: rays in the
// order 1, 5, 7, 3.
#include "core/model/SurfaceBox.h"

namespace Tavolin::test {

// Corners c0..c3 with both edge pairs treated as parallel in the image (every ray
// spoofed, its location its own end corner); the box gives them far vanishing
// points. Rays 1 and 5 go to vpA, rays 7 and 3 to vpB.
inline SurfaceBox SpoofedBox(Point<double> c0, Point<double> c1, Point<double> c2, Point<double> c3,
                             EVanishPoint vpA = kVP0, EVanishPoint vpB = kVP1)
{
    return SurfaceBox(VanishRay(c0, c1, true, vpA, VanishRay::kRay1), VanishRay(c2, c3, true, vpA, VanishRay::kRay5),
                      VanishRay(c0, c2, true, vpB, VanishRay::kRay7), VanishRay(c1, c3, true, vpB, VanishRay::kRay3));
}

// Real vanishing points: rays 1 and 5 from c0 and c2 toward a, rays 7 and 3 from
// c0 and c1 toward b. Corner 3 follows from the crossing of rays 3 and 5.
inline SurfaceBox PerspectiveBox(Point<double> c0, Point<double> c1, Point<double> c2, Point<double> a, Point<double> b,
                                 EVanishPoint vpA = kVP0, EVanishPoint vpB = kVP1)
{
    return SurfaceBox(VanishRay(c0, a, false, vpA, VanishRay::kRay1), VanishRay(c2, a, false, vpA, VanishRay::kRay5),
                      VanishRay(c0, b, false, vpB, VanishRay::kRay7), VanishRay(c1, b, false, vpB, VanishRay::kRay3));
}

} // namespace Tavolin::test
