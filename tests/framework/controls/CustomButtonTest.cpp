// The drawn button on the headless back end: its click through its own tracker with
// injected mouse events, the messages of each kind, the simulated press and the
// settings a layout gives it.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/controls/drawn/CCustomButton.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// A value message unpacked into plain numbers, so it can be checked after the message itself is
// gone.
struct Change {
    EButtonValue now, previous, start;
    int reason;
};

// Stands above the buttons and records what they send. Both handlers return true, so a message
// counts as handled here.
class Root : public TestContext {
public:
    Root() : TestContext(CRectL(0, 0, 200, 100)) {}
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    bool HandleValue(const CValueMessage& m) override
    {
        // A value message of some other type is still taken, but leaves no entry in changes.
        if (auto* typed = dynamic_cast<const CValMsg<EButtonValue>*>(&m))
            changes.push_back({typed->GetValue(), typed->GetOldValue(), typed->GetStartValue(), m.GetReason()});
        return true;
    }
    std::vector<CObjID> commands;
    std::vector<Change> changes;
};

// Remembers the state of every immediate redraw.
class Button : public CCustomButton {
public:
    using CCustomButton::CCustomButton;
    void RedrawContent(const CRegion& r, bool now) override
    {
        // Deferred redraws are skipped. The flags are taken before the base class draws, so the
        // list shows the state that each immediate redraw was asked to show.
        if (now)
            shown.push_back(GetButtonFlags().Value());
        CCustomButton::RedrawContent(r, now);
    }
    using CCustomButton::RedrawContent;
    std::vector<unsigned int> shown;
};

class CustomButton : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Starts from an empty queue; the button's tracker reads whatever events are waiting,
        // including leftovers.
        app->DiscardEvents(Native::kAnyEvent);
        // The window's content lies at (100, 600)-(300, 700) in global coordinates; the
        // button at (120, 610)-(180, 640).
        root = std::make_unique<Root>();
        root->Open();
    }
    void TearDown() override
    {
        app->DiscardEvents(Native::kAnyEvent);
        // The window goes before ViewTest::TearDown, in the reverse order of SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    Button* Make(EButtonKind kind, EButtonValue value = kOff)
    {
        return new Button(*root, CRectL(20, 10, 80, 40), CFlags<unsigned int>(kView_Target), CFlags<unsigned int>(),
                          CObjID("test/custombutton"), kind, value);
    }
    void Post(Native::EventType type, double gx, double gy, int button = 0)
    {
        Native::Event e;
        e.type = type;
        // Native locations count upwards, while the tests use coordinates that grow downwards: a
        // global v of 620 is posted as 900 - 620 = 280.
        e.location = {gx, 900 - gy};
        e.buttonNumber = button;
        app->ReceiveEvent(e);
    }
    // Builds the mouse-down that is handed straight to the button. Its point is made local to the
    // pane, so (130, 620) becomes (10, 10) for a button whose corner is at (120, 610), and the
    // pane is oriented and clipped before its click code runs.
    CMouseClick Down(CPane& pane, double gx, double gy, Native::EventType type = Native::EventType::LeftMouseDown)
    {
        Native::Event e;
        e.type = type;
        e.location = {gx, 900 - gy};
        CMouseClick c(&e, kMsg_MouseDown);
        CPointD p = c.GetPosition();
        pane.GlobalToLocal(p);
        c.SetPosition(p);
        pane.Orient();
        pane.ClipView();
        return c;
    }
    // A press at (130, 620), moves through the given points, the release at the last.
    void ClickThrough(Button& b, std::vector<CPointD> moves, bool right = false)
    {
        using T = Native::EventType;
        // The moves and the release are queued before the click starts, because the click runs its
        // own tracking loop and does not return until it has seen the release. The flag right
        // doubles as the button number, 0 or 1.
        for (const CPointD& p : moves)
            Post(right ? T::RightMouseDragged : T::LeftMouseDragged, p.h, p.v, right);
        // Without moves the release falls on the point of the press, which makes a still click.
        const CPointD end = moves.empty() ? CPointD(130, 620) : moves.back();
        Post(right ? T::RightMouseUp : T::LeftMouseUp, end.h, end.v, right);
        if (right)
            b.ClickContextual(Down(b, 130, 620, T::RightMouseDown));
        else
            b.Click(Down(b, 130, 620));
        // A button that ignores the click leaves the posted events unread; they would leak into
        // the next click.
        app->DiscardEvents(Native::kAnyEvent);
    }
    std::unique_ptr<Root> root;
};

} // namespace

