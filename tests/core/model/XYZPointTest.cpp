/*
 * Checks XYZPoint arithmetic, access to a coordinate by vanishing point and points along a line,
 * then how XYZPlane picks a corner from a ray id. Ids out of range must throw a logic error, whose
 * exact text is compared.
 */
#include "core/model/XYZPoint.h"
#include "core/model/XYZPlane.h"
#include "support/LogicErrorText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Tavolin;

namespace {

TEST(XYZPoint, ArithmeticAndAxisAccess)
{
    XYZPoint a(1, 2, 3);
    XYZPoint const b(10, 20, 30);
    XYZPoint const s = a + b;
    XYZPoint const d = b - a;
    EXPECT_EQ(s.x, 11);
    EXPECT_EQ(s.y, 22);
    EXPECT_EQ(s.z, 33);
    EXPECT_EQ(d.x, 9);
    EXPECT_EQ(d.y, 18);
    EXPECT_EQ(d.z, 27);
    (a += b) -= XYZPoint(1, 1, 1);
    // 1 + 10 - 1 = 10 and 3 + 30 - 1 = 32 hold only if += returns a itself, so that -= acts on the
    // same point.
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.z, 32);

    XYZPoint p(4, 5, 6);
    // GetByVP returns a reference, so the assignment lands in y.
    p.GetByVP(kVP1) = 50;
    EXPECT_EQ(p.GetByVPConst(kVP0), 4);
    EXPECT_EQ(p.GetByVPConst(kVP1), 50);
    EXPECT_EQ(p.GetByVPConst(kVP2), 6);
    EXPECT_EQ(test::LogicErrorText([&] { p.GetByVPConst(static_cast<EVanishPoint>(3)); }),
              "XYZPoint::GetByVP Bad VP ID.");
    EXPECT_EQ(test::LogicErrorText([&] { p.GetByVP(static_cast<EVanishPoint>(-1)); }), "XYZPoint::GetByVP Bad VP ID.");
}

TEST(XYZPoint, DistanceAndPointAlongLine)
{
    XYZPoint const a(1, 1, 1);
    XYZPoint const b(4, 5, 13);
    // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169 = 13 * 13.
    EXPECT_DOUBLE_EQ(Distance(a, b), 13);
    // 26 is twice the distance, so the result lies beyond b: 1 + 2 * 3 = 7.
    XYZPoint const p = GetPointAlongLine(a, b, 26);
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 9);
    EXPECT_DOUBLE_EQ(p.z, 25);
}

TEST(XYZPlane, CornersByRay)
{
    XYZPlane plane;
    for (int i = 0; i < 4; ++i) {
        // Each corner's x holds its own index, so x tells which corner a lookup returned.
        plane[i] = XYZPoint(i, 0, 0);
    }
    struct Case {
        int ray;
        int origin;
        int end;
    } const cases[] = {{1, 0, 1}, {7, 0, 2}, {3, 1, 3}, {5, 2, 3}};
    for (auto const& c : cases) {
        auto const id = static_cast<VanishRay::EBoxVanishRay>(c.ray);
        EXPECT_EQ(plane.GetByOriginRayConst(id).x, c.origin) << c.ray;
        EXPECT_EQ(plane.GetByEndRayConst(id).x, c.end) << c.ray;
    }
    plane.GetByEndRay(VanishRay::kRay5).y = 9;
    EXPECT_EQ(plane.c3.y, 9);

    auto const bad = static_cast<VanishRay::EBoxVanishRay>(2);
    EXPECT_EQ(test::LogicErrorText([&] { plane.GetByOriginRay(bad); }), "XYZPoint::GetByOriginRay Bad VR ID.");
    EXPECT_EQ(test::LogicErrorText([&] { plane.GetByEndRayConst(bad); }), "XYZPoint::GetByEndRay Bad VR ID.");
}

} // namespace
