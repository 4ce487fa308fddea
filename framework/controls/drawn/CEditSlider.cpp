#include "framework/controls/drawn/CEditSlider.h"

#include <algorithm>
#include <cstdint>

#include "framework/controls/drawn/CEditNumber.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

const CObjID kID_EditSliderEdit("kalvex/editSlider/edit");
const CObjID kID_EditSliderSlider("kalvex/editSlider/slider");

namespace {

CPaneBuilder<CEditSlider> gEditSliderBuilder("CEditSlider");

constexpr int kUpArrow = 126, kDownArrow = 125;
constexpr int kLabelGap = 4;

CFlags<unsigned int> PaneOptions(CFlags<unsigned int> options)
{
    options.Set(kView_Target);
    options.Set(kView_InvalidOnActivate);
    return options;
}

CFontMetrics MetricsOf(const CView& view, const CFont& font)
{
    CFontMetrics m;
    if (CContext* context = view.GetContext())
        context->FontMetrics(font, m);
    return m;
}

int FieldWidth(CExpressView& ev, CContext* context, const CFont& font, const CFontMetrics& m, const CRectL& margins)
{
    if (!context)
        return 0;
    return CEditString::CalcDefaultWidth(ev, *context, font, m, CEditString::DefaultFrameSize(), margins);
}

int FieldHeight(CExpressView& ev, const CFontMetrics& m, const CRectL& margins)
{
    return CEditString::CalcDefaultHeight(LumoTextLines(ev, 1), m, CEditString::DefaultFrameSize(), margins);
}

int LumoEditIndent(CExpressView& ev, int d)
{
    int v = d;
    return ev.Find_num32("edit_indent", v) ? v : d;
}

int LumoEditGap(CExpressView& ev, int d)
{
    int v = d;
    return ev.Find_num32("edit_gap", v) ? v : d;
}

ESliderStyle StyleOf(CExpressView& ev)
{
    const int s = LumoSliderStyle(ev, kSlider_Standard);
    return s >= kSlider_Standard && s <= kSlider_Solvane ? ESliderStyle(s) : kSlider_Standard;
}

} // namespace

CPaneBuilder<CEditSlider>* CEditSlider::GetBuilder()
{
    return &gEditSliderBuilder;
}

CView* CPaneBuilder<CEditSlider>::Build(CView& parent, CExpressView& ev)
{
    return new CEditSlider(parent, ev);
}

void CPaneBuilder<CEditSlider>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const ESliderStyle style = StyleOf(ev);
        const CFont font = LumoControlFont(ev);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        const CRectL margins = LumoWhiteSpace(ev, CRectL(1, 1, 1, 1));
        const int half = CVelmoraSlider::DefaultLength(style, kControlSize_Small) / 2;
        if (!CLumoMetrics::IsSet(m.width))
            m.width = std::max(CVelmoraSlider::CalcDefaultLength(ev, style, kControlSize_Small),
                               PinCoordinate(std::int64_t(LumoEditIndent(ev, 0)) + 2 * half
                                             + FieldWidth(ev, &context, font, metrics, margins)));
        if (!CLumoMetrics::IsSet(m.height))
            m.height = PinCoordinate(std::int64_t(CVelmoraSlider::DefaultThickness(style, kControlSize_Small))
                                     + LumoEditGap(ev, 2) + FieldHeight(ev, metrics, margins));
    }
    CPaneBuilder<CPane>::Measure(context, ev);
}

