// How a tab dock paints its header, body and drag bar and the feedback of a tab
// drag over it, from the theme's tab resources and the process's brightness.
#include <algorithm>
#include <cstdint>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CIconSet.h"
#include "framework/sheets/CTabDock.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/sheets/CTabStack.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

// The brightness as the process gives it.
double RawBrightness()
{
    // Without a process the docks paint at full brightness, 1.0. The value is handed on unclamped
    // because GetEraser treats values past 1 as a case of their own.
    CProcess* process = CProcess::Get();
    return process ? process->GetBrightness() : 1.0;
}

// The brightness the tints and greys use: a value past 1 would wrap a grey dark.
double Brightness()
{
    return std::clamp(RawBrightness(), 0.0, 1.0);
}

// Builds a colour with full alpha. Each channel keeps its low 8 bits, so a value past 255 wraps
// instead of saturating: 256 comes out as 0.
CColor Opaque(unsigned r, unsigned g, unsigned b)
{
    return CColor(0xFF000000u | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}

// Scales each channel and drops the fraction: 201 at 0.5 gives 100. The factor has to lie between
// 0 and 1, which Brightness ensures; a larger one could push a channel past 255, where Opaque
// would wrap it.
CColor Tint(CColor c, double b)
{
    return Opaque(static_cast<unsigned>(c.Red() * b), static_cast<unsigned>(c.Green() * b),
                  static_cast<unsigned>(c.Blue() * b));
}

// Maps 0 to black and 1 to white, dropping the fraction: 0.5 gives 127. Past 1 the mask wraps:
// 1.01 gives 257, which becomes 1, almost black.
CColor Grey(double g)
{
    const unsigned v = static_cast<unsigned>(static_cast<int>(g * 255) & 255);
    return Opaque(v, v, v);
}

CBrush Solid(CColor c)
{
    return CBrush(c, kDrawCopy);
}

CDrawTools& Tools()
{
    return *CDrawTools::Get(true);
}

bool Empty(const CRegion& r)
{
    return r.IsEmpty();
}

} // namespace

CBrush CTabDock::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL(0, 0);
    // The raw value is needed here, since a clamped one could not tell brightness above 1, which
    // takes the theme's own face brush, from exactly 1, which takes a white grey. Negative values
    // are raised to 0, black.
    const double b = RawBrightness();
    if (b <= 1.0)
        return Solid(Grey(std::max(0.0, b)));
    return Tools().Brush_TabFaceFront();
}

CFont CTabDock::LabelFont() const
{
    return Tools().Font_UISmall();
}

CFont CTabDock::BoldLabelFont() const
{
    return Tools().Font_UISmallBold();
}

CFont CTabDock::ControlFont() const
{
    return Tools().Font_UISmall();
}

CFont CTabDock::PushButtonFont() const
{
    return Tools().Font_UISmall();
}

// Splits the view into header, body and drag bar and paints the bands that the draw area touches,
// each under its own clip. The tab graphics are brought up to date first because the header and
// body read the tabs' rectangles and regions.
void CTabDock::Draw(const CViewState& s)
{
    UpdateTabGraphics();
    CSystemPort* port = GetPort();
    if (!port)
        return;
    const CRectL v = GetView();
    // A view 206 wide and 121 high gives a header from 0 to 18, a body from 18 to 114 and a bar
    // from 114 to 121.
    const CRectL parts[3] = {CRectL(v.left, v.top, v.right, v.top + kTabHeaderHeight),
                             CRectL(v.left, v.top + kTabHeaderHeight, v.right, v.bottom - kTabBarHeight),
                             CRectL(v.left, v.bottom - kTabBarHeight, v.right, v.bottom)};
    for (int i = 0; i < 3; ++i) {
        CRegion area;
        CRegion::IntersectF(s.GetDrawArea(), CRegion(parts[i]), area);
        if (Empty(area))
            continue;
        // The saved port state lasts for one pass of the loop. If the narrowed clip carried over,
        // the next band would be intersected with this one and nothing of it would show.
        CSaveGraphicsPort save(port);
        CRegion clip;
        port->GetClipRegion(clip);
        // The clip matters because DrawTab and DrawDragBar ignore the region they are given and
        // paint their full rectangles.
        CRegion::IntersectF(clip, area, clip);
        port->SetClipRegion(clip);
        if (i == 0)
            DrawTabHeader(area);
        else if (i == 1)
            DrawTabBody(area);
        else
            DrawDragBar(area);
    }
}

