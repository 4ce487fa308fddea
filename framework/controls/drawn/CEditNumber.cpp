/*
 * Runs a text field that stands for a number: RawValue turns the text into a number, GetValue pins
 * it between the limits, and SetValue pins a number and writes it back as text. Changed updates
 * value_ from the text without rewriting it, while arrow keys and scrubbing compute a new number
 * from value_ and write it out. Entered and ConfirmSurrender replace out-of-range text and may
 * raise the alert. While mixed_ is set the text is empty and value_ alone holds the number.
 */
#include "framework/controls/drawn/CEditNumber.h"

#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CSystemAlert.h"
#include "platform/ui/TextField.h"

namespace Kalvex {

namespace {

CFlags<unsigned int> WithoutMultiLine(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() & ~kEdit_MultiLine);
}

CNumber Pinned(CNumber v, const CNumber& minimum, const CNumber& maximum)
{
    return v.Pin(minimum, maximum);
}

} // namespace

CEditNumber::CEditNumber(CView& parent, const CRectL& frame, const CRectL& whiteSpace, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
                         ETextAlign align, int maxCharacters, CFlags<unsigned int> format, int digits, CNumber value,
                         CNumber minimum, CNumber maximum, CNumber minorInc, CNumber majorInc)
    : CEditString(parent, frame, whiteSpace, options, binding, id, WithoutMultiLine(editOptions), font, align,
                  maxCharacters),
      minimum_(minimum), maximum_(maximum), minorInc_(minorInc), majorInc_(majorInc), format_(format.Value()),
      digits_(digits)
{
    SetIgnoreInvalid(true);
    // The initialiser list has already stored the limits, so the starting value is pinned like a
    // later one.
    SetValue(value);
}

CEditNumber::~CEditNumber() = default;

CString CEditNumber::ConvertValToStr(const CNumber& value)
{
    return EditNumberText(value, format_, digits_);
}

CNumber CEditNumber::ConvertStrToVal(const CString& text)
{
    return EditNumberValue(text);
}

CNumber CEditNumber::RawValue()
{
    // A mixed field has empty text, so the number has to come from value_.
    if (mixed_)
        return value_;
    CNumber n;
    // A hook that returns false declines, and ConvertStrToVal takes over. Nothing is pinned here,
    // so callers can still see that a number was out of range.
    if (strToVal_ && strToVal_(*this, GetString(), n, strToValData_))
        return n;
    return ConvertStrToVal(GetString());
}

CNumber CEditNumber::GetValue()
{
    // Changes value_ but not the text: with limits 0 to 100 and 250 typed, this returns 100 while
    // the field still shows 250.
    value_ = Pinned(RawValue(), minimum_, maximum_);
    return value_;
}

void CEditNumber::SetValue(const CNumber& value)
{
    value_ = Pinned(value, minimum_, maximum_);
    CString text;
    // While mixed, the hook is not asked and the text stays empty. Otherwise ConvertValToStr fills
    // in when there is no hook or the hook returns false.
    if (!mixed_ && !(valToStr_ && valToStr_(*this, text, value_, valToStrData_)))
        text = ConvertValToStr(value_);
    SetString(text, false, false);
}

void CEditNumber::SetMinimum(const CNumber& m)
{
    if (m.Value() == minimum_.Value())
        return;
    minimum_ = m;
    SetValue(value_);
}

void CEditNumber::SetMaximum(const CNumber& m)
{
    if (m.Value() == maximum_.Value())
        return;
    maximum_ = m;
    SetValue(value_);
}

void CEditNumber::SetLimits(const CNumber& minimum, const CNumber& maximum)
{
    if (minimum.Value() == minimum_.Value() && maximum.Value() == maximum_.Value())
        return;
    // Both limits are stored before the value is pinned once. Going from 0..10 to 20..30 by
    // SetMinimum first would pin against 20..10, a range with its ends crossed.
    minimum_ = minimum;
    maximum_ = maximum;
    SetValue(value_);
}

