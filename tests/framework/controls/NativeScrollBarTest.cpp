// The native scroll bar clicked through its partner on the headless back end: the
// gestures' value messages, its presentation of the model and its paint.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// The part of a value message these tests compare. In a drag, oldValue is the value before the
// message and startValue the one the gesture began with.
struct Step {
    int reason;
    double value, oldValue, startValue;
    // The doubles are compared exactly, so a reported value has to be the whole number expected.
    bool operator==(const Step&) const = default;
};

// Lets a failed comparison print the steps as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << "{" << s.reason << ", " << s.value << ", " << s.oldValue << ", " << s.startValue << "}";
}

// A horizontal bar across the owner (300 x 200) at y 50..65, over 0..100 with a page
// of 10: arrows of 15 at the ends, a slot of 270, a knob of 270 x 10 / 110 = 24.5.
class NativeScrollBar : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // The partner's tracking loops read this queue, so a leftover event would become part of
        // the first gesture.
        app->DiscardEvents(Native::kAnyEvent);
        bar = new CScrollBar(*owner, CRectL(0, 50, 300, 65), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/scrollbar"), kSlider_Horizontal, 50, 0, 100, 10);
    }
    void TearDown() override
    {
        // The callbacks hold this fixture and post to the application, so the timers go before
        // either is torn down.
        timers.clear();
        app->DiscardEvents(Native::kAnyEvent);
        PaneTest::TearDown();
    }
    Native::ScrollBar* Partner() const { return dynamic_cast<Native::ScrollBar*>(bar->GetPartner()); }
    Native::Event At(Native::EventType type, double x, double y) const
    {
        Native::Window* w = owner->GetOSWindow();
        Native::Event e;
        e.type = type;
        // The owner is 200 high and the platform counts y upwards, so y 57 in the bar becomes 143.
        e.location = {x, 200 - y};
        e.windowNumber = w->Number();
        return e;
    }
    // Presses as the loop delivers it, with the rest of the gesture queued behind: the
    // partner's loops read the queue.
    void Press(double x, double y, const std::vector<Native::Event>& then)
    {
        // What the last gesture's loop left, such as its release, reaches the controls first.
        while (Native::EventRef left = app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true))
            Native::DispatchToControls(*owner->GetOSWindow(), *left);
        // The press goes in first and is the only event taken out again below; the rest must
        // already be waiting when the dispatch starts the partner's loop.
        app->ReceiveEvent(At(Native::EventType::LeftMouseDown, x, y));
        for (const Native::Event& e : then)
            app->ReceiveEvent(e);
        Native::EventRef down = app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true);
        ASSERT_TRUE(down);
        Native::DispatchToControls(*owner->GetOSWindow(), *down);
    }
    // Call this before Press, which does not return until the gesture is over. The event then
    // arrives while the partner is tracking.
    void Later(double delay, const Native::Event& e)
    {
        timers.push_back(
            std::make_unique<Native::Timer>(delay, false, [this, e](Native::Timer&) { app->ReceiveEvent(e); }));
        timers.back()->Schedule(Native::kCommonRunLoopModes);
    }
    std::vector<std::unique_ptr<Native::Timer>> timers;
    std::vector<Step> Steps()
    {
        std::vector<Step> out;
        for (const auto& m : Messages())
            out.push_back({m.reason, m.value, m.oldValue, m.startValue});
        return out;
    }
    CScrollBar* bar = nullptr;
};

TEST_F(NativeScrollBar, TheModelPlacesTheKnob)
{
    Native::ScrollBar* p = Partner();
    ASSERT_NE(nullptr, p);
    // The position is (50 - 0) / 100, and the knob's share is the page over range plus page, 10 /
    // (100 + 10).
    EXPECT_DOUBLE_EQ(0.5, p->KnobPosition());
    EXPECT_DOUBLE_EQ(10.0 / 110, p->KnobProportion());
    EXPECT_TRUE(p->IsEnabled());
    // An empty range has nowhere to scroll, so the knob fills the slot and the partner is
    // disabled.
    bar->SetParameters(0, 0, 0, 0);
    EXPECT_EQ(1, p->KnobProportion());
    EXPECT_FALSE(p->IsEnabled());
}