// The drop feedback is painted after the base class has drawn, so that it lies on top.
void CTabDock::DrawView(const CViewState& s)
{
    CPane::DrawView(s);
    if (dropMode_ != kTabDrag_None)
        DrawDropFeedback();
}

// Paints from back to front, since a later tab covers an earlier one where they overlap: the
// background, the unselected tabs from the outer ends towards the selected one, the pressed tab,
// the selected tab and last the flyout box.
void CTabDock::DrawTabHeader(const CRegion& region)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    const double b = Brightness();
    CDrawTools& tools = Tools();
    const CBrush behind = Solid(Tint(tools.Brush_TabBehind().GetForeground(), b));
    const CBrush face = Solid(Tint(tools.Brush_TabFaceFront().GetBackground(), b));
    const CBrush line = Solid(Tint(tools.Brush_White().GetBackground(), b));
    port->FillRegion(region, behind);
    if (tabs_.empty())
        return;
    const CRectL v = GetView();
    // With no tab selected, the tabs are painted from last to first, so the first ends on top. No
    // tab is in front to draw the line along the header's last row, so it is drawn here across the
    // full width.
    if (!selected_) {
        for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it)
            DrawTab(**it, (*it)->GetTabRegion(), false, false);
        port->FillRect(CRectL(v.left, v.top + kTabHeaderHeight - 1, v.right, v.top + kTabHeaderHeight), line);
        return;
    }
    CTabPanel* panel = selected_->GetPanel();
    const bool flyout = panel && panel->GetTabMenu();
    const unsigned int at = selected_->GetTabIndex();
    // With five tabs and tab 2 selected, this loop paints 4 and 3, the next one 0 and 1, and tab 2
    // follows. The test runs before the decrement, so the unsigned counter is not used after it
    // wraps.
    for (unsigned int i = TabCount(); i-- > at + 1;)
        if (tabs_[i] != pressed_)
            DrawTab(*tabs_[i], tabs_[i]->GetTabRegion(), false, false);
    for (unsigned int i = 0; i < at && i < TabCount(); ++i)
        if (tabs_[i] != pressed_)
            DrawTab(*tabs_[i], tabs_[i]->GetTabRegion(), false, false);
    // A pressed tab is held back from both loops so that its front artwork covers its neighbours,
    // yet it still goes under the selected tab.
    if (pressed_ && pressed_ != selected_)
        DrawTab(*pressed_, pressed_->GetTabRegion(), false, false);
    DrawTab(*selected_, selected_->GetTabRegion(), true, flyout);
    if (flyout) {
        // The box takes the last 37 points of the header; in a view from 0 to 206 it starts at 169
        // and the arrow at 191. DrawTab ends its line at the same 37 points.
        const CRectL box(v.right - 37, v.top + 3, v.right, v.top + kTabHeaderHeight);
        port->Stamp(tools.IconSet_TabFlyoutShapeFill().Normal(), box, face, false);
        port->Plot(tools.IconSet_TabFlyoutShape().Normal(), box);
        const CIcon arrow = tools.IconSet_TabOptionFlyout().State(
            IsAble(), IsActive(), popupState_.IsSet(kPopupPressed), popupState_.IsSet(kPopupOver));
        const CPointL size = arrow.Size();
        port->Plot(arrow, CRectL(v.right - 15, v.top + 5, v.right - 15 + size.h, v.top + 5 + size.v));
    }
}

