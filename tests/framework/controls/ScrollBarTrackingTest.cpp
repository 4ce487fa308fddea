/*
 * Drives the mouse tracking of a scroll bar through a headless application and compares the
 * reports it sends. FakeScroller stands for the drawn control and FakeBar for both the bar and its
 * value model, so a test can read the knob, the stored value and the list of reports afterwards. A
 * test presses the button, schedules the drags and the release on timers, and then calls a
 * tracking function that handles them as they arrive. PageClick needs none of this and is called
 * directly.
 */
#include "framework/controls/native/ScrollBarTracking.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Timer.h"

using namespace Kalvex;
using namespace Kalvex::ScrollBarTracking;

namespace {

// A horizontal scroller 200 wide: arrows of 15 at both ends (left line up, right
// line down), the slot between, page parts either side of the knob.
class FakeScroller : public Scroller {
public:
    bool IsVertical() const override { return false; }
    // Only the horizontal coordinate counts, so the events at height 300 still hit. The page parts
    // meet at a fixed 100 wherever the knob is, and the knob itself is never returned.
    int TestPart(const CPointD& p) const override
    {
        if (p.h < 0 || p.h >= 200)
            return 0;
        if (p.h < 15)
            return kLineUp;
        if (p.h >= 185)
            return kLineDown;
        return p.h < 100 ? kPageUp : kPageDown;
    }
    double SlotLength() const override { return 100; }
    double KnobLength() const override { return 20; }
    double KnobPosition() const override { return knob; }
    void SetKnobPosition(double position) override { knob = position; }
    void SetHitPart(int part) override { hitPart = part; }
    void SetHighlight(bool on) override
    {
        highlight = on;
        // Remembers a highlight that has been switched off again by the time the test looks.
        everHighlighted |= on;
    }
    double knob = 0;
    int hitPart = -1;
    bool highlight = false, everHighlighted = false;
};

struct Report {
    int reason;
    double value, oldValue, startValue;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Report& r)
{
    return os << "{" << r.reason << ", " << r.value << ", " << r.oldValue << ", " << r.startValue << "}";
}

class FakeBar : public Bar, public CScrollbarControl {
public:
    FakeBar(double value, double minimum, double maximum, double buttonInc, double pageInc)
        : CScrollbarControl(value, minimum, maximum, 0, buttonInc, pageInc)
    {}
    CObjID ID() const override { return CObjID(); }
    void ID(CObjID) override {}
    void SetParameters(CNumber, CNumber, CNumber, CNumber) override { ++presentations; }
    // The bar is its own model: what StoreValue writes is what the tracking code reads back
    // through Model and what a test sees in GetValue.
    const CScrollbarControl& Model() const override { return *this; }
    void StoreValue(CNumber value) override { value_ = value; }
    void Report(int reason, CNumber value, CNumber oldValue, CNumber startValue) override
    {
        reports.push_back({reason, value, oldValue, startValue});
    }
    std::vector<int> Reasons() const
    {
        std::vector<int> r;
        for (const auto& report : reports)
            r.push_back(report.reason);
        return r;
    }
    // The leading colons are needed because the member function Report hides the struct of that
    // name inside this class.
    std::vector<::Report> reports;
    int presentations = 0;
};

class Tracking : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = &Native::Application::UseHeadless();
        // A release and an emptied queue make each test start with the button up and with no
        // events left over from the one before.
        Mouse(Native::EventType::LeftMouseUp, 0);
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        Mouse(Native::EventType::LeftMouseUp, 0);
        app->DiscardEvents(Native::kAnyEvent);
    }
    void Mouse(Native::EventType type, double x)
    {
        Native::Event e;
        e.type = type;
        e.location = {x, 300};
        app->ReceiveEvent(e);
    }
    // The button goes down at x now; the drags and the release come later from timers.
    void Press(double x)
    {
        Mouse(Native::EventType::LeftMouseDown, x);
        // Takes the press itself out of the queue, so the tracking call finds only the events that
        // the timers send later.
        app->DiscardEvents(Native::kAnyEvent);
    }
    void At(double delay, Native::EventType type, double x)
    {
        timers.push_back(
            std::make_unique<Native::Timer>(delay, false, [this, type, x](Native::Timer&) { Mouse(type, x); }));
        // The release that ends the tracking comes from one of these timers, so At has to be
        // called before the tracking function; after it would be too late.
        timers.back()->Schedule(Native::kCommonRunLoopModes);
    }

    Native::Application* app = nullptr;
    std::vector<std::unique_ptr<Native::Timer>> timers;
    FakeScroller scroller;
};

TEST_F(Tracking, AKnobPressedWithoutMovingSendsSixTwoAndEight)
{
    FakeBar bar(30, 0, 80, 1, 10);
    scroller.knob = 30.0 / 80;
    Press(50);
    At(0.2, Native::EventType::LeftMouseUp, 50);
    TrackKnob(scroller, bar);
    const std::vector<Report> expected = {{6, 30, 30, 30}, {2, 30, 30, 30}, {8, 30, 30, 30}};
    EXPECT_EQ(expected, bar.reports);
    EXPECT_EQ(30.0, bar.GetValue());
}

