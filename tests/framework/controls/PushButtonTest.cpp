// Native push buttons in a window on the headless back end: the capsule and
// rounded looks, the OK and Cancel keys, the window's default-button choice and
// a focus that refuses to leave.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/native/CPushButton.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Event.h"

using namespace Kalvex;

namespace {

// Stands in for an application window and keeps a log: ids of the commands that reach it, and key
// codes its base class declined. The tests compare these logs in order, so a command sent twice
// shows up as a second entry.
class ButtonWindow : public CWindow {
public:
    explicit ButtonWindow(int kind = kWin_Document)
        : CWindow(nullptr, kind, CFlags<unsigned int>(kWin_CanBullseye),
                  CWindowState(kWinState_Normal, CRectL(100, 100, 400, 260)), kID_NULL, false)
    {}
    // The body runs before the two vectors are destroyed, so an override called during the
    // teardown still finds them alive.
    ~ButtonWindow() override { DestructWindow(); }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    // The base class goes first, since that is where Escape and Return are turned into button
    // presses. Its answer is returned unchanged, so logging doesn't alter how a key is handled.
    bool HandleKeyboard(const CKeyboardMessage& m) override
    {
        const bool handled = CWindow::HandleKeyboard(m);
        if (!handled)
            passedOn.push_back(m.GetKey().GetKeyCode());
        return handled;
    }
    std::vector<CObjID> commands;
    std::vector<unsigned int> passedOn;
};

// A field whose entry is invalid: it holds on to the keyboard focus.
class StubbornField : public CPane {
public:
    explicit StubbornField(CView& parent)
        : CPane(parent, CRectL(10, 120, 100, 140), CFlags<unsigned int>(kView_Target | kView_Bullseye),
                CFlags<unsigned int>(), 100, 20, CObjID("test/field"))
    {}
    // A forced surrender succeeds even while stubborn is true; an ordinary one is refused until
    // the flag is cleared.
    bool ConfirmSurrender(bool force) override { return force || !stubborn; }
    bool stubborn = true;
};

// Packs the three channels as 0xRRGGBB, to match PixelAt() masked with 0xFFFFFF. Red 0x12, green
// 0x34 and blue 0x56 give 0x123456; alpha is dropped on both sides.
std::uint32_t Opaque(const CColor& c)
{
    return (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | c.Blue();
}

// Fixture with one open window per test. The helpers reach a button by three routes: straight into
// its native partner, through native event dispatch, or through the window's own keyboard handler.
class PushButtonTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        window = std::make_unique<ButtonWindow>();
        window->Open();
    }
    // Reverse of SetUp(): the window has to go while what the base fixture prepared is still
    // there.
    void TearDown() override
    {
        window.reset();
        ViewTest::TearDown();
    }
    // Makes a button of 70 by 20 at top 40, as a direct child of the window. Lefts that are 80
    // apart (10, 90, 170) leave a gap of 10 between neighbours.
    CPushButton* Make(const char* id, int left, bool ok, bool cancel, const char* title = "")
    {
        return new CPushButton(*window, CRectL(left, 40, left + 70, 60), CFlags<unsigned int>(), CFlags<unsigned int>(),
                               CObjID(id), CDrawTools::Get()->Font_UI(), CString(title), ok, cancel);
    }
    // Null when the partner is not a native button; the helpers and tests that use the result
    // count on it being one.
    static Native::Button* Partner(CPushButton* b) { return dynamic_cast<Native::Button*>(b->GetPartner()); }
    // The partner's own drawing, on a white surface of its size.
    static std::shared_ptr<Native::GraphicsContext> Render(CPushButton* b)
    {
        Native::Button* p = Partner(b);
        const Native::Rect bounds = p->Bounds();
        auto g = Native::GraphicsContext::MakeSurface(int(bounds.size.width), int(bounds.size.height), 1.0, true);
        // White marks what the button leaves unpainted: a pixel still at 0xFFFFFF was not covered.
        // At scale 1.0 a pixel coordinate equals a view coordinate.
        g->SetFillColor({1, 1, 1, 1});
        g->FillRect(bounds);
        p->Draw(*g, bounds);
        return g;
    }
    bool Key(unsigned short code, unsigned int ch, CKeyboardMod mods = CKeyboardMod(), CObjID kind = kMsg_KeyDown)
    {
        // Goes directly to the window and skips the native controls, so a true result comes from
        // the window's own search for a button.
        return window->HandleKeyboard(CKeyboardMessage(kind, CKeyboardKey(code, ch), mods, CSystemTime(0)));
    }
    // A key as the window's native controls receive it first.
    bool NativeKey(unsigned short code)
    {
        Native::Event e;
        e.type = Native::EventType::KeyDown;
        e.keyCode = code;
        e.windowNumber = window->GetOSWindow()->Number();
        return Native::DispatchToControls(*window->GetOSWindow(), e);
    }
    void ClickAt(CPushButton* b)
    {
        Native::Window* w = window->GetOSWindow();
        const Native::Rect f = Partner(b)->Frame();
        const double height = w->ContentRect().size.height;
        // Press and release land on the same point, the middle of the button, which makes them one
        // complete click.
        for (Native::EventType t : {Native::EventType::LeftMouseDown, Native::EventType::LeftMouseUp}) {
            Native::Event e;
            e.type = t;
            // The frame counts y from the top, the event from the bottom, hence the flip. With a
            // content height of 160, a button at top 40 and 20 high is hit at 160 - (40 + 10) =
            // 110. The sum holds for buttons lying directly in the window, as those from Make()
            // do.
            e.location = {f.origin.x + f.size.width / 2, height - (f.origin.y + f.size.height / 2)};
            e.windowNumber = w->Number();
            Native::DispatchToControls(*w, e);
        }
    }
    std::unique_ptr<ButtonWindow> window;
};

} // namespace