CEditSlider::CEditSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), PaneOptions(LumoViewOptions(layout, 0u)),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      CSliderControl(LumoSliderValue(layout, 0.0), LumoSliderMin(layout, 0.0), LumoSliderMax(layout, 0.0)),
      minorIncrement_(LumoMinorIncrement(layout, 1.0)), majorIncrement_(LumoMajorIncrement(layout))
{
    const CRectL margins = LumoWhiteSpace(layout, CRectL(1, 1, 1, 1));
    const CFont font = LumoControlFont(layout);
    const CFontMetrics metrics = MetricsOf(*this, font);
    CheckValues();
    BuildChildren(margins, font, FieldWidth(layout, GetContext(), font, metrics, margins),
                  FieldHeight(layout, metrics, margins), LumoEditIndent(layout, 0),
                  ETextAlign(LumoTextAlignX(layout, 0)), LumoMaxCharacters(layout, 0),
                  CFlags<unsigned int>(LumoNumberFormat(layout, 0u)), LumoDecimalDigits(layout, 2), StyleOf(layout),
                  ESliderTicks(LumoSliderTicks(layout, 0)), LumoSliderTickLoc(layout, 0.0));
    const int fill = LumoSliderFill(layout, 0);
    if (fill != 0)
        SetFill(ESliderFill(fill), LumoColor1(layout, CColor(0xFF000000)), LumoColor2(layout, CColor(0xFFFFFFFF)),
                nullptr, nullptr, false);
    CNumber byDefault;
    if (layout.Find_CNumber("slider_default", byDefault))
        SetDoubleClickDefault(byDefault);
    SetMultiOnMouseUp(true);
}

CEditSlider::CEditSlider(CView& parent, const CRectL& bounds, const CRectL& margins, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, const CFont& font, int fieldWidth, int indent,
                         ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                         CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement,
                         CNumber majorIncrement)
    : CPane(parent, bounds, PaneOptions(options), binding, id), CSliderControl(value, minimum, maximum),
      minorIncrement_(minorIncrement), majorIncrement_(majorIncrement)
{
    const CFontMetrics m = MetricsOf(*this, font);
    const CRectL band = CEditString::DefaultFrameSize();
    const int height = m.ascent + m.descent + m.leading + band.top + band.bottom + margins.top + margins.bottom;
    CheckValues();
    BuildChildren(margins, font, fieldWidth, height, indent, align, maxCharacters, numberFormat, decimalDigits,
                  kSlider_Standard, kTicks_None, 0.0);
}

CEditSlider::~CEditSlider() = default;

void CEditSlider::BuildChildren(const CRectL& margins, const CFont& font, int fieldWidth, int fieldHeight, int indent,
                                ETextAlign align, int maxCharacters, CFlags<unsigned int> format, int digits,
                                ESliderStyle style, ESliderTicks ticks, CNumber tickLocation)
{
    const CRectL b = GetBounds();
    halfIndicator_ = CVelmoraSlider::DefaultLength(style, kControlSize_Small) / 2;
    const int thickness = CVelmoraSlider::DefaultThickness(style, kControlSize_Small);
    // The indent and the field's size come from layouts: sums in 64 bits, edges pinned.
    const int right = PinCoordinate(std::int64_t(b.right) - halfIndicator_ - indent);
    const CRectL fieldRect(PinCoordinate(std::int64_t(right) - fieldWidth), b.top, right,
                           PinCoordinate(std::int64_t(b.top) + fieldHeight));
    const int extra = int(std::clamp<std::int64_t>(std::int64_t(b.bottom) - thickness - fieldRect.bottom, 0, 4));
    const CRectL sliderRect(b.left, PinCoordinate(std::int64_t(b.bottom) - thickness - extra), b.right, b.bottom);
    fieldLeft_ = PinCoordinate(std::int64_t(fieldRect.left) - b.left);
    fieldRight_ = PinCoordinate(std::int64_t(b.right) - fieldRect.right);
    fieldHeight_ = fieldHeight;
    sliderTop_ = PinCoordinate(std::int64_t(sliderRect.top) - b.top);
    field_ = new CEditNumber(*this, fieldRect, margins, CFlags<unsigned int>(kView_TabStop),
                             CFlags<unsigned int>(kBind_FixedTopRight), kID_EditSliderEdit, CFlags<unsigned int>(),
                             font, align, maxCharacters, format, digits, value_, minimum_, maximum_, minorIncrement_,
                             majorIncrement_);
    field_->SetIgnoreYArrows(true);
    slider_ = new CVelmoraSlider(*this, sliderRect, CFlags<unsigned int>(),
                                 CFlags<unsigned int>(kBind_XSizeable | kBind_Bottom), kID_EditSliderSlider, style,
                                 kControlSize_Small, kControlOrient_Horizontal, ticks, tickLocation, value_, minimum_,
                                 maximum_);
}

