// The drawn controls' clicks followed through the tracking loop with the mouse
// events a user makes, and their panes built from layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/foundation/CIdler.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CTracker.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// One value message reduced to its reason and three numbers, so that a test can compare the whole
// sequence a gesture sends with one ==. The defaulted comparison is exact on the doubles, which
// holds here because the expected values are whole numbers.
struct Step {
    int reason;
    double value, oldValue, startValue;
    bool operator==(const Step&) const = default;
};

// Lets a failed EXPECT_EQ print the steps as numbers instead of raw bytes. It has to stay in the
// same namespace as Step, since that is where the test library's printer looks it up.
std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << "{" << s.reason << ", " << s.value << ", " << s.oldValue << ", " << s.startValue << "}";
}

// Moves the virtual clock on each idle pass of the tracking loop and releases the
// button once the given time has passed, as a user holding the mouse would.
class HeldButton : public CIdler {
public:
    // The release time is counted from the clock at construction, so the object must be made just
    // before the click it is to hold.
    HeldButton(Native::Application* app, double holdFor, Native::Point at)
        : app_(app), at_(at), until_(Native::RunLoop::Main().Now() + holdFor)
    {
        StartRunning(false);
    }
    ~HeldButton() override { StopRunning(); }
    // Each pass moves the clock by 0.04, so a hold of 3.0 ends after about 75 passes. The pass
    // counter grows only while the time is not yet reached; its cap of 5000 passes, 200 on the
    // clock, still sends the release if the time never comes, so the loop cannot spin for good.
    bool DoProcess() override
    {
        Native::RunLoop::Main().AdvanceClock(0.04);
        if (!released_ && (Native::RunLoop::Main().Now() >= until_ || ++passes_ > 5000)) {
            Native::Event e;
            e.type = Native::EventType::LeftMouseUp;
            e.location = at_;
            app_->ReceiveEvent(e);
            // One release per object: without this flag each later pass would queue another
            // mouse-up, and a following click would pick it up.
            released_ = true;
        }
        return true;
    }

private:
    Native::Application* app_;
    Native::Point at_;
    double until_;
    bool released_ = false;
    int passes_ = 0;
};

// The owner's content starts at global (100, 500); a screen 900 high.
class DrawnTracking : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // An event left in the queue would be read by the tracking loop as part of the test's own
        // gesture.
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        app->DiscardEvents(Native::kAnyEvent);
        // The next test's clock starts again from the beginning.
        CTracker::SetLastIdlePass(0);
        PaneTest::TearDown();
    }
    // Turns an owner point, with y growing downwards, into a screen location with y growing
    // upwards. The point (150, 7) becomes (250, 900 - 507) = (250, 393).
    static Native::Point Screen(double x, double y) { return {100 + x, 900 - (500 + y)}; }
    // Queues an event ahead of time. The tests post the drags and the release first and call Click
    // afterwards, because Click runs the tracking through to the release before it returns; the
    // events are taken in the order they were posted.
    void Post(Native::EventType type, double x, double y)
    {
        Native::Event e;
        e.type = type;
        e.location = Screen(x, y);
        app->ReceiveEvent(e);
    }
    // A left click at a point of the owner, as the pane receives it.
    CMouseClick Click(CPane& pane, double x, double y)
    {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = Screen(x, y);
        e.timestamp = Native::RunLoop::Main().Now();
        CMouseClick c(&e, kMsg_MouseDown);
        CPointD p = c.GetPosition();
        // The click made from the event carries a global position, while the pane's Click expects
        // its own coordinates. The conversion rewrites p in place, so it must come before
        // SetPosition.
        pane.GlobalToLocal(p);
        c.SetPosition(p);
        pane.Orient();
        pane.ClipView();
        return c;
    }
    // Copies the recorded messages in the order they arrived, dropping everything but the numbers
    // the tests compare.
    std::vector<Step> Steps()
    {
        std::vector<Step> out;
        for (const auto& m : Messages())
            out.push_back({m.reason, m.value, m.oldValue, m.startValue});
        return out;
    }
};