TEST_F(PushButtonTest, ARowWithOKOrCancelDrawsCapsulesALoneButtonARoundedRectangle)
{
    CPushButton* reset = Make("test/reset", 10, false, false);
    CPushButton* cancel = Make("test/cancel", 90, false, true);
    CPushButton* ok = Make("test/ok", 170, true, false);
    // Asked once all three exist: this button is neither OK nor Cancel and belongs to the group
    // only through its siblings.
    EXPECT_TRUE(reset->IsButtonInCTAGroup());
    EXPECT_TRUE(cancel->IsButtonInCTAGroup());
    EXPECT_TRUE(ok->IsButtonInCTAGroup());

    // A parent of its own cuts the next button off from the OK and Cancel buttons of the window.
    CPane* panel =
        new CPane(*window, CRectL(0, 80, 300, 160), CFlags<unsigned int>(), CFlags<unsigned int>(), 300, 80, kID_NULL);
    auto* lone = new CPushButton(*panel, CRectL(10, 10, 80, 30), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                 CObjID("test/lone"), CDrawTools::Get()->Font_UI(), CString(), false, false);
    EXPECT_FALSE(lone->IsButtonInCTAGroup());
    // Has no id and sits at top 120 instead of in the row at 40, yet it joins the group: sharing
    // the parent is enough, position doesn't matter.
    auto* kind = new CPushButton(*window, CRectL(10, 120, 80, 140), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                 kID_NULL, CDrawTools::Get()->Font_UI(), CString(), false, false);
    EXPECT_TRUE(kind->IsButtonInCTAGroup()); // beside OK and Cancel

    CDrawTools* t = CDrawTools::Get();
    // The capsule fills its bounds with the background; the rounded one leaves the corners.
    auto g = Render(reset);
    EXPECT_NE(g->PixelAt(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    auto r = Render(lone);
    EXPECT_EQ(r->PixelAt(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // (35, 10) is the middle of a 70 by 20 button. The title is empty, so no text can cover the
    // sampled pixel.
    EXPECT_EQ(r->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_DropDownFill()));
    // Sets the pressed look on the partner itself, without a mouse event, so no command is
    // involved.
    Partner(lone)->SetHighlighted(true);
    EXPECT_EQ(Render(lone)->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_DropDownPressFill()));
    lone->Disable();
    // The highlight comes off before drawing, so the disabled fill is tested without a pressed
    // state mixed in.
    Partner(lone)->SetHighlighted(false);
    EXPECT_EQ(Render(lone)->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_DropDownDisabledFill()));
}

TEST_F(PushButtonTest, APressedOKCapsuleIsFilledWithThePressedOKColour)
{
    CPushButton* ok = Make("test/ok", 10, true, false);
    CPushButton* cancel = Make("test/cancel", 90, false, true);
    CDrawTools* t = CDrawTools::Get();
    Partner(ok)->SetHighlighted(true);
    Partner(cancel)->SetHighlighted(true);
    EXPECT_EQ(Render(ok)->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_ButtonOKPressed()));
    // Cancel shares the capsule shape but takes the general pressed colour; the special one
    // belongs to OK.
    EXPECT_EQ(Render(cancel)->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_ButtonPressed()));
    Partner(ok)->SetHighlighted(false);
    EXPECT_NE(Render(ok)->PixelAt(35, 10) & 0xFFFFFF, Opaque(t->Color_ButtonOKPressed()));
}