TEST_F(NativeScrollBar, AKnobPressedWithoutMovingSendsSixTwoAndEight)
{
    // The knob starts at 15 + 0.5 x (270 - 24.5).
    Press(150, 57, {At(Native::EventType::LeftMouseUp, 150, 57)});
    // The press at 150 falls on the knob, which reaches from 137.75 to about 162. Reason 6 opens
    // the gesture, 2 gives the final value and 8 closes it; no 7 appears because the value never
    // moved.
    const std::vector<Step> expected = {{6, 50, 50, 50}, {2, 50, 50, 50}, {8, 50, 50, 50}};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(NativeScrollBar, AKnobDraggedAlongTheBarReportsTheValuesItPasses)
{
    // 245.5 pixels of free slot for 100 values.
    // Queued drags pile up into the latest, so the move comes a moment later.
    Later(0.05, At(Native::EventType::LeftMouseDragged, 150 + 245.5 / 4, 57));
    Later(0.1, At(Native::EventType::LeftMouseUp, 150 + 245.5 / 4, 57));
    // The first drag stays on the spot. The later one covers 245.5 / 4 pixels, a quarter of the
    // free slot and so 25 of the 100 values, which takes 50 to 75.
    Press(150, 57, {At(Native::EventType::LeftMouseDragged, 150, 57)});
    // The old value stays at 50 through the move and the final report and becomes 75 only in the
    // closing message; the start value never changes.
    const std::vector<Step> expected = {{6, 50, 50, 50}, {7, 75, 50, 50}, {2, 75, 50, 50}, {8, 75, 75, 50}};
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(75, bar->GetValue());
}

TEST_F(NativeScrollBar, APageClickStepsOnceWhileTheButtonIsHeld)
{
    // At 30 the press is past the arrow, which ends at 15, and before the knob at 137.75. That is
    // the page area, which moves the value down by one page of 10.
    Press(30, 57, {At(Native::EventType::LeftMouseDragged, 30, 57), At(Native::EventType::LeftMouseUp, 30, 57)});
    // A page click sends the final value alone, without the 6 and 8 that frame a drag or an arrow
    // press.
    const std::vector<Step> once = {{2, 40, 50, 50}};
    EXPECT_EQ(Steps(), once);
    EXPECT_DOUBLE_EQ(0.4, Partner()->KnobPosition());
    EXPECT_EQ(40, bar->GetValue());
}

TEST_F(NativeScrollBar, AnArrowPressWithAnIncrementOfZeroSendsOnlySixAndEight)
{
    // An increment of 0.2 acts as zero here, so the press is opened and closed but no value is
    // reported between.
    bar->SetButtonInc(0.2);
    Press(5, 57, {At(Native::EventType::LeftMouseUp, 5, 57)});
    const std::vector<Step> expected = {{6, 50, 50, 50}, {8, 50, 50, 50}};
    EXPECT_EQ(Steps(), expected);
    Messages().clear();
    bar->SetButtonInc(1);
    // The right arrow covers 285 to 300, so this press steps the value up by 1.
    Press(295, 57, {At(Native::EventType::LeftMouseUp, 295, 57)});
    const std::vector<Step> stepped = {{6, 50, 50, 50}, {7, 51, 50, 50}, {2, 51, 50, 50}, {8, 51, 51, 50}};
    EXPECT_EQ(Steps(), stepped);
}

TEST_F(NativeScrollBar, StoredParametersLeaveThePartnerAloneAndTheKnobIsPaintedInItsThemeColour)
{
    Native::ScrollBar* p = Partner();
    // The pending paint is done first, so a later request for display can only come from
    // SetParameters.
    p->DisplayIfNeeded();
    ASSERT_FALSE(p->NeedsDisplay());
    // These are the values the bar was built with, and setting them again must not cause a
    // repaint.
    bar->SetParameters(50, 0, 100, 10);
    EXPECT_FALSE(p->NeedsDisplay());
    bar->SetParameters(20, 0, 100, 10);
    EXPECT_TRUE(p->NeedsDisplay());
    p->DisplayIfNeeded();
    // The knob now starts at 15 + 0.2 x 245.5 = 64.1; its middle is inside the capsule.
    const std::uint32_t knob = CDrawTools::Get()->Color_ScrollBarKnob().Value() & 0xFFFFFF;
    const std::uint32_t slot = CDrawTools::Get()->Color_ScrollBarBackground().Value() & 0xFFFFFF;
    Native::Window* w = owner->GetOSWindow();
    // The knob spans about 64.1 to 88.6 with its middle near 76, while 200 lies in the bare slot
    // before the right arrow at 285. The top byte of 0xFF expects opaque pixels.
    EXPECT_EQ(0xFF000000u | knob, w->PixelAt(76, 57));
    EXPECT_EQ(0xFF000000u | slot, w->PixelAt(200, 57));
}

TEST_F(NativeScrollBar, LayoutsBuildItAndMeasureItsThickness)
{
    struct Case {
        const char* text;
        int width, height;
    } cases[] = {{"CScrollBar(slider_orientation: 1);", 64, 15},
                 {"CScrollBar(slider_orientation: 2);", 15, 64},
                 {"CScrollBar();", 15, 15}};
    // An orientation gives a length of 64 along the bar and a thickness of 15 across it. Without
    // one, both sides measure 15.
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CView> made(ev.MakePane(c.text, *owner));
        ASSERT_NE(nullptr, dynamic_cast<CScrollBar*>(made.get())) << c.text;
        const CRectL b = made->GetBounds();
        EXPECT_EQ(c.width, b.right - b.left) << c.text;
        EXPECT_EQ(c.height, b.bottom - b.top) << c.text;
    }
    // The builder found under the class name must be the very object the class hands out, or
    // layouts would build through another.
    EXPECT_EQ(CScrollBar::GetBuilder(), CViewBuilderBase::GetBuilder("CScrollBar"));
}

} // namespace

