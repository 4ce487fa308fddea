// The plane-group demo: a ground plane and a wall torn off along one of its
// edges, sharing three vanishing points; prints the group's vanishing points,
// its export camera and the grid lines of both planes.
#include "demo/GroupDemo.h"

#include "core/model/LineGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <cstdio>
#include <exception>
#include <memory>

using namespace Tavolin;

namespace {

// A 1000 x 600 image looked at from its centre; the horizon runs above it.
constexpr double kWidth = 1000;
constexpr double kHeight = 600;
Point<double> const kCentre{500, 300};
Point<double> const kVP0Location{-700, 60};
Point<double> const kVP1Location{1900, 60};
Point<double> const kCorner0{560, 560};
constexpr double kTickDistance = 40;

Point<double> Along(Point<double> const& from, Point<double> const& to, double t)
{
    return from + (to - from) * t;
}

// Corner 0 and the two vanishing points of rays 1 and 7; corners 1 and 2 lie a
// fraction t of the way toward them.
SurfaceBox BoxToward(Point<double> const& c0, Point<double> const& va, EVanishPoint a, Point<double> const& vb,
                     EVanishPoint b, double ta, double tb)
{
    Point<double> const c1 = Along(c0, va, ta);
    Point<double> const c2 = Along(c0, vb, tb);
    return SurfaceBox(VanishRay(c0, va, false, a, VanishRay::kRay1), VanishRay(c2, va, false, a, VanishRay::kRay5),
                      VanishRay(c0, vb, false, b, VanishRay::kRay7), VanishRay(c1, vb, false, b, VanishRay::kRay3));
}

// The box whose rays 1 and 5 run to va (a) and rays 7 and 3 to vb (b), from
// corners 0, 1 (the origin of ray 3) and 2 (the origin of ray 5).
SurfaceBox BoxFromCorners(Point<double> const& c0, Point<double> const& c1, Point<double> const& c2,
                          Point<double> const& va, EVanishPoint a, Point<double> const& vb, EVanishPoint b)
{
    return SurfaceBox(VanishRay(c0, va, false, a, VanishRay::kRay1), VanishRay(c2, va, false, a, VanishRay::kRay5),
                      VanishRay(c0, vb, false, b, VanishRay::kRay7), VanishRay(c1, vb, false, b, VanishRay::kRay3));
}

void PrintPoint(Point<double> const& p)
{
    std::printf("(%.2f, %.2f)", p.x, p.y);
}

void PrintXYZ(char const* label, XYZPoint const& p)
{
    std::printf("  %s (%.2f, %.2f, %.2f)\n", label, p.x, p.y, p.z);
}

void PrintGrid(char const* name, Surface const& plane)
{
    SurfaceProjectionData const* const data = plane.GetRelations()->GetProjectionData().GetProjectionData(&plane);
    std::printf("%s: %s, grid ticks %.3f, measure ticks %.3f\n", name, data->valid ? "valid" : "not valid",
                data->gridTicks, data->measureTicks);
    for (auto const& [vp, lines] : data->gridLines) {
        std::printf("  grid lines along the edge toward vanishing point %d (%.2f grid ticks long): %zu\n",
                    static_cast<int>(vp), data->edgeLengths.at(vp) / data->gridTicks, lines.size());
        for (Line<double> const& l : lines) {
            std::printf("    ");
            PrintPoint(l.start);
            std::printf(" -> ");
            PrintPoint(l.end);
            std::printf("\n");
        }
    }
}

} // namespace

int RunGroupDemo()
{
    try {
        auto const group =
            std::make_shared<SurfaceRelations>(nullptr, nullptr, kTickDistance, kTickDistance, true, &kCentre);
        Surface ground(BoxToward(kCorner0, kVP0Location, kVP0, kVP1Location, kVP1, 0.22, 0.18), group, nullptr, true);
        // The ground shows two real vanishing points; the group derives the third.
        Point<double> const vp2 = group->GetVanishPoint(kVP2).location;
        // The wall stands on the ground's edge from corner 0 toward vanishing
        // point 1; its vertical edges run down to vanishing point 2, so its corner
        // 0 is at the top.
        Box<double> const g = ground.GetSurfaceBox().GetBox();
        Point<double> const top0 = Along(g.c0, vp2, -0.04);
        Point<double> top1;
        CrossLines(top0, kVP1Location - top0, g.c2, vp2 - g.c2, top1);
        Surface const wall(BoxFromCorners(top0, top1, g.c0, kVP1Location, kVP1, vp2, kVP2), group, &ground, true);

        std::printf("plane group: projection type %d (known vanishing points)\n", group->GetProjectionType());
        for (EVanishPoint vp : {kVP0, kVP1, kVP2}) {
            VanishPointData const d = group->GetVanishPoint(vp);
            std::printf("vanishing point %d: ", static_cast<int>(vp));
            PrintPoint(d.location);
            std::printf("%s\n", d.known ? "" : " (unknown)");
        }
        SurfaceRelationsProjectionData const& data = group->GetProjectionData();
        std::printf("centre of projection: ");
        PrintPoint(data.centre);
        std::printf(", projection status %d\n", static_cast<int>(data.projectionType));

        CameraData const& camera = *data.GetCamera(*group, kWidth, kHeight);
        std::printf("camera for a %.0f x %.0f image:\n", kWidth, kHeight);
        PrintXYZ("location", camera.location);
        PrintXYZ("point of interest", camera.pointOfInterest);
        std::printf("  roll %.2f degrees, angle of view %.2f x %.2f degrees\n", camera.roll, camera.widthAngle,
                    camera.heightAngle);

        PrintGrid("ground", ground);
        PrintGrid("wall", wall);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "orthelion-demo group: %s\n", e.what());
        return 1;
    }
    return 0;
}
