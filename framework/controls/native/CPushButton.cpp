#include "framework/controls/native/CPushButton.h"

#include <cmath>

#include "framework/controls/native/CWidgetSkin.h"
#include "framework/controls/native/NativeButtonPartner.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CWindow.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlView.h"

namespace Kalvex {

namespace {

CPaneBuilder<CPushButton> gPushButtonBuilder("CPushButton");

constexpr int kMinDefaultWidth = 80;

EButtonKind PushKind(int kind)
{
    return kind == kPushButton || kind == kCTAGroupButton ? EButtonKind(kind) : kPushButton;
}

Native::Color ToNative(CColor c)
{
    return {c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, 1.0 - ((c.Value() >> 24) & 0xFF) / 255.0};
}

int FontHeight(CSystemPort& port, const CFont& font)
{
    CFontMetrics m;
    port.FontMetrics(font, m);
    return m.ascent + m.descent + m.leading;
}

// The platform button, drawing the whole button itself and handing its action to
// the pane once the keyboard focus agreed to leave.
class PushButtonPartner : public Native::Button {
public:
    PushButtonPartner(const Native::Rect& frame, CPushButton* pane) : Native::Button(frame, Kind::Push), pane_(pane)
    {
        drawHook = [this](Native::GraphicsContext& g, const Native::Rect& bounds) { return DrawRect(g, bounds); };
    }
    void Detach() { pane_ = nullptr; }

    void PerformAction() override
    {
        PartnerCall([this] {
            if (!pane_)
                return;
            // A field whose entry is invalid keeps the focus, and the press is lost.
            if (!pane_->DoesSupressSurrenders() && !CMessenger::ConfirmBullseyeSurrender(false))
                return;
            pane_->ButtonClicked(NativeButtonPartner::CurrentModifiers(), NativeButtonPartner::CurrentTime());
        });
    }

private:
    bool DrawRect(Native::GraphicsContext& g, const Native::Rect& bounds);

    CPushButton* pane_;
};

bool PushButtonPartner::DrawRect(Native::GraphicsContext& g, const Native::Rect& bounds)
{
    if (!pane_ || !GetWindow())
        return false;
    g.SaveGState();
    const bool highlighted = IsHighlighted(), enabled = IsEnabled(), ok = pane_->IsOKButton();
    pane_->ClipContextToVisible(&g);
    const double L = std::trunc(bounds.origin.x), T = std::trunc(bounds.origin.y);
    const double R = std::trunc(bounds.origin.x + bounds.size.width);
    const double B = std::trunc(bounds.origin.y + bounds.size.height);
    CDrawTools& dt = *CDrawTools::Get();
    CColor text;
    if (pane_->IsButtonInCTAGroup()) {
        g.SetFillColor(ToNative(pane_->GetEraser(nullptr).GetForeground()));
        g.FillRect({{L, T}, {R - L, B - T}});
        const double t = T + 1, b = B - 1, r = R - 1;
        const double d = std::trunc((b - t) * 0.75), xa = L + 1 + d, xb = r - d;
        const auto path = [&] {
            g.BeginPath();
            g.MoveToPoint(xa, t);
            g.AddLineToPoint(xb, t);
            g.AddCurveToPoint(r, t, r, b, xb, b);
            g.AddLineToPoint(xa, b);
            g.AddCurveToPoint(L + 1, b, L + 1, t, xa, t);
            g.ClosePath();
        };
        const CColor pressedColor = ok ? dt.Color_ButtonOKPressed() : dt.Color_ButtonPressed();
        CColor outline = !enabled ? dt.Color_ButtonDisabled()
            : highlighted         ? pressedColor
            : ok                  ? dt.Color_ButtonOKNormal()
                                  : dt.Color_ButtonNormal();
        if (enabled && highlighted) {
            path();
            g.SetFillColor(ToNative(pressedColor));
            g.FillPath();
        }
        path();
        g.SetStrokeColor(ToNative(outline));
        g.StrokePath();
        text = !enabled   ? dt.Color_3DTextDisabled()
            : highlighted ? dt.Color_ButtonTextPressed()
                          : dt.Color_ButtonText();
    } else {
        const auto path = [&] {
            g.BeginPath();
            g.MoveToPoint(L + 2, T + 1);
            g.AddLineToPoint(R - 2, T + 1);
            g.AddCurveToPoint(R - 2, T + 1, R - 1, T + 2, R - 1, T + 2);
            g.AddLineToPoint(R - 1, B - 2);
            g.AddCurveToPoint(R - 1, B - 2, R - 2, B - 1, R - 2, B - 1);
            g.AddLineToPoint(L + 2, B - 1);
            g.AddCurveToPoint(L + 2, B - 1, L + 1, B - 2, L + 1, B - 2);
            g.AddLineToPoint(L + 1, T + 2);
            g.AddCurveToPoint(L + 1, T + 2, L + 2, T + 1, L + 2, T + 1);
            g.ClosePath();
        };
        const CColor fill = !enabled ? dt.Color_DropDownDisabledFill()
            : highlighted            ? dt.Color_DropDownPressFill()
                                     : dt.Color_DropDownFill();
        const CColor border = !enabled ? dt.Color_DropDownDisabledBorder()
            : highlighted              ? dt.Color_DropDownPressBorder()
                                       : dt.Color_DropDownBorder();
        g.SetBlendMode(0);
        path();
        g.SetFillColor(ToNative(fill));
        g.FillPath();
        path();
        g.SetStrokeColor(ToNative(border));
        g.StrokePath();
        text = enabled ? dt.Color_ButtonText() : dt.Color_3DTextDisabled();
    }
    CString title = pane_->Title();
    title.RemoveAccelerator();
    const std::string utf8 = title.GetUTF8String();
    const auto& font = pane_->GetFont().GetNativeFont();
    if (font && !utf8.empty()) {
        Native::GraphicsContext::TextStyle style;
        style.font = font;
        style.color = ToNative(text);
        const Native::Size size = Native::GraphicsContext::TextSize(utf8, *font);
        const double x = bounds.origin.x + bounds.size.width / 2 - size.width / 2;
        const double y = bounds.origin.y + bounds.size.height / 2 - size.height / 2;
        g.DrawText(utf8, style, {{x, y}, size});
    }
    g.RestoreGState();
    return true;
}

} // namespace

CPushButton::CPushButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, LumoFrame(layout, &parent), ThemeButtonOutset(0, ThemeButtonDrawInfo()),
                    ToggleButtonOptions(LumoViewOptions(layout, 0u)), LumoViewBinding(layout, 0u),
                    LumoViewID(layout, CObjID()), LumoPushButtonFont(layout),
                    PushKind(LumoButtonKind(layout, kPushButton))),
      isOK_(LumoDefaultButton(layout, false)), isCancel_(LumoCancelButton(layout, false))
{
    LumoViewTips(layout, *this);
    Construct(LumoButtonLabel(layout, CString()));
}

