/*
 * Runs a popup window around a single slider, with the popup and the slider each holding the
 * value. Values set from outside go through SetValueAndLimits and down to the slider; changes made
 * in the slider come back through HandleValue, which updates the popup's copy and sends the
 * message on. Arrow keys act on the slider, not on the stored value. The slider exists only
 * between DoBuild and DoDispose, so code that uses it tests the pointer first.
 */
#include "framework/controls/drawn/CSliderPopup.h"

#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CWindowState.h"

namespace Kalvex {

const CObjID kID_SliderPopupSlider("kalvex/sliderPopup/slider");

namespace {

constexpr unsigned int kKeyLeft = 123, kKeyRight = 124, kKeyDown = 125, kKeyUp = 126;

} // namespace

CSliderPopup::CSliderPopup(CView& opener, int sliderLength, CObjID id, EControlSize size, EControlOrient orientation,
                           ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum,
                           CNumber minorIncrement, CNumber majorIncrement)
    : CPopup(opener, CFlags<unsigned int>(kWin_CanBullseye), CWindowState(), id),
      CSliderControl(value, minimum, maximum), sliderLength_(sliderLength), minorIncrement_(minorIncrement),
      majorIncrement_(majorIncrement), size_(size), orientation_(orientation), ticks_(ticks),
      tickLocation_(tickLocation)
{
    // The CSliderControl constructor stores the numbers unchecked, and DoBuild later hands them to
    // the slider as they stand here.
    CheckValues();
}

CSliderPopup::~CSliderPopup()
{
    // A window disposed before it is deleted has let its slider go already.
    DoDispose();
}

bool CSliderPopup::Vertical() const
{
    return orientation_ == 2 || orientation_ == 3 || orientation_ == 4;
}

CPointL CSliderPopup::PopupSize() const
{
    // The 9 added to the thickness matches DoBuild's placement: 3 on one side of the slider and 6
    // on the other, with the orientation choosing which side gets the 6.
    const int length = CVelmoraSlider::DefaultLength(kSlider_Standard, size_) + sliderLength_ + 5;
    const int thickness = CVelmoraSlider::DefaultThickness(kSlider_Standard, size_) + 9;
    return Vertical() ? CPointL(thickness, length) : CPointL(length, thickness);
}

CView* CSliderPopup::PopupView() const
{
    return slider_;
}

void CSliderPopup::DoBuild()
{
    CPopup::DoBuild();
    // A repeated build keeps the slider that is already there.
    if (slider_)
        return;
    const CRectL b = GetBounds();
    const int t = CVelmoraSlider::DefaultThickness(kSlider_Standard, size_);
    CRectL r;
    switch (static_cast<int>(orientation_)) {
    case 2:
    case 3:
        r = CRectL(b.left + 6, b.top + 3, b.left + 6 + t, b.bottom - 3);
        break;
    case 4:
        r = CRectL(b.left + 3, b.top + 3, b.left + 3 + t, b.bottom - 3);
        break;
    case 6:
        r = CRectL(b.left + 3, b.top + 3, b.right - 3, b.top + 3 + t);
        break;
    default:
        r = CRectL(b.left + 3, b.top + 6, b.right - 3, b.top + 6 + t);
        break;
    }
    slider_ =
        new CVelmoraSlider(*this, r, CFlags<unsigned int>(kView_Bullseye),
                           CFlags<unsigned int>(kBind_XSizeable | kBind_Top), kID_SliderPopupSlider, kSlider_Standard,
                           size_, orientation_, ticks_, tickLocation_, GetValue(), GetMinimum(), GetMaximum());
}

void CSliderPopup::DoDispose()
{
    delete slider_;
    // Clearing the pointer lets the destructor call this again harmlessly, and makes
    // SetValueAndLimits and HandleKeyboard pass over the slider.
    slider_ = nullptr;
}

void CSliderPopup::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    CheckValues();
    if (slider_)
        slider_->SetValueAndLimits(value_, minimum_, maximum_);
}

bool CSliderPopup::HandleValue(const CValueMessage& message)
{
    auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&message);
    if (!typed || message.ID() != kID_SliderPopupSlider)
        return CPopup::HandleValue(message);
    // Stored directly, because SetValueAndLimits would push the value back into the slider that
    // has just reported it.
    value_ = typed->GetValue();
    // A new message is needed to name the popup as sender; reason, modifiers, time and the old and
    // start values are carried over, so a listener can still follow the drag.
    SendValue(CValMsg<CNumber>(this, message.GetModifiers(), message.GetTime(), ID(), message.GetReason(),
                               typed->GetValue(), typed->GetOldValue(), typed->GetStartValue()));
    return true;
}

bool CSliderPopup::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsActive() && IsAble() && slider_ && message.ID() == kMsg_KeyDown) {
        const CNumber step = message.GetModifiers().Shift() ? majorIncrement_ : minorIncrement_;
        const unsigned int key = message.GetKey().GetKeyCode();
        const bool vertical = Vertical();
        // Left and right mean the same in both orientations, while up and down swap: up decrements
        // a vertical slider but increments a horizontal one.
        if (key == kKeyLeft || (key == kKeyDown && !vertical) || (key == kKeyUp && vertical)) {
            slider_->Decrement(step);
            return true;
        }
        if (key == kKeyRight || (key == kKeyUp && !vertical) || (key == kKeyDown && vertical)) {
            slider_->Increment(step);
            return true;
        }
    }
    return CPopup::HandleKeyboard(message);
}

} // namespace Kalvex
