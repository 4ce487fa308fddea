// The number field with a popup slider on the headless back end: its button part,
// typing and the arrow keys reported under its id, the popup's values written into
// the field, a popup kept clear of the screen's top, and the measured width.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CSliderPopup.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CMonitor.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/TextField.h"

using namespace Kalvex;

namespace {

// Plain copies of what a message holds. The tests send messages that are temporaries, so keeping a
// pointer to one would leave it dangling once the call ends.
struct Sent {
    CObjID id;
    int reason;
    double value;
};

class Owner : public CPane {
public:
    using CPane::CPane;
    // Records messages that carry a CNumber and passes over other value types, for which the cast
    // gives null. It returns true in both cases.
    bool HandleValue(const CValueMessage& m) override
    {
        if (auto* n = dynamic_cast<const CValMsg<CNumber>*>(&m))
            sent.push_back({m.ID(), m.GetReason(), n->GetValue().Value()});
        return true;
    }
    std::vector<int> Reasons() const
    {
        std::vector<int> r;
        for (const Sent& s : sent)
            r.push_back(s.reason);
        return r;
    }
    std::vector<Sent> sent;
};

Native::Event Key(unsigned short code, char16_t c, unsigned mods = 0)
{
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = mods;
    e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
    return e;
}

// Each test calls Host first and Make after it, because owner is null until the window exists. The
// control then reports to owner, whose list of copies is what the tests read.
class EditPopupSliderTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        process->MakeFrontProcess(false);
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        // The order matters: popups close while the control and window they were opened from still
        // exist, and the window goes before the base fixture takes down what it was built on.
        CPopup::CloseAllPopups(false);
        app->DiscardEvents(Native::kAnyEvent);
        host.reset();
        ViewTest::TearDown();
    }
    // The owner fills the window's content from (0, 0), so a control's desktop position is its own
    // position plus left and top.
    void Host(int left, int top)
    {
        host = std::make_unique<CDocumentWindow>(
            process.get(), unsigned(kWin_CanTarget | kWin_CanBullseye),
            CWindowState(kWinState_Normal, CRectL(left, top, left + 300, top + 80)), kID_NULL, false);
        host->Open();
        owner = new Owner(*host, CRectL(0, 0, 300, 80), CFlags<unsigned int>(kView_Target), 0, kID_NULL);
    }
    // Starts at 40 in 0 to 100 with steps of 1 and 10. The frame begins at (10, 10) and is 80
    // wide, so at the default height its bottom right corner is (90, 30) in the owner.
    CEditPopupSlider* Make(int height = 20)
    {
        return new CEditPopupSlider(*owner, CRectL(10, 10, 90, 10 + height), CFlags<unsigned int>(),
                                    CFlags<unsigned int>(), CObjID("test/editpopup"), CDrawTools::Get()->Font_UI(),
                                    kAlign_Left, 0, CFlags<unsigned int>(), 0, 101, 40.0, 0.0, 100.0, 1.0, 10.0);
    }
    // A click on the button part, released at once.
    void ClickButton(CEditPopupSlider& c)
    {
        const double now = Native::RunLoop::Main().Now();
        Native::Event up;
        up.type = Native::EventType::LeftMouseUp;
        up.timestamp = now;
        // The release is queued before the press is handled, so any tracking started by Click
        // finds it at once and returns.
        app->ReceiveEvent(up);
        const CRectL r = c.GetPopupRect();
        // Two pixels inside the button part's corner, taken from the control's own rectangle so
        // that it holds for any height.
        const CPointD local(r.left + 2, r.top + 2);
        CPointD global = local;
        c.LocalToGlobal(global);
        Native::Event down;
        down.type = Native::EventType::LeftMouseDown;
        // Event locations count upwards from the bottom of a screen 900 high, while the global
        // point counts downwards.
        down.location = {global.h, 900 - global.v};
        down.timestamp = now;
        CMouseClick click(&down, kMsg_MouseDown);
        click.SetPosition(local);
        c.Orient();
        c.ClipView();
        c.Click(click);
        // A click that did not track leaves its release in the queue, where the next click would
        // find it.
        app->DiscardEvents(Native::kAnyEvent);
    }
    std::unique_ptr<CDocumentWindow> host;
    Owner* owner = nullptr;
};

} // namespace

