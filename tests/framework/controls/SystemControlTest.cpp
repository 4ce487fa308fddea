/*
 * Checks how a framework pane and the native control standing in for it, its partner, keep in
 * step. Test classes join the two: a pane built through WithPartner makes its partner, attaches it
 * and initialises it, after which the pane's visibility, enabling, title and frame are compared
 * with the partner's. A press travels the other way, from the partner's PerformAction through
 * PartnerCall into the pane's HandleAction and, for a button, on to ButtonClicked. Further tests
 * cover panes without a partner, tab stops, the nested spacebar count and building from a layout
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ValueModelSupport.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ControlView.h"
#include "support/RecordingAlertUI.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// A partner that calls back into its pane on its action, as the native buttons do.
class TestPartner : public Native::ControlView {
public:
    TestPartner(const Native::Rect& frame, CSystemControl* pane) : ControlView(frame), pane_(pane) {}
    void PerformAction() override
    {
        // The call into the pane goes through PartnerCall so that an exception thrown by a handler
        // does not travel on into the native code that sent the action; the test with the three
        // kinds of exceptions relies on this.
        PartnerCall([this] {
            if (!pane_)
                return;
            // The last argument must not be 0: HandleAction does not count an action with 0 as a
            // press, as the SimulatePress test shows.
            TTrackData data;
            pane_->HandleAction(kTrackAction_Action, data, nullptr, 1);
        });
    }
    void Draw(Native::GraphicsContext& c, const Native::Rect&) override
    {
        // The state is saved and restored because the clip set by the pane would otherwise stay in
        // the context for whatever is drawn next.
        c.SaveGState();
        if (pane_)
            pane_->ClipContextToVisible(&c);
        // The clip is recorded after the pane has narrowed it, in the partner's own coordinates,
        // so a test can compare it with the visible part.
        clip = c.GetClipBoundingBox();
        c.SetFillColor({1, 0, 0, 1});
        // The filled area is much larger than the partners used here, so red appears wherever the
        // clip lets it through and a clip that is too wide shows on the surface.
        c.FillRect({{-50, -50}, {500, 500}});
        c.RestoreGState();
    }
    Native::Rect clip;

private:
    CSystemControl* pane_;
};

// Joins a pane class to a TestPartner in the order the pane needs: the base is complete first,
// because the partner's frame comes from its ControlRect, then the partner is set, and only then
// is the control initialised. The Base:: prefixes make the names depend on the template argument,
// so they are looked up once Base is known.
template <typename Base>
class WithPartner : public Base {
public:
    template <typename... A>
    explicit WithPartner(A&&... a) : Base(std::forward<A>(a)...)
    {
        partner = new TestPartner(Base::ToNativeRect(Base::ControlRect()), this);
        Base::SetPartner(partner);
        Base::InitializeControl();
    }
    TestPartner* partner;
};

// Makes the partner functions public for the tests and lets a test choose the insets between the
// pane and its control.
class Control : public CSystemControl {
public:
    using CSystemControl::CSystemControl;
    using CSystemControl::InitializeControl;
    using CSystemControl::SetPartner;
    using CSystemControl::ToNativeRect;
    // The rectangle holds a distance for each edge and not a place: 8 on the left and 8 on the
    // right take 16 off the width.
    void InsetToControl(CRectL& r) const override { r = inset; }
    CRectL inset;
};
using TestControl = WithPartner<Control>;

// A button that records presses, can be told to fail in one of three ways, and keeps its own value
// in place of a native one.
class Button : public CSystemButton {
public:
    using CSystemButton::CSystemButton;
    using CSystemButton::InitializeControl;
    using CSystemButton::SetPartner;
    using CSystemButton::ToNativeRect;
    void ButtonClicked(const CKeyboardMod&, const CSystemTime&) override
    {
        // The press is counted before anything is thrown, so a failed press is still seen to have
        // reached the button.
        ++clicks;
        // The three values throw a framework error, a standard exception and a plain int, the last
        // of which a handler for std::exception would miss.
        if (throwing == 1)
            throw CError("the press failed");
        if (throwing == 2)
            throw std::runtime_error("broken button");
        if (throwing == 3)
            throw 7;
        // A radio button turns on when pressed; a press that throws leaves the value as it was.
        if (IsRadioKind())
            value = kOn;
    }
    EButtonValue GetValue() const override { return value; }
    void SetValue(EButtonValue v) override { value = v; }
    int clicks = 0;
    int throwing = 0;
    EButtonValue value = kOff;
};
using TestButton = WithPartner<Button>;

const CFlags<unsigned int> kNone;

class SystemControl : public PaneTest {
protected:
    Native::Window* Window() { return owner->GetOSWindow(); }
};

// With no partner the state changes must pass without effect, and a title has nowhere to be kept,
// so Title answers empty even after SetTitle.
TEST_F(SystemControl, ABareControlIsAnEmptyPane)
{
    auto* c = new CSystemControl(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/bare"),
                                 CDrawTools::Get()->Font_UI());
    EXPECT_EQ(nullptr, c->GetPartner());
    c->Hide();
    c->Show();
    c->Disable();
    c->Enable();
    c->SetTitle(CString("Title"));
    EXPECT_TRUE(c->Title().IsEmpty());
    owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
    owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    EXPECT_TRUE(Native::ControlsOf(Window()).empty());
    THandlerInfo info;
    EXPECT_EQ(-9874, c->HandleControlDraw(info));
    EXPECT_EQ(-9874, c->HandleControlHitTest(info));
}

TEST_F(SystemControl, ThePartnerFollowsThePanesStates)
{
    auto* c = new TestControl(*owner, CRectL(10, 10, 60, 30), CRectL(2, 3, 4, 5), kNone, kNone, CObjID("t/c"),
                              CDrawTools::Get()->Font_UI());
    TestPartner* p = c->partner;
    ASSERT_EQ(1u, Native::ControlsOf(Window()).size());
    // The second rectangle gives the distance the pane extends past its control: 10 - 2, 10 - 3,
    // 60 + 4 and 30 + 5. The partner keeps the inner 50 by 20 frame at 10, 10.
    EXPECT_EQ(CRectL(8, 7, 64, 35), c->GetBounds()); // grown by the outset
    EXPECT_EQ(10, p->Frame().origin.x);
    EXPECT_EQ(10, p->Frame().origin.y);
    EXPECT_EQ(50, p->Frame().size.width);
    EXPECT_EQ(20, p->Frame().size.height);
    EXPECT_FALSE(p->IsHidden());
    c->Disable();
    EXPECT_FALSE(p->IsEnabled());
    c->Enable();
    EXPECT_TRUE(p->IsEnabled());
    c->Hide();
    EXPECT_TRUE(p->IsHidden());
    // Enabling and disabling must not bring a hidden partner back; that takes Show.
    c->Disable();
    EXPECT_TRUE(p->IsHidden());
    c->Enable();
    EXPECT_TRUE(p->IsHidden());
    c->Show();
    EXPECT_FALSE(p->IsHidden());
    owner->Deactivate();
    EXPECT_FALSE(p->IsEnabled());
    owner->Activate();
    EXPECT_TRUE(p->IsEnabled());
    // Being able and being active are separate states, and the partner is enabled when both hold.
    // So a pane disabled before the window changes state stays disabled after activation.
    c->Disable();
    owner->Deactivate();
    owner->Activate();
    EXPECT_FALSE(p->IsEnabled()); // activation enables only an able pane
}

TEST_F(SystemControl, TitlesResolveAndTheSameTextLeavesThePartnerAlone)
{
    auto* c = new TestControl(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/c"),
                              CDrawTools::Get()->Font_UI());
    c->SetTitle(CString("Apply"));
    EXPECT_EQ("Apply", c->Title().GetUTF8String());
    // Changing the partner behind the pane's back shows whether SetTitle passes the text on. The
    // same text again leaves the native title alone, so the comparison is with the title the pane
    // was given and not with the partner's.
    c->partner->SetTitle("changed natively");
    c->SetTitle(CString("Apply"));
    EXPECT_EQ("changed natively", c->partner->Title());
    c->SetTitle(CString("Cancel"));
    EXPECT_EQ("Cancel", c->partner->Title());
}

TEST_F(SystemControl, ANegativeControlWidthGivesAZeroWidthFrame)
{
    auto* c = new TestControl(*owner, CRectL(10, 10, 20, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/c"),
                              CDrawTools::Get()->Font_UI());
    // The pane is 10 wide and 20 high, so these insets would leave 10 - 16 = -6 by 20 - 25 = -5.
    // Both sizes must come out as 0, while the origin still moves to 10 + 8 = 18.
    c->inset = CRectL(8, 0, 8, 25);
    c->AdjustView(CRectL(0, 0, 0, 0));
    EXPECT_EQ(0, c->partner->Frame().size.width);
    EXPECT_EQ(0, c->partner->Frame().size.height);
    EXPECT_EQ(18, c->partner->Frame().origin.x);
}

TEST_F(SystemControl, AControlHalfOutOfItsParentIsHiddenUntilFullyDrawableAndPaintsOnlyItsVisiblePart)
{
    // The parent ends at x = 100 and the control runs from 80 to 120, so half of it is cut off. A
    // partner is shown while its whole frame can be drawn, hence the hidden state at first.
    auto* clip = new CPane(*owner, CRectL(0, 0, 100, 100), kNone, kNone, CObjID("t/clip"));
    auto* c = new TestControl(*clip, CRectL(80, 10, 120, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/c"),
                              CDrawTools::Get()->Font_UI());
    c->AdjustView(CRectL(0, 0, 0, 0));
    EXPECT_TRUE(c->partner->IsHidden());
    // Drawn anyway, as a partner asked to display does, it paints only the visible part.
    c->partner->SetHidden(false);
    // DisplayIfNeeded draws a view that is marked, so the mark is set first to make sure that Draw
    // runs and records its clip.
    c->partner->SetNeedsDisplay(true);
    c->partner->DisplayIfNeeded();
    EXPECT_EQ(0, c->partner->clip.origin.x);
    // Of the 40 pixels of width the 20 up to the parent's edge are visible. In the window x = 95
    // is therefore red, and 105, inside the partner but outside the parent, is not.
    EXPECT_EQ(20, c->partner->clip.size.width);
    EXPECT_EQ(20, c->partner->clip.size.height);
    Native::Window* w = Window();
    EXPECT_EQ(0xFFFF0000u, w->PixelAt(95, 20));
    EXPECT_NE(0xFFFF0000u, w->PixelAt(105, 20));
    // From 40 to 80 the control fits into the parent and the partner comes back by itself; from 70
    // to 110 it reaches out again and is hidden.
    c->SetEnclosureView(CRectL(40, 10, 80, 30));
    EXPECT_FALSE(c->partner->IsHidden());
    EXPECT_EQ(40, c->partner->Frame().origin.x);
    c->SetEnclosureView(CRectL(70, 10, 110, 30));
    EXPECT_TRUE(c->partner->IsHidden());
}

TEST_F(SystemControl, DrawDuringTheWindowsOwnDisplayDoesNotAskThePartner)
{
    auto* c = new TestControl(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/c"),
                              CDrawTools::Get()->Font_UI());
    c->partner->SetNeedsDisplay(true);
    {
        // While the pass is open the window is drawing its own views, so the pane leaves the
        // partner marked. The inner braces end the pass, after which Draw makes the partner
        // display and the mark is cleared.
        Native::DisplayPassScope pass(Window());
        c->Draw(CViewState());
        EXPECT_TRUE(c->partner->NeedsDisplay());
    }
    c->Draw(CViewState());
    EXPECT_FALSE(c->partner->NeedsDisplay());
}

TEST_F(SystemControl, ExceptionsThroughAPartnerAreReportedAndGoNoFurther)
{
    // The recorder has to exist before the first press, since the failures are reported through
    // the alert interface it records.
    support::RecordingAlertUI alerts;
    auto* b = new TestButton(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/b"),
                             CDrawTools::Get()->Font_UI(), kPushButton);
    for (int kind : {1, 2, 3}) {
        b->throwing = kind;
        EXPECT_NO_THROW(b->partner->PerformAction()) << kind;
    }
    EXPECT_EQ(3, b->clicks);
    // A failure may be reported by an alert or by a beep, so the two are added up: three failed
    // presses make three reports in all. The ordinary press afterwards adds a click and no report.
    ASSERT_EQ(3u, alerts.alerts.size() + static_cast<unsigned>(alerts.beeps));
    b->throwing = 0;
    b->partner->PerformAction();
    EXPECT_EQ(4, b->clicks);
    EXPECT_EQ(3u, alerts.alerts.size() + static_cast<unsigned>(alerts.beeps));
}

using SystemButton = SystemControl;

// The alias above gives the button tests a suite name of their own on the same fixture. Hidden,
// disabled and inactive are tried one at a time, each undone before the next, so every refusal has
// a single cause.
TEST_F(SystemButton, SimulatePressRefusesHiddenInactiveAndDisabledButtons)
{
    auto* b = new TestButton(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/b"),
                             CDrawTools::Get()->Font_UI(), kPushButton);
    EXPECT_TRUE(b->SimulatePress());
    EXPECT_EQ(1, b->clicks);
    b->Hide();
    EXPECT_FALSE(b->SimulatePress());
    b->Show();
    b->Disable();
    EXPECT_FALSE(b->SimulatePress());
    b->Enable();
    owner->Deactivate();
    EXPECT_FALSE(b->SimulatePress());
    owner->Activate();
    // The hot key arrives with the button shown, enabled and active again, so it counts as the
    // second press; the three refused ones before it left the count at 1.
    EXPECT_TRUE(b->HandleHotKey(CKeyboardMessage()));
    EXPECT_EQ(2, b->clicks);
    TTrackData data;
    // Neither a count of 0 nor another kind of action is a press. With the right action and a
    // count of 1 the clicks go from 2 to 3.
    b->HandleAction(kTrackAction_Action, data, nullptr, 0);
    b->HandleAction(static_cast<ETrackAction>(2), data, nullptr, 1);
    EXPECT_EQ(2, b->clicks);
    b->HandleAction(kTrackAction_Action, data, nullptr, 1);
    EXPECT_EQ(3, b->clicks);
}

TEST_F(SystemButton, AnOffRadioIsNoTabStopAndAnOnOneIs)
{
    auto* r = new TestButton(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0),
                             CFlags<unsigned int>(kView_TabStop | kView_Target), kNone, CObjID("t/r"),
                             CDrawTools::Get()->Font_UI(), kRadioButton);
    r->SetCanBullseye(true);
    auto* push = new TestButton(*owner, CRectL(10, 40, 60, 60), CRectL(0, 0, 0, 0),
                                CFlags<unsigned int>(kView_TabStop | kView_Target), kNone, CObjID("t/p"),
                                CDrawTools::Get()->Font_UI(), kPushButton);
    push->SetCanBullseye(true);
    // The push button has the same flags and settings and must be a tab stop, so the refusal of
    // the radio button beside it can only come from its being a radio that is off.
    ASSERT_TRUE(push->CanTabStop());
    EXPECT_FALSE(r->CanTabStop());
    r->SetOn();
    EXPECT_TRUE(r->CanTabStop());
    EXPECT_EQ(CObjID("t/r"), static_cast<CButtonControl*>(r)->ID());
}

TEST_F(SystemButton, TitlesLoseTheirAcceleratorMark)
{
    auto* b = new TestButton(*owner, CRectL(10, 10, 60, 30), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/b"),
                             CDrawTools::Get()->Font_UI(), kPushButton);
    b->SetTitle(CString("&Open"));
    EXPECT_EQ("Open", b->partner->Title());
    // A single mark is dropped and a doubled one stands for the character itself, so this text
    // keeps one of its three.
    b->SetTitle(CString("Save && &Close"));
    EXPECT_EQ("Save & Close", b->partner->Title());
}

// The count is static and shared by all buttons of the process, so the test first demands that it
// is 0. Two starts and one stop leave 1, and a stop too many is ignored and not carried as -1,
// which would swallow the next start.
TEST(SystemButtonSpacebar, StopAtZeroStaysAtZeroAndCallsNest)
{
    ASSERT_EQ(0u, CSystemButton::IgnoringSpacebar());
    CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(0u, CSystemButton::IgnoringSpacebar());
    CSystemButton::StartIgnoringSpacebar();
    CSystemButton::StartIgnoringSpacebar();
    CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(1u, CSystemButton::IgnoringSpacebar());
    CSystemButton::StopIgnoringSpacebar();
    CSystemButton::StopIgnoringSpacebar();
    EXPECT_EQ(0u, CSystemButton::IgnoringSpacebar());
}

} // namespace

namespace {

TEST_F(SystemControl, ALayoutNamingTheClassBuildsAnEmptyPaneAndTheButtonBaseBuildsNothing)
{
    CExpressView ev;
    // The unique_ptr takes over the pane that MakePane answers, and the cast below only looks at
    // it.
    std::unique_ptr<CView> made(ev.MakePane("CSystemControl(width: 40, height: 20);", *owner));
    auto* c = dynamic_cast<CSystemControl*>(made.get());
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(nullptr, c->GetPartner());
    EXPECT_EQ(40, c->GetBounds().right - c->GetBounds().left);
    EXPECT_TRUE(c->GetBinding().Value() & kBind_PortCoordinates);
    // A pane built from a layout has no partner yet, so hiding, showing and drawing it must work
    // without one and must add no native control to the window.
    c->Hide();
    c->Show();
    c->Draw(CViewState());
    EXPECT_TRUE(Native::ControlsOf(Window()).empty());
    EXPECT_EQ(CSystemControl::GetBuilder(), CViewBuilderBase::GetBuilder("CSystemControl"));
    // The button base is registered under its name like the other class, so the null answer below
    // comes from its builder making nothing and not from an unknown name.
    EXPECT_EQ(CSystemButton::GetBuilder(), CViewBuilderBase::GetBuilder("CSystemButton"));
    CExpressView ev2;
    EXPECT_EQ(nullptr, ev2.MakePane("CSystemButton(width: 40, height: 20);", *owner));
}

} // namespace