void CEditNumber::SetValueAndLimits(const CNumber& value, const CNumber& minimum, const CNumber& maximum)
{
    // The limits go first because SetValue pins against them: 15 with new limits 10..20 would
    // become 10 if the old 0..10 still held.
    minimum_ = minimum;
    maximum_ = maximum;
    SetValue(value);
}

void CEditNumber::SetMixed(bool mixed)
{
    if (mixed == mixed_)
        return;
    // Set before the focus moves and before SetValue, since both RawValue and SetValue read it.
    mixed_ = mixed;
    if (mixed) {
        if (IsBullseye())
            if (CView* top = GetParent()) {
                // Focus goes to the topmost view above this one before the targeting is changed.
                while (top->GetParent())
                    top = top->GetParent();
                top->BecomeBullseye(false);
            }
        SetTargeting(true, true, false);
    } else {
        SetTargeting(true, true, true);
    }
    SetValue(value_);
}

void CEditNumber::SetFormatBit(unsigned int bit, bool on)
{
    const unsigned int next = on ? format_ | bit : format_ & ~bit;
    if (next == format_)
        return;
    format_ = next;
    // Going through GetValue takes in typed text that value_ does not hold yet, then shows it in
    // the new format.
    SetValue(GetValue());
}

void CEditNumber::SetFormatDigits(int digits)
{
    if (digits == digits_)
        return;
    digits_ = digits;
    SetValue(GetValue());
}

CNumber CEditNumber::IncrementValue(const CNumber& value, const CNumber& step)
{
    return EditNumberStep(value, step, minimum_, maximum_, (format_ & kNumber_WrapAround) != 0);
}

void CEditNumber::Increment(const CNumber& step)
{
    // Copied first, because SetValue overwrites value_ and the message needs the number from
    // before the step.
    const CNumber old = value_;
    const CNumber next = IncrementValue(value_, step);
    if (next.Value() == old.Value())
        return;
    SetValue(next);
    if (IsVisible())
        UpdateContent();
    // Steps report even without an id.
    SendValue(CValMsg<CNumber>(this, ID(), 3, value_, old, old));
}

// This form stays silent for a field without an id; the one taking a mouse state does not.
void CEditNumber::SendNumber(int reason, const CNumber& value, const CNumber& oldValue, const CNumber& startValue)
{
    if (ID() == kID_NULL)
        return;
    SendValue(CValMsg<CNumber>(this, ID(), reason, value, oldValue, startValue));
}

void CEditNumber::SendNumber(int reason, const CNumber& value, const CNumber& oldValue, const CNumber& startValue,
                             const CMouseState& m)
{
    // Scrubbing reports even without an id: the label or button that scrubs listens.
    SendValue(CValMsg<CNumber>(this, m.GetModifiers(), m.GetTime(), ID(), reason, value, oldValue, startValue));
}

void CEditNumber::ScrubEdit(const CMouseState& m, double amount, int reason, bool focus)
{
    // Reasons 7 and 8 continue a scrub, so they keep the start value; other reasons begin a new
    // one.
    if (reason != 7 && reason != 8)
        scrubStart_ = value_;
    if (focus && CanBullseye() && !IsBullseye() && !BecomeBullseyeWithSelect(DoesSupressSurrenders()))
        return;
    if (reason == 8) {
        // A scrub from 10 to 14 ends with reason 8 and then reason 2, both giving 14 as the value
        // and 10 as the old one. Ending back at 10 sends only reason 8.
        SendNumber(8, value_, scrubStart_, scrubStart_, m);
        if (value_.Value() != scrubStart_.Value())
            SendNumber(2, value_, scrubStart_, scrubStart_, m);
        return;
    }
    if (reason == 6) {
        SendNumber(6, value_, value_, value_, m);
        return;
    }
    const CNumber before = value_;
    // An amount of 3 with a minor increment of 0.5 moves by 1.5; with Shift and a major increment
    // of 10 it moves by 30.
    const double step = amount * (m.GetModifiers().Shift() ? majorInc_.Value() : minorInc_.Value());
    const CNumber next = IncrementValue(value_, CNumber(step));
    if (next.Value() != value_.Value()) {
        SetValue(next);
        if (IsVisible())
            UpdateContent();
    }
    // Sent even when the number did not move. The old value is the one before this call, the start
    // value the one before the whole scrub.
    SendNumber(reason, value_, before, scrubStart_, m);
}

