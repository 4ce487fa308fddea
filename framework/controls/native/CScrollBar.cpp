/*
 * Runs a scroll-bar pane whose platform partner draws and takes presses while the pane holds
 * value, limits and page. Construct fixes the direction, creates the partner and calls Present,
 * which turns the model into knob position, proportion and enabled state. Presses on the partner
 * go through ScrollBarTracking, which reaches back through Model, StoreValue and Report;
 * ClickControl instead starts TrackControl with three values that HandleAction updates. Both
 * routes write value_ and send their messages through Report. The partner keeps a plain pointer to
 * the pane, so the destructor must detach it.
 */
#include "framework/controls/native/CScrollBar.h"

#include <cmath>

#include "framework/controls/native/CTip.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/NativeButtonPartner.h"
#include "framework/controls/native/ScrollBarScale.h"
#include "framework/controls/native/ScrollBarTracking.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CWindow.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/ScrollBar.h"

namespace Kalvex {

namespace {

CPaneBuilder<CScrollBar> gScrollBarBuilder("CScrollBar");

constexpr unsigned int kMetricScrollBarWidth = 0;
constexpr unsigned int kMetricScrollBarOverlap = 9;

Native::Color DeviceColor(CColor c)
{
    // The top byte counts transparency, so it is inverted for the fourth component: 0x00FF0000
    // gives 1, 0, 0, 1, while 0x80FF0000 gives 1, 0, 0 and about 0.498.
    const std::uint32_t v = c.Value();
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1 - ((v >> 24) & 0xFF) / 255.0};
}

// The partner: the platform bar painted in theme colours, its presses turned into
// the pane's gestures. Detached, it is a plain platform bar.
class ScrollBarPartner : public Native::ScrollBar, public ScrollBarTracking::Scroller, public ScrollBarTracking::Bar {
public:
    ScrollBarPartner(const Native::Rect& frame, bool vertical, CScrollBar* pane)
        : Native::ScrollBar(frame, vertical), pane_(pane)
    {
        drawSlotHook = [this](Native::GraphicsContext& g, const Native::Rect& slot, bool) {
            if (!pane_)
                return false;
            CDrawTools& tools = *CDrawTools::Get();
            g.SetFillColor(DeviceColor(IsEnabled() ? tools.Color_ScrollBarBackground()
                                                   : tools.Color_ScrollBarBackgroundDisabled()));
            // Fills the whole bounds, not just the slot rectangle, so no strip around the slot
            // keeps the platform's look.
            g.FillRect(Bounds());
            (void)slot;
            return true;
        };
        drawKnobHook = [this](Native::GraphicsContext& g, const Native::Rect& knob) {
            if (!pane_)
                return false;
            const CRectD r(knob.origin.x, knob.origin.y, knob.origin.x + knob.size.width,
                           knob.origin.y + knob.size.height);
            // The outline is two straight sides joined by two curves; the second curve ends at
            // c.start, so the path is already closed in shape before ClosePath.
            const ScrollBarScale::KnobCapsule c = ScrollBarScale::KnobShape(r, Native::ScrollBar::IsVertical());
            g.SetFillColor(DeviceColor(CDrawTools::Get()->Color_ScrollBarKnob()));
            g.BeginPath();
            g.MoveToPoint(c.start.h, c.start.v);
            g.AddLineToPoint(c.lineEnd1.h, c.lineEnd1.v);
            g.AddCurveToPoint(c.control1a.h, c.control1a.v, c.control1b.h, c.control1b.v, c.curveEnd1.h, c.curveEnd1.v);
            g.AddLineToPoint(c.lineEnd2.h, c.lineEnd2.v);
            g.AddCurveToPoint(c.control2a.h, c.control2a.v, c.control2b.h, c.control2b.v, c.start.h, c.start.v);
            g.ClosePath();
            g.FillPath();
            return true;
        };
        mouseDownHook = [this](const Native::Event& e) { return PageDown(e); };
        mouseUpHook = [this](const Native::Event&) {
            SetHighlighted(false);
            return false;
        };
    }
    // From here on the hooks, drawing and tracking entry points find a null pane_ and skip the
    // pane. Model, StoreValue and Report do not test it, so they may be called only while
    // attached.
    void Detach() { pane_ = nullptr; }

    void Draw(Native::GraphicsContext& context, const Native::Rect& bounds) override
    {
        // The saved state confines the pane's clip to this one draw; without the restore it would
        // carry over into whatever is drawn next in the same context.
        context.SaveGState();
        if (pane_)
            pane_->ClipContextToVisible(&context);
        Native::ScrollBar::Draw(context, bounds);
        context.RestoreGState();
    }
    void TrackKnob(const Native::Event&) override
    {
        if (pane_)
            ScrollBarTracking::TrackKnob(*this, *this);
    }
    void TrackScrollButtons(const Native::Event&) override
    {
        if (pane_)
            ScrollBarTracking::TrackScrollButtons(*this, *this);
    }

