#include "framework/controls/drawn/CPopupSlider.h"

#include <algorithm>
#include <cstdint>

#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/drawn/CSliderPopup.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/ScreenTranslation.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Kalvex {

const CObjID kID_PopupSliderPopup("kalvex/popupSlider/popup");

namespace {

CPaneBuilder<CPopupSlider> gPopupSliderBuilder("CPopupSlider");

constexpr int kDefaultInterior = 16;

double Identity(double x)
{
    return x;
}

CFlags<unsigned int> PopupSliderOptions(CFlags<unsigned int> options)
{
    options.Set(kView_Target);
    options.Set(kView_InvalidOnActivate);
    return options;
}

// The visible frame, in global coordinates, of the screen that shows most of the
// window; empty when no screen shows it.
CRectL VisibleFrameOf(const CWindow* window)
{
    const Native::Window* os = window ? window->GetOSWindow() : nullptr;
    if (!os)
        return CRectL(0, 0, 0, 0);
    Native::ScreenInfo screen;
    return Native::Screens::ForFrame(os->Frame(), screen) ? TranslateScreenCGtoCRect(screen.visibleFrame)
                                                          : CRectL(0, 0, 0, 0);
}

} // namespace

CPaneBuilder<CPopupSlider>* CPopupSlider::GetBuilder()
{
    return &gPopupSliderBuilder;
}

CView* CPaneBuilder<CPopupSlider>::Build(CView& parent, CExpressView& ev)
{
    return new CPopupSlider(parent, ev);
}

void CPaneBuilder<CPopupSlider>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(ev));
        const CRectL outset = look ? look->Outset() : CRectL(0, 0, 0, 0);
        if (!CLumoMetrics::IsSet(m.width))
            m.width = LumoInteriorWidth(ev, look ? look->DefaultInteriorWidth() : kDefaultInterior) + outset.left
                + outset.right;
        if (!CLumoMetrics::IsSet(m.height))
            m.height = LumoInteriorHeight(ev, look ? look->DefaultInteriorHeight() : kDefaultInterior) + outset.top
                + outset.bottom;
    }
    CPaneBuilder<CPane>::Measure(context, ev);
}

CPopupSlider::CPopupSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), PopupSliderOptions(LumoViewOptions(layout, 0u)),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      CSliderControl(LumoSliderValue(layout, 0.0), LumoSliderMin(layout, 0.0), LumoSliderMax(layout, 0.0)),
      size_(EControlSize(LumoControlSize(layout, 0))), orientation_(EControlOrient(LumoControlOrient(layout, 0))),
      ticks_(ESliderTicks(LumoSliderTicks(layout, 0))), tickLocation_(LumoSliderTickLoc(layout, 0.0)),
      style_(EButtonStyle(LumoButtonStyle(layout, 0))), icon_(LumoIconSet(layout)),
      iconOffset_(LumoIconOffset(layout, CPointL(0, 0))), pointX_(LumoPopupPosX(layout, 0.0)),
      pointY_(LumoPopupPosY(layout, 1.0)), anchorX_(LumoMenuPosX(layout, 0.0)), anchorY_(LumoMenuPosY(layout, 0.0)),
      sliderPositions_(LumoSliderPositions(layout, 101)), minorIncrement_(LumoMinorIncrement(layout, 1.0)),
      majorIncrement_(LumoMajorIncrement(layout))
{
    Init();
    look_.reset(CButtonGraphic::MakeStyle(layout));
}

CPopupSlider::CPopupSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orientation,
                           ESliderTicks ticks, CNumber tickLocation, EButtonStyle style, int sliderPositions,
                           CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement,
                           CNumber majorIncrement)
    : CPopupSlider(parent, bounds, options, binding, id, size, orientation, ticks, tickLocation, style, CIconSet(),
                   CPointL(0, 0), sliderPositions, value, minimum, maximum, minorIncrement, majorIncrement)
{}