TEST_F(DrawnTracking, AHeldPagePressOnADrawnBarRepeatsUntilTheThumbReachesThePointer)
{
    auto* bar =
        new CCustomScrollbar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/bar"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 50, 0, 100, 10, true);
    // The track runs 14..186 and the thumb is 16 long: a value v puts it at
    // 14 + round(v / 100 x 156), so the thumb covers x = 150 from v = 80 (139..155).
    HeldButton held(app, 3.0, Screen(150, 7));
    // The button object already exists here, and its idle passes are what move time on and end the
    // press while this call is still running.
    bar->Click(Click(*bar, 150, 7));
    // The press opens with 6, then each repeat adds 10 and sends 7 with the previous value as the
    // old one. At 70 the thumb covers 14 + 109 = 123 to 139, short of 150, so one more step
    // follows; at 80 it covers the pointer and the steps stop although the button is still down.
    // The closing 2 and 8 give 50, the value at the press, as the old value.
    const std::vector<Step> expected = {{6, 50, 50, 50}, {7, 60, 50, 50}, {7, 70, 60, 50},
                                        {7, 80, 70, 50}, {2, 80, 50, 50}, {8, 80, 50, 50}};
    EXPECT_EQ(Steps(), expected);
    // The pressed part must be cleared by the end of tracking, or the bar would go on showing a
    // held part.
    EXPECT_EQ(kScrollbarPart_None, bar->GetPressedPart());
}

TEST_F(DrawnTracking, ADrawnBarIgnoresClicksWhenItHasNoRangeOrIsDisabled)
{
    auto* empty =
        new CCustomScrollbar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/empty"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 0, 0, 0, 0, true);
    // Queued so that a bar which wrongly started tracking would find a release and fail the check
    // below, instead of waiting for one without end.
    Post(Native::EventType::LeftMouseUp, 150, 7);
    empty->Click(Click(*empty, 150, 7));
    auto* disabled =
        new CCustomScrollbar(*owner, CRectL(0, 20, 200, 35), CFlags<unsigned int>(), CFlags<unsigned int>(),
                             CObjID("test/off"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 50, 0, 100, 10, true);
    disabled->Disable();
    // The second bar's top is at 20, so 27 in the owner is 7 inside the bar, the same height as in
    // the first click. It has a real range, which leaves being disabled as the reason for its
    // silence.
    disabled->Click(Click(*disabled, 150, 27));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DrawnTracking, AClickOnASliderTrackJumpsThereAndReportsThroughTheRelease)
{
    // A Standard slider 100 wide over 0..87: position 6 + v for value v.
    auto* slider = new CVelmoraSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                      CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 10, 0, 87);
    // The drag and the release wait in the queue while the press at 50 is handled, so the press
    // must have its own effect before the drag to 60 is read.
    Post(Native::EventType::LeftMouseDragged, 60, 6);
    Post(Native::EventType::LeftMouseUp, 60, 6);
    slider->Click(Click(*slider, 50, 6));
    // The press at 50 gives 50 - 6 = 44 and the drag to 60 gives 54. Each 7 carries the value
    // before it as the old value and 10 as the start; the final 2 and 8 span the whole gesture,
    // from 10 to 54.
    const std::vector<Step> expected = {
        {6, 10, 10, 10}, {7, 44, 10, 10}, {7, 54, 44, 10}, {2, 54, 10, 10}, {8, 54, 10, 10}};
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(54, slider->GetValue());
}