    // Scroller: the platform bar seen from the framework's global coordinates.
    bool IsVertical() const override { return Native::ScrollBar::IsVertical(); }
    // The platform bar counts from its own corner, so the pane's bounds origin is taken off after
    // the conversion to local coordinates. With bounds starting at 100, 10, the local point 105,
    // 30 is tested as 5, 20. A detached bar reports part 0.
    int TestPart(const CPointD& global) const override
    {
        if (!pane_)
            return 0;
        CPointD p = global;
        pane_->GlobalToLocal(p);
        const CRectL b = pane_->GetBounds();
        return Native::ScrollBar::TestPart({p.h - b.left, p.v - b.top});
    }
    double SlotLength() const override { return Along(RectForPart(kKnobSlot)); }
    double KnobLength() const override { return Along(RectForPart(kKnob)); }
    double KnobPosition() const override { return Native::ScrollBar::KnobPosition(); }
    void SetKnobPosition(double position) override { Native::ScrollBar::SetKnobPosition(position); }
    void SetHitPart(int part) override { Native::ScrollBar::SetHitPart(part); }
    void SetHighlight(bool on) override { SetHighlighted(on); }

    // Bar: the pane's model and messages.
    const CScrollbarControl& Model() const override { return *pane_; }
    void StoreValue(CNumber value) override { pane_->StoreValue(value); }
    void Report(int reason, CNumber value, CNumber oldValue, CNumber startValue) override
    {
        pane_->Report(reason, value, oldValue, startValue);
    }

private:
    // Picks the dimension the knob travels in, so the tracking code needs no case for direction: a
    // 15 by 200 slot is 200 long when vertical.
    double Along(const Native::Rect& r) const { return Native::ScrollBar::IsVertical() ? r.size.height : r.size.width; }
    // Open popups of other windows close first; a page part steps once.
    bool PageDown(const Native::Event& e)
    {
        // False declines the press and true claims it, as the result is handed straight back by
        // mouseDownHook. A disabled bar declines before any popup or tip is touched.
        if (!pane_ || !IsEnabled())
            return false;
        // A bar that sits inside the topmost popup must not close it, or the press would destroy
        // the list being scrolled. A pane without a context counts as being outside.
        if (CPopup* top = CPopup::TopmostPopup()) {
            CContext* context = pane_->GetContext();
            if (!context || context->GetContextWindow() != top)
                CPopup::CloseAllPopups(true);
        }
        CTip::ClearCurrentTip();
        // The event location is in base coordinates, so it is converted here and given to the
        // platform's test; the TestPart override above expects global ones. Popups and the tip are
        // dealt with first, so a press on the knob or an arrow clears them too.
        const int part = Native::ScrollBar::TestPart(ConvertFromBase(e.location));
        if (part != kDecrementPage && part != kIncrementPage)
            return false;
        ScrollBarTracking::PageClick(*this, *this, part);
        return true;
    }

    // Not owned; null once the pane has gone.
    CScrollBar* pane_;
};

// Null when the pane has no partner or one of another type, so callers test the result before use.
ScrollBarPartner* PartnerOf(const CSystemControl& pane)
{
    return dynamic_cast<ScrollBarPartner*>(pane.GetPartner());
}

} // namespace

CPaneBuilder<CScrollBar>* CScrollBar::GetBuilder()
{
    return &gScrollBarBuilder;
}

void CPaneBuilder<CScrollBar>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    // Only missing sizes are filled in, and before the base class measures, so that it works with
    // complete metrics. With a thickness of 15, a horizontal bar becomes 64 by 15 and an automatic
    // one 15 by 15; if the frame stays square, Construct makes the latter horizontal.
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const int orientation = LumoSliderOrientation(ev, kSlider_AutoOrient);
        const int thickness = CScrollBar::DefaultThickness();
        const int length = CScrollBar::DefaultLength();
        if (!CLumoMetrics::IsSet(m.width))
            m.width = orientation == kSlider_Horizontal ? length : thickness;
        if (!CLumoMetrics::IsSet(m.height))
            m.height = orientation == kSlider_Vertical ? length : thickness;
    }
    CPaneBuilder<CSystemControl>::Measure(context, ev);
}

CView* CPaneBuilder<CScrollBar>::Build(CView& parent, CExpressView& ev)
{
    return new CScrollBar(parent, ev);
}

