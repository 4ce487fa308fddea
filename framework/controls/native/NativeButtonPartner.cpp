/*
 * Links a native button to its framework pane in both directions. Drawing of check and radio
 * buttons enters through the native draw hook, is moved into port coordinates and handed to the
 * pane. A click travels through PerformAction, which tells the pane first and runs the native
 * action afterwards. The free functions serve toggle buttons: they map values, measure the label,
 * and paint the mark followed by the label.
 */
#include "framework/controls/native/NativeButtonPartner.h"

#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CRadioButton.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CScreenPort.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/NativeEvents.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

// Only check and radio buttons get the hook here. It captures this, so it must not be used after
// the partner is gone.
NativeButtonPartner::NativeButtonPartner(const Native::Rect& frame, Kind kind, CSystemButton* pane)
    : Native::Button(frame, kind), pane_(pane)
{
    if (kind == Kind::Check || kind == Kind::Radio)
        drawHook = [this](Native::GraphicsContext& g, const Native::Rect& bounds) { return DrawRect(g, bounds); };
}

// False means nothing was painted. Past the first check the answer is true, even for a pane that
// is neither a check nor a radio button.
bool NativeButtonPartner::DrawRect(Native::GraphicsContext& g, const Native::Rect& bounds)
{
    if (!pane_ || !GetWindow())
        return false;
    // Paired with RestoreGState below; otherwise the clip and the translation would leak into
    // later drawing.
    g.SaveGState();
    pane_->ClipContextToVisible(&g);
    // Back to the window port's coordinates, where the pane's drawing places itself.
    CPointL origin(0, 0);
    pane_->LocalToPort(origin);
    // For a pane at (50, 30) in the port with an outset of 2 and 3, the shift is (-52, -33).
    // DrawToggleButton adds the (50, 30) back for its label.
    g.TranslateCTM(-origin.h - pane_->GetOutset().left, -origin.v - pane_->GetOutset().top);
    CWrapperPort port(&g, nullptr);
    const int left = int(bounds.origin.x), top = int(bounds.origin.y);
    const CRectL dirty(left, top, left + int(bounds.size.width), top + int(bounds.size.height));
    const bool pressed = IsHighlighted(), enabled = IsEnabled();
    if (auto* check = dynamic_cast<CCheckButton*>(pane_)) {
        const CWidgetSkin::CB_STATE state = State() == kOn ? CWidgetSkin::kCB_On
            : State() == kMixed                            ? CWidgetSkin::kCB_Mixed
                                                           : CWidgetSkin::kCB_Off;
        check->DrawButton(&port, dirty, state, pressed, enabled, false);
    } else if (auto* radio = dynamic_cast<CRadioButton*>(pane_)) {
        radio->DrawButton(&port, dirty, State() == kOn, pressed, enabled, false);
    }
    g.RestoreGState();
    return true;
}

CKeyboardMod NativeButtonPartner::CurrentModifiers()
{
    Native::Event e;
    e.modifiers = Native::DispatchedEventModifiers();
    return EventModifiers(e);
}

CSystemTime NativeButtonPartner::CurrentTime()
{
    return CSystemTime(Native::DispatchedEventTime());
}

void NativeButtonPartner::PerformAction()
{
    PartnerCall([this] {
        if (!pane_)
            return;
        auto* radio = dynamic_cast<CRadioButton*>(pane_);
        if (radio)
            radio->SetPerforming(true);
        // The destructor clears the performing flag however the lambda is left, exceptions
        // included. For other kinds of button radio is null and nothing happens.
        struct Done {
            CRadioButton* radio;
            ~Done()
            {
                if (radio)
                    radio->SetPerforming(false);
            }
        } done{radio};
        pane_->ButtonClicked(CurrentModifiers(), CurrentTime());
    });
    Native::Button::PerformAction();
}

// Works on a copy, and strips the accelerator as DrawToggleButton does, so the measured text
// matches the drawn one.
int LabelWidth(CSystemPort& port, const CString& label, const CFont& font)
{
    CString text(label);
    text.ConvertTokstring();
    text.RemoveAccelerator();
    return port.StringWidth(text, font, CFlags<unsigned int>());
}