namespace {

TEST_F(NativeScrollBar, ThePartActionsStepByTheirIncrementsAndReportAsATrack)
{
    bar->SetButtonInc(3);
    bar->SetPageInc(20);
    struct Case {
        short part;
        // Parts 20 and 21 step by the button increment, 50 - 3 and 50 + 3. Parts 22 and 23 step by
        // the page increment, 50 - 20 and 50 + 20.
        double value;
    } cases[] = {{20, 47}, {21, 53}, {22, 30}, {23, 70}};
    for (const Case& c : cases) {
        // The last part moved the value, so it is put back to 50 before the messages are cleared
        // and the next part is tried.
        bar->SetParameters(50, 0, 100, 10);
        Messages().clear();
        CNumber values[3] = {50, 50, 50};
        TTrackData data;
        // Actions 1, 2 and 3 in this order make up one track and together send four messages. The
        // closing one still gives 50 as the old value, unlike the one after a drag through the
        // partner.
        bar->HandleAction(ETrackAction(1), data, values, c.part);
        bar->HandleAction(ETrackAction(2), data, values, c.part);
        bar->HandleAction(ETrackAction(3), data, values, c.part);
        const std::vector<Step> expected = {
            {6, 50, 50, 50}, {7, c.value, 50, 50}, {2, c.value, 50, 50}, {8, c.value, 50, 50}};
        EXPECT_EQ(Steps(), expected) << c.part;
        EXPECT_EQ(c.value, bar->GetValue()) << c.part;
    }
    // At the end nothing moves and only the start and end are told.
    bar->SetParameters(100, 0, 100, 10);
    Messages().clear();
    // Part 23 would step from 100 to 120, but the value is held at the maximum of 100, so there is
    // no change to report.
    CNumber values[3] = {100, 100, 100};
    TTrackData data;
    for (int action : {1, 2, 3})
        bar->HandleAction(ETrackAction(action), data, values, 23);
    const std::vector<Step> still = {{6, 100, 100, 100}, {8, 100, 100, 100}};
    EXPECT_EQ(Steps(), still);
}

} // namespace