TEST_F(EditPopupSliderTest, TheButtonPartIs18WideAt20HighAnd22At22)
{
    Host(100, 100);
    struct Case {
        int height, button;
    } cases[] = {{20, 18}, {21, 18}, {22, 22}};
    for (const Case& c : cases) {
        CEditPopupSlider* e = Make(c.height);
        const CRectL button = e->GetPopupRect(), item = e->GetItemFrame();
        EXPECT_EQ(button.right - button.left, c.button) << c.height;
        // The number's frame ends exactly where the button begins, with no gap or overlap.
        EXPECT_EQ(item.right, button.left);
        EXPECT_EQ(CEditPopupSlider::GetPopupWidth(c.height), c.button);
        // Removed before the next height is tried, so that the controls do not pile up at the same
        // place in the owner.
        delete e;
    }
}

TEST_F(EditPopupSliderTest, TypingAndReturnReportFourAndFiveUnderItsIdAndTheOpenSliderFollows)
{
    Host(100, 100);
    CEditPopupSlider* c = Make();
    CEditNumber* field = c->GetEditField();
    ASSERT_NE(field->Field(), nullptr);
    ASSERT_TRUE(field->BecomeBullseye(true));
    // Taking the focus may have sent something, and the check of the first reason below needs the
    // typing to come first.
    owner->sent.clear();
    field->SelectAll();
    for (char ch : std::string("75"))
        field->Field()->KeyDown(Key(0, char16_t(ch)));
    field->Field()->KeyDown(Key(36, u'\r'));
    ASSERT_FALSE(owner->sent.empty());
    for (const Sent& s : owner->sent)
        EXPECT_EQ(s.id, c->ID());
    const std::vector<int> reasons = owner->Reasons();
    // Just the ends of the sequence are fixed, 4 for the first character typed and 5 for Return.
    EXPECT_EQ(reasons.front(), 4);
    EXPECT_EQ(reasons.back(), 5);
    EXPECT_DOUBLE_EQ(owner->sent.back().value, 75.0);
    EXPECT_DOUBLE_EQ(c->GetValue().Value(), 75.0);

    // With the popup up, the field's changes move its slider.
    ClickButton(*c);
    ASSERT_TRUE(c->GetPopup()->IsOpen());
    ASSERT_NE(c->GetPopup()->GetSlider(), nullptr);
    // Sends the message that the field would send for an arrow step, under the id it has inside
    // the control, without pressing a key. The control must take 80 from the message and pass it
    // on to the open popup's slider.
    field->SendValue(CValMsg<CNumber>(field, kID_EditPopupSliderEdit, 3, 80.0, 75.0, 75.0));
    EXPECT_DOUBLE_EQ(c->GetPopup()->GetSlider()->GetValue().Value(), 80.0);
    EXPECT_DOUBLE_EQ(c->GetValue().Value(), 80.0);
}

TEST_F(EditPopupSliderTest, ArrowsStepByTheMinorOrWithShiftTheMajorIncrementReportingThree)
{
    Host(100, 100);
    CEditPopupSlider* c = Make();
    ASSERT_TRUE(c->GetEditField()->BecomeBullseye(true));
    owner->sent.clear();
    // The up arrow adds the small step, 40 + 1 = 41; the down arrow with Shift then takes off the
    // large one, 41 - 10 = 31. Both reports must carry the control's id, not the inner field's.
    c->GetEditField()->Field()->KeyDown(Key(126, 0xF700));
    EXPECT_DOUBLE_EQ(c->GetValue().Value(), 41.0);
    c->GetEditField()->Field()->KeyDown(Key(125, 0xF701, Native::kShiftKey));
    EXPECT_DOUBLE_EQ(c->GetValue().Value(), 31.0);
    EXPECT_EQ(owner->Reasons(), (std::vector<int>{3, 3}));
    for (const Sent& s : owner->sent)
        EXPECT_EQ(s.id, c->ID());
}

