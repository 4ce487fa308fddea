/*
 * Joins a frameless number field and a slider popup into one control with one value. The field is
 * built with the control, the popup on the first click on the button. Both parts report under
 * private ids to HandleValue, which stores the number, copies it to the other part and sends it on
 * under the control's own id. Keys and scrubbing are passed to the field, so they come back by the
 * same path. Layout, sizes and hit tests share one split: the button's width follows from the
 * control's height and the field gets the rest.
 */
#include "framework/controls/drawn/CEditPopupSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CSliderPopup.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMonitor.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

// These ids mark which part sent a value. HandleValue compares against them, so the field and the
// popup must be built with them.
const CObjID kID_EditPopupSliderEdit("kalvex/editPopupSlider/edit");
const CObjID kID_EditPopupSliderPopup("kalvex/editPopupSlider/popup");

namespace {

CPaneBuilder<CEditPopupSlider> gEditPopupSliderBuilder("CEditPopupSlider");

constexpr int kUpArrow = 126, kDownArrow = 125;
// How far below the work area's top the popup's middle stays at least.
constexpr int kTopClearance = 22;

// Given to the popup as its mapping function; it returns the number unchanged.
double Identity(double x)
{
    return x;
}

// Adds the two flags to what the caller asked for, so both constructors produce a control with
// them set.
CFlags<unsigned int> ControlOptions(CFlags<unsigned int> options)
{
    options.Set(kView_Target);
    options.Set(kView_InvalidOnActivate);
    return options;
}

// Counts digits by dividing by ten: 200 goes to 20 and then 2, which gives 3. Zero counts as one
// digit. The number must not be negative, since the loop would then stop at once and give 1.
int DecimalDigits(long long m)
{
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

} // namespace

CPaneBuilder<CEditPopupSlider>* CEditPopupSlider::GetBuilder()
{
    return &gEditPopupSliderBuilder;
}

CView* CPaneBuilder<CEditPopupSlider>::Build(CView& parent, CExpressView& ev)
{
    return new CEditPopupSlider(parent, ev);
}

// Fills in only the sizes the layout left open, then lets the pane builder finish. Height is
// settled before width because the button's width is computed from it.
void CPaneBuilder<CEditPopupSlider>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const CFont font = LumoControlFont(ev);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        // The sum is made in 64 bits and then pinned to a coordinate, so large padding cannot
        // overflow an int on the way.
        if (!CLumoMetrics::IsSet(m.height))
            m.height = PinCoordinate(std::int64_t(CEditString::DefaultHeight(metrics, 1, true)) + LumoPadHeight(ev, 0));
        if (!CLumoMetrics::IsSet(m.width)) {
            const double lo = std::round(LumoSliderMin(ev, 0.0).Value());
            const double hi = std::round(LumoSliderMax(ev, 0.0).Value());
            // Limits beyond 32 bits still measure, at the most digits a 64-bit number has.
            const double big = std::min(std::max(std::fabs(lo), std::fabs(hi)), 9.0e18);
            const int zero = context.StringWidth(CString("0"), font, CFlags<unsigned int>());
            // Limits of -50 and 200 give room for four zeros: three digits for 200, the larger in
            // size, and one more place because the minimum is negative.
            const int base = zero * (DecimalDigits((long long)big) + (lo < 0 ? 1 : 0));
            // The digits and characters widen the base as a text field's do, without its frame.
            const int field = EditCalcDefaultWidth(base, LumoTextDigits(ev, 0), LumoTextCharacters(ev, 0), zero,
                                                   int(metrics.widMax), CRectL(), CRectL());
            m.width = PinCoordinate(std::int64_t(field) + CEditString::DefaultWidth(true)
                                    + DropDownButtonWidth(m.height) + LumoPadWidth(ev, 0));
        }
    }
    CPaneBuilder<CPane>::Measure(context, ev);
}

CEditPopupSlider::CEditPopupSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), ControlOptions(LumoViewOptions(layout, 0u)),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      CSliderControl(LumoSliderValue(layout, 0.0), LumoSliderMin(layout, 0.0), LumoSliderMax(layout, 0.0)),
      font_(LumoControlFont(layout)), sliderPositions_(LumoSliderPositions(layout, 101)),
      minorIncrement_(LumoMinorIncrement(layout, 1.0)), majorIncrement_(LumoMajorIncrement(layout)),
      ticks_(ESliderTicks(LumoSliderTicks(layout, 0))), tickLocation_(LumoSliderTickLoc(layout, 0.0))
{
    // Must come before Construct, which passes value_, minimum_ and maximum_ to the new field.
    CheckValues();
    Construct(font_, ETextAlign(LumoTextAlignX(layout, 0)), LumoMaxCharacters(layout, 0),
              CFlags<unsigned int>(LumoNumberFormat(layout, 0u)), LumoDecimalDigits(layout, 2));
}

