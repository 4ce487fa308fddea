/*
 * Checks moving, turning and stretching the selected measurement with the arrow keys. A key down
 * opens a sequence, repeats continue it and the key up closes it, and the whole sequence makes one
 * undo step however many repeats it had. Plain arrows move the measurement, and arrows with
 * Command change its length or angle; Shift makes either step ten times as large. The manager
 * keeps the state of the sequence, so events that arrive without an open one must change nothing.
 */
#include "core/tools/MeasurementManager.h"

#include "core/model/ToolID.h"
#include "core/tools/Measurement.h"
#include "support/MeasurementCanvas.h"
#include "support/MeasurementScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tavolin::test {
namespace {

int const kLeft = 37;
int const kUp = 38;
int const kRight = 39;
int const kDown = 40;

struct MeasurementNudgeTest : ::testing::Test {
    MeasurementNudgeTest()
    {
        s.Data().SetCurTool(kToolMeasure);
        // The tests nudge this measurement without selecting it first, so they rely on Add leaving
        // it selected.
        m = s.Add({100, 560}, {160, 520});
    }

    Point<double> Start() const
    {
        Point<double> a;
        Point<double> b;
        m->GetLocation(a, b);
        return a;
    }

    Point<double> End() const
    {
        Point<double> a;
        Point<double> b;
        m->GetLocation(a, b);
        return b;
    }

    // The direction as read on the plane in degrees, which differs from the angle seen on the
    // canvas.
    double Angle() const { return s.Reading().FindAngle(Start(), End()); }

    support::MeasurementScene s;
    MeasurementCanvas canvas{s.document};
    Measurement* m = nullptr;
};

TEST_F(MeasurementNudgeTest, HeldArrowsMoveKeepingLengthAndDirectionWithOneUndoStep)
{
    struct Case {
        int key;
        EKeyModifiers modifiers;
        int repeats;
        Point<double> moved;
    };
    // The key down counts as a step too: 2 repeats make 3 steps of 1, and 1 repeat with Shift
    // makes 2 steps of 10.
    Case const cases[] = {
        {kRight, kNoModifiers, 2, {3, 0}},
        {kLeft, kShiftKey, 0, {-10, 0}},
        {kUp, kNoModifiers, 1, {0, -2}},
        {kDown, kShiftKey, 1, {0, 20}},
    };
    for (Case const& c : cases) {
        // Read afresh for each case, because every case goes on from where the last one left the
        // measurement.
        Point<double> const start = Start();
        double const length = s.LengthOf(*m);
        double const angle = Angle();
        std::size_t const steps = s.Undoer().Count();
        canvas.Stroke(c.key, c.modifiers, c.repeats);
        // Only the start moves by exact pixels. The end is placed so that length and angle on the
        // plane stay the same, and under perspective that may be a slightly different shift.
        EXPECT_EQ(Start(), start + c.moved) << c.key;
        EXPECT_NEAR(s.LengthOf(*m), length, 1e-9) << c.key;
        EXPECT_NEAR(Angle(), angle, 1e-9) << c.key;
        EXPECT_EQ(s.Undoer().Count(), steps + 1) << c.key;
        EXPECT_EQ(s.Measures().GetTrackKeysState(), 0);
    }
    // The moves add up to (93, 578). Undo takes back the last sequence as a whole, both of its
    // steps of 10, and leaves (93, 558).
    s.Undoer().Undo();
    EXPECT_EQ(Start(), Point<double>(100 + 3 - 10, 560 - 2)) << "the last sequence undone";
}

TEST_F(MeasurementNudgeTest, CommandArrowsTurnAndStretchByTheDiagonalStep)
{
    // The measured size of a one-pixel diagonal at the end, from where it is.
    auto step = [this] { return s.LengthOf(End(), End() + Point<double>(1, 1)); };
    {
        double const length = s.LengthOf(*m);
        // Computed before the key press, because the step is measured at the end point and the
        // press moves that point.
        double const expected = s.LengthOf(*m) + step();
        canvas.Stroke(kRight, kCommandKey, 0);
        EXPECT_NEAR(s.LengthOf(*m), expected, 1e-9);
        EXPECT_GT(s.LengthOf(*m), length);
    }
    {
        double const length = s.LengthOf(*m);
        // The same measured size serves as an amount in degrees here, so how far an arrow turns
        // depends on where the end lies.
        double const expected = Angle() + step();
        canvas.Stroke(kDown, kCommandKey, 0);
        EXPECT_NEAR(Angle(), expected, 1e-9);
        EXPECT_NEAR(s.LengthOf(*m), length, 1e-9);
    }
    {
        double const expected = s.LengthOf(*m) - 10 * step();
        canvas.Stroke(kLeft, kCommandKey | kShiftKey, 0);
        EXPECT_NEAR(s.LengthOf(*m), expected, 1e-9);
    }
}

TEST_F(MeasurementNudgeTest, ASecondKeyDownClosesTheSequenceKeepingItsUndoStep)
{
    std::size_t const steps = s.Undoer().Count();
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyDown);
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyRepeat);
    // Closes the open sequence and posts its step, but starts none of its own. Start is then 100 +
    // 2 from the key down and one repeat.
    canvas.Key(kDown, kNoModifiers, KeyEvent::kKeyDown); // before the right arrow came up
    EXPECT_EQ(Start(), Point<double>(102, 560)) << "the second key changes nothing";
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
    // No sequence is open any more, so this repeat and both key ups are ignored and no second step
    // appears.
    canvas.Key(kDown, kNoModifiers, KeyEvent::kKeyRepeat);
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyUp);
    canvas.Key(kDown, kNoModifiers, KeyEvent::kKeyUp);
    EXPECT_EQ(Start(), Point<double>(102, 560));
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
    s.Undoer().Undo();
    EXPECT_EQ(Start(), Point<double>(100, 560));
}

TEST_F(MeasurementNudgeTest, NudgesNeedASelectedMeasurementAndAKeyDown)
{
    std::size_t const steps = s.Undoer().Count();
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyRepeat);
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyUp);
    EXPECT_EQ(Start(), Point<double>(100, 560)) << "repeats without a key down";
    EXPECT_EQ(s.Undoer().Count(), steps);

    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyDown);
    EXPECT_EQ(s.Measures().GetTrackKeysState(), 1);
    s.Measures().DeselectAll();
    // Calls the manager directly with a repeat while a sequence is open. With nothing selected it
    // has to return before touching the state, or the key up below could not finish the sequence.
    s.Measures().Nudge(MeasurementManager::kNudgeMove, 1, {1, 0}, MeasurementManager::kTrackKeyRepeat);
    EXPECT_EQ(s.Measures().GetTrackKeysState(), 1) << "nothing selected leaves the sequence as it was";
    EXPECT_EQ(Start(), Point<double>(101, 560));
    // The measurement must be selected again for the key up to reach the open sequence and post
    // its step.
    s.Measures().SelectAll();
    canvas.Key(kRight, kNoModifiers, KeyEvent::kKeyUp);
    EXPECT_EQ(s.Undoer().Count(), steps + 1);
}

} // namespace
} // namespace Tavolin::test
