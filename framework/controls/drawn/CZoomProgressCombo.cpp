/*
 * Places a zoom panel and a progress bar side by side in one pane and paints the background behind
 * them. It stores neither a zoom nor a progress value: callers fetch the child panes, which are
 * looked up by their fixed ids, and work on those directly. The default size builds on the zoom
 * panel's own defaults plus a settable width for the bar, so a change to either default shows up
 * in later measuring and in GetMinSize.
 */
#include "framework/controls/drawn/CZoomProgressCombo.h"

#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

const CObjID kZoomCombo_Zoom("Kalvex/ZoomProgressCombo/Zoom");
const CObjID kZoomCombo_Progress("Kalvex/ZoomProgressCombo/Progress");

namespace {

CPaneBuilder<CZoomProgressCombo> gZoomProgressComboBuilder("CZoomProgressCombo");

int gProgressWidth = 120;

// Adds the target bit for the frame constructor; the layout constructor passes the same bit to
// LumoViewOptions, so both ways of building give a target.
CFlags<unsigned int> AsTarget(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() | kView_Target);
}

} // namespace

CPaneBuilder<CZoomProgressCombo>* CZoomProgressCombo::GetBuilder()
{
    return &gZoomProgressComboBuilder;
}

void CPaneBuilder<CZoomProgressCombo>::SetGlobals(CExpressView& ev)
{
    // Publishes the scroll gap width, 112 + 120 = 232 with the initial settings; outside the gap
    // DefaultWidth gives 233.
    ev.SetGlobal_num32("kZoomCombo_DefaultWidth", CZoomPanel::DefaultWidth(true) + gProgressWidth);
}

void CPaneBuilder<CZoomProgressCombo>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const bool gap = ev.Get_bool("in_scroll_gap", false);
        if (!CLumoMetrics::IsSet(m.width))
            m.width = CZoomProgressCombo::DefaultWidth(gap);
        if (!CLumoMetrics::IsSet(m.height))
            m.height = CZoomProgressCombo::DefaultHeight(gap);
    }
    // Comes after the defaults so that the base measures with both sizes set.
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CZoomProgressCombo>::Build(CView& parent, CExpressView& ev)
{
    return new CZoomProgressCombo(parent, ev);
}

CZoomProgressCombo::CZoomProgressCombo(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u, kView_Target),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      inScrollGap_(layout.Get_bool("in_scroll_gap", false))
{
    Construct();
}

CZoomProgressCombo::CZoomProgressCombo(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                       CFlags<unsigned int> binding, CObjID id, bool inScrollGap)
    : CPane(parent, frame, AsTarget(options), binding, id), inScrollGap_(inScrollGap)
{
    Construct();
}

CZoomProgressCombo::~CZoomProgressCombo() = default;

void CZoomProgressCombo::Construct()
{
    // With bounds 233 wide outside the gap, the zoom panel takes 0 to 113 and the bar 114 to 232,
    // leaving a pixel free on either side of the bar. The bindings give extra width to the bar and
    // extra height to the zoom panel.
    const CRectL b = GetBounds();
    const int zw = CZoomPanel::DefaultWidth(inScrollGap_);
    const int ph = CSystemProgress::DefaultHeight();
    auto* zoom = new CZoomPanel(*this, CRectL(b.left, b.top, b.left + zw, b.bottom), CFlags<unsigned int>(),
                                CFlags<unsigned int>(kBind_FixedLeft + kBind_YSizeable), kZoomCombo_Zoom, inScrollGap_);
    try {
        new CSystemProgress(*this, CRectL(b.left + zw + 1, b.top + 2, b.right - 1, b.top + ph + 2),
                            CFlags<unsigned int>(), CFlags<unsigned int>(kBind_XSizeable + kBind_FixedTop),
                            kZoomCombo_Progress, true);
    } catch (...) {
        // If making the bar throws, the constructor fails and this class's destructor never runs,
        // so the zoom panel is removed here before the exception goes on.
        delete zoom;
        throw;
    }
}

CZoomPanel* CZoomProgressCombo::GetZoomPanel() const
{
    // The cast gives null if the pane found under the id is of another type, so callers should
    // check the result.
    return dynamic_cast<CZoomPanel*>(FindChildPane(kZoomCombo_Zoom, true));
}

CSystemProgress* CZoomProgressCombo::GetProgressBar() const
{
    return dynamic_cast<CSystemProgress*>(FindChildPane(kZoomCombo_Progress, true));
}

CRectL CZoomProgressCombo::GetComboFrame() const
{
    CRectL r = GetBounds();
    if (inScrollGap_) {
        // Bounds of 0, 0, 232, 15 become -1, 0, 232, 16. Draw fills this frame, so in the gap it
        // paints one pixel beyond the bounds on those two sides.
        r.left -= 1;
        r.bottom += 1;
    }
    return r;
}

CPointL CZoomProgressCombo::GetMinSize() const
{
    return CPointL(DefaultWidth(inScrollGap_), DefaultHeight(inScrollGap_));
}

int CZoomProgressCombo::DefaultWidth(bool inScrollGap)
{
    return CZoomPanel::DefaultWidth(inScrollGap) + gProgressWidth;
}

int CZoomProgressCombo::DefaultHeight(bool inScrollGap)
{
    return CZoomPanel::DefaultHeight(inScrollGap);
}

void CZoomProgressCombo::SetDefaultWidth(int width)
{
    // Changes the bar's share alone; the zoom panel's share is set through
    // CZoomPanel::SetDefaultWidth. Combos already built keep their frames.
    gProgressWidth = width;
}

CBrush CZoomProgressCombo::GetEraser(CPointL* offset) const
{
    if (offset)
        *offset = CPointL(0, 0);
    return CDrawTools::Get()->Brush_WindowFace();
}

void CZoomProgressCombo::Draw(const CViewState& s)
{
    // The port of the view state goes first, with the pane's own as a fallback; without either
    // nothing is drawn.
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (port)
        port->FillRect(GetComboFrame(), GetEraser(nullptr));
}

} // namespace Kalvex