// Takes no tick settings, so the popup gets the member defaults: no ticks and a tick location of
// 0.
CEditPopupSlider::CEditPopupSlider(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                   CFlags<unsigned int> binding, CObjID id, const CFont& font, ETextAlign align,
                                   int maxCharacters, CFlags<unsigned int> format, int digits, int sliderPositions,
                                   CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement,
                                   CNumber majorIncrement)
    : CPane(parent, frame, ControlOptions(options), binding, id), CSliderControl(value, minimum, maximum), font_(font),
      sliderPositions_(sliderPositions), minorIncrement_(minorIncrement), majorIncrement_(majorIncrement)
{
    CheckValues();
    Construct(font, align, maxCharacters, format, digits);
}

CEditPopupSlider::~CEditPopupSlider()
{
    // The popup was built with a reference to this control, so it goes first, while the other
    // members still exist. If DestructPane already dropped it, this does nothing.
    popup_.reset();
}

void CEditPopupSlider::Construct(const CFont& font, ETextAlign align, int maxCharacters, CFlags<unsigned int> format,
                                 int digits)
{
    // The field gets no frame of its own because Draw paints one frame around field and button
    // together. Its rectangle is therefore the one inside the frame band.
    edit_ = new CEditNumber(*this, GetItemRect(), CEditString::DefaultWhiteSpace(), CFlags<unsigned int>(kView_TabStop),
                            CFlags<unsigned int>(kBind_Sizeable), kID_EditPopupSliderEdit,
                            CFlags<unsigned int>(kEdit_NoFrame), font, align, maxCharacters, format, digits, value_,
                            minimum_, maximum_, minorIncrement_, majorIncrement_);
    // Up and down arrows come on to this control.
    edit_->SetIgnoreYArrows(true);
}

// Drops the popup before the pane is taken down, and clears edit_ afterwards, so that later calls
// meet the null checks instead of an old pointer.
void CEditPopupSlider::DestructPane()
{
    popup_.reset();
    CPane::DestructPane();
    edit_ = nullptr;
}

int CEditPopupSlider::GetPopupWidth(int height)
{
    return DropDownButtonWidth(height);
}

int CEditPopupSlider::DefaultWidth(int height)
{
    return CEditString::DefaultWidth(true) + DropDownButtonWidth(height);
}

int CEditPopupSlider::DefaultHeight(const CFontMetrics& m)
{
    return CEditString::DefaultHeight(m, 1, true);
}

// Ends exactly where GetPopupRect begins, as both subtract the same button width from the right
// edge. With bounds 100 wide and a button of 16, the field part is 0 to 84 and the button 84 to
// 100.
CRectL CEditPopupSlider::GetItemFrame() const
{
    const CRectL f = GetBounds();
    return CRectL(f.left, f.top, f.right - DropDownButtonWidth(f.bottom - f.top), f.bottom);
}

CRectL CEditPopupSlider::GetItemRect() const
{
    const CRectL r = GetItemFrame(), band = CEditString::DefaultFrameSize();
    return CRectL(r.left + band.left, r.top + band.top, r.right - band.right, r.bottom - band.bottom);
}

CRectL CEditPopupSlider::GetPopupRect() const
{
    const CRectL f = GetBounds();
    return CRectL(f.right - DropDownButtonWidth(f.bottom - f.top), f.top, f.right, f.bottom);
}

CPointL CEditPopupSlider::GetMinSize() const
{
    if (!edit_)
        return CPointL(0, 0);
    const CPointL s = edit_->GetMinSize();
    const CRectL band = CEditString::DefaultFrameSize();
    // The framed height is needed first, because the button's width depends on it. GetDefaultSize
    // works the same way.
    const int height = band.top + s.v + band.bottom;
    return CPointL(band.left + s.h + band.right + DropDownButtonWidth(height), height);
}

CPointL CEditPopupSlider::GetDefaultSize() const
{
    if (!edit_)
        return CPointL(0, 0);
    const CPointL s = edit_->GetDefaultSize();
    const CRectL band = CEditString::DefaultFrameSize();
    const int height = band.top + s.v + band.bottom;
    return CPointL(band.left + s.h + band.right + DropDownButtonWidth(height), height);
}

void CEditPopupSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    // The numbers are checked before they are passed on, so field and popup receive the same set
    // this control keeps.
    CheckValues();
    if (edit_)
        edit_->SetValueAndLimits(value_, minimum_, maximum_);
    if (popup_)
        popup_->SetValueAndLimits(value_, minimum_, maximum_);
}

// The field alone holds the mixed state; the control keeps no copy that could disagree with it.
bool CEditPopupSlider::GetMixed() const
{
    return edit_ && edit_->GetMixed();
}

void CEditPopupSlider::SetMixed(bool mixed)
{
    if (edit_)
        edit_->SetMixed(mixed);
}

void CEditPopupSlider::Increment(bool major)
{
    // value_ is not changed here. The field steps its own number and its report returns through
    // HandleValue, which updates value_ and the popup.
    if (edit_)
        edit_->Increment(major ? majorIncrement_ : minorIncrement_);
}

void CEditPopupSlider::Decrement(bool major)
{
    if (edit_)
        edit_->Decrement(major ? majorIncrement_ : minorIncrement_);
}

bool CEditPopupSlider::CanScrub() const
{
    return edit_ && IsVisible() && IsActive() && IsAble();
}

void CEditPopupSlider::Scrub(const CMouseState& m, double amount, int reason)
{
    if (!edit_)
        return;
    const bool focus = !NoFocusOnClick();
    // Focus is sought before the scrub starts, and if the field cannot take it nothing is scrubbed
    // or reported. With NoFocusOnClick the scrub goes ahead without focus.
    if (focus && edit_->CanBullseye() && !edit_->IsBullseye()
        && !edit_->BecomeBullseyeWithSelect(edit_->DoesSupressSurrenders()))
        return;
    edit_->ScrubEdit(m, amount, reason, focus);
}

// Shared by the two focus queries below, so that giving and returning focus choose the same
// target.
bool CEditPopupSlider::FocusesField() const
{
    return !NoFocusOnClick() && edit_ && edit_->CanBullseye();
}

CMessenger* CEditPopupSlider::GetDefaultBullseye()
{
    return FocusesField() ? edit_ : CPane::GetDefaultBullseye();
}

CMessenger* CEditPopupSlider::GetRetireBullseye()
{
    return FocusesField() ? edit_ : CPane::GetRetireBullseye();
}

bool CEditPopupSlider::HandleHotKey(const CKeyboardMessage& message)
{
    return edit_ ? edit_->HandleHotKey(message) : CPane::HandleHotKey(message);
}

void CEditPopupSlider::RedrawButton()
{
    RedrawContent(CRegion(GetPopupRect()), true);
}

bool CEditPopupSlider::HandleCommand(const CCommandMessage& message)
{
    // Only a close message from this control's own popup counts. Click clears pressed_ before it
    // closes the popup itself, so the redraw here serves closings that came from elsewhere.
    if (message.ID() == kMsg_PopupClosed && popup_ && message.GetSender() == popup_.get()) {
        if (pressed_) {
            pressed_ = false;
            RedrawButton();
        }
        return true;
    }
    return CMessenger::HandleCommand(message);
}

bool CEditPopupSlider::HandleValue(const CValueMessage& message)
{
    const auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&message);
    const bool fromEdit = message.ID() == kID_EditPopupSliderEdit, fromPopup = message.ID() == kID_EditPopupSliderPopup;
    // Values of another type or from another sender go to the base class, which keeps unrelated
    // messages out of value_.
    if (!typed || (!fromEdit && !fromPopup))
        return CMessenger::HandleValue(message);
    value_ = typed->GetValue();
    // Only the part that did not send the message is updated; the sender already shows the number.
    if (fromEdit && popup_) {
        popup_->SetValue(value_);
        popup_->UpdateAll(true);
    }
    if (fromPopup && edit_) {
        // The mixed state has to end first, because a mixed field writes empty text whatever value
        // it is given.
        edit_->SetMixed(false);
        edit_->SetValue(value_);
        edit_->SelectAll();
        edit_->UpdateAll(true);
    }
    // Modifiers, time, reason, old value and start value are carried over, so the owner can follow
    // a scrub as if this control had made it.
    SendValue(CValMsg<CNumber>(this, message.GetModifiers(), message.GetTime(), ID(), message.GetReason(),
                               typed->GetValue(), typed->GetOldValue(), typed->GetStartValue()));
    return true;
}

void CEditPopupSlider::HandlePopupRollover(const CMouseState&)
{
    if (!rollover_)
        return;
    rollover_ = false;
    RedrawButton();
}