EButtonValue ToggleButtonValue(int value)
{
    return value >= kOff && value <= kNeutral ? EButtonValue(value) : kOff;
}

CFlags<unsigned int> ToggleButtonOptions(CFlags<unsigned int> options)
{
    options.Clear(kView_DrawBuffer);
    return options;
}

// A pane without a native partner reads as kOff, as does any state other than 1 or 2.
EButtonValue PartnerButtonValue(const CSystemButton& pane)
{
    auto* partner = dynamic_cast<Native::Button*>(pane.GetPartner());
    if (!partner)
        return kOff;
    const int v = partner->State();
    return v == 1 ? kOn : v == 2 ? kNeutral : kOff;
}

// Metrics that are already set are kept. A label 60 wide with padding of 8 and a gap of 21 gives a
// width of 89.
void MeasureToggleButton(CContext& context, CExpressView& ev, int labelGap, int height)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width =
            LabelWidth(context, LumoButtonLabel(ev, CString()), LumoControlFont(ev)) + LumoPadWidth(ev, 0) + labelGap;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = LumoPadHeight(ev, 0) + height;
}

// Without a context the text cannot be measured, so the size is zero. Padding is not included
// here.
CPointL ToggleButtonMinSize(const CSystemButton& pane, int labelGap, int height)
{
    CContext* context = pane.GetContext();
    if (!context)
        return CPointL(0, 0);
    return CPointL(LabelWidth(*context, pane.Title(), pane.GetFont()) + labelGap, height);
}

// mark is called unchecked, so it must not be empty. It runs before the label is examined, so a
// button without a title still shows its mark.
void DrawToggleButton(const CSystemButton& pane, CSystemPort* port, const CRectL& area, bool enabled,
                      const std::function<void(CWidgetSkin& skin, const CRectL& local)>& mark)
{
    if (!port)
        port = pane.GetContext();
    if (!port || !port->GetOSPort())
        return;
    const CRectL b = pane.GetBounds();
    const CRectL local(0, 0, b.right - b.left, b.bottom - b.top);
    {
        CWidgetSkin skin(&pane, area, port);
        mark(skin, local);
    }
    CString text = pane.Title();
    text.RemoveAccelerator();
    const auto& font = pane.GetFont().GetNativeFont();
    if (text.IsEmpty() || !font)
        return;
    CColor color;
    // A colour set on the pane wins and is looked up by the pane's own enabled state; the theme
    // colours follow the enabled argument.
    if (pane.IsForegroundColorSet(pane.IsEnabled()))
        color = pane.GetPen().GetForeground();
    else
        color = enabled ? CDrawTools::Get()->Color_ButtonText() : CDrawTools::Get()->Color_3DTextDisabled();
    Native::GraphicsContext& g = *port->GetOSPort();
    g.SaveGState();
    CPointL origin(0, 0);
    pane.LocalToPort(origin);
    g.TranslateCTM(origin.h, origin.v);
    // Keeps a label that is too long from painting outside the pane.
    g.ClipToRect({{0, 0}, {double(local.right), double(local.bottom)}});
    Native::GraphicsContext::TextStyle style;
    style.font = font;
    // The top byte of the colour value holds transparency, so it is inverted: 0 becomes alpha 1.0
    // and 0xFF becomes 0.
    style.color = {color.Red() / 255.0, color.Green() / 255.0, color.Blue() / 255.0,
                   1.0 - ((color.Value() >> 24) & 0xFF) / 255.0};
    const std::string utf8 = text.GetUTF8String();
    const Native::Size size = Native::GraphicsContext::TextSize(utf8, *font);
    // The label starts 21 from the left, so a smaller labelGap in the measuring functions would
    // cut off its end. In a pane 20 high, a text 14 high starts at 3.
    g.DrawText(utf8, style, {{21, (local.bottom - size.height) / 2}, size});
    g.RestoreGState();
}

} // namespace Kalvex