// Paints one tab from a left end of 17 points, a right end of 28 and a centre that fills the rest.
// The place comes from the tab's stored rectangle, not from the region argument, so the caller's
// clip limits the painting.
void CTabDock::DrawTab(CTabPane& tab, const CRegion&, bool front, bool flyout)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    CDrawTools& tools = Tools();
    const double b = Brightness();
    const CRectL r = tab.GetTabRect();
    const CRectL v = GetView();
    CString label;
    if (CTabPanel* panel = tab.GetPanel())
        label = panel->TabLabel();
    // A label 60 wide has a tab 83 wide; the trim below then gets 83 - 23 + 2 = 62, which leaves
    // 60 after its 2 spare points.
    const CFont font = tools.Font_UISmall();
    // Cut only what the header row could not give room: a tab as wide as the row
    // measured it shows its whole label (the trimming keeps 2 points spare itself).
    port->TrimStringToFit(label, font, r.right - r.left - kTabLabelExtra + 2, kTrim_End, CFlags<unsigned int>(1));
    const CBrush face = Solid(Grey(b));
    // The line's grey runs from 146 at brightness 0 to 236 at 1, so it fits a byte as long as the
    // brightness is clamped.
    const CBrush line = Solid(Opaque(static_cast<std::uint8_t>(static_cast<int>(b * 90) + 146),
                                     static_cast<std::uint8_t>(static_cast<int>(b * 90) + 146),
                                     static_cast<std::uint8_t>(static_cast<int>(b * 90) + 146)));
    CBrush text = tools.Brush_Black();
    // A pressed tab borrows the front artwork but gets no line beside it unless it is also the
    // selected one.
    if (front || &tab == pressed_) {
        const CRectL left(r.left, r.top, r.left + 17, r.bottom), centre(r.left + 17, r.top, r.right - 28, r.bottom),
            right(r.right - 28, r.top, r.right, r.bottom);
        port->Stamp(tools.IconSet_TabFrontLeftFill().Normal(), left, face, false);
        port->Stamp(tools.IconSet_TabFrontCenterFill().Normal(), centre, face, false);
        port->Stamp(tools.IconSet_TabFrontRightFill().Normal(), right, face, false);
        port->Plot(tools.IconSet_TabFrontLeftNoGrip().Normal(), left);
        port->Plot(tools.IconSet_TabFrontCenter().Normal(), centre);
        port->Plot(tools.IconSet_TabFrontRight().Normal(), right);
        // The line runs along the tab's last row on both sides and leaves a gap under the tab, so
        // that the front tab and the body read as one surface.
        if (front) {
            const int end = flyout ? v.right - 37 : v.right;
            if (v.left < r.left)
                port->FillRect(CRectL(v.left, r.bottom - 1, r.left, r.bottom), line);
            if (r.right < end)
                port->FillRect(CRectL(r.right, r.bottom - 1, end, r.bottom), line);
        }
        // The face darkens with the brightness, so the text turns white at 0.47 and below: at 0.4
        // the face is grey 102.
        text = b <= 0.47 ? tools.Brush_White() : tools.Brush_Black();
    } else {
        // Back tabs stop one point short of their rectangle's bottom, which keeps the last row
        // free for the line beside the front tab.
        const CRectL left(r.left, r.top, r.left + 17, r.bottom - 1),
            centre(r.left + 17, r.top, r.right - 28, r.bottom - 1), right(r.right - 28, r.top, r.right, r.bottom - 1);
        port->Stamp(tools.IconSet_TabBackLeftFill().Normal(), left, face, false);
        port->Stamp(tools.IconSet_TabBackCenterFill().Normal(), centre, face, false);
        port->Stamp(tools.IconSet_TabBackRightFill().Normal(), right, face, false);
        port->Plot(tools.IconSet_TabBackLeft().Normal(), left);
        port->Plot(tools.IconSet_TabBackCenter().Normal(), centre);
        port->Plot(tools.IconSet_TabBackRight().Normal(), right);
        text = Solid(b > 0.47 ? Opaque(75, 75, 75) : Opaque(180, 180, 180));
    }
    port->SetBrush(text);
    // The label starts 12 points in, which leaves 11 of the 23 extra points for the tab's right
    // end.
    port->DrawString(label, CPointL(r.left + 12, r.bottom - 4), font, kAlign_Left, 3, CFlags<unsigned int>(9));
}