void CEditPopupSlider::MouseLeave()
{
    if (!rollover_)
        return;
    rollover_ = false;
    RedrawButton();
}

bool CEditPopupSlider::HandleKeyboard(const CKeyboardMessage& message)
{
    // Arrow keys are taken only while the control is usable and has a field; other keys, and key
    // messages that are not key downs, go on to the pane.
    if (IsVisible() && IsActive() && IsAble() && edit_ && message.ID() == kMsg_KeyDown) {
        const unsigned int code = message.GetKey().GetKeyCode();
        const bool major = message.GetModifiers().Shift();
        if (code == kUpArrow) {
            Increment(major);
            return true;
        }
        if (code == kDownArrow) {
            Decrement(major);
            return true;
        }
    }
    return CPane::HandleKeyboard(message);
}

void CEditPopupSlider::Click(const CMouseClick& click)
{
    const CRectL button = GetPopupRect();
    const int x = int(click.GetPosition().h), y = int(click.GetPosition().v);
    // Right and bottom edges lie outside the button: for one from 84 to 100, x = 84 hits and x =
    // 100 misses. A miss closes the popups above this control's window; if that window is not a
    // popup, the cast gives null.
    if (!IsAble() || !IsActive() || x < button.left || x >= button.right || y < button.top || y >= button.bottom) {
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), false);
        return;
    }
    // Built once and then kept. Its value and limits may be out of date at a later click, which is
    // why they are set again before it opens.
    if (!popup_)
        popup_ = std::make_unique<CSliderPopup>(*this, sliderPositions_, kID_EditPopupSliderPopup, kControlSize_Small,
                                                kControlOrient_Horizontal, ticks_, tickLocation_, value_, minimum_,
                                                maximum_, minorIncrement_, majorIncrement_);
    // A click on the button while the popup is open closes it, so the button works as a toggle.
    if (popup_->IsOpen()) {
        pressed_ = false;
        CPopup::ClosePopupsTo(popup_.get(), false);
        RedrawButton();
        return;
    }
    rollover_ = false;
    pressed_ = true;
    RedrawButton();
    const CRectL b = GetBounds();
    // The popup is placed from the control's bottom right corner, in global coordinates.
    CPointL corner(b.right, b.bottom);
    LocalToGlobal(corner);
    if (CDesktop* desktop = CDesktop::Get(true)) {
        desktop->UpdateMonitors();
        // The monitor is found with a one-pixel rectangle at the corner. Without a desktop or a
        // monitor the corner stays as it is.
        if (CMonitor* monitor =
                desktop->GetMaximumIntersectingMonitor(CRectL(corner.h, corner.v, corner.h + 1, corner.v + 1))) {
            CRectL work;
            monitor->GetDeviceWork(work);
            // With a work area starting at 25 and a popup 40 high, the corner is at least 25 + 20
            // + 22 = 67, so 60 moves down to 67 and 300 stays.
            corner.v = std::max(corner.v, work.top + popup_->PopupSize().v / 2 + kTopClearance);
        }
    }
    popup_->SetValueAndLimits(value_, minimum_, maximum_);
    // The click is const and in local coordinates, so a copy carries the global position to the
    // popup.
    CMouseClick global(click);
    CPointD p = click.GetPosition();
    LocalToGlobal(p);
    global.SetPosition(p);
    // A true result ends the press at once: the button is released, the popup closed and the
    // button repainted. Otherwise pressed_ stays set until the popup's close message or another
    // click.
    if (popup_->PopupWithClick(global, corner, 1.0, 0.0, &Identity)) {
        pressed_ = false;
        CPopup::ClosePopupsTo(popup_.get(), false);
        RedrawButton();
    }
}

void CEditPopupSlider::Draw(const CViewState& s)
{
    CSystemPort* port = GetContext();
    if (!port)
        return;
    const CRectL frame = GetBounds();
    port->FillRect(frame, CDrawTools::Get()->Brush_3DFace());
    // Without a field the width counts as 0, so drawing still works after DestructPane has cleared
    // edit_.
    const int fieldWidth = edit_ ? edit_->GetBounds().right - edit_->GetBounds().left : 0;
    CWidgetSkin skin(this, s.GetDrawArea().GetBounds(), port);
    // The second argument is what the field leaves of the frame's width, less 5: a frame of 100
    // with a field of 76 gives 19.
    skin.DrawPopDownWithFrame(frame, (frame.right - frame.left - 5) - fieldWidth, IsAble() && IsActive(), pressed_,
                              false);
}

} // namespace Kalvex
