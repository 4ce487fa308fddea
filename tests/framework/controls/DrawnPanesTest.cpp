/*
 * Checks the drawn scrollbar, angle slider and linear slider as panes in a headless window: their
 * geometry, stored state, redraws and messages. Controls are created under an Owner root that
 * records the value messages reaching it, and small subclasses count or note redraws before
 * passing them on. Setting a value or limits directly is expected to be silent; ChangeValue sends
 * reason 2, a step or arrow key 3 and a double-click default 5, provided the value really changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CCustomSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// The numbers of one value message; the defaulted comparison lets a test match all four at once.
struct Sent {
    int reason;
    double value, oldValue, startValue;
    bool operator==(const Sent&) const = default;
};

// Used by the test library to print a Sent when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << s.reason << ", " << s.value << ", " << s.oldValue << ", " << s.startValue << "}";
}

// A window root that takes every value message.
class Owner : public TestContext {
public:
    Owner() : TestContext(CRectL(0, 0, 300, 200)) {}
    bool HandleValue(const CValueMessage& m) override
    {
        // A message of another type is recorded with NAN. NAN equals nothing, not even itself, so
        // such an entry cannot match an expected one by accident.
        auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&m);
        sent.push_back({m.GetReason(), typed ? typed->GetValue().Value() : NAN,
                        typed ? typed->GetOldValue().Value() : NAN, typed ? typed->GetStartValue().Value() : NAN});
        // Kept in step with sent: the same index belongs to the same message.
        ids.push_back(m.ID());
        return true;
    }
    std::vector<Sent> sent;
    std::vector<CObjID> ids;
};

// Counts the requests to redraw the whole bar and passes them on. Calls made while the base class
// is being constructed do not reach this override, so the count starts at 0 for a finished bar.
class Bar : public CCustomScrollbar {
public:
    using CCustomScrollbar::CCustomScrollbar;
    void InvalidateContent() override
    {
        ++invalidations;
        CCustomScrollbar::InvalidateContent();
    }
    int invalidations = 0;
};

// A Standard horizontal slider's geometry over the abstract slider.
class TestSlider : public CCustomSlider {
public:
    using CCustomSlider::CCustomSlider;
    // For a slider 100 wide the positions run from 6 to 93, so limits of 0..87 put one value on
    // each pixel.
    void GetPositionRange(int& first, int& last) override
    {
        SliderGeometry::PositionRange(Frame(), Metrics(), first, last);
    }
    void GetTrackRegion(CRegion& r) override { r.SetRectangle(SliderGeometry::TrackRect(Frame(), Metrics())); }
    void GetIndicatorRegion(CRegion& r, int position) override
    {
        r.SetRectangle(SliderGeometry::IndicatorRect(Frame(), Metrics(), position));
    }
    // The tests here look at state, positions and redraw areas, so nothing needs to be painted.
    void DrawIndicator(const CRegion&, const CRegion&, int) override {}
    void DrawTrack(const CRegion&, const CRegion&) override {}

private:
    // Built afresh on each call, so it follows the current bounds and orientation.
    SliderGeometry::Frame Frame() const { return {GetBounds(), IsVertical(), IsFlipped()}; }
    static SliderGeometry::Metrics Metrics()
    {
        return SliderGeometry::GetMetrics(kSlider_Standard, kControlSize_Normal);
    }
};

class DrawnPanes : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        owner = std::make_unique<Owner>();
        owner->Open();
    }
    void TearDown() override
    {
        // The window is released before the base fixture takes down what it was opened on.
        owner.reset();
        ViewTest::TearDown();
    }
    // Builds a key press from the key code alone; the character is 0.
    CKeyboardMessage Key(unsigned int code)
    {
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(code, 0), CKeyboardMod(), CSystemTime::Now());
    }
    // The point is given local to the view and converted, because the click is built from a global
    // position.
    CMouseClick ClickAt(CView& view, double h, double v, unsigned int modifiers = 0)
    {
        CPointD p(h, v);
        view.LocalToGlobal(p);
        return CMouseClick(p, CKeyboardMod(modifiers), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
    }
    std::unique_ptr<Owner> owner;
};

TEST_F(DrawnPanes, ScrollbarBoxesOfTheSpanwellExample)
{
    // Auto orientation goes by shape: 200 wide and 15 high makes a horizontal bar.
    auto* bar = new Bar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"), kScrollbarStyle_Spanwell, kSlider_AutoOrient, 50, 0, 100, 10, true);
    EXPECT_TRUE(bar->IsHorizontal());
    CRectL track, thumb, dec, inc;
    bar->GetBoxes(&track, &thumb, &dec, &inc);
    // Two arrows of 14 leave a track of 172, and a thumb of 16 leaves 156 positions in it. The
    // value 50 is position 78, which puts the thumb at 14 + 78 = 92.
    EXPECT_EQ(CRectL(0, 0, 14, 15), dec);
    EXPECT_EQ(CRectL(186, 0, 200, 15), inc);
    EXPECT_EQ(CRectL(14, 0, 186, 15), track);
    EXPECT_EQ(CRectL(92, 0, 108, 15), thumb);
    EXPECT_EQ(78, bar->ValueToPosition(50));
    // 77 of 156 is 49.36, and this bar gives whole values, so 49.
    EXPECT_EQ(49.0, bar->PositionToValue(77));
    EXPECT_EQ(kScrollbarPart_Thumb, bar->PointToPart(CPointL(100, 7)));
    EXPECT_EQ(CPointL(64, 15), bar->GetMinSize());
    EXPECT_EQ(11, CCustomScrollbar::DefaultThickness(kScrollbarStyle_SpanwellMini));
}

TEST_F(DrawnPanes, ScrollbarParametersAlreadyStoredDoNotRedraw)
{
    // Taller than wide, so auto orientation makes it vertical.
    auto* bar = new Bar(*owner, CRectL(0, 0, 15, 200), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"), kScrollbarStyle_Outline, kSlider_AutoOrient, 5, 0, 100, 10, true);
    EXPECT_TRUE(bar->IsVertical());
    // The same four numbers as given to the constructor, so no redraw is requested.
    bar->SetParameters(5, 0, 100, 10);
    bar->SetPage(10);
    EXPECT_EQ(0, bar->invalidations);
    bar->SetParameters(6, 0, 100, 10);
    EXPECT_EQ(1, bar->invalidations);
    bar->SetMaximum(-5); // raised to the minimum, the value pinned
    EXPECT_EQ(0.0, bar->GetMaximum());
    EXPECT_EQ(0.0, bar->GetValue());
    EXPECT_TRUE(owner->sent.empty());
}

TEST_F(DrawnPanes, ScrollbarChangeValueReportsReasonTwoToItsOwner)
{
    auto* bar = new Bar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"), kScrollbarStyle_Outline, kSlider_Horizontal, 5, 0, 100, 10, true);
    bar->ChangeValue(7, false);
    ASSERT_EQ(1u, owner->sent.size());
    EXPECT_EQ((Sent{2, 7, 5, 5}), owner->sent[0]);
    EXPECT_EQ(CObjID("test/bar"), owner->ids[0]);
    // 7 is now the held value and the message is not forced, so the count stays at one.
    bar->ChangeValue(7, false);
    EXPECT_EQ(1u, owner->sent.size());
}

TEST_F(DrawnPanes, ScrollbarStateStoresThePinnedValueWithoutAMessage)
{
    auto* bar = new Bar(*owner, CRectL(0, 0, 200, 15), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"), kScrollbarStyle_Outline, kSlider_Horizontal, 5, 0, 100, 10, true);
    // 150 is pinned to the maximum 100. Whatever redraw this causes does not go through
    // InvalidateContent, so the count stays 0.
    bar->SetScrollbarState(150, kScrollbarPart_None, kScrollbarPart_IncArrow, true);
    EXPECT_EQ(100.0, bar->GetValue());
    EXPECT_EQ(kScrollbarPart_IncArrow, bar->GetPressedPart());
    EXPECT_EQ(0, bar->invalidations);
    EXPECT_TRUE(owner->sent.empty());
}

TEST_F(DrawnPanes, ScrollbarRolloverFollowsThePointerOnlyWithARange)
{
    auto* bar = new Bar(*owner, CRectL(10, 20, 210, 35), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 50, 0, 100, 10, true);
    // Local to the bar and within its first arrow, 0..14. The bar sits at (10, 20), so the point
    // has to be converted before it can serve as a mouse state.
    CPointD p(5, 7);
    bar->LocalToGlobal(p);
    bar->MouseMove(CMouseState(p, CKeyboardMod(), CSystemTime::Now()));
    EXPECT_EQ(kScrollbarPart_DecArrow, bar->GetRolloverPart());
    bar->MouseLeave();
    EXPECT_EQ(kScrollbarPart_None, bar->GetRolloverPart());
    // With equal limits there is nothing to scroll, so the same pointer position lights no part.
    bar->SetLimits(3, 3);
    bar->MouseEnter(CMouseState(p, CKeyboardMod(), CSystemTime::Now()));
    EXPECT_EQ(kScrollbarPart_None, bar->GetRolloverPart());
}

TEST_F(DrawnPanes, AngleSliderWrapsOrPinsAndPointsItsIndicator)
{
    // 25 of 100 over 360 degrees is 90, straight up from the centre by 10 pixels. Clockwise the
    // same 90 points straight down.
    auto* dial = new CAngleSlider(*owner, CRectL(0, 0, 36, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/dial"), CFlags<unsigned int>(0), 0, 360, 25, 0, 100);
    const CPointL middle = AngleSliderGeometry::Centre(dial->GetBounds());
    EXPECT_EQ(CPointL(middle.h, middle.v - 10), dial->IndicatorPoint());
    auto* clockwise = new CAngleSlider(*owner, CRectL(40, 0, 76, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                       CObjID("test/cw"), CFlags<unsigned int>(kAngleSlider_CW), 0, 360, 25, 0, 100);
    const CPointL centre = AngleSliderGeometry::Centre(clockwise->GetBounds());
    EXPECT_EQ(CPointL(centre.h, centre.v + 10), clockwise->IndicatorPoint());
    // Without the pin flag the value wraps round the range: 370 - 360 = 10. The pinned dial
    // further down stops at 360 for the same input.
    dial->SetValueAndLimits(370, 0, 360);
    EXPECT_EQ(10.0, dial->GetValue());
    // An offset that is not a number and a negative range are both stored as 0.
    auto* pinned = new CAngleSlider(*owner, CRectL(80, 0, 116, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                    CObjID("test/pin"), CFlags<unsigned int>(kAngleSlider_PinValue), NAN, -4, 0, 0, 10);
    EXPECT_EQ(0.0, pinned->GetAngleOffset());
    EXPECT_EQ(0.0, pinned->GetAngleRange());
    pinned->SetValueAndLimits(370, 0, 360);
    EXPECT_EQ(360.0, pinned->GetValue());
    EXPECT_EQ(CPointL(36, 36), dial->GetMinSize());
}

TEST_F(DrawnPanes, AngleSliderStepsSendReasonThree)
{
    auto* dial =
        new CAngleSlider(*owner, CRectL(0, 0, 36, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                         CObjID("test/dial"), CFlags<unsigned int>(kAngleSlider_PinValue), 0, 360, 355, 0, 360);
    // 355 + 10 is pinned to 360, and the message reports the pinned value. The second step starts
    // at the limit, changes nothing and is silent.
    dial->Increment(10);
    ASSERT_EQ(1u, owner->sent.size());
    EXPECT_EQ((Sent{3, 360, 355, 355}), owner->sent[0]);
    dial->Increment(10);
    EXPECT_EQ(1u, owner->sent.size());
    // Subtracting -10 moves upwards, where 360 is already the limit, so nothing is sent. Were the
    // sign dropped, the value would fall to 350 and a message would follow.
    dial->Decrement(-10); // the step's sign is used as it is
    EXPECT_EQ(1u, owner->sent.size());
}

TEST_F(DrawnPanes, SliderArrowKeysStepAHundredthOfTheRange)
{
    // A range of 3 steps by 0.03 and one of 1000 by 10, a hundredth each. A range of 10 is
    // expected to step by a whole 1, not by 0.1.
    struct Case {
        double maximum, step;
    } cases[] = {{10, 1}, {3, 0.03}, {1000, 10}};
    int n = 0;
    for (const Case& c : cases) {
        auto* slider = new TestSlider(*owner, CRectL(0, 20 * n, 100, 20 * n + 12), CFlags<unsigned int>(),
                                      CFlags<unsigned int>(), CObjID("test/slider"), kControlSize_Normal,
                                      kControlOrient_Horizontal, c.maximum / 2, 0, c.maximum);
        ++n;
        // The owner is shared by all rounds, so the counts have to start again for each slider.
        owner->sent.clear();
        // 124 steps up from the middle, the first 125 steps back to it and the second goes one
        // step below. That is why the first and the third message are compared.
        EXPECT_TRUE(slider->HandleKeyboard(Key(124)));
        EXPECT_TRUE(slider->HandleKeyboard(Key(125)));
        EXPECT_TRUE(slider->HandleKeyboard(Key(125)));
        ASSERT_EQ(3u, owner->sent.size());
        EXPECT_EQ(3, owner->sent[0].reason);
        EXPECT_DOUBLE_EQ(c.maximum / 2 + c.step, owner->sent[0].value) << c.maximum;
        EXPECT_DOUBLE_EQ(c.maximum / 2 - c.step, owner->sent[2].value) << c.maximum;
    }
}

TEST_F(DrawnPanes, SliderArrowKeyAtTheMaximumSendsNothing)
{
    auto* slider = new TestSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 87, 0, 87);
    // The key still counts as handled although the value cannot rise above 87.
    EXPECT_TRUE(slider->HandleKeyboard(Key(126)));
    EXPECT_TRUE(owner->sent.empty());
}

TEST_F(DrawnPanes, SliderDoubleClickDefaultAppliesOnlyOnTheIndicator)
{
    auto* slider = new TestSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 40, 0, 87);
    // Two separate defaults: a plain double click goes to 10, one with Shift to 80.
    slider->SetDoubleClickDefault(10);
    slider->SetShiftDoubleClickDefault(80);
    // The indicator of 40 stands at 46: from 41 to 52.
    EXPECT_FALSE(slider->MultiClick(ClickAt(*slider, 20, 6), 2));
    EXPECT_TRUE(owner->sent.empty());
    // On the indicator, but a third click; just the double click applies a default.
    EXPECT_FALSE(slider->MultiClick(ClickAt(*slider, 46, 6), 3));
    EXPECT_TRUE(slider->MultiClick(ClickAt(*slider, 46, 6, CKeyboardMod::kShift), 2));
    ASSERT_EQ(1u, owner->sent.size());
    EXPECT_EQ((Sent{5, 80, 40, 40}), owner->sent[0]);
    // Now at 80 (position 86): the shift default again changes nothing yet counts.
    EXPECT_TRUE(slider->MultiClick(ClickAt(*slider, 86, 6, CKeyboardMod::kShift), 2));
    EXPECT_EQ(1u, owner->sent.size());
    // Without Shift the plain default is used, from 80 back to 10.
    EXPECT_TRUE(slider->MultiClick(ClickAt(*slider, 86, 6), 2));
    EXPECT_EQ((Sent{5, 10, 80, 80}), owner->sent.back());
}

TEST_F(DrawnPanes, SliderPositionsWithEqualLimitsAndAMappingHook)
{
    auto* slider = new TestSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 4, 4, 4);
    // With limits 4..4 there is no span to divide by: the value stands at the first position, 6,
    // and position 50 reads back as 4.
    EXPECT_EQ(6, slider->ValueToPosition(4));
    EXPECT_EQ(4.0, slider->PositionToValue(50));
    slider->SetLimits(0, 87);
    EXPECT_EQ(6 + 20, slider->ValueToPosition(20));
    // A hook that doubles offsets and halves values; results are pinned with it.
    slider->SetMapProc(
        [](int& offset, CNumber& value, bool toValue, const CSliderControl&, int, void*) {
            // The flag gives the direction, and the two branches must undo each other or a
            // position would not read back as the value it was drawn for.
            if (toValue)
                value = value / 2;
            else
                offset *= 2;
        },
        nullptr);
    // The offset of 20 is doubled to 40, giving 46. For 80 it would be 160, so the result is
    // pinned to the last position, 93. Back from 46, the offset 40 is first taken as 40 and then
    // halved to 20.
    EXPECT_EQ(6 + 40, slider->ValueToPosition(20));
    EXPECT_EQ(93, slider->ValueToPosition(80));
    EXPECT_EQ(20.0, slider->PositionToValue(6 + 40));
}

} // namespace

namespace {

// Records the areas the slider asks to redraw.
class RedrawSlider : public TestSlider {
public:
    using TestSlider::TestSlider;
    void RedrawContent(bool now) override
    {
        ++whole;
        TestSlider::RedrawContent(now);
    }
    void RedrawContent(const CRegion& r, bool now) override
    {
        // Only the enclosing rectangle is kept, so the union of two indicators shows up as one
        // box.
        areas.push_back(r.GetBounds());
        TestSlider::RedrawContent(r, now);
    }
    int whole = 0;
    std::vector<CRectL> areas;
};

TEST_F(DrawnPanes, SliderStateRedrawsTheIndicatorsUnionOrAllWhenBitsChange)
{
    auto* slider = new RedrawSlider(*owner, CRectL(0, 0, 100, 12), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                    CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 20, 0, 87);
    // From 20 (26) to 30 (36): indicators 21..32 and 31..42 across 3..12, grown by 5.
    slider->SetState(slider->GetStateBits(), 30, 0, true);
    ASSERT_EQ(1u, slider->areas.size());
    // The two indicators together span 21..42 by 3..12; growing that by 5 on each side gives
    // 16..47 by -2..17.
    EXPECT_EQ(CRectL(16, -2, 47, 17), slider->areas[0]);
    EXPECT_EQ(0, slider->whole);
    // Value and bits are those already held, so no second area is added.
    slider->SetState(slider->GetStateBits(), 30, 0, true);
    EXPECT_EQ(1u, slider->areas.size());
    // Entering sets the rollover bit, and a changed bit may alter the look of the whole slider, so
    // all of it is redrawn. The move after it finds the bit already set and redraws nothing;
    // leaving clears it and redraws again.
    slider->MouseEnter(CMouseState());
    EXPECT_EQ(1, slider->whole);
    EXPECT_TRUE(slider->GetStateBits().IsSet(CCustomSlider::kState_Rollover));
    slider->MouseMove(CMouseState());
    EXPECT_EQ(1, slider->whole);
    slider->MouseLeave();
    EXPECT_EQ(2, slider->whole);
    // Tracking places the indicator by the cached position, pinned to the positions.
    CFlags<unsigned int> tracking(CCustomSlider::kState_Tracking);
    // The value 30 would stand at 36, but while tracking the given position counts: 500 is pinned
    // to the last one, 93.
    slider->SetState(tracking, 30, 500, true);
    EXPECT_EQ(93, slider->CurrentPosition());
}

} // namespace