TEST_F(PushButtonTest, EscapePressesCancelAndReturnOKNativelyAndThroughTheWindow)
{
    CPushButton* cancel = Make("test/cancel", 10, false, true);
    CPushButton* ok = Make("test/ok", 90, true, false);
    EXPECT_TRUE(NativeKey(Native::Button::kKeyEscape));
    EXPECT_TRUE(NativeKey(Native::Button::kKeyReturn));
    EXPECT_TRUE(NativeKey(Native::Button::kKeyEnter));
    // Return and Enter both press OK, so its id appears twice, after the one from Escape.
    EXPECT_EQ(window->commands, (std::vector<CObjID>{cancel->ID(), ok->ID(), ok->ID()}));
    // Emptied so that the next comparison counts just the keys sent through the window.
    window->commands.clear();
    EXPECT_TRUE(Key(53, 27));
    EXPECT_TRUE(Key(36, '\r'));
    EXPECT_EQ(window->commands, (std::vector<CObjID>{cancel->ID(), ok->ID()}));
    // Command-period is the other cancel key; a plain period is no key of a button.
    window->commands.clear();
    // Both periods have the same code and character and arrive as character messages, so the
    // modifier alone decides.
    EXPECT_TRUE(Key(47, '.', CKeyboardMod(CKeyboardMod::kCommand), kMsg_KeyChar));
    EXPECT_FALSE(Key(47, '.', CKeyboardMod(), kMsg_KeyChar));
    EXPECT_EQ(window->commands, std::vector<CObjID>{cancel->ID()});
}

TEST_F(PushButtonTest, AClickSendsTheButtonsCommand)
{
    CPushButton* b = Make("test/apply", 10, false, false, "Apply");
    ClickAt(b);
    EXPECT_EQ(window->commands, std::vector<CObjID>{b->ID()});
}

TEST_F(PushButtonTest, AFieldRefusingToLeaveTheFocusDropsTheClickUnlessSurrendersAreSuppressed)
{
    auto* field = new StubbornField(*window);
    CPushButton* ok = Make("test/ok", 10, true, false);
    ASSERT_TRUE(field->BecomeBullseye(false));
    ASSERT_TRUE(field->IsBullseye());
    // The click reaches the button, but the field answers false to ConfirmSurrender() and no
    // command follows. The field stays stubborn to the end, so the second click gets through only
    // because of the switch set on the button.
    ClickAt(ok);
    EXPECT_TRUE(window->commands.empty());
    ok->SetSupressSurrenders(true);
    ClickAt(ok);
    EXPECT_EQ(window->commands, std::vector<CObjID>{ok->ID()});
}