CScrollBar::CScrollBar(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, LumoFrame(layout, &parent), CRectL(0, 0, 0, 0), LumoViewOptions(layout, 0u),
                     LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()), parent.ControlFont()),
      CScrollbarControl(LumoSliderValue(layout, 0), LumoSliderMin(layout, 0), LumoSliderMax(layout, 0),
                        LumoScrollPage(layout, 0), LumoScrollButtonInc(layout, 1), LumoScrollPageInc(layout, 10))
{
    // Must precede Construct, whose call to Present already reads the value, limits and page.
    CheckValues();
    Construct(LumoFrame(layout, &parent),
              static_cast<ESliderOrient>(LumoSliderOrientation(layout, kSlider_AutoOrient)));
}

CScrollBar::CScrollBar(CView& super, const CRectL& frame, CFlags<unsigned int> viewOptions,
                       CFlags<unsigned int> bindings, CObjID id, ESliderOrient orientation, CNumber value,
                       CNumber minimum, CNumber maximum, CNumber page)
    : CSystemControl(super, frame, CRectL(0, 0, 0, 0), viewOptions, bindings, id, super.ControlFont()),
      CScrollbarControl(value, minimum, maximum, page, 1, 10)
{
    CheckValues();
    Construct(frame, orientation);
}

CScrollBar::~CScrollBar()
{
    // The partner may still be referenced by the platform after this point, so its pointer to the
    // pane is cleared before the pane's storage goes.
    if (ScrollBarPartner* partner = PartnerOf(*this))
        partner->Detach();
}

void CScrollBar::Construct(const CRectL& frame, ESliderOrient orientation)
{
    // Automatic orientation compares the frame's sides: 15 by 100 is vertical, 100 by 15
    // horizontal, and a square frame horizontal because the test is strict.
    if (orientation == kSlider_Vertical)
        vertical_ = true;
    else if (orientation == kSlider_Horizontal)
        vertical_ = false;
    else
        vertical_ = frame.bottom - frame.top > frame.right - frame.left;
    // vertical_ has to be settled before this line, which passes it to the partner. Present
    // returns early without a partner, so it has to come after.
    SetPartner(new ScrollBarPartner(ToNativeRect(ControlRect()), vertical_, this));
    InitializeControl();
    Present();
    GetPartner()->SetHidden(!IsVisible());
}

void CScrollBar::SetPartnerEnabled(bool able)
{
    if (Native::ControlView* partner = GetPartner())
        partner->SetEnabled(able);
}

void CScrollBar::Present()
{
    auto* partner = PartnerOf(*this);
    if (!partner)
        return;
    const double minimum = GetMinimum(), maximum = GetMaximum();
    const double proportion = ScrollBarScale::KnobProportion(GetPage(), minimum, maximum);
    // An empty or reversed range, or a proportion outside 0 to 1, takes the other branch: limits 0
    // and 0 show a full-length knob in a disabled bar. A NaN proportion fails the comparisons and
    // lands there as well.
    if (proportion >= 0 && proportion <= 1 && maximum - minimum > 0) {
        partner->SetKnobPosition(ScrollBarScale::KnobPosition(GetValue(), minimum, maximum));
        partner->SetKnobProportion(proportion);
        partner->SetEnabled(IsActive() && IsAble());
    } else {
        partner->SetKnobPosition(0);
        // Proportion 1 is also the mark that DoEnable and DoActivate look for, so they do not
        // enable a bar that has nothing to scroll.
        partner->SetKnobProportion(1);
        partner->SetEnabled(false);
    }
}

void CScrollBar::SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page)
{
    if (!StoreParameters(value, minimum, maximum, page))
        return;
    Native::ControlView* partner = GetPartner();
    if (!partner)
        return;
    const bool visible = IsVisible();
    // Hidden while Present sets position, proportion and ability one after another, so that no
    // mixture of old and new shows. The partner of an invisible pane stays hidden afterwards.
    partner->SetHidden(true);
    Present();
    if (visible) {
        partner->SetHidden(false);
        InvalidateContent();
    }
}

int CScrollBar::DefaultThickness()
{
    const int t = ThemeItemSize(kMetricScrollBarWidth);
    // A theme size of zero or less falls back to 15, which keeps the bar from collapsing to
    // nothing.
    return t > 0 ? t : 15;
}

int CScrollBar::DefaultOverlap()
{
    const int o = ThemeItemSize(kMetricScrollBarOverlap);
    // A negative theme value is treated as no overlap.
    return o > 0 ? o : 0;
}

CPointL CScrollBar::GetMinSize() const
{
    const int t = DefaultThickness();
    // At a thickness of 15 this is 15 by 64 for a vertical bar and 64 by 15 for a horizontal one.
    return vertical_ ? CPointL(t, DefaultLength()) : CPointL(DefaultLength(), t);
}

void CScrollBar::Draw(const CViewState& s)
{
    CSystemControl::Draw(s);
}