CPopupSlider::CPopupSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orientation,
                           ESliderTicks ticks, CNumber tickLocation, EButtonStyle style, const CIconSet& icon,
                           const CPointL& iconOffset, int sliderPositions, CNumber value, CNumber minimum,
                           CNumber maximum, CNumber minorIncrement, CNumber majorIncrement)
    : CPane(parent, bounds, PopupSliderOptions(options), binding, id), CSliderControl(value, minimum, maximum),
      size_(size), orientation_(orientation), ticks_(ticks), tickLocation_(tickLocation), style_(style), icon_(icon),
      iconOffset_(iconOffset), sliderPositions_(sliderPositions), minorIncrement_(minorIncrement),
      majorIncrement_(majorIncrement)
{
    Init();
    look_.reset(CButtonGraphic::MakeStyle(style));
}

CPopupSlider::~CPopupSlider()
{
    popup_.reset();
}

void CPopupSlider::Init()
{
    CheckValues();
}

void CPopupSlider::DestructPane()
{
    popup_.reset();
    CPane::DestructPane();
    look_.reset();
}

void CPopupSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    CheckValues();
    if (popup_)
        popup_->SetValueAndLimits(value_, minimum_, maximum_);
}

void CPopupSlider::SetPosition(double pointX, double pointY, double anchorX, double anchorY)
{
    pointX_ = pointX;
    pointY_ = pointY;
    anchorX_ = anchorX;
    anchorY_ = anchorY;
}

void CPopupSlider::SetState(CFlags<unsigned int> state, bool redraw)
{
    const unsigned int mask = kPressed | kRollover;
    const unsigned int next = (state_.Value() & ~mask) | (state.Value() & mask);
    if (next == state_.Value())
        return;
    state_ = CFlags<unsigned int>(next);
    RedrawContent(redraw);
}

void CPopupSlider::CalcPopupLocation(const CRectL& rect, CPointL& point, double& anchorX, double& anchorY)
{
    point = PopupPoint(rect, pointX_, pointY_);
    anchorX = anchorX_;
    anchorY = anchorY_;
}

bool CPopupSlider::HandleCommand(const CCommandMessage& message)
{
    if (message.ID() == kMsg_PopupClosed && popup_ && message.GetSender() == popup_.get()) {
        CFlags<unsigned int> s = state_;
        s.Clear(kPressed);
        SetState(s, true);
        return true;
    }
    return CMessenger::HandleCommand(message);
}

bool CPopupSlider::HandleValue(const CValueMessage& message)
{
    const auto* typed = dynamic_cast<const CValMsg<CNumber>*>(&message);
    if (!typed || message.ID() != kID_PopupSliderPopup)
        return CMessenger::HandleValue(message);
    value_ = typed->GetValue();
    SendValue(CValMsg<CNumber>(this, message.GetModifiers(), message.GetTime(), ID(), message.GetReason(),
                               typed->GetValue(), typed->GetOldValue(), typed->GetStartValue()));
    return true;
}

void CPopupSlider::MouseEnter(const CMouseState&)
{
    SetState(CFlags<unsigned int>(state_.Value() | kRollover), true);
}

void CPopupSlider::MouseMove(const CMouseState&)
{
    SetState(CFlags<unsigned int>(state_.Value() | kRollover), true);
}

void CPopupSlider::MouseMoveContextual(const CMouseState&)
{
    SetState(CFlags<unsigned int>(state_.Value() | kRollover), true);
}

void CPopupSlider::MouseLeave()
{
    SetState(CFlags<unsigned int>(state_.Value() & ~kRollover), true);
}