TEST_F(PushButtonTest, TheFirstListedOKIsDefaultAFocusedOtherButtonInsteadNeverAFocusedCancel)
{
    CPushButton* first = Make("test/first", 10, true, false);
    CPushButton* second = Make("test/second", 90, true, false);
    CPushButton* cancel = Make("test/cancel", 170, false, true);
    CPushButton* other = Make("test/other", 250, false, false);
    // The focus moves between these buttons below, and the ASSERTs on BecomeBullseye() depend on
    // their being able to take it.
    for (CPushButton* b : {first, second, cancel, other})
        b->SetTargeting(true, true, true);
    EXPECT_EQ(window->FindDefaultButton(true), first);
    EXPECT_TRUE(first->DefaultState());
    EXPECT_FALSE(second->DefaultState());
    ASSERT_TRUE(cancel->BecomeBullseye(false));
    // A focused Cancel doesn't count as default, so the choice falls back to the first OK button
    // rather than to none.
    EXPECT_EQ(window->FindDefaultButton(true), first);
    ASSERT_TRUE(other->BecomeBullseye(false));
    EXPECT_EQ(window->FindDefaultButton(true), other);
    EXPECT_TRUE(other->DefaultState());
    EXPECT_FALSE(first->DefaultState());
    // Hidden, the first no longer counts.
    ASSERT_TRUE(cancel->BecomeBullseye(false));
    // The focus went back to Cancel beforehand; with the other button still focused, that one
    // would stay the default and hiding the first would prove nothing.
    first->Hide();
    EXPECT_EQ(window->FindDefaultButton(true), second);
    EXPECT_EQ(window->GetOKButton(), second);
    EXPECT_EQ(window->FindDefaultButton(false), second);
}

TEST_F(PushButtonTest, MakingOKAndCancelMovesTheFlagsOnlyOKRedraws)
{
    CPushButton* a = Make("test/a", 10, true, false);
    CPushButton* b = Make("test/b", 90, false, true);
    EXPECT_TRUE(a->DefaultState());
    // Taking the OK role also removes it from the former holder, and the default look moves along
    // with it.
    b->MakeOKButton();
    EXPECT_FALSE(a->IsOKButton());
    EXPECT_TRUE(b->IsOKButton());
    EXPECT_TRUE(b->DefaultState());
    EXPECT_FALSE(a->DefaultState());
    a->MakeCancelButton();
    EXPECT_TRUE(a->IsCancelButton());
    EXPECT_FALSE(b->IsCancelButton());
    // The cancel change leaves the default look where it was.
    b->SetOKButton(false);
    a->MakeCancelButton();
    // No button has the OK flag any more, yet b still reports the default state. The state is
    // kept, not derived from the flag on each call, and neither SetOKButton(false) nor
    // MakeCancelButton() refreshed it here.
    EXPECT_TRUE(b->DefaultState());
}

TEST_F(PushButtonTest, WithoutTheWantedButtonTheKeyGoesOnToTheViews)
{
    Make("test/plain", 10, false, false);
    EXPECT_FALSE(Key(53, 27));
    EXPECT_FALSE(Key(36, '\r'));
    // Both keys come back unhandled and in the order sent: a plain button answers neither Escape
    // nor Return.
    EXPECT_EQ(window->passedOn, (std::vector<unsigned int>{53, 36}));
    EXPECT_TRUE(window->commands.empty());
}

TEST_F(PushButtonTest, EscapeInAFloatingWindowPressesItsCancelButton)
{
    // Closes the first window before the second is built. A plain assignment would construct the
    // new window while the old one still existed.
    window.reset();
    window = std::make_unique<ButtonWindow>(kWin_Palette);
    window->Open();
    CPushButton* cancel = Make("test/cancel", 10, false, true);
    EXPECT_TRUE(Key(53, 27));
    EXPECT_EQ(window->commands, std::vector<CObjID>{cancel->ID()});
}

TEST_F(PushButtonTest, SwappingExchangesThePlacesOfOKAndCancel)
{
    CPushButton* cancel = Make("test/cancel", 10, false, true);
    CPushButton* ok = Make("test/ok", 170, true, false);
    CRectL before, after;
    ok->GetEnclosureView(before);
    window->SwapOKCancelOnWindows();
    ok->GetEnclosureView(after);
    // The Windows variant leaves the places alone here; the macOS variant below is the one that
    // moves OK from 170 to 10 and Cancel from 10 to 170.
    EXPECT_EQ(after, before);
    window->SwapOKCancelOnMacOS();
    ok->GetEnclosureView(after);
    CRectL cancelNow;
    cancel->GetEnclosureView(cancelNow);
    EXPECT_EQ(after.left, 10);
    EXPECT_EQ(cancelNow.left, 170);
}