void CScrollBar::DoEnable()
{
    CPane::DoEnable();
    auto* partner = PartnerOf(*this);
    if (!partner)
        return;
    partner->SetHidden(true);
    // Being able is not enough: the pane must also be active and the knob shorter than its slot.
    // The knob proportion is read back from the partner, so it reflects the last Present.
    partner->SetEnabled(IsActive() && partner->KnobProportion() < 1);
    partner->SetHidden(!IsVisible());
}

void CScrollBar::DoActivate()
{
    CPane::DoActivate();
    auto* partner = PartnerOf(*this);
    if (!partner)
        return;
    partner->SetHidden(true);
    // The counterpart of DoEnable: here activity is what has just changed, so ability is the
    // condition left to test.
    partner->SetEnabled(IsAble() && partner->KnobProportion() < 1);
    partner->SetHidden(!IsVisible());
}

void CScrollBar::ClickControl(const CMouseClick& c)
{
    // HandleAction reads these as start, last and current. They live on this stack frame, so they
    // are valid only until TrackControl returns.
    CNumber values[3] = {GetValue(), GetValue(), GetValue()};
    TrackControl(c, values);
}

void CScrollBar::HandleAction(ETrackAction action, TTrackData&, void* data, short part)
{
    auto* values = static_cast<CNumber*>(data);
    // Without the three values there is no gesture to follow, so the action is ignored.
    if (!values)
        return;
    CNumber& start = values[0];
    CNumber& last = values[1];
    CNumber& current = values[2];
    const int kind = static_cast<int>(action);
    if (kind == 1) {
        Report(6, start, start, start);
    } else if (kind == 2) {
        // Parts 20 and 21 move by the button increment, 22 and 23 by the page increment, and the
        // even ones go down. From 50 with increments 1 and 10, part 20 gives 49 and part 23 gives
        // 60.
        if (part >= 20 && part <= 23) {
            const double step = part <= 21 ? GetButtonInc() : GetPageInc();
            CNumber next = current + ((part == 20 || part == 22) ? -step : step);
            // Pinning makes the last step a short one: 95 plus 10 with a maximum of 100 stops at
            // 100. A further step then changes nothing and sends no report.
            next.Pin(GetMinimum(), GetMaximum());
            if (next != current) {
                last = current;
                current = next;
                value_ = next;
                // Moving the knob is enough here, since a step leaves limits and page alone and
                // with them the proportion.
                if (auto* partner = PartnerOf(*this))
                    partner->SetKnobPosition(ScrollBarScale::KnobPosition(next, GetMinimum(), GetMaximum()));
                // Reason 7 carries the gesture's start, while reason 2 treats the step as a
                // finished change of its own. Two steps of 1 from 50 end with 7 for 52, 51, 50 and
                // then 2 for 52, 51, 51.
                Report(7, current, last, start);
                Report(2, current, last, last);
            }
        } else if (part == 129) {
            auto* partner = PartnerOf(*this);
            // The knob's fraction is scaled to whole scroll units before it is turned into a
            // value, so tiny movements within one unit give the same value and no report. If
            // ScrollMax were 1000, a fraction of 0.2567 would become 256.
            const double position =
                partner ? std::trunc(partner->KnobPosition() * ScrollMax(GetMinimum(), GetMaximum())) : 0;
            CNumber next = ScrollToValue(position, GetMinimum(), GetMaximum());
            if (next != current) {
                last = current;
                current = next;
                // The knob is not set again, because this value was read from its position.
                value_ = next;
                Report(7, current, last, start);
            }
        }
    } else if (kind == 3) {
        // Arrow and page steps told their final change as they went; a drag of the
        // indicator tells it now.
        if (part == 129 && current != start)
            Report(2, current, start, start);
        // Sent at the end whatever the part, even when the value never moved, so each reason 6
        // report can be paired with a closing one. For a drag it follows the reason 2 report.
        Report(8, current, last, start);
    }
}

void CScrollBar::Report(int reason, CNumber value, CNumber oldValue, CNumber startValue)
{
    SendValue(CValMsg<CNumber>(this, NativeButtonPartner::CurrentModifiers(), NativeButtonPartner::CurrentTime(), ID(),
                               reason, value, oldValue, startValue));
}

int CScrollBar::ValueToScroll(double value, double minimum, double maximum)
{
    // This and the next three functions only forward, so callers share the scale that HandleAction
    // and Present work with.
    return ScrollBarScale::ValueToScroll(value, minimum, maximum);
}

double CScrollBar::ScrollToValue(double position, double minimum, double maximum)
{
    return ScrollBarScale::ScrollToValue(position, minimum, maximum);
}

int CScrollBar::ScrollMax(double minimum, double maximum)
{
    return ScrollBarScale::ScrollMax(minimum, maximum);
}

int CScrollBar::ScrollPage(double page, double minimum, double maximum)
{
    return ScrollBarScale::ScrollPage(page, minimum, maximum);
}

} // namespace Kalvex
