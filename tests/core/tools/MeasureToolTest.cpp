/*
 * Feeds simulated presses, moves, releases and hovers to the measure tool through a canvas and
 * checks the effect on the document. The fixture holds a scene with one plane, and the canvas
 * sends its events to that scene's document, so the tests read results from the scene and not from
 * the canvas. A gesture runs from press through moves to release and is expected to end as a
 * single undo step. The last two tests use a scene of two planes that meet at a fold, where a
 * measurement can pass from one plane to the other.
 */
#include "core/tools/MeasureTool.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/ToolID.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementEditTracker.h"
#include "core/tools/SurfaceGeometry.h"
#include "support/FoldScene.h"
#include "support/MeasurementCanvas.h"
#include "support/MeasurementScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tavolin::test {
namespace {

Point<double> StartOf(Measurement const& m)
{
    Point<double> a;
    Point<double> b;
    m.GetLocation(a, b);
    return a;
}

Point<double> EndOf(Measurement const& m)
{
    Point<double> a;
    Point<double> b;
    m.GetLocation(a, b);
    return b;
}

// Zero when u and v are parallel, which the end drag test uses to show that a point lies on a
// line.
double Cross(Point<double> u, Point<double> v)
{
    return u.x * v.y - u.y * v.x;
}
// Zero when u and v are perpendicular, which the end drag test uses to recognise the foot of a
// perpendicular.
double Dot(Point<double> u, Point<double> v)
{
    return u.x * v.x + u.y * v.y;
}

struct MeasureToolTest : ::testing::Test {
    MeasureToolTest() { s.Data().SetCurTool(kToolMeasure); }

    // Selected measurements come first in this list, so front() is the one just drawn or picked as
    // long as the others are deselected.
    std::list<Measurement*> All() const { return s.Measures().GetHitTestOrderedList(); }

