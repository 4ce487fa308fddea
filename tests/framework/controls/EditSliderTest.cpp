// The edit slider on the headless back end: where its field and slider go, the two
// kept in step, every child's message sent on under its id, the arrow keys, and
// the label it lends its hot key and scrubbing to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CEditSlider.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CMouseState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// The same single UTF-16 unit goes into both character fields, so the event reads alike whichever
// field the code under test looks at.
Native::Event Key(unsigned short code, char16_t c, unsigned mods = 0)
{
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = mods;
    e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
    return e;
}

class EditSlider : public PaneTest {
protected:
    // The pane is 150 wide and starts at (10, 10). The 40 after the font is the width that the
    // layout test expects of the field, and the last five numbers are the starting value, the
    // range 0 to 100, and the steps 1 and 10 that the arrow keys take.
    CEditSlider* Make(int height, double value = 40)
    {
        return new CEditSlider(*owner, CRectL(10, 10, 160, 10 + height), CRectL(1, 1, 1, 1), CFlags<unsigned int>(),
                               CFlags<unsigned int>(), CObjID("t/editslider"), CDrawTools::Get()->Font_UI(), 40, 0,
                               kAlign_Left, 0, CFlags<unsigned int>(), 0, value, 0, 100, 1, 10);
    }
    // The numbers the owner received; the field's untyped editing-on (1) comes
    // under its own id.
    std::vector<int> Reasons()
    {
        // Untyped entries are dropped, so the tests can compare reason numbers without the
        // editing-on message getting between them.
        std::vector<int> r;
        for (const auto& s : Messages())
            if (s.typed)
                r.push_back(s.reason);
        return r;
    }
    // An empty log gives true: this shows that no typed message came under another id, not that
    // one came at all.
    bool AllUnderTheId()
    {
        for (const auto& s : Messages())
            if (s.typed && s.id != CObjID("t/editslider"))
                return false;
        return true;
    }
};

} // namespace

TEST_F(EditSlider, TheSliderTakesUpToFourPointsAboveItsThicknessOrOverlapsTheField)
{
    // One height leaves the field and slider little room to share and the other leaves plenty, so
    // both ends of the clamp below are aimed at.
    for (int height : {20, 40}) {
        SCOPED_TRACE(height);
        CEditSlider* e = Make(height);
        // The children's places in the pane.
        const CRectL pane = e->GetBounds();
        CRectL field, slider;
        e->GetField()->GetEnclosureView(field);
        e->GetSlider()->GetEnclosureView(slider);
        // The field at the top right, half an indicator (6) in from the right edge.
        EXPECT_EQ(field.top, pane.top);
        // With the pane's right edge at 160 the field ends at 154, and being 40 wide it starts at
        // 114.
        EXPECT_EQ(field.right, pane.right - 6);
        EXPECT_EQ(field.right - field.left, 40);
        // This is the room between the field and a slider of bare thickness 12 standing on the
        // pane's bottom. It is negative when the two overlap.
        const int free = pane.bottom - 12 - field.bottom;
        // Spare room goes to the slider up to 4 points, and a shortage counts as 0. The slider
        // then keeps its 12 points and covers part of the field instead of shrinking.
        const int extra = free < 0 ? 0 : free > 4 ? 4 : free;
        EXPECT_EQ(slider.bottom, pane.bottom);
        EXPECT_EQ(slider.top, pane.bottom - 12 - extra);
        EXPECT_EQ(slider.left, pane.left);
        EXPECT_EQ(slider.right, pane.right);
        // At this height the full 4 points must be there: 12 + 4 = 16, so with the pane's bottom
        // at 50 the slider's top is at 34.
        if (height == 40) {
            EXPECT_EQ(slider.bottom - slider.top, 16);
        }
        // The control goes before the next height is built, so the two turns never have two
        // controls under one id.
        delete e;
    }
}

TEST_F(EditSlider, EnteringANumberMovesTheSliderAndReportsFiveUnderTheId)
{
    CEditSlider* e = Make(40);
    CEditNumber* field = e->GetField();
    ASSERT_TRUE(field->BecomeBullseye(true));
    // Cleared after the focus is taken, so that what focusing sends does not come before the first
    // typed change in the log.
    Messages().clear();
    // With the 40 selected the 7 replaces it. Without this the digit would join the old text and
    // give a number beyond the maximum of 100.
    field->SelectAll();
    field->Field()->KeyDown(Key(0, u'7'));
    // Each typed change moves the slider too.
    EXPECT_DOUBLE_EQ(e->GetSlider()->GetValue().Value(), 7);
    field->Field()->KeyDown(Key(0, u'5'));
    // Return enters the number. Up to here the field has only reported changes.
    field->Field()->KeyDown(Key(36, u'\r'));
    EXPECT_DOUBLE_EQ(e->GetSlider()->GetValue().Value(), 75);
    EXPECT_DOUBLE_EQ(e->GetValue().Value(), 75);
    ASSERT_FALSE(Messages().empty());
    // Typing reports 4, and the 5 for the entered number has to be the last reason.
    EXPECT_EQ(Reasons().front(), 4);
    EXPECT_EQ(Reasons().back(), 5);
    EXPECT_TRUE(AllUnderTheId());
}