TEST_F(PushButtonTest, RemovedButtonsLeaveTheList)
{
    CPushButton* a = Make("test/a", 10, true, false);
    Make("test/b", 90, false, false);
    ASSERT_EQ(window->PushButtons().size(), 2u);
    // Deleting a button is enough to take it off the window's list; no explicit removal is needed.
    delete a;
    ASSERT_EQ(window->PushButtons().size(), 1u);
    // Null is ignored by both calls: no empty entry is added, and the remaining button stays
    // listed.
    window->AddPushButton(nullptr);
    window->RemovePushButton(nullptr);
    EXPECT_EQ(window->PushButtons().size(), 1u);
    EXPECT_EQ(window->GetOKButton(), nullptr);
}

TEST_F(PushButtonTest, SizesFollowTheTitleAndTheFont)
{
    CPushButton* b = Make("test/ok", 10, true, false, "Go");
    CSystemPort& port = *window;
    const CFont font = CDrawTools::Get()->Font_UI();
    CFontMetrics m;
    port.FontMetrics(font, m);
    const int text = port.StringWidth(CString("Go"), font, CFlags<unsigned int>());
    // Padding of 28 and 12 is added to the measured title and line height. A title 14 wide with
    // ascent 10, descent 3 and leading 0 would give 42 by 25.
    EXPECT_EQ(b->GetMinSize(), CPointL(text + 28, m.ascent + m.descent + m.leading + 12));
    EXPECT_EQ(b->GetDefaultSize(), CPointL(80, m.ascent + m.descent + m.leading + 12));
    EXPECT_EQ(CPushButton::DefaultWidth(false), 28);
    // This height padding is 8, not the 12 found in the minimum size above, so the two can't stand
    // in for each other.
    EXPECT_EQ(CPushButton::DefaultHeight(false, true), 8);
    EXPECT_EQ(b->GetValue(), kOff);
}

TEST_F(PushButtonTest, LayoutsMeasureTheLabelAndFontAndReadTheFlags)
{
    CSystemPort& port = *window;
    const CFont font = CDrawTools::Get()->Font_UI();
    CFontMetrics m;
    port.FontMetrics(font, m);
    const int text = port.StringWidth(CString("Proceed"), font, CFlags<unsigned int>());
    // Expected flags and partner size per layout. In the second, default_button: false overrules
    // ok_button: true, and the given paddings replace 28 and 12: a label 50 wide gives 60 instead
    // of 78. The third takes its stated size without measuring a label.
    struct Case {
        const char* layout;
        bool ok, cancel;
        double width, height;
    } cases[] = {
        {"CPushButton(button_label: 'Proceed', ok_button: true);", true, false, double(text + 28),
         double(m.ascent + m.descent + m.leading + 12)},
        {"CPushButton(button_label: 'Proceed', ok_button: true, default_button: false, cancel_button: true, "
         "pad_width: 10, pad_height: 2);",
         false, true, double(text + 10), double(m.ascent + m.descent + m.leading + 2)},
        {"CPushButton(width: 90, height: 30);", false, false, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CExpressView ev;
        CPane* pane = ev.MakePane(c.layout, *window);
        auto* b = dynamic_cast<CPushButton*>(pane);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->IsOKButton(), c.ok);
        EXPECT_EQ(b->IsCancelButton(), c.cancel);
        EXPECT_EQ(Partner(b)->Frame().size.width, c.width);
        EXPECT_EQ(Partner(b)->Frame().size.height, c.height);
        // Removes the button before the next layout is built, so no pass sees the flags of an
        // earlier one. It also lets the list end up empty.
        delete b;
    }
    EXPECT_TRUE(window->PushButtons().empty());
}