TEST_F(EditPopupSliderTest, ThePopupsValuesSelectTheFieldsNewTextAndClearItsMixedState)
{
    Host(100, 100);
    CEditPopupSlider* c = Make();
    c->SetMixed(true);
    ClickButton(*c);
    CSliderPopup* p = c->GetPopup();
    ASSERT_NE(p, nullptr);
    // Cleared after the popup opens, so that the one message counted below is the slider's.
    owner->sent.clear();
    // Stands for a drag in the popup. The owner must see the reason 7 unchanged but the control's
    // id in place of the slider's, while the field takes the text "64", selects it and leaves the
    // mixed state.
    p->GetSlider()->SendValue(CValMsg<CNumber>(p->GetSlider(), kID_SliderPopupSlider, 7, 64.0, 40.0, 40.0));
    ASSERT_EQ(owner->sent.size(), 1u);
    EXPECT_EQ(owner->sent[0].id, c->ID());
    EXPECT_EQ(owner->sent[0].reason, 7);
    EXPECT_FALSE(c->GetMixed());
    EXPECT_EQ(c->GetEditField()->GetString().GetUTF8String(), "64");
    EXPECT_TRUE(c->GetEditField()->HasSelection());
}

TEST_F(EditPopupSliderTest, ASecondClickOnTheButtonClosesThePopupAndClearsPressed)
{
    Host(100, 100);
    CEditPopupSlider* c = Make();
    ClickButton(*c);
    ASSERT_TRUE(c->GetPopup()->IsOpen());
    EXPECT_TRUE(c->IsPressed());
    // The popup's top-right corner at the control's bottom-right corner.
    CRectL r;
    c->GetPopup()->GetDesktopBounds(r);
    // The window's left edge at 100 plus the control's right edge at 90; the top is 100 plus its
    // bottom edge at 30.
    EXPECT_EQ(r.right, 100 + 90);
    EXPECT_EQ(r.top, 100 + 30);
    // The same button now closes the popup instead of opening it again. The popup object outlives
    // the closing, as the next line still asks it whether it is open.
    ClickButton(*c);
    EXPECT_FALSE(c->GetPopup()->IsOpen());
    EXPECT_FALSE(c->IsPressed());
}

TEST_F(EditPopupSliderTest, NearTheScreensTopThePopupOpensLower)
{
    // With the window at the very top the control's bottom edge is at 30, too close to the
    // screen's edge for the usual place.
    Host(100, 0);
    CEditPopupSlider* c = Make();
    ClickButton(*c);
    ASSERT_TRUE(c->GetPopup()->IsOpen());
    CRectL r;
    c->GetPopup()->GetDesktopBounds(r);
    const int half = c->GetPopup()->PopupSize().v / 2;
    CDesktop* desktop = CDesktop::Get(true);
    // A rectangle of one pixel at the control's bottom right corner picks the monitor whose work
    // area sets the limit.
    CMonitor* monitor = desktop->GetMaximumIntersectingMonitor(CRectL(190, 30, 191, 31));
    ASSERT_NE(monitor, nullptr);
    CRectL work;
    monitor->GetDeviceWork(work);
    // Makes sure the limit really lies below the usual top of 30; otherwise the popup would not
    // have to move and the next check would prove nothing.
    ASSERT_GT(work.top + half + 22, 30);
    EXPECT_EQ(r.top, work.top + half + 22);
}

TEST_F(EditPopupSliderTest, AMeasuredControlHoldsThreeDigitsAndAMinusSign)
{
    Host(100, 100);
    CExpressView ev;
    std::unique_ptr<CPane> wide(
        ev.MakePane("CEditPopupSlider(slider_minimum: -100, slider_maximum: 100, view_id: 'test/eps');", *owner));
    CExpressView ev2;
    std::unique_ptr<CPane> narrow(ev2.MakePane("CEditPopupSlider(slider_minimum: 0, slider_maximum: 9);", *owner));
    ASSERT_TRUE(wide && narrow);
    // Measured with the font the control uses, so the expected difference follows the font instead
    // of a fixed pixel count.
    const int zero = host->StringWidth(CString("0"), CDrawTools::Get()->Font_UI(), CFlags<unsigned int>());
    const CRectL w = wide->GetBounds(), n = narrow->GetBounds();
    // Three more character widths: two digits and the minus sign.
    EXPECT_EQ((w.right - w.left) - (n.right - n.left), 3 * zero);
    EXPECT_EQ(wide->ID(), CObjID("test/eps"));
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CEditPopupSlider"), CEditPopupSlider::GetBuilder());
}
