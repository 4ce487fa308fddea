#pragma once
// Plane boxes for tests, built from a corner and two vanishing points so that
// the expected geometry is known: corner 1 lies a fraction t of the way from
// corner 0 to va, corner 2 the same toward vb, and corner 3 where the far edges
// meet.
#include "core/model/LineGeometry.h"
#include "core/model/SurfaceBox.h"

namespace support {

using Tavolin::EVanishPoint;
using Tavolin::Point;
using Tavolin::SurfaceBox;
using Tavolin::VanishRay;

inline Point<double> Along(Point<double> const& from, Point<double> const& to, double t)
{
    return from + (to - from) * t;
}

// Rays 1 and 5 go to va (vanishing point a), rays 7 and 3 to vb (b).
inline SurfaceBox MakeBox(Point<double> const& c0, Point<double> const& va, Point<double> const& vb, double t,
                          EVanishPoint a = Tavolin::kVP0, EVanishPoint b = Tavolin::kVP1)
{
    Point<double> const c1 = Along(c0, va, t);
    Point<double> const c2 = Along(c0, vb, t);
    VanishRay const r1(c0, va, false, a, VanishRay::kRay1);
    VanishRay const r5(c2, va, false, a, VanishRay::kRay5);
    VanishRay const r7(c0, vb, false, b, VanishRay::kRay7);
    VanishRay const r3(c1, vb, false, b, VanishRay::kRay3);
    return SurfaceBox(r1, r5, r7, r3);
}

// Rays 1 and 5 go to va; rays 7 and 3 are parallel in the image (direction
// across) and stay so, so that vanishing point b is spoofed: a box with one real
// vanishing point.
inline SurfaceBox MakeOnePointBox(Point<double> const& c0, Point<double> const& va, Point<double> const& across,
                                  double t, EVanishPoint a = Tavolin::kVP0, EVanishPoint b = Tavolin::kVP1)
{
    Point<double> const c1 = Along(c0, va, t);
    Point<double> const c2 = c0 + across;
    // The box moves ray 3's origin a quarter unit along ray 1 before it looks
    // for a crossing; corner 3 keeps that edge parallel to ray 7.
    Point<double> const u = (c1 - c0) * (0.25 / Tavolin::PointDistance(c0, c1));
    Point<double> const c3 = c1 + u + across;
    VanishRay const r1(c0, va, false, a, VanishRay::kRay1);
    VanishRay const r5(c2, va, false, a, VanishRay::kRay5);
    VanishRay const r7(c0, c2, true, b, VanishRay::kRay7);
    VanishRay const r3(c1, c3, true, b, VanishRay::kRay3);
    return SurfaceBox(r1, r5, r7, r3);
}

} // namespace support
