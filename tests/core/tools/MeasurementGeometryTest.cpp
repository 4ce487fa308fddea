/*
 * Checks the hit areas and handles computed for a measurement: the squares at its ends, the band
 * along its line, its selection rectangle and the points of its angle indicator. A geometry object
 * is built from a measurement and two transforms and then asked about points or shapes. Hit
 * testing and the selection rectangle need no plane, so those tests pass a null one. The angle
 * indicator follows the plane's perspective and therefore uses a real scene.
 */
#include "core/tools/MeasurementGeometry.h"

#include "core/model/CreateTransMatrix.h"
#include "core/tools/Measurement.h"
#include "support/MeasurementScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavolin;

// With identity transforms the results are in the measurement's own coordinates, so the numbers in
// the tables can be compared directly.
TransformMatrix const kIdentity = CreateTransMatrix::Identity();

TEST(MeasurementGeometry, EndNodesAreHitFurtherOutWhenZoomedOut)
{
    Measurement const m(nullptr, {100, 100}, {200, 100});
    MeasurementGeometry const g(m, kIdentity, kIdentity);
    struct Case {
        Point<double> p;
        double zoom;
        MeasurementGeometry::EditNode expected;
    };
    // At zoom 1 the start square runs from 97 to 103 on both axes with its edges included, so 103
    // hits and 103.5 does not. At zoom 0.5 the reach is 3 + 12 = 15, so 85 and 115 still hit and
    // 115.5 misses.
    Case const cases[] = {
        {{103, 103}, 1, MeasurementGeometry::kStartNode}, // the corner of its square
        {{103.5, 100}, 1, MeasurementGeometry::kNoNode},
        {{197, 97}, 2, MeasurementGeometry::kEndNode}, // not grown above zoom 1
        {{96.9, 100}, 2, MeasurementGeometry::kNoNode},
        // At zoom 0.5 the 6-unit squares reach 12 units further on every side.
        {{115, 115}, 0.5, MeasurementGeometry::kStartNode},
        {{85, 85}, 0.5, MeasurementGeometry::kStartNode},
        {{115.5, 100}, 0.5, MeasurementGeometry::kNoNode},
        {{185, 100}, 0.5, MeasurementGeometry::kEndNode},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(g.FindNode(c.p, c.zoom), c.expected) << c.p.x << ", " << c.p.y << " at " << c.zoom;
    }

    MeasurementGeometry::NodeList nodes;
    // A stale entry put in beforehand: the call has to replace the list's contents, not append to
    // them.
    nodes.emplace_back(MeasurementGeometry::kNoNode, Rect<double>());
    g.GetSelectionNodes(nodes);
    MeasurementGeometry::NodeList const expected{{MeasurementGeometry::kStartNode, Rect<double>(97, 97, 6, 6)},
                                                 {MeasurementGeometry::kEndNode, Rect<double>(197, 97, 6, 6)}};
    EXPECT_EQ(nodes, expected);
}

TEST(MeasurementGeometry, TheLineIsHitWithinFourUnitsAlongTheSegment)
{
    struct Case {
        Point<double> s;
        Point<double> e;
        Point<double> p;
        bool hit;
    };
    // Two rules are tested together: the distance to the line must be below 4, and the foot of the
    // point must fall between the ends, which count as inside. The vertical segment is there
    // because a method based on slope would divide by zero on it.
    Case const cases[] = {
        {{100, 100}, {200, 100}, {150, 103.9}, true},
        {{100, 100}, {200, 100}, {150, 104}, false}, // 4 is not below 4
        {{100, 100}, {200, 100}, {100, 100}, true},
        {{100, 100}, {200, 100}, {200, 102}, true},
        {{100, 100}, {200, 100}, {99, 100}, false}, // beyond an end
        {{100, 100}, {200, 100}, {201, 100}, false},
        {{50, 0}, {50, 10}, {52, 5}, true},
        {{50, 0}, {50, 10}, {50, 11}, false},
        // 3 and 5 units off a 3-4-5 diagonal, at its middle.
        {{0, 0}, {30, 40}, {15 + 2.4, 20 - 1.8}, true},
        {{0, 0}, {30, 40}, {15 + 4, 20 - 3}, false},
    };
    for (Case const& c : cases) {
        Measurement const m(nullptr, c.s, c.e);
        EXPECT_EQ(MeasurementGeometry(m, kIdentity, kIdentity).PtInLine(c.p), c.hit) << c.p.x << ", " << c.p.y;
    }
}