bool CEditNumber::CanScrub() const
{
    return IsVisible() && IsActive() && IsAble();
}

bool CEditNumber::InRange(const CNumber& raw) const
{
    return EditNumberInRange(raw, minimum_, maximum_, digits_);
}

bool CEditNumber::ConfirmSurrender(bool force)
{
    const CNumber raw = RawValue();
    if (InRange(raw))
        return true;
    // Out-of-range text is replaced by the pinned number whether or not the surrender is forced;
    // force only skips the alert.
    SetValue(raw);
    if (force)
        return true;
    if (!AlertOutOfRange())
        return true;
    // The alert was shown, so the native field is made first responder again and the surrender is
    // refused.
    if (Native::TextField* f = Field())
        if (f->GetWindow())
            Native::MakeFirstResponder(f->GetWindow(), f);
    return false;
}

void CEditNumber::Changed()
{
    if (Bits() & EditBits::kNoChangeReports)
        return;
    if (ID() == kID_NULL)
        return;
    // GetValue overwrites value_, so the old number is kept here for the comparison.
    const CNumber old = value_;
    const CNumber now = GetValue();
    if (now.Value() != old.Value())
        SendNumber(4, now, old, old);
}

bool CEditNumber::Entered()
{
    // Read and judged before SetValue, which replaces the text with the pinned number.
    const CNumber raw = RawValue();
    const bool inside = InRange(raw);
    SetValue(raw);
    if (Bits() & EditBits::kEntering)
        return true;
    bool result = true;
    if (!inside)
        result = !AlertOutOfRange();
    SendNumber(5, value_, value_, value_);
    return result;
}

bool CEditNumber::AlertOutOfRange()
{
    if (Bits() & EditBits::kNoRangeAlert)
        return false;
    CProcess* process = CProcess::Get();
    if (!process || !process->IsFrontProcess() || !IsVisible() || !IsAble() || !IsActive())
        return false;
    CString name;
    process->GetProcessName(name);
    // The limits are worded by ConvertValToStr directly, so a valToStr_ hook does not shape them.
    const CString message = EditNumberRangeMessage(ConvertValToStr(minimum_), ConvertValToStr(maximum_));
    const CString title = EditNumberRangeTitle(name);
    // No change reports and no second entering while the alert is up.
    const unsigned int saved = RaiseGuards();
    CSystemAlert().Run(kAlertStyle_OK, kAlertIcon_Stop, kAlertMode_Modal, message, CString(), title, kAlert_OK);
    RestoreGuards(saved);
    return true;
}

void CEditNumber::Click(const CMouseClick& click)
{
    // The first click on a mixed field only ends the mixed state and reports the value; it does
    // not reach the text field's own click handling.
    if (IsAble() && IsActive() && mixed_) {
        SetMixed(false);
        UpdateAll(true);
        SendNumber(2, value_, value_, value_);
        return;
    }
    CEditString::Click(click);
}

bool CEditNumber::IsValidKey(const CKeyboardMessage& m)
{
    if (!CEditString::IsValidKey(m))
        return false;
    return EditNumberIsValidKey(m, format_, minimum_, maximum_);
}

bool CEditNumber::PreprocessKey(const CKeyboardMessage& m, bool& passOn)
{
    passOn = false;
    if (m.ID() == kMsg_KeyDown) {
        const unsigned int code = m.GetKey().GetKeyCode();
        if (code == 126 || code == 125) {
            const CNumber step = m.GetModifiers().Shift() ? majorInc_ : minorInc_;
            if (code == 126)
                Increment(step);
            else
                Decrement(step);
            return true;
        }
    }
    return CEditString::PreprocessKey(m, passOn);
}

} // namespace Kalvex
