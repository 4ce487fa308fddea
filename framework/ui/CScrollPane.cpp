#include "framework/ui/CScrollPane.h"

#include <algorithm>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CScrollPane> gScrollPaneBuilder("CScrollPane");

} // namespace

CPaneBuilder<CScrollPane>* CScrollPane::GetBuilder()
{
    return &gScrollPaneBuilder;
}

CView* CPaneBuilder<CScrollPane>::Build(CView& parent, CExpressView& ev)
{
    return new CScrollPane(parent, ev);
}

CScrollPane::CScrollPane(CView& parent, CExpressView& layout) : CPane(parent, layout)
{
    AttachToScroller();
}

CScrollPane::CScrollPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, layout, frame, options, binding, boundsWidth, boundsHeight, id)
{
    AttachToScroller();
}

CScrollPane::CScrollPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         int boundsWidth, int boundsHeight, CObjID id)
    : CPane(parent, frame, options, binding, boundsWidth, boundsHeight, id)
{
    AttachToScroller();
}

CScrollPane::~CScrollPane() = default;

CScrollerLink* CScrollPane::FindScroller(bool searchUp) const
{
    for (CView* v = GetParent(); v; v = v->GetParent()) {
        if (auto* scroller = dynamic_cast<CScrollerLink*>(v))
            return scroller;
        if (!searchUp)
            break;
    }
    return nullptr;
}

void CScrollPane::AttachToScroller()
{
    if (CScrollerLink* scroller = FindScroller(true))
        scroller->SetScrollPaneID(ID());
}

void CScrollPane::SetViewBounds(const CRectL& bounds, const CPointL& anchor, double fx, double fy,
                                double (*ease)(double), bool redraw)
{
    CScrollerLink* scroller = FindScroller(true);
    CPane::SetViewBounds(bounds, anchor, fx, fy, ease, redraw);
    if (scroller)
        scroller->SynchronizeScrollBars();
}

void CScrollPane::GetScrollIncrements(CPointL& line, CPointL& page)
{
    const CRectL v = GetView();
    line = CPointL(16, 16);
    page = CPointL(std::max(v.right - v.left - 16, 16), std::max(v.bottom - v.top - 16, 16));
}

void CScrollPane::GetWheelScroll(CPointL&, EScrollWheelAxis&, int, const CKeyboardMod&) {}

void CScrollPane::GetScrollHome(CPointL& p)
{
    p = CPointL(0, 0);
}

void CScrollPane::GetScrollEnd(CPointL& p)
{
    p = GetScrollMax();
}

void CScrollPane::SetScrollBars(const CPointL& delta, const CPointL& position, const CPointL& maximum,
                                const CPointL& page)
{
    SendOther(CScrollMessage(this, ID(), delta, position, maximum, page));
}

CBrush CScrollPane::GetEraser(CPointL* offset) const
{
    if (offset)
        *offset = CPointL(0, 0);
    return CDrawTools::Get()->Brush_3DContent();
}

void CScrollPane::EraseState(const CViewState& s)
{
    CSystemPort* port = GetPort();
    const CRegion& area = s.GetDrawArea();
    if (port && !area.IsEmpty())
        port->EraseRegion(area, GetEraser(nullptr));
}

void CScrollPane::Draw(const CViewState& s)
{
    EraseState(s);
}
void CScrollPane::DrawBounds(const CViewState& s)
{
    EraseState(s);
}
void CScrollPane::DrawBackground(const CViewState& s)
{
    EraseState(s);
}

CPointL CScrollPane::Step(const CKeyboardMod& modifiers)
{
    CPointL line(1, 1), page(10, 10);
    GetScrollIncrements(line, page);
    return modifiers.PageScroll() ? page : line;
}

void CScrollPane::ScrollBy(CPointL delta, EScrollWheelAxis axis, int wheelDelta, const CKeyboardMod& modifiers)
{
    GetWheelScroll(delta, axis, wheelDelta, modifiers);
    CPointL target = GetScrollPosition();
    if (axis == kWheelAxis_Both) {
        target.h += delta.h;
        target.v += delta.v;
    } else if (axis == kWheelAxis_Horizontal) {
        target.h += delta.h;
    } else {
        target.v += delta.v;
    }
    ScrollTo(target, true, false);
}

bool CScrollPane::HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int wheelDelta)
{
    const CRectL v = GetView(), l = GetLimit();
    const bool nothingToScroll = v.right - v.left >= l.right - l.left && v.bottom - v.top >= l.bottom - l.top;
    if (!IsAble() || !IsActive() || nothingToScroll)
        return CPane::HandleMouseWheel(m, axis, wheelDelta);
    const CPointL step = Step(m.GetModifiers());
    ScrollBy(CPointL(step.h * wheelDelta, step.v * wheelDelta), axis, wheelDelta, m.GetModifiers());
    return true;
}

bool CScrollPane::HandleMouseScroll(const CMouseState& m, const CPointL& d)
{
    if (!IsAble() || !IsActive())
        return CPane::HandleMouseScroll(m, d);
    if (d.h == 0 && d.v == 0)
        return true;
    const EScrollWheelAxis axis = d.h != 0 && d.v != 0 ? kWheelAxis_Both
        : d.h != 0                                     ? kWheelAxis_Horizontal
                                                       : kWheelAxis_Vertical;
    const CPointL step = Step(m.GetModifiers());
    ScrollBy(CPointL(-d.h * step.h, -d.v * step.v), axis, d.v != 0 ? d.v : d.h, m.GetModifiers());
    return true;
}

} // namespace Kalvex