TEST(MeasurementGeometry, SelectionRectAndInsetLiveInTheMappedSpace)
{
    // The start lies to the lower right of the end, so the rectangle must come out with a positive
    // size whichever way the line was drawn.
    Measurement const m(nullptr, {200, 150}, {100, 100});
    // The scale acts first and the translation second. The other order would send (100, 100) to
    // (220, 240) instead. The rectangle then adds 3 on every side: 210 - 3 = 207, and 200 + 6 =
    // 206 wide.
    TransformMatrix const toView = CreateTransMatrix::Translate(10, 20, 1) * CreateTransMatrix::Scale(2, 2);
    // (100, 100) maps to (210, 220) and (200, 150) to (410, 320).
    EXPECT_EQ(MeasurementGeometry(m, toView, kIdentity).GetSelectionRect(), Rect<double>(207, 217, 206, 106));

    struct Case {
        double zoom;
        int inset;
    };
    // The inset is 28 at zoom 1 and above, and 28 / zoom below that, as a whole number: 28 / 0.3 =
    // 93.3 gives 93.
    for (Case const c : {Case{1, 28}, Case{4, 28}, Case{0.5, 56}, Case{0.3, 93}, Case{0.25, 112}}) {
        EXPECT_EQ(MeasurementGeometry::ComputeInsetVal(c.zoom), c.inset) << c.zoom;
    }
}

TEST(MeasurementGeometry, AngleIndicatorLiesAlongThePlanesDirectionsOnTheSideOfTheLine)
{
    support::MeasurementScene const s;
    SurfaceProjectionData const& reading = s.Reading();
    auto const [v1, v2] = s.plane->GetSurfaceBox().GetVanishPoints();
    Point<double> const start(0, 560);
    // The first four angles point into the four quadrants, so each combination of signs along the
    // two directions occurs. 60 lies past 45 within its quadrant and so swaps the two points.
    for (double const onPlane : {10.0, 100.0, 200.0, 300.0, 60.0, 135.0}) {
        Point<double> const end = reading.FindLocation(start, onPlane, 2.0, kMeasureTicks);
        Measurement const m(s.plane, start, end);
        for (double const zoom : {1.0, 0.5}) {
            Point<double> corner;
            Point<double> first;
            Point<double> second;
            // No valid result is negative, so a call that forgot to set the angle would fail the
            // check.
            double angle = -1;
            MeasurementGeometry(m, kIdentity, kIdentity).GetAngleIndicatorPoints(zoom, corner, first, second, angle);
            // The indicator's angle is counted within a quadrant: 100 becomes 10 and 300 becomes
            // 30.
            double const expectedAngle = std::fmod(reading.FindAngle(start, end), 90.0);
            EXPECT_NEAR(angle, expectedAngle, 1e-9) << onPlane;
            EXPECT_EQ(corner, start);

            // 25 view units in grid ticks, along the second direction first
            // (the first direction first past 45 degrees), toward the end.
            double const r = 25 / zoom / 30;
            // Only the signs of these distances matter: they tell on which side of the start the
            // end lies, and the indicator must open toward it. r is 25 / 30 = 0.83 ticks at zoom 1
            // and 1.67 at zoom 0.5, which keeps the drawn size steady.
            auto const side = reading.FindDistance(start, end, kGridTicks, true);
            // Undoes the swap past 45 degrees, so that the checks below can name the points by
            // direction.
            Point<double> const& alongV2 = expectedAngle > 45 ? second : first;
            Point<double> const& alongV1 = expectedAngle > 45 ? first : second;
            auto const a = reading.FindDistance(start, alongV2, kGridTicks, true);
            EXPECT_NEAR(a.at(v1), 0, 1e-6) << onPlane;
            EXPECT_NEAR(a.at(v2), side.at(v2) > 0 ? r : -r, 1e-6) << onPlane;
            auto const b = reading.FindDistance(start, alongV1, kGridTicks, true);
            EXPECT_NEAR(b.at(v1), side.at(v1) > 0 ? r : -r, 1e-6) << onPlane;
            EXPECT_NEAR(b.at(v2), 0, 1e-6) << onPlane;
        }
    }
}

} // namespace
