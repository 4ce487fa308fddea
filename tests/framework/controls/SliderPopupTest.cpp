// The slider popup: its size from the positions, the slider it builds, the arrow
// keys by orientation and the slider's messages passed on to the opener.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/controls/drawn/CSliderPopup.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CWindowState.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;

namespace {

// One message as the opener received it, copied out so that it can be examined after the message
// itself is gone.
struct Heard {
    CObjID id;
    int reason;
    double value;
};

// Stands in for the control that opens the popup and records what reaches it. A message that
// carries no CNumber is stored with -1, which lies outside the limits of 0 to 100 used here.
class Opener : public CPane {
public:
    using CPane::CPane;
    bool HandleValue(const CValueMessage& m) override
    {
        auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&m);
        heard.push_back({m.ID(), m.GetReason(), typed ? typed->GetValue().Value() : -1});
        return true;
    }
    std::vector<Heard> heard;
};

// The mapping hook handed to Popup. It makes values whole, which lets the tests compare them
// exactly.
double Floor(double v)
{
    return std::floor(v);
}

class SliderPopup : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        host = std::make_unique<CDocumentWindow>(
            process.get(), 0u, CWindowState(kWinState_Normal, CRectL(100, 100, 400, 300)), kID_NULL, false);
        host->Open();
        opener = new Opener(*host, CRectL(10, 10, 60, 40), 0, 0, kID_NULL);
    }
    // The popups are closed first, then the popup object goes and the host last, because the popup
    // was made with a reference to the opener inside the host.
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        popup.reset();
        host.reset();
        ViewTest::TearDown();
    }
    CSliderPopup* Make(EControlOrient orientation, int positions = 101)
    {
        // Starts at 50 within 0 to 100, with a minor step of 1 and a major step of 10. Assigning
        // destroys the popup of an earlier call, so a pointer returned before is no longer valid.
        popup = std::make_unique<CSliderPopup>(*opener, positions, CObjID("test/popup"), kControlSize_Normal,
                                               orientation, kTicks_None, 0, 50, 0, 100, 1, 10);
        return popup.get();
    }
    static CKeyboardMessage Key(unsigned int code, bool shift = false)
    {
        CKeyboardMod mods;
        mods.SetShift(shift);
        return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(code, 0), mods, CSystemTime(), 1, false);
    }
    std::unique_ptr<CDocumentWindow> host;
    Opener* opener = nullptr;
    std::unique_ptr<CSliderPopup> popup;
};

TEST_F(SliderPopup, ItsSizeHoldsThePositionsAndItsSliderHasExactlyThatMany)
{
    EXPECT_EQ(CPointL(119, 21), Make(kControlOrient_Horizontal)->PopupSize());
    EXPECT_EQ(CPointL(21, 119), Make(kControlOrient_Vertical)->PopupSize());
    CSliderPopup* p = Make(kControlOrient_Horizontal);
    // The slider is built by Popup, not by the constructor, so there is none to ask for before the
    // first opening.
    EXPECT_EQ(nullptr, p->GetSlider());
    p->Popup(CPointL(200, 200), 0, 0, Floor);
    CVelmoraSlider* slider = p->GetSlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(static_cast<CView*>(slider), p->PopupView());
    int first = 0, last = 0;
    slider->GetPositionRange(first, last);
    // The distance between the first and last of 101 positions is 100, one pixel for each value.
    EXPECT_EQ(100, last - first);
    EXPECT_EQ(50, slider->GetValue());
}

// Shift changes the size of the step, not its direction: up on a horizontal popup goes from 50 to
// 60. On a vertical one the down arrow raises the value to 51, since the indicator moves down.
TEST_F(SliderPopup, ArrowKeysFollowTheIndicatorAndShiftTakesTheMajorStep)
{
    struct Case {
        EControlOrient orientation;
        unsigned int key;
        bool shift;
        double value;
    } cases[] = {{kControlOrient_Vertical, 125, false, 51},   {kControlOrient_Vertical, 126, false, 49},
                 {kControlOrient_Horizontal, 125, false, 49}, {kControlOrient_Horizontal, 126, true, 60},
                 {kControlOrient_Vertical, 123, true, 40},    {kControlOrient_Horizontal, 124, false, 51}};
    for (const Case& c : cases) {
        // The popup of the previous case is closed before Make destroys it.
        CPopup::CloseAllPopups(false);
        CSliderPopup* p = Make(c.orientation);
        p->Popup(CPointL(200, 200), 0, 0, Floor);
        ASSERT_NE(nullptr, p->GetSlider());
        EXPECT_TRUE(p->HandleKeyboard(Key(c.key, c.shift))) << c.key;
        EXPECT_EQ(c.value, p->GetSlider()->GetValue()) << c.orientation << " " << c.key;
        // The popup's own value must follow the slider's, as callers may ask either.
        EXPECT_EQ(c.value, p->GetValue()) << c.key;
    }
}

TEST_F(SliderPopup, TheSlidersMessagesReachTheOpenerUnderTheWindowsId)
{
    CSliderPopup* p = Make(kControlOrient_Horizontal);
    p->Popup(CPointL(200, 200), 0, 0, Floor);
    // Drops whatever the opening itself may have sent, so the count below covers the increment
    // alone.
    opener->heard.clear();
    p->GetSlider()->Increment(5);
    ASSERT_EQ(1u, opener->heard.size());
    EXPECT_EQ(CObjID("test/popup"), opener->heard[0].id);
    EXPECT_EQ(3, opener->heard[0].reason);
    EXPECT_EQ(55, opener->heard[0].value);
}

// Before the first opening the popup keeps the numbers itself and still pins them: 300 becomes the
// maximum, 200. Popup hands them to the slider it builds, and later changes go through to that
// slider at once.
TEST_F(SliderPopup, NumbersSetBeforeTheFirstOpeningAreOnlyStored)
{
    CSliderPopup* p = Make(kControlOrient_Horizontal);
    p->SetValueAndLimits(300, 0, 200);
    EXPECT_EQ(nullptr, p->GetSlider());
    EXPECT_EQ(200, p->GetValue());
    p->Popup(CPointL(200, 200), 0, 0, Floor);
    EXPECT_EQ(200, p->GetSlider()->GetValue());
    p->SetValueAndLimits(20, 0, 50);
    EXPECT_EQ(20, p->GetSlider()->GetValue());
    EXPECT_EQ(50, p->GetSlider()->GetMaximum());
}

} // namespace