CPushButton::CPushButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CFont& font, const CString& title, bool isOK, bool isCancel)
    : CSystemButton(parent, frame, DefaultOutset(false), ToggleButtonOptions(options), binding, id, font, kPushButton),
      isOK_(isOK), isCancel_(isCancel)
{
    Construct(title);
}

CPushButton::~CPushButton()
{
    Unregister();
    if (auto* partner = dynamic_cast<PushButtonPartner*>(GetPartner()))
        partner->Detach();
}

CPaneBuilder<CPushButton>* CPushButton::GetBuilder()
{
    return &gPushButtonBuilder;
}

CView* CPaneBuilder<CPushButton>::Build(CView& parent, CExpressView& ev)
{
    return new CPushButton(parent, ev);
}

void CPaneBuilder<CPushButton>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const CFont font = LumoPushButtonFont(ev);
        if (!CLumoMetrics::IsSet(m.width))
            m.width = LabelWidth(context, LumoButtonLabel(ev, CString()), font)
                + LumoPadWidth(ev, CPushButton::DefaultWidth(false));
        if (!CLumoMetrics::IsSet(m.height)) {
            const bool small = font.GetSize() <= Native::SmallSystemFontSize();
            m.height = FontHeight(context, font) + LumoPadHeight(ev, CPushButton::DefaultHeight(false, small));
        }
    }
    CPaneBuilder<CSystemButton>::Measure(context, ev);
}

void CPushButton::Construct(const CString& title)
{
    CWindow* window = GetWindow();
    if (!window) {
        CFont font = GetFont();
        font.SetForeground(CDrawTools::Get()->Color_3DTextNormal());
        SetFont(font);
        return;
    }
    auto* partner = new PushButtonPartner(ToNativeRect(ControlRect()), this);
    SetPartner(partner);
    InitializeControl();
    SetTitle(title);
    partner->SetEnabled(IsActive() && IsAble());
    if (isOK_)
        Native::Button::SetDefaultButton(partner->GetWindow(), partner);
    else if (isCancel_)
        partner->SetKeyEquivalent(Native::Button::kKeyEscape);
    window->AddPushButton(this);
    registered_ = true;
    CFont font = GetFont();
    font.SetForeground(CDrawTools::Get()->Color_3DTextNormal());
    SetFont(font);
}

void CPushButton::Unregister()
{
    if (!registered_)
        return;
    registered_ = false;
    if (CWindow* window = GetWindow())
        window->RemovePushButton(this);
}

