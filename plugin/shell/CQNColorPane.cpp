/*
 * Shows a colour in a bevelled swatch and lets a click change it through the host's picker. The
 * pane takes the document's colour space once, when built, and that choice decides both how the
 * colour is shown and how the picker is asked. A click holds the pressed look while the picker
 * runs, then stores a changed colour, redraws and sends a value message. Setting the colour from
 * code sends no message.
 */
#include "plugin/shell/CQNColorPane.h"

#include "framework/controls/drawn/CButtonGraphicFamily.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CWindow.h"
#include "hostapi/HostProcs.h"
#include "plugin/host/CMarrowickFilter.h"

namespace Kalvex {

namespace {
CPaneBuilder<Tavolin::CQNColorPane> gColorPaneBuilder("CQNColorPane");
} // namespace

void CPaneBuilder<Tavolin::CQNColorPane>::Measure(CContext& context, CExpressView& ev)
{
    // The defaults go in before the base class measures, so it works with 32 where the layout gave
    // no size; a size that is set stays.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = 32;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = 32;
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<Tavolin::CQNColorPane>::Build(CView& parent, CExpressView& ev)
{
    return new Tavolin::CQNColorPane(parent, ev);
}

} // namespace Kalvex

namespace Tavolin {

using namespace Kalvex;

namespace {

constexpr int kGraySpace = 4;
constexpr int kRGBSpace = 0;

int DocumentColorSpace()
{
    CMarrowickFilter* filter = CMarrowickFilter::Get();
    return filter ? filter->GetModeColorSpace() : kRGBSpace;
}

} // namespace

CQNColorPane::CQNColorPane(CView& parent, CExpressView& layout)
    : CPane(parent, layout), colorSpace_(DocumentColorSpace())
{}

CQNColorPane::~CQNColorPane() = default;

CPaneBuilder<CQNColorPane>* CQNColorPane::GetBuilder()
{
    return &gColorPaneBuilder;
}

void CQNColorPane::SetColor(const CColor& color, bool redraw)
{
    // An equal colour returns at once, so even redraw = true draws nothing then.
    if (color == color_)
        return;
    color_ = color;
    RedrawContent(redraw);
}

unsigned int CQNColorPane::Gray(const CColor& color)
{
    // Adding 2 makes the division round up: a sum of 1 gives 1, pure red gives 257 / 3 = 85, and
    // white gives 767 / 3 = 255, which still fits a byte.
    return (color.Red() + color.Green() + color.Blue() + 2) / 3;
}

CColor CQNColorPane::ShownColor() const
{
    if (colorSpace_ != kGraySpace)
        return color_;
    // Only the shown colour is grayed; color_ keeps its red, green and blue.
    const unsigned int g = Gray(color_);
    return CColor(0xFF000000u | g << 16 | g << 8 | g);
}

int CQNColorPane::ButtonState() const
{
    // Inactive wins over a pick in progress.
    if (!(IsActive() && IsAble()))
        return kButtonState_Inactive;
    return picking_ ? kButtonState_Pressed : kButtonState_Normal;
}

void CQNColorPane::Draw(const CViewState&)
{
    CSystemPort* port = GetContext();
    if (!port)
        return;
    const CRectL bounds = GetBounds();
    CBevelButtonGraphic look(bounds, EButtonState(ButtonState()), kOff);
    // Drawn for this pane: the painter places the face on it and clips to what shows of
    // it, so nothing lands outside the swatch's frame.
    look.SetOwner(this);
    CRectL interior;
    look.GetInterior(interior);
    // Leaves a 2 pixel margin inside the bevel. An interior 4 wide or less comes out empty or
    // inverted, which the test before FillRect catches.
    interior = CRectL(interior.left + 2, interior.top + 2, interior.right - 2, interior.bottom - 2);
    if (look.TransparentButton()) {
        ApplyEraser();
        port->EraseRect(bounds);
    }
    port->DrawGraphic(look);
    // Filled after the graphic, whose face would otherwise cover the colour.
    if (interior.left < interior.right && interior.top < interior.bottom)
        port->FillRect(interior, CBrush(ShownColor(), kDrawCopy));
}

void CQNColorPane::Click(const CMouseClick& click)
{
    CMarrowickFilter* filter = CMarrowickFilter::Get();
    ::ColorServicesProc proc = filter ? filter->GetColorServicesProc() : nullptr;
    if (!proc || !(IsActive() && IsAble()))
        return;
    const CColor old = color_;
    CWindow* window = GetWindow();
    CDesktop* desktop = CDesktop::Get(true);
    const bool gray = colorSpace_ == kGraySpace;

    // Set before the redraw, which reads it through ButtonState to draw the button pressed.
    picking_ = true;
    RedrawContent(true);

    ColorServicesInfo info{};
    info.infoSize = COLOR_SERVICES_INFO_SIZE;
    info.selector = kColorServicesChooseColor;
    // The components sent are red, green and blue, so any space but gray is asked in RGB.
    info.sourceSpace = info.resultSpace = std::int16_t(gray ? kGraySpace : kRGBSpace);
    if (gray) {
        info.components[0] = std::uint16_t(Gray(old));
    } else {
        info.components[0] = std::uint16_t(old.Red());
        info.components[1] = std::uint16_t(old.Green());
        info.components[2] = std::uint16_t(old.Blue());
    }

    // Tells finish whether EnterModalState returned, so that a throw from it is not answered with
    // an unmatched LeaveModalState.
    bool entered = false;
    auto finish = [&] {
        if (window)
            window->Select();
        if (entered && desktop)
            desktop->LeaveModalState();
        picking_ = false;
    };
    bool picked = false;
    CColor chosen = old;
    try {
        if (desktop) {
            desktop->EnterModalState();
            entered = true;
        }
        ArrowCursor().Set();
        // Any result but 0 counts as no pick and leaves the colour alone.
        if (proc(&info) == 0) {
            picked = true;
            if (gray) {
                // Only the low byte of a component is kept, so it cannot spill into the
                // neighbouring channel or the alpha.
                const unsigned int g = info.components[0] & 255u;
                chosen = CColor(0xFF000000u | g << 16 | g << 8 | g);
            } else {
                chosen = CColor(0xFF000000u | (info.components[0] & 255u) << 16 | (info.components[1] & 255u) << 8
                                | (info.components[2] & 255u));
            }
        }
    } catch (...) {
        // Clears picking_ first, so the redraw shows the button released before the exception goes
        // on to the caller.
        finish();
        RedrawContent(true);
        throw;
    }
    finish();
    // The test is against the stored colour, not the shown one. In a gray document pure red shows
    // as 85; accepting 85 unchanged gives FF555555, which differs from red, so it is stored and
    // sent.
    if (picked && !(chosen == color_)) {
        // Stored before the message goes out, so a receiver that calls GetColor gets the new
        // colour.
        color_ = chosen;
        RedrawContent(true);
        SendValue(CValMsg<CColor>(this, click.GetModifiers(), click.GetTime(), ID(), 2, chosen, old, old));
        return;
    }
    // Nothing changed, but the pressed look still has to come off.
    RedrawContent(true);
}

} // namespace Tavolin