TEST_F(CustomButton, DraggingOutAndReleasingSendsNothingAndComingBackInSends)
{
    Button* b = Make(kPushButton);
    // The point (250, 690) is outside the button, so the release there must not act.
    ClickThrough(*b, {{250, 690}});
    EXPECT_TRUE(root->commands.empty());
    EXPECT_EQ(b->GetButtonFlags().Value() & 0x3u, 0u);
    // Pressed at once, then released while outside.
    ASSERT_GE(b->shown.size(), 2u);
    // Bits 0x1 and 0x2 are both set while the pointer is held inside. Outside, 0x2 goes and 0x1
    // stays, which lets the press resume when the pointer returns. The mask leaves out the
    // rollover bit 0x4.
    EXPECT_EQ(b->shown[0] & 0x3u, 0x3u);
    EXPECT_EQ(b->shown[1] & 0x3u, 0x1u);

    // The same way out, then back to (150, 630) inside the button, where the release counts.
    ClickThrough(*b, {{250, 690}, {150, 630}});
    EXPECT_EQ(root->commands, std::vector<CObjID>{b->ID()});
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_EQ(b->GetButtonFlags().Value() & 0x3u, 0u);
}

TEST_F(CustomButton, ACheckButtonClickedTwiceSendsOffToOnThenOnToOff)
{
    Button* b = Make(kCheckButton);
    // The first click turns off into on and the second on into off. Each goes out as a value
    // message with reason 2, and no command is sent.
    ClickThrough(*b, {});
    ClickThrough(*b, {});
    ASSERT_EQ(root->changes.size(), 2u);
    EXPECT_EQ(root->changes[0].now, kOn);
    EXPECT_EQ(root->changes[0].previous, kOff);
    EXPECT_EQ(root->changes[0].start, kOff);
    EXPECT_EQ(root->changes[0].reason, 2);
    EXPECT_EQ(root->changes[1].now, kOff);
    EXPECT_EQ(root->changes[1].previous, kOn);
    EXPECT_TRUE(root->commands.empty());

    // From neutral a click goes to on. The changes of the first button are still in the list, so
    // this one is the third.
    Button* neutral = Make(kCheckButton, kNeutral);
    ClickThrough(*neutral, {});
    ASSERT_EQ(root->changes.size(), 3u);
    EXPECT_EQ(root->changes[2].now, kOn);
    EXPECT_EQ(root->changes[2].previous, kNeutral);
}

TEST_F(CustomButton, ARadioClickSendsItsCommandAndLeavesTheValue)
{
    Button* b = Make(kRadioButton);
    ClickThrough(*b, {});
    EXPECT_EQ(root->commands, std::vector<CObjID>{b->ID()});
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_TRUE(root->changes.empty());
}

TEST_F(CustomButton, ARightClickActsLikeALeftOne)
{
    Button* b = Make(kCheckButton);
    ClickThrough(*b, {}, true);
    ASSERT_EQ(root->changes.size(), 1u);
    EXPECT_EQ(b->GetValue(), kOn);
}

TEST_F(CustomButton, DisabledOrInactiveButtonsIgnoreClicksAndSimulatedPresses)
{
    Button* b = Make(kPushButton);
    b->Disable();
    ClickThrough(*b, {});
    EXPECT_FALSE(b->SimulatePress());
    // Enabled again before the window is deactivated, so the second half depends on inactivity
    // alone.
    b->Enable();
    root->Deactivate();
    ClickThrough(*b, {});
    EXPECT_FALSE(b->SimulatePress());
    EXPECT_TRUE(root->commands.empty());
    EXPECT_EQ(b->ButtonState(), kButtonState_Inactive);
}

