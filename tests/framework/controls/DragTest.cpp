/*
 * Drives SliderDrag, ScrollbarDrag and AngleSliderDrag by hand: points, modifiers and times come
 * from the test, so no event loop or real waiting is involved. A drag runs through Begin, then
 * Change or Idle, then End, and the messages collected by PaneTest are compared as steps. Reason 6
 * opens a drag, 7 reports a change during it and 8 closes it; 2 comes just before 8 when the final
 * value differs from the start. A cancelled drag returns to the start value with a 7 and sends no
 * 2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/drawn/ScrollbarDrag.h"
#include "framework/controls/drawn/SliderDrag.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// One message as plain numbers. During a drag oldValue is the value just before the step, while
// startValue stays at the value the drag began with.
struct Step {
    int reason;
    double value, oldValue, startValue;
    bool operator==(const Step&) const = default;
};

// Lets a failed comparison print readable steps; it must stay in the namespace of Step, where the
// test library looks it up.
std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << "{" << s.reason << ", " << s.value << ", " << s.oldValue << ", " << s.startValue << "}";
}

class Drag : public PaneTest {
protected:
    std::vector<Step> Steps()
    {
        std::vector<Step> out;
        for (const auto& m : Messages())
            out.push_back({m.reason, m.value, m.oldValue, m.startValue});
        return out;
    }
    // A Standard slider 100 wide over 0..87, a pixel a value from position 6.
    CVelmoraSlider* Slider(double value)
    {
        return new CVelmoraSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, value, 0, 87);
    }
    CCustomScrollbar* Bar()
    {
        return new CCustomScrollbar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                    CObjID("test/bar"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 50, 0, 100, 10,
                                    true);
    }
    // The range is in degrees and the value runs over 0..100, so on a full dial of 360 a quarter
    // turn is worth 25.
    CAngleSlider* Dial(double range, double value)
    {
        return new CAngleSlider(*owner, CRectL(0, 0, 36, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/dial"), CFlags<unsigned int>(0), 0, range, value, 0, 100);
    }
    const CKeyboardMod none{};
    const CKeyboardMod shift{CKeyboardMod::kShift};
    // The base for the repeat times; the tests add seconds to it rather than wait.
    const CSystemTime t0{100};
};

TEST_F(Drag, ATrackClickJumpsThereAndSendsSixThenSeven)
{
    CVelmoraSlider* s = Slider(20);
    SliderDrag drag(*s);
    // The indicator of 20 stands at 26, so 60 hits the bare track. The value jumps to 60 - 6 = 54
    // at once, within Begin.
    drag.Begin(CPointD(60, 6), none, t0);
    EXPECT_EQ(54.0, s->GetValue());
    EXPECT_EQ((std::vector<Step>{{6, 20, 20, 20}, {7, 54, 20, 20}}), Steps());
    drag.End(false, none, t0);
    // Reason 2 sums up the whole drag, from 20 to 54, whatever steps lay between.
    EXPECT_EQ((Step{2, 54, 20, 20}), Steps()[2]);
    EXPECT_EQ((Step{8, 54, 20, 20}), Steps()[3]);
    EXPECT_FALSE(s->GetStateBits().IsSet(CCustomSlider::kState_Tracking));
}

TEST_F(Drag, LeavingTheDragAreaReturnsToTheStartAndComingBackResumes)
{
    CVelmoraSlider* s = Slider(20);
    SliderDrag drag(*s);
    drag.Begin(CPointD(60, 6), none, t0);
    // The drag area reaches 50 beyond the slider vertically and 100 horizontally. With a bottom of
    // 12, 62 is out and 61 is in; with a right edge of 100, 199 is in, and on the left -101 is
    // out.
    drag.Change(CPointD(60, 62), false, none, t0); // bottom + 50
    EXPECT_EQ(20.0, s->GetValue());
    EXPECT_FALSE(drag.InDrag());
    drag.Change(CPointD(199, 61), false, none, t0); // still inside: pinned to the last position
    EXPECT_EQ(87.0, s->GetValue());
    drag.Change(CPointD(-101, 6), false, none, t0);
    EXPECT_EQ(20.0, s->GetValue());
    const std::vector<Step> expected = {
        {6, 20, 20, 20}, {7, 54, 20, 20}, {7, 20, 54, 20}, {7, 87, 20, 20}, {7, 20, 87, 20}};
    EXPECT_EQ(expected, Steps());
}

TEST_F(Drag, ShiftAloneSendsSevenAndAStillClickOnlySixAndEight)
{
    CVelmoraSlider* s = Slider(20); // indicator at 26
    SliderDrag drag(*s);
    // The offset of the grab is kept: 24 + 2 is still position 26, so the value stays 20.
    drag.Begin(CPointD(24, 6), none, t0); // grabbed 2 left of its position: no jump
    // The point is the same and only the modifiers changed, which is enough for a 7 with an
    // unchanged value.
    drag.Change(CPointD(24, 6), true, shift, t0);
    drag.End(false, shift, t0);
    EXPECT_EQ((std::vector<Step>{{6, 20, 20, 20}, {7, 20, 20, 20}, {8, 20, 20, 20}}), Steps());
}

TEST_F(Drag, AValueBetweenPositionsSnapsOnTheIndicator)
{
    CVelmoraSlider* s = Slider(20.4);
    SliderDrag drag(*s);
    // 20.4 is drawn at whole position 26, and that position reads back as 20. The mere press
    // therefore changes the value, and End reports it with a 2.
    drag.Begin(CPointD(26, 6), none, t0);
    drag.End(false, none, t0);
    EXPECT_EQ((std::vector<Step>{{6, 20.4, 20.4, 20.4}, {7, 20, 20.4, 20.4}, {2, 20, 20.4, 20.4}, {8, 20, 20.4, 20.4}}),
              Steps());
}

TEST_F(Drag, ACancelledSliderDragPutsBackTheStartWithoutReasonTwo)
{
    CVelmoraSlider* s = Slider(20);
    SliderDrag drag(*s);
    drag.Begin(CPointD(60, 6), none, t0);
    // Idle on a held slider sends reason 9 without touching the value.
    drag.Idle(none, t0);
    drag.End(true, none, t0);
    EXPECT_EQ(20.0, s->GetValue());
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(5u, steps.size());
    EXPECT_EQ(9, steps[2].reason);
    EXPECT_EQ((Step{7, 20, 54, 20}), steps[3]);
    EXPECT_EQ((Step{8, 20, 20, 20}), steps[4]);
}

TEST_F(Drag, ADragThatNeverReachesTheTrackSendsNothing)
{
    // A Block slider 30 high is hit only within 18 of its bottom.
    auto* s = new CVelmoraSlider(*owner, CRectL(0, 0, 100, 30), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                 CObjID("test/block"), kSlider_Block, kControlSize_Normal, kControlOrient_Horizontal,
                                 kTicks_None, 0, 20, 0, 87);
    SliderDrag drag(*s);
    // The slider is 30 high, so the part that can be hit starts at 12. Both 5 and 11 lie above it,
    // the drag never opens, and End has nothing to close.
    drag.Begin(CPointD(60, 5), none, t0);
    drag.Change(CPointD(70, 11), false, none, t0);
    drag.End(false, none, t0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(20.0, s->GetValue());
}

TEST_F(Drag, AScrollbarPagePressRepeatsUntilTheThumbReachesThePointer)
{
    CCustomScrollbar* bar = Bar();
    ScrollbarDrag drag(*bar);
    // 150 lies beyond the thumb at 92..108, so Begin pages by 10 at once, from 50 to 60.
    ASSERT_TRUE(drag.Begin(CPointD(150, 7), none, t0));
    EXPECT_EQ(kScrollbarPart_PageInc, bar->GetPressedPart());
    // Too early: the first repeat comes somewhere after 0.3 and no later than 0.334 seconds.
    drag.Idle(CSystemTime(100.3), none);
    drag.Idle(CSystemTime(100.334), none);
    // The second repeat gives 80. The track of 172 less the thumb of 16 leaves 156 positions; 80
    // percent of that is 125, and 14 + 125 = 139, so the thumb covers 150 and paging stops.
    drag.Idle(CSystemTime(100.334 + 0.167), none); // the thumb now covers 139..155
    EXPECT_EQ(kScrollbarPart_None, drag.CurrentPart());
    EXPECT_EQ(kScrollbarPart_None, bar->GetPressedPart());
    // Much later, yet no further page: the part under the pointer is gone.
    drag.Idle(CSystemTime(103), none);
    drag.End(false, none, CSystemTime(103));
    const std::vector<Step> expected = {{6, 50, 50, 50}, {7, 60, 50, 50}, {7, 70, 60, 50},
                                        {7, 80, 70, 50}, {2, 80, 50, 50}, {8, 80, 50, 50}};
    EXPECT_EQ(expected, Steps());
}

TEST_F(Drag, AnArrowOffItsPartPausesAndResumes)
{
    CCustomScrollbar* bar = Bar();
    ScrollbarDrag drag(*bar);
    // The arrow occupies 186..200 and steps by 1 on the press itself.
    drag.Begin(CPointD(193, 7), none, t0);
    EXPECT_EQ(51.0, bar->GetValue());
    // Off the arrow the pressed part clears and idling does nothing, but the drag goes on and
    // resumes on return.
    drag.Change(CPointD(100, 7), false, none, t0);
    EXPECT_EQ(kScrollbarPart_None, bar->GetPressedPart());
    drag.Idle(CSystemTime(101), none);
    EXPECT_EQ(51.0, bar->GetValue());
    drag.Change(CPointD(190, 3), false, none, t0);
    EXPECT_EQ(kScrollbarPart_IncArrow, bar->GetPressedPart());
    drag.Idle(CSystemTime(101.1), none);
    EXPECT_EQ(52.0, bar->GetValue());
}

TEST_F(Drag, ACancelledThumbDragReportsTheStartValueAndNoReasonTwo)
{
    CCustomScrollbar* bar = Bar();
    ScrollbarDrag drag(*bar);
    // The thumb of 50 stands at position 78, so the move of 20 below leads to position 98.
    ASSERT_TRUE(drag.Begin(CPointD(100, 7), none, t0));
    EXPECT_EQ(kScrollbarPart_Thumb, bar->GetPressedPart());
    drag.Change(CPointD(120, 7), false, none, t0); // position 98 of 156: 62.8, whole
    EXPECT_EQ(63.0, bar->GetValue());
    drag.End(true, none, t0);
    EXPECT_EQ((std::vector<Step>{{6, 50, 50, 50}, {7, 63, 50, 50}, {7, 50, 63, 50}, {8, 50, 50, 50}}), Steps());
    EXPECT_EQ(kScrollbarPart_None, bar->GetPressedPart());
}

TEST_F(Drag, AThumbClickWithoutMovingSendsSixAndEight)
{
    CCustomScrollbar* bar = Bar();
    ScrollbarDrag drag(*bar);
    drag.Begin(CPointD(95, 2), none, t0);
    // No movement from the grab point, so the value is not recomputed and no 7 is sent.
    drag.Change(CPointD(95, 2), false, none, t0);
    drag.End(false, none, t0);
    EXPECT_EQ((std::vector<Step>{{6, 50, 50, 50}, {8, 50, 50, 50}}), Steps());
}

TEST_F(Drag, AClickOnABarWithoutRangeOrPartTracksNothing)
{
    CCustomScrollbar* bar = Bar();
    ScrollbarDrag drag(*bar);
    // 250 is outside the bar, which is 200 wide. Begin returns false and no opening 6 goes out.
    EXPECT_FALSE(drag.Begin(CPointD(250, 7), none, t0));
    EXPECT_TRUE(Steps().empty());
}

TEST_F(Drag, TheDialFollowsTheMousesDirectionWhereverItGoes)
{
    CAngleSlider* dial = Dial(360, 0);
    AngleSliderDrag drag(*dial);
    // The centre is (18, 18), so this point is at 180 degrees: 180 / 360 of 100 is 50.
    drag.Begin(CPointL(2, 18), none, t0); // left of the centre: half the range
    EXPECT_EQ(50.0, dial->GetValue());
    drag.Change(CPointL(18, 0), false, none, t0); // up: a quarter
    drag.Change(CPointL(200, 18), false, none, t0); // far off to the right: 0
    drag.End(false, none, t0);
    // The drag ends on its starting value 0, so there is no 2 although the value moved in between.
    const std::vector<Step> expected = {{6, 0, 0, 0}, {7, 50, 0, 0}, {7, 25, 50, 0}, {7, 0, 25, 0}, {8, 0, 0, 0}};
    EXPECT_EQ(expected, Steps());
}

TEST_F(Drag, TheDeadQuarterOfTheDialSnapsToItsNearerEnd)
{
    CAngleSlider* dial = Dial(270, 50);
    AngleSliderDrag drag(*dial);
    // The range stops at 270, leaving 270..360 dead. Its middle is 315: 300 is nearer to 270 and
    // gives 100, while 330 is nearer to 360 and gives 0.
    drag.Begin(CPointL(28, 35), none, t0); // 300 degrees: the maximum's end
    EXPECT_EQ(100.0, dial->GetValue());
    drag.Change(CPointL(35, 28), false, none, t0); // 330 degrees: the minimum's end
    EXPECT_EQ(0.0, dial->GetValue());
    drag.End(true, none, t0);
    EXPECT_EQ(50.0, dial->GetValue());
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(5u, steps.size());
    EXPECT_EQ((Step{7, 50, 0, 50}), steps[3]);
    EXPECT_EQ((Step{8, 50, 50, 50}), steps[4]);
}

TEST_F(Drag, ADialDragStartedOffTheDialBeginsWhenItReachesIt)
{
    CAngleSlider* dial = Dial(360, 10);
    AngleSliderDrag drag(*dial);
    // 40 is off the dial, which is 36 wide. Nothing is sent until a Change lands on it; that
    // Change then sends both the opening 6 and the first 7.
    drag.Begin(CPointL(40, 18), none, t0);
    EXPECT_TRUE(Steps().empty());
    drag.Change(CPointL(18, 34), false, none, t0); // down: three quarters
    drag.End(false, none, t0);
    const std::vector<Step> expected = {{6, 10, 10, 10}, {7, 75, 10, 10}, {2, 75, 10, 10}, {8, 75, 10, 10}};
    EXPECT_EQ(expected, Steps());
}

} // namespace