TEST_F(EditSlider, ASliderDragSelectsAndFocusesTheFieldUnderTheId)
{
    // Starting at 0 puts the indicator at the left end, where a press half an indicator (6) in
    // from the edge lands on it. It also lets any value above 0 prove that the drag moved it.
    CEditSlider* e = Make(40, 0);
    CVelmoraSlider* slider = e->GetSlider();
    Native::Application& app = Native::Application::Shared();
    // The queue belongs to the shared application, so events left there earlier could otherwise be
    // taken for part of this drag.
    app.DiscardEvents(Native::kAnyEvent);
    const CRectL r = slider->GetBounds();
    CPointD start(r.left + 6, (r.top + r.bottom) / 2.0);
    slider->LocalToGlobal(start);
    // Native screen positions count up from the bottom while the view's v counts down, hence the
    // subtraction: at a screen height of 900, v = 300 becomes 600.
    const double height = Native::Screens::Main().frame.size.height;
    const auto post = [&](Native::EventType type, double dx) {
        Native::Event ev;
        ev.type = type;
        ev.location = {start.h + dx, height - start.v};
        app.ReceiveEvent(ev);
    };
    // The drag and the release are queued before the press is handed over, so they are already
    // waiting when Click follows the mouse. A release must be among them to end the drag.
    post(Native::EventType::LeftMouseDragged, 30);
    post(Native::EventType::LeftMouseUp, 30);
    Native::Event down;
    down.type = Native::EventType::LeftMouseDown;
    down.location = {start.h, height - start.v};
    CMouseClick click(&down, kMsg_MouseDown);
    // LocalToGlobal changed start in place, so the click's position in the slider's own
    // coordinates is worked out afresh.
    click.SetPosition(CPointD(r.left + 6, (r.top + r.bottom) / 2.0));
    Messages().clear();
    // Click is called directly here, so the test itself sets up the slider's coordinates and
    // clipping first.
    slider->Orient();
    slider->ClipView();
    slider->Click(click);
    app.DiscardEvents(Native::kAnyEvent);
    EXPECT_GT(e->GetValue().Value(), 0);
    // The field shows the slider's value in its format (no decimals).
    EXPECT_NEAR(e->GetField()->GetValue().Value(), e->GetValue().Value(), 0.5);
    EXPECT_TRUE(e->GetField()->IsBullseye());
    EXPECT_TRUE(e->GetField()->HasSelection());
    EXPECT_TRUE(AllUnderTheId());
    const std::vector<int> reasons = Reasons();
    // Each reason has to turn up somewhere; neither their order nor further reasons are tested.
    for (int wanted : {6, 7, 8, 2})
        EXPECT_NE(std::find(reasons.begin(), reasons.end(), wanted), reasons.end()) << wanted;
}

TEST_F(EditSlider, UpStepsByTheMinorIncrementAndWithShiftTheMajor)
{
    // The value runs 40, 41, 51, 50: key code 126 goes up by 1, with Shift by 10, and 125 goes
    // down by 1.
    CEditSlider* e = Make(40);
    Messages().clear();
    EXPECT_TRUE(
        e->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(126, 0), CKeyboardMod(), CSystemTime(0))));
    EXPECT_DOUBLE_EQ(e->GetValue().Value(), 41);
    EXPECT_TRUE(e->HandleKeyboard(
        CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(126, 0), CKeyboardMod(CKeyboardMod::kShift), CSystemTime(0))));
    EXPECT_DOUBLE_EQ(e->GetValue().Value(), 51);
    EXPECT_TRUE(
        e->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(125, 0), CKeyboardMod(), CSystemTime(0))));
    // Read from the field, not the control, so the last step also shows that the field follows the
    // arrow keys.
    EXPECT_DOUBLE_EQ(e->GetField()->GetValue().Value(), 50);
    EXPECT_EQ(Reasons(), (std::vector<int>{3, 3, 3}));
    EXPECT_TRUE(AllUnderTheId());
}

TEST_F(EditSlider, ALabelInsideScrubsAndPassesItsHotKeyToThePane)
{
    CExpressView ev;
    // The id is the one AllUnderTheId compares with, and the caller owns the pane that comes back.
    std::unique_ptr<CPane> pane(
        ev.MakePane("CEditSlider(view_id: 't/editslider', width: 150, slider_maximum: 100, slider_value: 10) "
                    "{ CStaticText(text: 'Size', width: 40, height: 14); }",
                    *owner));
    auto* e = dynamic_cast<CEditSlider*>(pane.get());
    ASSERT_TRUE(e);
    CStaticText* label = nullptr;
    // The control has children of its own besides the label, so the label is found by its type,
    // and the loop ends at the first match.
    for (unsigned int i = 0; i < e->ChildCount() && !label; ++i)
        label = dynamic_cast<CStaticText*>(e->GetChild(i));
    ASSERT_TRUE(label);
    // The label's hot key and scrub targets are looked at only after this call.
    e->InitializeView();
    EXPECT_EQ(label->GetHotKeyID(), e->ID());
    EXPECT_EQ(label->GetScrubID(), e->ID());
    EXPECT_EQ(label->GetScrubPane(), e);
    ASSERT_TRUE(label->CanScrubPane());
    Messages().clear();
    const CMouseState at(CPointD(20, 5), CKeyboardMod(), CSystemTime(0));
    label->ScrubBegin(at);
    // Moving from 20 to 23 is three points to the right, which takes the value from 10 to 13, one
    // unit a point.
    label->ScrubMove(at, CMouseState(CPointD(23, 5), CKeyboardMod(), CSystemTime(0)), false);
    label->ScrubEnd(at);
    EXPECT_DOUBLE_EQ(e->GetValue().Value(), 13);
    EXPECT_DOUBLE_EQ(e->GetSlider()->GetValue().Value(), 13);
    EXPECT_TRUE(AllUnderTheId());
    // The layout language finds the builder by its name, and that must be the very builder the
    // class hands out.
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CEditSlider"), CEditSlider::GetBuilder());
}