TEST_F(CustomButton, ASimulatedPressShowsPressedForAFifthOfASecondThenActs)
{
    Button* b = Make(kPushButton);
    // A steady clock cannot jump back during the wait. Only the lower bound is checked, since a
    // busy machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(b->SimulatePress());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.2);
    ASSERT_EQ(b->shown.size(), 2u);
    // Just 0x2, unlike the 0x3 of a tracked click: no mouse is involved, so 0x1 stays clear. The
    // second redraw shows the button released.
    EXPECT_EQ(b->shown[0], 0x2u);
    EXPECT_EQ(b->shown[1], 0x0u);
    EXPECT_EQ(root->commands, std::vector<CObjID>{b->ID()});
    EXPECT_FALSE(b->IsBullseye());
}

TEST_F(CustomButton, StateAndValueChangesRedrawOnlyWhenSomethingChanges)
{
    Button* b = Make(kPushButton);
    b->SetState(kOff, CFlags<unsigned int>(0x8u), true); // not one of the three bits
    EXPECT_TRUE(b->shown.empty());
    b->SetState(kOff, CFlags<unsigned int>(0x4u), true);
    EXPECT_EQ(b->shown, std::vector<unsigned int>{0x4u});
    EXPECT_EQ(b->ButtonState(), kButtonState_Rollover);
    // Rollover 0x4 and pressed 0x2 together: pressed takes precedence.
    b->SetState(kOff, CFlags<unsigned int>(0x6u), true);
    EXPECT_EQ(b->ButtonState(), kButtonState_Pressed);

    // Clears the area left invalid by creating the button; otherwise the emptiness check below
    // would say nothing about SetValue.
    root->ValidateContext(Rect(0, 0, 200, 100));
    // Off is already the value, so nothing may become invalid.
    b->SetValue(kOff);
    CRegion invalid;
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    b->SetValue(kOn);
    root->GetContextInvalid(invalid);
    EXPECT_TRUE(SameRegion(invalid, Rect(20, 10, 80, 40)));
}

TEST_F(CustomButton, ALayoutWithoutSettingsMakesAnOffPushButtonOfEighteenSquare)
{
    CExpressView ev;
    // Held by a unique_ptr, so the pane is destroyed at the end of the test, before TearDown
    // destroys its parent root.
    std::unique_ptr<CPane> pane(ev.MakePane("CCustomButton();", *root));
    auto* b = dynamic_cast<CCustomButton*>(pane.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Kind(), kPushButton);
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_EQ(b->GetLabel().Bytes(), 0u);
    EXPECT_EQ(b->GetBounds(), CRectL(0, 0, 18, 18));

    CExpressView ev2;
    std::unique_ptr<CPane> check(
        ev2.MakePane("CCustomButton(button_kind: kCheckButton, button_value: kOn, button_label: 'Go');", *root));
    auto* c = dynamic_cast<CCustomButton*>(check.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), kCheckButton);
    EXPECT_EQ(c->GetValue(), kOn);
    EXPECT_TRUE(c->GetLabel().EqualsASCII("Go"));
}

TEST_F(CustomButton, DrawsTheRoundedFacePressedOnlyWhilePressed)
{
    Button* b = Make(kPushButton);
    CDrawTools& tools = *CDrawTools::Get();
    // Invalidates first so that the update really draws the button, then samples (50, 25), the
    // middle of its rectangle (20, 10)-(80, 40) and well away from the rounded corners. The mask
    // drops the top byte, leaving the three colour bytes to compare.
    auto paint = [&] {
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
        return root->GetOSPort()->PixelAt(50, 25) & 0xFFFFFF;
    };
    EXPECT_EQ(paint(), tools.Color_DropDownFill().Value() & 0xFFFFFF);
    b->SetState(kOff, CFlags<unsigned int>(0x2u), false);
    EXPECT_EQ(paint(), tools.Color_DropDownPressFill().Value() & 0xFFFFFF);
    // The pressed bit is cleared before disabling, so the last sample shows the disabled fill from
    // an unpressed state.
    b->SetState(kOff, CFlags<unsigned int>(0u), false);
    b->Disable();
    EXPECT_EQ(paint(), tools.Color_DropDownDisabledFill().Value() & 0xFFFFFF);
}
