/*
 * Checks calibration, where typing a length for the active measurement changes the measure tick of
 * its plane group and leaves the line where it is. The reading is the line's size divided by the
 * tick, so a longer length means a smaller tick. The two flags passed with a length mark the first
 * and the last value of an edit: values in between preview live, and the last one leaves a single
 * undo step covering the whole edit. A length or reading that gives no usable tick must change
 * nothing and post no step.
 */
#include "core/tools/MeasurementManager.h"

#include "core/model/MultiUndoer.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "support/MeasurementScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Tavolin;
using support::MeasurementScene;

struct Calibration : ::testing::Test {
    // A measurement that reads 5.0 in the group's measure units (tick 30).
    Measurement* FiveUnits(MeasurementScene& s)
    {
        Point<double> const start(0, 560);
        // The 30 here is the direction on the plane in degrees, not the tick. The line spans 5
        // ticks of 30, so its size is 150.
        return s.Add(start, s.Reading().FindLocation(start, 30, 5.0, kMeasureTicks));
    }

    // The range limits are outputs the call requires, and they are dropped here.
    double Active(MeasurementScene const& s)
    {
        int minimum = 0;
        int maximum = 0;
        return s.Measures().GetActiveLength(minimum, maximum);
    }
};

TEST_F(Calibration, AFiveUnitReadingCalibratedToTenHalvesTheMeasureTick)
{
    for (bool const linked : {false, true}) {
        MeasurementScene s(linked);
        FiveUnits(s);
        ASSERT_NEAR(Active(s), 5.0, 1e-9);
        std::size_t const steps = s.Undoer().Count();

        // Both flags are true, so this one call opens and closes the edit. The tick becomes 150 /
        // 10 = 15.
        s.Measures().SetActiveLength(10, true, true);
        EXPECT_NEAR(s.group->GetMeasureTickDistance(), 15, 1e-9) << linked;
        // Linked to the grid, the grid is respaced; otherwise it stays.
        EXPECT_NEAR(s.group->GetTickDistance(), linked ? 15 : 30, 1e-9) << linked;
        EXPECT_NEAR(Active(s), 10.0, 1e-9) << linked;
        EXPECT_EQ(s.Undoer().Count(), steps + 1);

        s.Undoer().Undo();
        EXPECT_DOUBLE_EQ(s.group->GetMeasureTickDistance(), 30) << linked;
        EXPECT_NEAR(Active(s), 5.0, 1e-9) << linked;
    }
}

TEST_F(Calibration, AnEditPreviewsLiveAndLeavesOneUndoStep)
{
    MeasurementScene s(false);
    FiveUnits(s);
    std::size_t const steps = s.Undoer().Count();
    // The ticks of this edit are 150 / 20 = 7.5, then 150 / 25 = 6 and finally 150 / 30 = 5. The
    // first flag is set on this call alone and the last flag on the third alone.
    s.Measures().SetActiveLength(20, true, false);
    EXPECT_NEAR(Active(s), 20.0, 1e-9);
    s.Measures().SetActiveLength(25, false, false);
    EXPECT_NEAR(Active(s), 25.0, 1e-9);
    EXPECT_EQ(s.Undoer().Count(), steps) << "previews make no step";
    s.Measures().SetActiveLength(30, false, true);
    EXPECT_NEAR(Active(s), 30.0, 1e-9);
    EXPECT_EQ(s.Undoer().Count(), steps + 1);

    s.Undoer().Undo();
    EXPECT_DOUBLE_EQ(s.group->GetMeasureTickDistance(), 30) << "back to before the first value";
    // Redo goes straight to the final value, without stopping at 20 or 25.
    s.Undoer().Redo();
    EXPECT_NEAR(Active(s), 30.0, 1e-9);
}

TEST_F(Calibration, NothingHappensWithoutASensibleLengthOrReading)
{
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Dividing 150 by these gives no usable tick: 0 gives infinity, -3 a negative tick, NaN
    // another NaN and infinity a tick of 0. NaN compares false with everything, so a plain test
    // for length <= 0 would let it through.
    for (double const length : {0.0, -3.0, nan, inf}) {
        MeasurementScene s(false);
        FiveUnits(s);
        std::size_t const steps = s.Undoer().Count();
        s.Measures().SetActiveLength(length, true, true);
        EXPECT_DOUBLE_EQ(s.group->GetMeasureTickDistance(), 30) << length;
        EXPECT_EQ(s.Undoer().Count(), steps) << length;
    }

    // A measurement of no length can never set a tick of 0.
    MeasurementScene s(false);
    s.Add({0, 560}, {0, 560});
    s.Measures().SetActiveLength(10, true, true);
    EXPECT_DOUBLE_EQ(s.group->GetMeasureTickDistance(), 30);
    EXPECT_EQ(s.Undoer().Count(), 0u);

    // Nor does a plane that cannot be measured.
    MeasurementScene t(false);
    auto group = std::make_shared<SurfaceRelations>(&t.Planes(), &t.document, 30, 30, false, nullptr);
    Surface* const unmeasurable = t.AddPlane(support::MakeBox({1000, 600}, {600, 0}, {1400, 0}, 0.2), group);
    t.Measures().DeselectAll();
    // The only measurement in this scene, so it is the active one. It belongs to the new group,
    // which is why that group's tick is checked and not t.group's.
    t.Add({1000, 590}, {1010, 580}, unmeasurable);
    t.Measures().SetActiveLength(10, true, true);
    EXPECT_DOUBLE_EQ(group->GetMeasureTickDistance(), 30);
    EXPECT_EQ(t.Undoer().Count(), 0u);
}

TEST_F(Calibration, AnEditWhoseFirstValueWasRefusedStillUndoesToTheStart)
{
    MeasurementScene s(false);
    FiveUnits(s);
    // The refused 0 is the call that carries the first flag. The state to return to must be kept
    // even so, because the later calls say they are not the first and undo would otherwise have no
    // 30 to restore.
    s.Measures().SetActiveLength(0, true, false);
    s.Measures().SetActiveLength(25, false, false);
    s.Measures().SetActiveLength(30, false, true);
    EXPECT_NEAR(Active(s), 30.0, 1e-9);
    s.Undoer().Undo();
    EXPECT_DOUBLE_EQ(s.group->GetMeasureTickDistance(), 30);
}

} // namespace