TEST_F(Tracking, AKnobDragFollowsThePointerAndReportsEachNewValue)
{
    FakeBar bar(0, 0, 80, 1, 10);
    Press(50);
    // 80 pixels of free track over 0..80: a pixel a value, the overshoot held back.
    At(0.1, Native::EventType::LeftMouseDragged, 90);
    At(0.2, Native::EventType::LeftMouseDragged, 190);
    At(0.3, Native::EventType::LeftMouseDragged, 170);
    At(0.4, Native::EventType::LeftMouseDragged, 90);
    At(0.5, Native::EventType::LeftMouseUp, 90);
    TrackKnob(scroller, bar);
    // Measured from the press at 50 the pointer is 40, 140, 120 and 40 pixels along. Both 140 and
    // 120 come out as 80, so the third drag changes nothing and sends no report. The closing 2
    // carries the whole change of the drag, from 0 to 40.
    const std::vector<Report> expected = {{6, 0, 0, 0},   {7, 40, 0, 0}, {7, 80, 40, 0},
                                          {7, 40, 80, 0}, {2, 40, 0, 0}, {8, 40, 40, 0}};
    EXPECT_EQ(expected, bar.reports);
    EXPECT_EQ(40.0, bar.GetValue());
    EXPECT_DOUBLE_EQ(0.5, scroller.knob);
    EXPECT_EQ(0, bar.presentations);
}

TEST_F(Tracking, AnArrowRepeatsAtOnceAfterThreeEighthsThenSooner)
{
    FakeBar bar(0, 0, 100, 1, 10);
    Press(190);
    // Steps at 0, 0.375 and 0.375 + 0.25; the next would come 1/6 s later, after the release.
    At(0.7, Native::EventType::LeftMouseUp, 190);
    TrackScrollButtons(scroller, bar);
    // Each step sends a 7 and then a 2. The last number of a 7 stays at the value from before the
    // press, while that of a 2 is the value just before its own step: the second step gives {7, 2,
    // 1, 0} and {2, 2, 1, 1}.
    const std::vector<Report> expected = {{6, 0, 0, 0}, {7, 1, 0, 0}, {2, 1, 0, 0}, {7, 2, 1, 0},
                                          {2, 2, 1, 1}, {7, 3, 2, 0}, {2, 3, 2, 2}, {8, 3, 3, 0}};
    EXPECT_EQ(expected, bar.reports);
    EXPECT_EQ(kLineDown, scroller.hitPart);
    EXPECT_TRUE(scroller.everHighlighted);
    EXPECT_DOUBLE_EQ(0.03, scroller.knob);
}

TEST_F(Tracking, AnArrowWithAnIncrementOfZeroSendsOnlySixAndEight)
{
    // The increment 0.3 rounds to a step of 0. The button is held for a second, long enough for
    // several repeats, and still no 7 or 2 is sent.
    FakeBar bar(5, 0, 100, 0.3, 10);
    Press(5);
    At(1.0, Native::EventType::LeftMouseUp, 5);
    TrackScrollButtons(scroller, bar);
    EXPECT_EQ((std::vector<int>{6, 8}), bar.Reasons());
    EXPECT_EQ(5.0, bar.GetValue());
}

TEST_F(Tracking, APageClickStepsOnceAndNothingAtTheEnd)
{
    // 95 + 10 = 105 is held to 100, which is still a change and is reported. The next click finds
    // the value at the maximum already and sends nothing, as does a click with a part that is no
    // page part.
    FakeBar bar(95, 0, 100, 1, 10);
    PageClick(scroller, bar, kPageDown);
    ASSERT_EQ(1u, bar.reports.size());
    EXPECT_EQ((Report{2, 100, 95, 95}), bar.reports[0]);
    EXPECT_DOUBLE_EQ(1.0, scroller.knob);
    PageClick(scroller, bar, kPageDown);
    EXPECT_EQ(1u, bar.reports.size());
    PageClick(scroller, bar, kPageUp);
    EXPECT_EQ((Report{2, 90, 100, 100}), bar.reports.back());
    PageClick(scroller, bar, kKnob);
    EXPECT_EQ(2u, bar.reports.size());
}

TEST_F(Tracking, AnEmptyRangeTracksNothing)
{
    // With equal ends not even the opening 6 and the closing 8 are sent.
    FakeBar bar(5, 5, 5, 1, 10);
    Press(190);
    At(0.1, Native::EventType::LeftMouseUp, 190);
    TrackScrollButtons(scroller, bar);
    TrackKnob(scroller, bar);
    PageClick(scroller, bar, kPageDown);
    EXPECT_TRUE(bar.reports.empty());
}

} // namespace