void CPopupSlider::Click(const CMouseClick& click)
{
    const CRectL b = GetBounds();
    const int x = int(click.GetPosition().h), y = int(click.GetPosition().v);
    if (!IsAble() || !IsActive() || x < b.left || x >= b.right || y < b.top || y >= b.bottom) {
        CPopup::ClosePopupsAbove(dynamic_cast<CPopup*>(GetWindow()), true);
        return;
    }
    if (!popup_)
        popup_ =
            std::make_unique<CSliderPopup>(*this, sliderPositions_, kID_PopupSliderPopup, size_, orientation_, ticks_,
                                           tickLocation_, value_, minimum_, maximum_, minorIncrement_, majorIncrement_);
    CFlags<unsigned int> s = state_;
    if (popup_->IsOpen()) {
        s.Clear(kPressed);
        state_ = s;
        CPopup::ClosePopupsTo(popup_.get(), false);
    } else {
        s.Set(kPressed);
        state_ = s;
    }
    RedrawContent(true);
    if (!state_.IsSet(kPressed))
        return;

    CPointL point;
    double anchorX = 0, anchorY = 0;
    CalcPopupLocation(b, point, anchorX, anchorY);
    CMouseClick global(click);
    CPointD p = click.GetPosition();
    LocalToGlobal(p);
    global.SetPosition(p);
    LocalToGlobal(point);

    // Keeps the popup's own rectangle, placed by its anchor, inside the visible frame.
    const CRectL visible = VisibleFrameOf(GetWindow());
    if (visible.right > visible.left && visible.bottom > visible.top) {
        const CPointL size = popup_->PopupSize();
        const int dx = PinCoordinateF(size.h * anchorX), dy = PinCoordinateF(size.v * anchorY);
        int left = PinCoordinate(std::int64_t(point.h) - dx), top = PinCoordinate(std::int64_t(point.v) - dy);
        left = std::max(std::min(left, visible.right - size.h), visible.left);
        top = std::max(std::min(top, visible.bottom - size.v), visible.top);
        point = CPointL(PinCoordinate(std::int64_t(left) + dx), PinCoordinate(std::int64_t(top) + dy));
    }

    if (CContext* context = GetContext())
        context->SetDefaults();
    popup_->SetValueAndLimits(value_, minimum_, maximum_);
    if (CContext* context = GetContext())
        context->SetDefaults();
    if (popup_->PopupWithClick(global, point, anchorX, anchorY, &Identity)) {
        s = state_;
        s.Clear(kPressed);
        state_ = s;
        CPopup::ClosePopupsTo(popup_.get(), false);
        RedrawContent(false);
    }
}

void CPopupSlider::Draw(const CViewState& s)
{
    if (!look_) {
        PaintBehind(s);
        return;
    }
    const CRectL b = GetBounds(), c = look_->Cushion();
    const CRectL rect(b.left + c.left, b.top + c.top, b.right - c.right, b.bottom - c.bottom);
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        PaintBehind(s);
        return;
    }
    const CRegion area(s.GetDrawArea());
    look_->SetState(IsAble(), IsActive(), state_.IsSet(kPressed), state_.IsSet(kRollover), false);
    look_->SetValue(kOff);
    look_->SetBounds(rect);
    CRectL interior;
    look_->GetInterior(interior);
    if (look_->TransparentButton()) {
        PaintBehind(s);
    } else {
        CRegion outside;
        CRegion::DifferenceF(area, CRegion(rect), outside);
        if (!outside.IsEmpty())
            PaintBehind(CViewState(s, outside));
    }
    if (CSystemPort* port = GetContext())
        port->DrawGraphic(*look_);
    DrawInterior(area, interior);
}

void CPopupSlider::DrawInterior(const CRegion&, const CRectL& interior)
{
    CSystemPort* port = GetContext();
    if (!port || icon_.Width() < 1)
        return;
    CPointL centre(int(interior.left + (interior.right - interior.left) * 0.5),
                   int(interior.top + (interior.bottom - interior.top) * 0.5));
    centre.h += iconOffset_.h;
    centre.v += iconOffset_.v;
    const CIcon icon = icon_.State(IsAble(), IsActive(), state_.IsSet(kPressed), state_.IsSet(kRollover));
    port->Plot(icon, centre, 0.5, 0.5, &Identity);
}

CPointL CPopupSlider::GetMinSize() const
{
    int w = icon_.Width(), h = icon_.Height();
    if (w < 1)
        w = look_ ? look_->DefaultInteriorWidth() : kDefaultInterior;
    if (h < 1)
        h = look_ ? look_->DefaultInteriorHeight() : kDefaultInterior;
    if (look_) {
        const CRectL c = look_->Cushion(), o = look_->Outset();
        w += c.left + c.right + o.left + o.right;
        h += c.top + c.bottom + o.top + o.bottom;
    }
    return CPointL(w, h);
}

} // namespace Kalvex
