// The stand-in scroll bar's own geometry and hit test, and where its presses go.
#include "platform/ui/ScrollBar.h"

#include <gtest/gtest.h>

#include "platform/ui/Event.h"

namespace {

using Native::Point;
using Native::Rect;
using Native::ScrollBar;

// The four checks are non-fatal, so a wrong rectangle reports each side that is off, and the label
// tells which part it was.
void ExpectRect(const Rect& r, double x, double y, double w, double h, const char* what)
{
    EXPECT_DOUBLE_EQ(x, r.origin.x) << what;
    EXPECT_DOUBLE_EQ(y, r.origin.y) << what;
    EXPECT_DOUBLE_EQ(w, r.size.width) << what;
    EXPECT_DOUBLE_EQ(h, r.size.height) << what;
}

TEST(ScrollBar, PartsLieAlongTheBarFromItsThicknessProportionAndPosition)
{
    // 200 long and 15 thick: arrows of 15, a slot of 170, a knob of 0.25 x 170 = 42.5
    // starting 0.5 x (170 - 42.5) into the slot.
    ScrollBar bar(Rect{{0, 0}, {15, 200}}, true);
    bar.SetKnobProportion(0.25);
    bar.SetKnobPosition(0.5);
    ExpectRect(bar.RectForPart(ScrollBar::kDecrementLine), 0, 0, 15, 15, "up arrow");
    ExpectRect(bar.RectForPart(ScrollBar::kIncrementLine), 0, 185, 15, 15, "down arrow");
    ExpectRect(bar.RectForPart(ScrollBar::kKnobSlot), 0, 15, 15, 170, "slot");
    ExpectRect(bar.RectForPart(ScrollBar::kKnob), 0, 78.75, 15, 42.5, "knob");
    // The page parts are what the knob leaves of the slot: 15 to 78.75 before it, and 121.25 to
    // 185 after it.
    ExpectRect(bar.RectForPart(ScrollBar::kDecrementPage), 0, 15, 15, 63.75, "page up");
    ExpectRect(bar.RectForPart(ScrollBar::kIncrementPage), 0, 121.25, 15, 63.75, "page down");

    struct Case {
        Point p;
        int part;
    } cases[] = {{{7, 3}, 4}, {{7, 190}, 5}, {{7, 100}, 2}, {{7, 40}, 1}, {{7, 150}, 3}, {{20, 100}, 0}, {{7, -1}, 0}};
    // The numbers follow from the rectangles above: y 100 is inside the knob's 78.75 to 121.25, so
    // it gives 2. A point beside the bar or before its start gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.part, bar.TestPart(c.p)) << c.p.y;
}

TEST(ScrollBar, ASmallProportionKeepsTheKnobAsLongAsTheBarIsThickAndNoKnobLeavesTheSlot)
{
    // The slot is 80 long, so 0.01 of it would be a knob of 0.8; it is held at 10 instead. At
    // position 1 it starts at 10 + (80 - 10) = 80.
    ScrollBar bar(Rect{{0, 0}, {100, 10}}, false);
    bar.SetKnobProportion(0.01);
    bar.SetKnobPosition(1);
    ExpectRect(bar.RectForPart(ScrollBar::kKnob), 80, 0, 10, 10, "knob at the end");
    bar.SetKnobProportion(1);
    EXPECT_EQ(0, bar.RectForPart(ScrollBar::kKnob).size.width);
    EXPECT_EQ(ScrollBar::kKnobSlot, bar.TestPart({50, 5}));
    // Values outside 0 to 1 are pulled to the nearer end.
    bar.SetKnobPosition(-3);
    EXPECT_EQ(0, bar.KnobPosition());
    bar.SetKnobProportion(7);
    EXPECT_EQ(1, bar.KnobProportion());
}

// Counts the tracking calls in place of tracking, so the test sees only where MouseDown sends a
// press.
class RecordingBar : public ScrollBar {
public:
    using ScrollBar::ScrollBar;
    void TrackKnob(const Native::Event&) override { ++knobs; }
    void TrackScrollButtons(const Native::Event&) override { ++arrows; }
    int knobs = 0, arrows = 0;
};

TEST(ScrollBar, APressGoesToTheHookFirstThenTheKnobOrArrowTracking)
{
    RecordingBar bar(Rect{{0, 0}, {100, 10}}, false);
    bar.SetKnobProportion(0.5);
    Native::Event e;
    e.type = Native::EventType::LeftMouseDown;
    // An unattached control takes base points as its own.
    auto press = [&](double x) {
        e.location = {x, 5};
        bar.MouseDown(e);
    };
    press(5);
    press(30);
    EXPECT_EQ(1, bar.arrows);
    EXPECT_EQ(1, bar.knobs);
    bool hooked = false;
    // The assignment yields true, which tells the bar that the hook took the press, so the knob
    // count stays at 1.
    bar.mouseDownHook = [&](const Native::Event&) { return hooked = true; };
    press(30);
    EXPECT_TRUE(hooked);
    EXPECT_EQ(1, bar.knobs);
}

} // namespace
