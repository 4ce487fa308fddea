/*
 * Keeps one progress value and turns changes to it into redraws. The setters meet in
 * DoSetProgress, which normalises the value, limits the pace of indeterminate steps and calls
 * DoChangeProgress to show or hide the pane and request drawing. Draw later splits the draw area
 * along GetProgressRgn and gives the two parts to DrawProgress and DrawProgressOutside. The value
 * and the step count link setting to drawing, so they must be stored before a redraw is requested.
 */
#include "framework/controls/drawn/CProgressBar.h"

#include <cmath>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/CTexture.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CProgressBar> gProgressBarBuilder("CProgressBar");

constexpr double kStepInterval = 0.05;

} // namespace

CPaneBuilder<CProgressBar>* CProgressBar::GetBuilder()
{
    return &gProgressBarBuilder;
}

CView* CPaneBuilder<CProgressBar>::Build(CView& parent, CExpressView& ev)
{
    return new CProgressBar(parent, ev);
}

// The step clock starts at construction, and a change from a fraction to the indeterminate look
// does not restart it.
CProgressBar::CProgressBar(CView& parent, CExpressView& layout)
    : CPane(parent, layout), autoHide_(LumoProgressAutoHide(layout, false)), lastStep_(CSystemTime::Now())
{}

CProgressBar::CProgressBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, bool autoHide)
    : CPane(parent, frame, CFlags<unsigned int>(options.Value() | kView_InvalidOnActivate), binding, id),
      autoHide_(autoHide), lastStep_(CSystemTime::Now())
{}

CProgressBar::~CProgressBar()
{
    DestructPane();
}

void CProgressBar::SetComplete(double done, double total, bool redraw)
{
    // Testing for 0 first avoids the division; 30 of 120 gives 0.25, and a negative quotient
    // selects the indeterminate look.
    DoSetProgress(total == 0 ? 1.0 : done / total, redraw);
}

void CProgressBar::DoSetProgress(double value, bool redraw)
{
    // A value that is not a number counts as finished, so it never reads as indeterminate.
    const double now = std::isnan(value) ? 1.0 : std::fmin(value, 1.0);
    const double old = progress_;
    // Both values negative means the bar is already indeterminate, so elapsed time decides instead
    // of the value: calls 0.02 s apart advance it on every third call, and the calls between
    // change nothing. Entering or leaving this look takes the ordinary path below and shows at
    // once.
    if (now < 0 && old < 0) {
        const CSystemTime t = CSystemTime::Now();
        if (t.GetSeconds() > lastStep_.GetSeconds() + kStepInterval) {
            lastStep_ = t;
            ++step_;
            progress_ = now;
            DoChangeProgress(old, now, redraw);
        }
        return;
    }
    progress_ = now;
    if (now != old)
        DoChangeProgress(old, now, redraw);
}

void CProgressBar::DoChangeProgress(double oldValue, double newValue, bool redraw)
{
    if (autoHide_ && (oldValue >= 1.0 || newValue >= 1.0)) {
        DoHide();
        RedrawContent(redraw);
        return;
    }
    DoShow();
    CRegion r;
    GetProgressRgn(r);
    RedrawContent(r, redraw);
}

void CProgressBar::GetProgressRgn(CRegion& r) const
{
    r.SetRectangle(GetBounds());
}

void CProgressBar::DrawProgressOutside(const CViewState& s)
{
    PaintBehind(s);
}

void CProgressBar::Draw(const CViewState& s)
{
    if (autoHide_ && !(progress_ < 1.0)) {
        PaintBehind(s);
        return;
    }
    CRegion bar;
    GetProgressRgn(bar);
    CRegion outside;
    // The two clipped parts do not overlap, so the background is not painted under the bar first,
    // and a part that comes out empty is skipped.
    if (CRegion::DifferenceF(s.GetDrawArea(), bar, outside))
        DrawProgressOutside(CViewState(s, outside));
    CRegion inside;
    if (CRegion::IntersectF(s.GetDrawArea(), bar, inside))
        DrawProgress(CViewState(s, inside));
}

int CProgressBar::FillWidth(double progress, int width)
{
    // Not a number fills as finished, as the setters store it.
    return PinCoordinateF(RoundF((std::isnan(progress) ? 1.0 : progress) * double(width)));
}

void CProgressBar::DrawProgress(const CViewState& s)
{
    CSystemPort* port = s.GetPort() ? s.GetPort() : GetPort();
    if (!port)
        return;
    CDrawTools& tools = *CDrawTools::Get(true);
    const CRectL b = GetBounds();
    if (progress_ >= 0) {
        // At 0.25 and a width of 200 the fill covers the first 50 units and the remainder the
        // other 150. Both rectangles share that edge, so no gap shows, and the tests drop a
        // rectangle without area.
        const int w = FillWidth(progress_, b.right - b.left);
        if (w > 0 && b.top < b.bottom)
            port->FillRect(CRectL(b.left, b.top, b.left + w, b.bottom), tools.Brush_3DSelect());
        if (b.left + w < b.right && b.top < b.bottom)
            port->FillRect(CRectL(b.left + w, b.top, b.right, b.bottom), tools.Brush_WindowContent());
        return;
    }
    // The dash only shapes stroked lines, so the fill is solid; each step repaints it.
    CTexture texture(0u, 0u, double(7 - (step_ & 7)), {4.0, 4.0, 4.0});
    CBrush brush(texture, kDrawCopy);
    brush.SetForeground(tools.Color_3DSelect());
    port->FillRect(b, brush);
}

} // namespace Kalvex