void CEditSlider::SetFill(ESliderFill fill, const CColor& color1, const CColor& color2,
                          CVelmoraSlider::FillFunction function, void* data, bool redraw)
{
    if (slider_)
        slider_->SetFill(fill, color1, color2, function, data, redraw);
}

void CEditSlider::SetFillFunction(CVelmoraSlider::FillFunction function, void* data, bool redraw)
{
    if (slider_)
        slider_->SetFillFunction(function, data, redraw);
}

void CEditSlider::RemoveFill(bool redraw)
{
    if (slider_)
        slider_->RemoveFill(redraw);
}

void CEditSlider::InvalidateFill(bool redraw)
{
    if (slider_)
        slider_->InvalidateFill(redraw);
}

void CEditSlider::SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw)
{
    if (slider_)
        slider_->SetTickMarks(ticks, location, redraw);
}

void CEditSlider::SetMapProc(CCustomSlider::MapProc proc, void* data)
{
    if (slider_)
        slider_->SetMapProc(proc, data);
}

void CEditSlider::SetDoubleClickDefault(CNumber value)
{
    if (slider_)
        slider_->SetDoubleClickDefault(value);
}

void CEditSlider::ClearDoubleClickDefault()
{
    if (slider_)
        slider_->ClearDoubleClickDefault();
}

void CEditSlider::SetShiftDoubleClickDefault(CNumber value)
{
    if (slider_)
        slider_->SetShiftDoubleClickDefault(value);
}

void CEditSlider::ClearShiftDoubleClickDefault()
{
    if (slider_)
        slider_->ClearShiftDoubleClickDefault();
}

void CEditSlider::SetMinorInc(CNumber inc)
{
    minorIncrement_ = inc;
    if (field_)
        field_->SetMinorInc(inc);
}

void CEditSlider::SetMajorInc(CNumber inc)
{
    majorIncrement_ = inc;
    if (field_)
        field_->SetMajorInc(inc);
}

bool CEditSlider::GetMixed() const
{
    return field_ && field_->GetMixed();
}

void CEditSlider::SetMixed(bool mixed)
{
    if (field_)
        field_->SetMixed(mixed);
}

void CEditSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    CheckValues();
    if (field_)
        field_->SetValueAndLimits(value_, minimum_, maximum_);
    if (slider_)
        slider_->SetValueAndLimits(value_, minimum_, maximum_);
}

bool CEditSlider::HandleValue(const CValueMessage& message)
{
    const auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&message);
    const bool fromField = message.ID() == kID_EditSliderEdit, fromSlider = message.ID() == kID_EditSliderSlider;
    if (!typed || (!fromField && !fromSlider))
        return CMessenger::HandleValue(message);
    value_ = typed->GetValue();
    if (fromField && slider_) {
        slider_->SetValue(value_);
        slider_->UpdateAll(true);
    }
    if (fromSlider && field_) {
        field_->SetMixed(false);
        field_->SetValue(value_);
        field_->SelectAll();
        field_->UpdateAll(true);
        if (!NoFocusOnClick() && field_->CanBullseye() && !field_->IsBullseye())
            field_->BecomeBullseye(false);
    }
    SendValue(CValMsg<CNumber>(this, message.GetModifiers(), message.GetTime(), ID(), message.GetReason(),
                               typed->GetValue(), typed->GetOldValue(), typed->GetStartValue()));
    return true;
}