    // Inside the plane (a diamond with corners (0, 600), (-200, 480), (0, 400)
    // and (200, 480)).
    support::MeasurementScene s;
    // Built from s.document, so it must stay declared after s. The constructor body, which picks
    // the tool, runs once both exist.
    MeasurementCanvas canvas{s.document};
};

TEST_F(MeasureToolTest, APressOnAPlaneDrawsANewMeasurementOnceThePointerLeavesTheStartSquare)
{
    Measurement* const other = s.Add({-100, 480}, {-60, 470});
    s.Planes().DeselectAll();
    std::size_t const steps = s.Undoer().Count();

    canvas.driver.Press({0, 500});
    EXPECT_FALSE(other->selected) << "the press deselects every measurement";
    EXPECT_TRUE(s.plane->selected);
    // At zoom 1 the half side is 1 + 2 / 1 = 3, so an offset of 1 on both axes creates nothing
    // yet.
    canvas.driver.Move({1, 499});
    EXPECT_EQ(All().size(), 1u) << "still inside the start square";
    canvas.driver.Move({30, 480});
    canvas.driver.Move({40, 470});
    canvas.driver.Release({40, 470});
    ASSERT_EQ(All().size(), 2u);
    // The new measurement is selected and the other one is not, which puts it first.
    Measurement* const made = All().front();
    // The start is the press point, not the later point where the pointer left the square.
    EXPECT_EQ(StartOf(*made), Point<double>(0, 500));
    EXPECT_EQ(EndOf(*made), Point<double>(40, 470));
    EXPECT_EQ(made->GetSurface(), s.plane);
    EXPECT_EQ(s.Undoer().Count(), steps + 1);

    s.Undoer().Undo();
    EXPECT_EQ(All(), std::list<Measurement*>{other});
    s.Undoer().Redo();
    ASSERT_EQ(All().size(), 2u);
    // Reads through the pointer taken before the undo: the undone measurement has to stay alive in
    // the history, and redo has to bring back that same object instead of a new one.
    EXPECT_EQ(EndOf(*made), Point<double>(40, 470));
}

TEST_F(MeasureToolTest, ZoomedOutTheStartSquareGrows)
{
    canvas.Show(0.5); // half side 1 + 2 / 0.5 = 5
    canvas.driver.Press({0, 500});
    // Both offsets are 4.9, so the pointer is about 6.9 from the press. That still counts as
    // inside because the zone is a square and not a circle.
    canvas.driver.Move({4.9, 504.9});
    EXPECT_TRUE(All().empty());
    // Leaving on one axis is enough: 5.1 exceeds 5 although y has not changed.
    canvas.driver.Move({5.1, 500});
    canvas.driver.Release({5.1, 500});
    EXPECT_EQ(All().size(), 1u);
}

TEST_F(MeasureToolTest, TheCursorAndHelpTellWhatAPressWouldDo)
{
    Measurement* const selected = s.Add({0, 500}, {60, 500});
    Measurement* const unselected = s.Add({-100, 470}, {-40, 470});
    // Replaces the selection left by the two Add calls, so that exactly one line is selected and
    // the cases can tell the two kinds apart.
    s.Measures().Select({selected});
    s.Planes().DeselectAll();
    struct Case {
        char const* what;
        Point<double> p;
        EKeyModifiers modifiers;
        int cursor;
        EHelperText help;
    };
    // The points lie a little off their targets: (-70, 471) is 1 below the unselected line, (62,
    // 498) is 2 from the selected end on both axes, and (30, 502) is 2 below the selected line.
    // The last two cases differ in the modifier alone.
    Case const cases[] = {
        {"an empty spot of a plane", {0, 450}, kNoModifiers, kCreateMeasurementCursor, kHelpCreateMeasurement},
        {"an unselected line", {-70, 471}, kNoModifiers, kSelectSurfaceCursor, kHelpSelectMeasurement},
        {"a selected end", {62, 498}, kNoModifiers, kMoveMeasurementEndCursor, kHelpEditMeasurement},
        {"a selected line", {30, 502}, kNoModifiers, kMoveMeasurementCursor, kHelpOffsetMeasurement},
        {"a selected line with Option", {30, 502}, kOptionKey, kCopyMeasurementCursor, kHelpOffsetMeasurement},
    };
    for (Case const& c : cases) {
        // Going off the plane between cases resets the cursor to the arrow, so a cursor left over
        // from the previous case cannot satisfy the next one.
        canvas.driver.Move({900, 100});
        EXPECT_EQ(canvas.cursors.Last(), kArrowCursor) << "off every plane";
        canvas.driver.Move(c.p, c.modifiers);
        EXPECT_EQ(canvas.cursors.Last(), c.cursor) << c.what;
        EXPECT_EQ(canvas.help.GetCurrentHelpText(), c.help) << c.what;
    }
    EXPECT_TRUE(s.plane->selected) << "hovering selects the plane under the pointer";
    EXPECT_TRUE(selected->selected);
    EXPECT_FALSE(unselected->selected) << "probes change no measurement";
}

TEST_F(MeasureToolTest, ShiftAddsAnUnselectedMeasurementAndDropsASelectedOne)
{
    Measurement* const a = s.Add({0, 500}, {60, 500});
    Measurement* const b = s.Add({-100, 470}, {-40, 470});
    s.Measures().Select({a});

    double const length = s.LengthOf(*b);
    // The press with Shift selects b and the same gesture then drags it. Only b moves, as the
    // check of a's start at the end of the test confirms.
    canvas.driver.Drag({-70, 470}, {{-70, 460}}, kShiftKey);
    EXPECT_TRUE(a->selected && b->selected);
    EXPECT_NE(StartOf(*b), Point<double>(-100, 470)) << "and drags it";
    EXPECT_NEAR(s.LengthOf(*b), length, 1e-9);

    // Here Shift is pressed on a line that is already selected, so the press deselects it and the
    // following move has nothing to drag.
    canvas.driver.Drag({30, 500}, {{30, 480}}, kShiftKey);
    EXPECT_FALSE(a->selected);
    EXPECT_EQ(StartOf(*a), Point<double>(0, 500)) << "dragging nothing";
}

TEST_F(MeasureToolTest, OptionDragOfTheLineMovesACopy)
{
    Measurement* const original = s.Add({0, 500}, {60, 500});
    std::size_t const steps = s.Undoer().Count();
    canvas.driver.Drag({30, 500}, {{35, 495}, {40, 490}}, kOptionKey);
    EXPECT_EQ(StartOf(*original), Point<double>(0, 500));
    EXPECT_EQ(EndOf(*original), Point<double>(60, 500));
    ASSERT_EQ(All().size(), 2u);
    // Finds the copy by excluding the original, so the test does not depend on which of the two
    // comes first.
    Measurement* const copy = All().front() == original ? All().back() : All().front();
    EXPECT_NEAR(s.LengthOf(*copy), s.LengthOf(*original), 1e-9);
    EXPECT_NE(StartOf(*copy), StartOf(*original));
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
    s.Undoer().Undo();
    // Creating the copy and moving it form one step, so a single undo removes the copy altogether
    // and does not just put it back over the original.
    EXPECT_EQ(All(), std::list<Measurement*>{original});
}

TEST_F(MeasureToolTest, EndDragsSnapKeepTheLengthOrSlideAlongTheLine)
{
    Point<double> const S(0, 500);
    Point<double> const E(60, 480);
    Point<double> const q(40, 440);
    struct Case {
        char const* what;
        EKeyModifiers modifiers;
    };
    // The four cases drag the same end along the same path, and the modifier alone decides where
    // the end lands.
    for (Case const c : {Case{"plain", kNoModifiers}, Case{"Command", kCommandKey}, Case{"Shift", kShiftKey},
                         Case{"Option", kOptionKey}}) {
        Measurement* const m = s.Add(S, E);
        double const lengthAtPress = s.LengthOf(*m);
        canvas.driver.Drag(E, {{50, 460}, q}, c.modifiers);
        Point<double> const T = EndOf(*m);
        EXPECT_EQ(StartOf(*m), S) << c.what;
        SurfaceProjectionData const& reading = s.Reading();
        switch (c.modifiers) {
        case kCommandKey: {
            double const angle = reading.FindAngle(S, T);
            // std::remainder gives the signed distance to the nearest multiple of 15, so an angle
            // a hair below 45 passes as well as one a hair above. With fmod the first would leave
            // almost 15.
            EXPECT_NEAR(std::remainder(angle, 15.0), 0, 1e-6) << angle;
            EXPECT_NEAR(s.LengthOf(S, T), s.LengthOf(S, q), 1e-6);
            break;
        }
        case kShiftKey:
            // Shift takes the direction from the pointer and the length from the press; Command,
            // above, takes the length from the pointer and snaps the direction.
            EXPECT_NEAR(s.LengthOf(S, T), lengthAtPress, 1e-6);
            EXPECT_NEAR(reading.FindAngle(S, T), reading.FindAngle(S, q), 1e-6);
            break;
        case kOptionKey:
            // The foot is found in canvas coordinates. E - S is (60, -20) and q - S is (40, -60),
            // so the share along the line is 3600 / 4000 = 0.9 and T is (54, 482). T - q is then
            // (14, 42), and 60 * 14 - 20 * 42 = 0.
            EXPECT_NEAR(Cross(E - S, T - S), 0, 1e-6) << "on the measurement's own line";
            EXPECT_NEAR(Dot(E - S, T - q), 0, 1e-6) << "at the foot of the pointer";
            break;
        default:
            EXPECT_EQ(T, q);
        }
        // One step (the previous case's step, undone, is dropped by it).
        EXPECT_EQ(s.Undoer().Count(), 1u) << c.what;
        s.Undoer().Undo();
        // Adding the measurement made no step of its own, so nothing is left once the drag is
        // undone.
        EXPECT_FALSE(s.Undoer().CanUndo()) << c.what;
        EXPECT_EQ(EndOf(*m), E) << c.what << ": undo puts it back";
        std::list<Measurement*> gone{m};
        // Clears the line away so that the next case does not press on two measurements in the
        // same place. m must not be used after this.
        s.Measures().RemoveMeasurements(gone, true);
    }
}

TEST_F(MeasureToolTest, ADragShowsHiddenMeasurementsUntilItEnds)
{
    Measurement* const m = s.Add({0, 500}, {60, 500});
    double const length = s.LengthOf(*m);
    s.Data().SetShowMeasurements(false);
    canvas.driver.Press({30, 500});
    // The press itself makes measurements visible, before any move. The release restores the
    // setting found at the press.
    EXPECT_TRUE(s.Data().GetShowMeasurements());
    canvas.driver.Move({30, 490});
    canvas.driver.Release({30, 490});
    EXPECT_FALSE(s.Data().GetShowMeasurements());
    // The line moved on the plane: its grab point follows the pointer.
    EXPECT_NEAR(s.LengthOf(*m), length, 1e-9);
    // Compares the signed distances from the grab point to the start, along the plane's two
    // directions, before and after the drag. Equal values mean that the line moved rigidly on the
    // plane, which equal canvas offsets would not show under perspective.
    auto const offset = s.Reading().FindDistance({30, 490}, StartOf(*m), kMeasureTicks, true);
    auto const atPress = s.Reading().FindDistance({30, 500}, {0, 500}, kMeasureTicks, true);
    EXPECT_NEAR(offset.at(kVP0), atPress.at(kVP0), 1e-9);
    EXPECT_NEAR(offset.at(kVP1), atPress.at(kVP1), 1e-9);
}

TEST(MeasureToolFold, AWholeLineDraggedAcrossAFoldKeepsItsLength)
{
    support::FoldScene scene;
    DocumentData& data = *scene.document.GetDocumentData();
    data.SetCurTool(kToolMeasure);
    MeasurementCanvas canvas(scene.document);
    auto* m = new Measurement(scene.ground, {60, 520}, {20, 530});
    std::list<Measurement*> list{m};
    // Hands the raw pointer to the manager, so the test does not delete it.
    data.GetMeasurementManager()->AddMeasurements(list);
    double const length = support::MeasurementScene::LengthOn(*scene.ground, {60, 520}, {20, 530});

    TransformMatrix const identity = CreateTransMatrix::Identity();
    Point<double> const onWall(80, 600);
    // The drag must end on the wall and outside the ground. These two checks stop the test if the
    // scene's shape no longer gives that, as the rest would then prove nothing about the fold.
    ASSERT_TRUE(SurfaceGeometry(*scene.wall, identity, identity).PtInBox(onWall));
    ASSERT_FALSE(SurfaceGeometry(*scene.ground, identity, identity).PtInBox(onWall));

    std::size_t const steps = data.GetMultiUndoer()->Count();
    // (40, 525) is the middle of the line, away from both ends, so the press grabs the whole line
    // and not an end.
    canvas.driver.Drag({40, 525}, {{50, 540}, {60, 560}, onWall});
    EXPECT_EQ(m->GetSurface(), scene.wall);
    EXPECT_TRUE(scene.wall->selected);
    // Measured on the wall, while the expected length was measured on the ground. The canvas
    // length may differ, since the two planes have their own perspective.
    EXPECT_NEAR(support::MeasurementScene::LengthOn(*scene.wall, StartOf(*m), EndOf(*m)), length, 1e-6);
    EXPECT_EQ(data.GetMultiUndoer()->Count(), steps + 1);

    data.GetMultiUndoer()->Undo();
    // Undo has to restore the plane along with the two points, because the old points would be
    // read against the wrong plane otherwise.
    EXPECT_EQ(m->GetSurface(), scene.ground);
    EXPECT_EQ(StartOf(*m), Point<double>(60, 520));
}

TEST(AdjustDistanceMapOnSurfaceChange, TheOtherDirectionTurnsOverTheFold)
{
    support::FoldScene scene;
    // Ground (0, 1) to wall (1, 2): they share 1; 0 becomes 2, negated.
    DistanceMap map{{kVP0, 3.0}, {kVP1, -2.0}};
    // The map is changed in place. The shared entry keeps its value of -2, while 3 under kVP0 is
    // removed and comes back as -3 under kVP2.
    AdjustDistanceMapOnSurfaceChange(scene.ground, scene.wall, map);
    EXPECT_EQ(map, (DistanceMap{{kVP1, -2.0}, {kVP2, -3.0}}));
    AdjustDistanceMapOnSurfaceChange(scene.wall, scene.wall, map);
    EXPECT_EQ(map, (DistanceMap{{kVP1, -2.0}, {kVP2, -3.0}})) << "one plane twice";
}

} // namespace
} // namespace Tavolin::test