TEST_F(DrawnTracking, ADialDragFollowsTheMouseAroundTheCentre)
{
    auto* dial = new CAngleSlider(*owner, CRectL(0, 0, 36, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/dial"), CFlags<unsigned int>(), 0, 360, 0, 0, 360);
    // The centre is (18, 18): straight up is 90 degrees, straight left 180.
    Post(Native::EventType::LeftMouseDragged, 2, 18);
    Post(Native::EventType::LeftMouseUp, 2, 18);
    // The point (18, 2) lies above the centre because y grows downwards, so the press alone turns
    // the dial to 90. The queued drag to (2, 18), left of the centre, then gives 180: values grow
    // counterclockwise here.
    dial->Click(Click(*dial, 18, 2));
    const std::vector<Step> expected = {{6, 0, 0, 0}, {7, 90, 0, 0}, {7, 180, 90, 0}, {2, 180, 0, 0}, {8, 180, 0, 0}};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(DrawnTracking, LayoutsBuildTheDrawnControlsWithTheirMeasuredSizes)
{
    // Each row holds a layout text, the builder its class name must lead to and the size measured
    // when the text gives no width or height. A range of 100 has 101 positions, so 13 + 100 = 113.
    // A range of 1000 without slider_positions gets 303 positions rather than 1001, and with 201
    // asked for it is 13 + 200 = 213 long, here as the height because the control is upright.
    struct Case {
        const char* text;
        CViewBuilderBase* builder;
        int width, height;
    } cases[] = {
        {"CCustomScrollbar(scrollbar_style: 2, slider_orientation: 1);", CCustomScrollbar::GetBuilder(), 64, 15},
        {"CCustomScrollbar(scrollbar_style: 3, slider_orientation: 2);", CCustomScrollbar::GetBuilder(), 11, 64},
        {"CCustomScrollbar(scrollbar_style: 3);", CCustomScrollbar::GetBuilder(), 11, 11},
        // 13 pixels of a Standard slider's ends plus one per position beyond the first.
        {"CVelmoraSlider(slider_maximum: 100);", CVelmoraSlider::GetBuilder(), 113, 12},
        {"CVelmoraSlider(slider_maximum: 1000);", CVelmoraSlider::GetBuilder(), 13 + 302, 12},
        {"CVelmoraSlider(slider_maximum: 1000, slider_positions: 201, control_orient: 2);",
         CVelmoraSlider::GetBuilder(), 12, 213},
        {"CAngleSlider();", CAngleSlider::GetBuilder(), 36, 36},
    };
    for (const Case& c : cases) {
        CExpressView ev;
        std::unique_ptr<CView> made(ev.MakePane(c.text, *owner));
        ASSERT_NE(nullptr, made) << c.text;
        // Takes the characters before the bracket as the class name, so "CAngleSlider();" gives
        // its first 12 characters.
        const std::string name(c.text, std::string(c.text).find('('));
        EXPECT_EQ(c.builder, CViewBuilderBase::GetBuilder(name.c_str())) << c.text;
        const CRectL b = made->GetBounds();
        EXPECT_EQ(c.width, b.right - b.left) << c.text;
        EXPECT_EQ(c.height, b.bottom - b.top) << c.text;
    }
    CExpressView ev;
    // A class name the layouts do not know yields a null pane rather than a pane of some default
    // kind.
    EXPECT_EQ(nullptr, ev.MakePane("CCustomSlider();", *owner));
}

TEST_F(DrawnTracking, LayoutNumbersReachTheModels)
{
    CExpressView ev;
    std::unique_ptr<CView> bar(ev.MakePane("CCustomScrollbar(width: 100, height: 15, slider_value: 30, slider_maximum: "
                                           "90, scroll_page: 9, scroll_button_increment: 3);",
                                           *owner));
    // MakePane hands back a base pointer, so the getters need a cast. The unique_ptr keeps the
    // ownership and b must not be deleted.
    auto* b = dynamic_cast<CCustomScrollbar*>(bar.get());
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(30, b->GetValue());
    EXPECT_EQ(90, b->GetMaximum());
    EXPECT_EQ(9, b->GetPage());
    EXPECT_EQ(3, b->GetButtonInc());
    // The text sets the page and the button increment but no page increment, so this is the
    // default, independent of the page of 9.
    EXPECT_EQ(10, b->GetPageInc());
    EXPECT_TRUE(b->IsHorizontal());

    CExpressView ev2;
    std::unique_ptr<CView> dial(ev2.MakePane(
        "CAngleSlider(slider_maximum: 100, slider_value: 150, angle_range: 270, angle_slider_clockwise: true);",
        *owner));
    auto* d = dynamic_cast<CAngleSlider*>(dial.get());
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(270, d->GetAngleRange());
    EXPECT_TRUE(d->GetOptions().IsSet(kAngleSlider_CW));
    EXPECT_EQ(50, d->GetValue()); // 150 wraps round 0..100
}

} // namespace