void CPushButton::DestructPane()
{
    Unregister();
    if (auto* partner = dynamic_cast<PushButtonPartner*>(GetPartner()))
        partner->Detach();
    CSystemButton::DestructPane();
}

void CPushButton::MakeOKButton()
{
    if (CWindow* window = GetWindow())
        window->SetDefaultOKButton(this);
}

void CPushButton::MakeCancelButton()
{
    if (CWindow* window = GetWindow())
        window->SetDefaultCancelButton(this);
}

void CPushButton::SetDefaultState(bool on)
{
    auto* partner = dynamic_cast<Native::Button*>(GetPartner());
    if (on == defaultState_ || !partner)
        return;
    defaultState_ = on;
    if (on && GetWindow())
        Native::Button::SetDefaultButton(partner->GetWindow(), partner);
}

void CPushButton::Bullseye_Activate()
{
    CSystemButton::Bullseye_Activate();
    InvalidateView();
    UpdateView();
}

void CPushButton::Bullseye_Deactivate()
{
    CSystemButton::Bullseye_Deactivate();
    InvalidateView();
    UpdateView();
}

void CPushButton::MouseEnter(const CMouseState& m)
{
    CSystemButton::MouseEnter(m);
    hover_ = true;
    InvalidateView();
    UpdateView();
}

void CPushButton::MouseLeave()
{
    CSystemButton::MouseLeave();
    hover_ = false;
    InvalidateView();
    UpdateView();
}

void CPushButton::Draw(const CViewState& s)
{
    PaintBehind(s);
    CSystemButton::Draw(s);
}

void CPushButton::ClickControl(const CMouseClick& c)
{
    CWindow* window = GetWindow();
    if (!window || defaultState_) {
        CSystemButton::ClickControl(c);
        return;
    }
    CContext* context = GetContext();
    CPointL origin;
    CRegion clip;
    if (context)
        context->GetOriginAndClip(origin, clip);
    const auto restore = [&] {
        if (context)
            context->SetOriginAndClip(origin, clip);
    };
    window->HighlightDefaultButton(this);
    restore();
    CSystemButton::ClickControl(c);
    restore();
    window->UpdateDefaultButton();
}

void CPushButton::ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

bool CPushButton::IsButtonInCTAGroup() const
{
    if (isOK_ || isCancel_ || Kind() == kCTAGroupButton)
        return true;
    const CView* parent = GetParent();
    if (!parent)
        return false;
    for (unsigned int i = 0; i < parent->ChildCount(); ++i) {
        const auto* other = dynamic_cast<const CPushButton*>(parent->GetChild(i));
        if (other && other != this && (other->IsOKButton() || other->IsCancelButton()))
            return true;
    }
    return false;
}

void CPushButton::DrawButton(CSystemPort* port, const CRectL& bounds, const CRectL& area, bool pressed, bool enabled,
                             bool focused, bool showHover)
{
    if (!port)
        port = GetContext();
    if (!port)
        return;
    const bool rollover = showHover && hover_ && !pressed;
    const bool capsule = IsButtonInCTAGroup();
    {
        CWidgetSkin skin(this, area, port);
        if (capsule)
            skin.DrawCapsuleButton(bounds, enabled, pressed, focused, IsOKButton(), rollover);
        else
            skin.DrawRoundedRectButton(bounds, enabled, pressed, focused, IsOKButton(), rollover);
    }
    CDrawTools& dt = *CDrawTools::Get();
    CColor text = !enabled   ? dt.Color_3DTextDisabled()
        : capsule && pressed ? dt.Color_ButtonTextPressed()
                             : dt.Color_ButtonText();
    CFont font = GetFont();
    font.SetForeground(text);
    SetFont(font);
    port->DrawString(Title(), bounds, font, kAlign_Center, kAlign_Center, CFlags<unsigned int>());
}

int CPushButton::DefaultWidth(bool)
{
    const CRectL inset = ThemeButtonInset(0, ThemeButtonDrawInfo());
    const int padding = inset.left + inset.right;
    return padding < 14 ? 14 : padding;
}

int CPushButton::DefaultHeight(const CFontMetrics& m, bool)
{
    return m.ascent + m.descent + m.leading + 12;
}

CPointL CPushButton::GetMinSize() const
{
    CContext* context = GetContext();
    if (!context)
        return CPointL(0, 0);
    return CPointL(LabelWidth(*context, Title(), GetFont()) + DefaultWidth(false),
                   FontHeight(*context, GetFont()) + DefaultHeight(false, false));
}

CPointL CPushButton::GetDefaultSize() const
{
    CPointL size = GetMinSize();
    if (size.h < kMinDefaultWidth)
        size.h = kMinDefaultWidth;
    return size;
}

} // namespace Kalvex