void CTabDock::DrawTabBody(const CRegion& region)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    CDrawTools& tools = Tools();
    const double b = Brightness();
    const CRectL v = GetView();
    if (!selected_) {
        // A dock without tabs shows the colour behind the tabs; one with tabs but no selection
        // shows the back face. At full brightness the theme's brush is used as it is.
        CBrush fill = tabs_.empty() ? tools.Brush_TabBehind() : tools.Brush_TabFaceBack();
        if (b < 1.0)
            fill = Solid(Tint(fill.GetBackground(), b));
        port->FillRegion(region, fill);
        return;
    }
    CBrush fill = tools.Brush_TabFaceFront();
    // Below full brightness the body takes the same grey as the front tab's face in DrawTab, so no
    // seam shows between them.
    if (b < 1.0)
        fill = Solid(Grey(b));
    port->FillRegion(region, fill);
    const CRectL r = selected_->GetTabRect();
    const int top = v.top + kTabHeaderHeight;
    const CPen current = port->GetPen();
    // The top edge is drawn in two pieces, left and right of the selected tab, so the tab stays
    // open towards the body. The bottom edge lies at bottom - 8, the row just above the 7-point
    // drag bar.
    port->DrawLine(v.left, top, r.left + 1, top, tools.Pen_TabBodyLight());
    port->DrawLine(r.right - 1, top, v.right - 1, top, current);
    port->DrawLine(v.left, top + 1, v.left, v.bottom - 8, tools.Pen_TabBodyLight());
    port->DrawLine(v.left + 1, v.bottom - 8, v.right - 1, v.bottom - 8, tools.Pen_TabBodyShadow());
    port->DrawLine(v.right - 1, top + 1, v.right - 1, v.bottom - 9, current);
}

void CTabDock::DrawDragBar(const CRegion&)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    CDrawTools& tools = Tools();
    const double b = Brightness();
    const CBrush dark = Solid(Tint(tools.Brush_3DDarkShadow().GetForeground(), b));
    const CBrush light = Solid(Tint(tools.Brush_3DLight().GetForeground(), b));
    const CBrush high = Solid(Tint(tools.Brush_3DHighlight().GetForeground(), b));
    const CBrush face = Solid(Tint(tools.Brush_3DFace().GetForeground(), b));
    // Below 0.47 the factor is inverted, so the grip stands out against the darkened bar: at 0.3
    // the other colours are scaled by 0.3 and the grip by 0.7.
    const CBrush shadow = Solid(Tint(tools.Brush_3DShadow().GetForeground(), b >= 0.47 ? b : 1.0 - b));
    const CRectL v = GetView();
    const int B = v.bottom;
    // The five strips are 1, 2, 1, 2 and 1 points high and fill kTabBarHeight exactly; a change to
    // that constant has to be matched here.
    port->FillRect(CRectL(v.left, B - 7, v.right, B - 6), dark);
    port->FillRect(CRectL(v.left, B - 6, v.right, B - 4), light);
    port->FillRect(CRectL(v.left, B - 4, v.right, B - 3), high);
    port->FillRect(CRectL(v.left, B - 3, v.right, B - 1), face);
    port->FillRect(CRectL(v.left, B - 1, v.right, B), dark);
    if (CanDragBar()) {
        const int c = v.left + (v.right - v.left) / 2;
        port->FillRect(CRectL(c - 5, B - 5, c + 6, B - 4), shadow);
        port->FillRect(CRectL(c - 5, B - 3, c + 6, B - 2), shadow);
    }
}

void CTabDock::DrawDropFeedback()
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    const CRectL v = GetView();
    // These are the heights left out of the Into frame: 7 points at the top of the first dock for
    // the Above strip, and at the bottom the drag bar, plus 7 more in the last dock for the Below
    // strip.
    const int a = dockIndex_ == 0 ? 7 : 0;
    const int e = IsBottomDock() ? 14 : 7;
    CRegion shape;
    if (dropMode_ == kTabDrag_Below) {
        shape = IsBottomDock() ? CRegion(v.left, v.bottom - e, v.right, v.bottom - kTabBarHeight)
                               : CRegion(v.left, v.bottom - kTabBarHeight, v.right, v.bottom);
    } else if (dropMode_ == kTabDrag_Above) {
        shape = CRegion(v.left, v.top, v.right, v.top + a);
    } else if (dropMode_ == kTabDrag_Into) {
        // The frame is 6 points thick. In a first dock that is not the last, 206 by 121, it runs
        // from 7 to 114 down the view.
        const CRectL outer(v.left, v.top + a, v.right, v.bottom - e);
        CRegion::DifferenceF(CRegion(outer), CRegion(outer.left + 6, outer.top + 6, outer.right - 6, outer.bottom - 6),
                             shape);
    }
    port->DrawRegion(shape, Tools().Brush_3DSelect(), Tools().Pen_3DDark());
}

} // namespace Kalvex