void CEditSlider::InitializeView()
{
    CPane::InitializeView();
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        auto* label = dynamic_cast<CStaticText*>(GetChild(i));
        if (!label)
            continue;
        if (label->GetHotKeyID() == CObjID())
            label->SetHotKeyID(ID(), false);
        if (label->GetScrubID() == CObjID())
            label->SetScrubID(ID(), false);
        break;
    }
}

void CEditSlider::SetWantsTrackIdleMessages()
{
    CPane::SetWantsTrackIdleMessages();
    if (field_)
        field_->SetWantsTrackIdleMessages();
    if (slider_)
        slider_->SetWantsTrackIdleMessages();
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* label = dynamic_cast<CStaticText*>(GetChild(i))) {
            if (label->GetScrubID() == ID())
                label->SetWantsTrackIdleMessages();
            break;
        }
}

bool CEditSlider::HandleKeyboard(const CKeyboardMessage& message)
{
    if (IsVisible() && IsActive() && IsAble() && slider_ && message.ID() == kMsg_KeyDown) {
        const unsigned int code = message.GetKey().GetKeyCode();
        const CNumber step = message.GetModifiers().Shift() ? majorIncrement_ : minorIncrement_;
        if (code == kUpArrow) {
            slider_->Increment(step);
            return true;
        }
        if (code == kDownArrow) {
            slider_->Decrement(step);
            return true;
        }
    }
    return CView::HandleKeyboard(message);
}

bool CEditSlider::HandleHotKey(const CKeyboardMessage& message)
{
    return field_ ? field_->HandleHotKey(message) : CPane::HandleHotKey(message);
}

bool CEditSlider::CanScrub() const
{
    return slider_ && IsVisible() && IsActive() && IsAble();
}

void CEditSlider::Scrub(const CMouseState& m, double amount, int reason)
{
    if (!field_)
        return;
    const bool focus = !NoFocusOnClick();
    if (focus && field_->CanBullseye() && !field_->IsBullseye()
        && !field_->BecomeBullseyeWithSelect(field_->DoesSupressSurrenders()))
        return;
    field_->ScrubEdit(m, amount, reason, focus);
}

CPointL CEditSlider::GetMinSize() const
{
    if (!field_ || !slider_)
        return CPointL(0, 0);
    const CPointL f = field_->GetMinSize(), s = slider_->GetMinSize();
    return CPointL(std::max(f.h, s.h), f.v + s.v + 2);
}

CPointL CEditSlider::GetDefaultSize() const
{
    if (!field_ || !slider_)
        return CPointL(0, 0);
    const CPointL f = field_->GetDefaultSize(), s = slider_->GetDefaultSize();
    return CPointL(std::max(f.h, s.h), f.v + s.v + 2);
}

void CEditSlider::GetInterior(CRectL& r, unsigned int part) const
{
    const CRectL b = GetBounds();
    // Bounds and the field's places may come from layouts: sums in 64 bits, edges pinned.
    const auto at = [](std::int64_t v) { return PinCoordinate(v); };
    const std::int64_t fieldLeft = std::int64_t(b.left) + fieldLeft_, fieldRight = std::int64_t(b.right) - fieldRight_;
    const int fieldBottom = at(std::int64_t(b.top) + fieldHeight_), sliderTop = at(std::int64_t(b.top) + sliderTop_);
    const int left = at(std::int64_t(b.left) + halfIndicator_), right = at(std::int64_t(b.right) - halfIndicator_);
    switch (part) {
    case 1:
        r = CRectL(left, b.top, at(fieldLeft - kLabelGap), fieldBottom);
        break;
    case 2:
        r = CRectL(at(fieldRight + kLabelGap), b.top, right, sliderTop);
        break;
    case 3:
        r = CRectL(at(fieldRight + kLabelGap), b.top, right, fieldBottom);
        break;
    default:
        r = CRectL(left, b.top, at(fieldLeft - kLabelGap), sliderTop);
        break;
    }
}

} // namespace Kalvex
