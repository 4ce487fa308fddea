#include "framework/controls/drawn/CFramePane.h"

#include <algorithm>
#include <cstdint>

#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

// The frame looks unless another is set.
CFrameLook& Look()
{
    static CFrameLook look{[](EFrameStyle style) { return CFrameGraphic::FrameSize(style); },
                           [](EFrameStyle style, CBrush& brush) { return CFrameGraphic::FrameFillBrush(style, brush); },
                           [](CSystemPort& port, EFrameStyle style, const CRectL& outer) {
                               CFrameGraphic::DrawFrame(port, outer, style);
                           }};
    return look;
}

CFlags<unsigned int> Targeted(CFlags<unsigned int> options)
{
    return CFlags<unsigned int>(options.Value() | kView_Target);
}

CPaneBuilder<CFramePane> gFramePaneBuilder("CFramePane");
CPaneBuilder<CFrameInsert> gFrameInsertBuilder("CFrameInsert");
CPaneBuilder<CStaticImage> gStaticImageBuilder("CStaticImage");

CRectL LayoutDelta(const CExpressView& ev)
{
    return CFramePane::MeasureDelta(LumoFrameStyle(ev, kFrameEmpty), LumoFrameSize(ev, CRectL(0, 0, 0, 0)));
}

CFrameInsert::ESide LayoutSide(const CExpressView& ev)
{
    const CLumoMetrics& m = ev.Metrics();
    if (m.vertical == kLumoAlign_Near)
        return CFrameInsert::kSideTop;
    if (m.vertical == kLumoAlign_Far)
        return CFrameInsert::kSideBottom;
    if (m.horizontal == kLumoAlign_Near)
        return CFrameInsert::kSideLeft;
    if (m.horizontal == kLumoAlign_Far)
        return CFrameInsert::kSideRight;
    return CFrameInsert::kSideTop;
}

} // namespace

CPaneBuilder<CFramePane>* CFramePane::GetBuilder()
{
    return &gFramePaneBuilder;
}
CPaneBuilder<CFrameInsert>* CFrameInsert::GetBuilder()
{
    return &gFrameInsertBuilder;
}
CPaneBuilder<CStaticImage>* CStaticImage::GetBuilder()
{
    return &gStaticImageBuilder;
}

void CPaneBuilder<CFramePane>::MeasureBands(CContext& context, CExpressView& ev, const CRectL& d)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.margin)) {
        if (!CLumoMetrics::IsSet(m.margin_width)) {
            if (!CLumoMetrics::IsSet(m.margin_left))
                m.margin_left = d.left;
            if (!CLumoMetrics::IsSet(m.margin_right))
                m.margin_right = d.right;
        }
        if (!CLumoMetrics::IsSet(m.margin_height)) {
            if (!CLumoMetrics::IsSet(m.margin_top))
                m.margin_top = d.top;
            if (!CLumoMetrics::IsSet(m.margin_bottom))
                m.margin_bottom = d.bottom;
        }
    }
    CPaneBuilder<CPane>::Measure(context, ev);
}

void CPaneBuilder<CFramePane>::Measure(CContext& context, CExpressView& ev)
{
    const CRectL d = LayoutDelta(ev);
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = PinCoordinate(std::int64_t(d.left) + d.right);
    if (!CLumoMetrics::IsSet(m.height))
        m.height = PinCoordinate(std::int64_t(d.top) + d.bottom);
    MeasureBands(context, ev, d);
}

CView* CPaneBuilder<CFramePane>::Build(CView& parent, CExpressView& ev)
{
    return new CFramePane(parent, ev);
}

CView* CPaneBuilder<CFrameInsert>::Build(CView& parent, CExpressView& ev)
{
    return new CFrameInsert(parent, ev);
}

void CPaneBuilder<CStaticImage>::Measure(CContext& context, CExpressView& ev)
{
    const CRectL d = LayoutDelta(ev);
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = PinCoordinate(std::int64_t(LumoInteriorWidth(ev, 32)) + d.left + d.right);
    if (!CLumoMetrics::IsSet(m.height))
        m.height = PinCoordinate(std::int64_t(LumoInteriorHeight(ev, 32)) + d.top + d.bottom);
    MeasureBands(context, ev, d);
}

CView* CPaneBuilder<CStaticImage>::Build(CView& parent, CExpressView& ev)
{
    return new CStaticImage(parent, ev);
}

CFramePane::CFramePane(CView& parent, CExpressView& layout)
    : CFramePane(parent, layout, LumoFrame(layout, &parent), LumoFrameSize(layout, CRectL(0, 0, 0, 0)),
                 LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()),
                 LumoFrameStyle(layout, kFrameEmpty))
{}

CFramePane::CFramePane(CView& parent, CExpressView& layout, const CRectL& frame, const CRectL& inset,
                       CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CPane(parent, layout, frame, Targeted(options), binding, LumoBoundsWidth(layout, frame.right - frame.left),
            LumoBoundsHeight(layout, frame.bottom - frame.top), id),
      style_(style), inset_(inset)
{}

void CFramePane::SetFrameLook(CFrameLook look)
{
    Look() = std::move(look);
}

CRectL CFramePane::FrameSize(EFrameStyle style)
{
    if (style == kFrameEmpty || !Look().frameSize)
        return CRectL(0, 0, 0, 0);
    return Look().frameSize(style);
}

CRectL CFramePane::MeasureDelta(EFrameStyle style, const CRectL& inset)
{
    const CRectL f = FrameSize(style);
    return CRectL(std::max(inset.left, f.left), std::max(inset.top, f.top), std::max(inset.right, f.right),
                  std::max(inset.bottom, f.bottom));
}

void CFramePane::CalcFrameRects(EFrameStyle style, const CRectL& bounds, const CRectL& inset, CRectL& outer,
                                CRectL& inner, CRectL& interior)
{
    const CRectL f = FrameSize(style);
    // Per side: the outer gap takes the odd pixel, the inner gap the rest.
    auto gaps = [](int i, int frame, int& outerGap, int& innerGap) {
        const int extra = std::max(i, frame) - frame;
        innerGap = extra / 2;
        outerGap = extra - innerGap;
    };
    int ol, il, ot, it, orr, ir, ob, ib;
    gaps(inset.left, f.left, ol, il);
    gaps(inset.top, f.top, ot, it);
    gaps(inset.right, f.right, orr, ir);
    gaps(inset.bottom, f.bottom, ob, ib);
    // Bounds and insets may come from layouts: the edges are pinned to what a view holds.
    outer = InsetPinned(bounds, CRectL(ol, ot, orr, ob));
    inner = InsetPinned(outer, f);
    interior = InsetPinned(inner, CRectL(il, it, ir, ib));
}

CFramePane::CFramePane(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CPane(parent, frame, Targeted(options), binding, id), style_(style), inset_(inset)
{}

CFramePane::~CFramePane() = default;

void CFramePane::SetInset(const CRectL& inset)
{
    inset_ = inset;
    if (IsVisible())
        InvalidateContent();
}

CRectL CFramePane::GetInteriorDelta() const
{
    return MeasureDelta(style_, inset_);
}

void CFramePane::GetInterior(CRectL& r, unsigned int which) const
{
    const CRectL b = GetBounds();
    const CRectL d = GetInteriorDelta();
    const CRectL in = InsetPinned(b, d);
    switch (which) {
    case kInterior_FrameInsertTop:
        r = CRectL(b.left, b.top, b.right, in.top);
        break;
    case kInterior_FrameInsertLeft:
        r = CRectL(b.left, b.top, in.left, b.bottom);
        break;
    case kInterior_FrameInsertBottom:
        r = CRectL(b.left, in.bottom, b.right, b.bottom);
        break;
    case kInterior_FrameInsertRight:
        r = CRectL(in.right, b.top, b.right, b.bottom);
        break;
    default:
        r = in;
        break;
    }
}

CBrush CFramePane::GetEraser(CPointL* origin) const
{
    CBrush brush = CPane::GetEraser(origin);
    CBrush fill;
    if (style_ != kFrameEmpty && Look().fillBrush && Look().fillBrush(style_, fill)) {
        if (origin)
            *origin = CPointL(0, 0);
        return fill;
    }
    return brush;
}

void CFramePane::DrawInterior(const CViewState& s)
{
    PaintBehind(s);
}

void CFramePane::Draw(const CViewState& s)
{
    if (style_ == kFrameEmpty) {
        DrawInterior(s);
        return;
    }
    CRectL outer, inner, interior;
    CalcFrameRects(style_, GetBounds(), inset_, outer, inner, interior);
    DrawInterior(s);
    CSystemPort* port = s.GetPort();
    if (!port || !Look().draw)
        return;
    CSaveGraphicsPort save(port);
    port->SetClipRegion(s.GetDrawArea());
    Look().draw(*port, style_, outer);
}

CFrameInsert::CFrameInsert(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, ESide side)
    : CPane(parent, frame, Targeted(options), binding, id)
{
    SetParentFrameInset(side);
}

CFrameInsert::CFrameInsert(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), Targeted(LumoViewOptions(layout, 0u)),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID()))
{
    SetParentFrameInset(LayoutSide(layout));
}

CFrameInsert::~CFrameInsert() = default;

void CFrameInsert::SetParentFrameInset(ESide side)
{
    auto* frame = dynamic_cast<CFramePane*>(GetParent());
    if (!frame)
        return;
    CRectL inset = frame->GetInset();
    const CRectL v = GetView();
    const int width = v.right - v.left, height = v.bottom - v.top;
    switch (side) {
    case kSideLeft:
        inset.left = std::max(inset.left, width);
        break;
    case kSideTop:
        inset.top = std::max(inset.top, height);
        break;
    case kSideRight:
        inset.right = std::max(inset.right, width);
        break;
    case kSideBottom:
        inset.bottom = std::max(inset.bottom, height);
        break;
    }
    frame->SetInset(inset);
}

void CFrameInsert::GetInsertRegions(CRegion& own, CRegion& children)
{
    own = CRegion(GetBounds());
    children = CRegion();
    if (!HasChildren())
        return;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CPane* child = GetChild(i);
        if (!child->IsVisible())
            continue;
        CRegion pane;
        child->GetPaneRegion(pane);
        CRectL b = pane.GetBounds();
        // The child's local space to the insert's.
        const CPointL off = child->LocalToEnclosureOffset();
        b = CRectL(b.left + off.h - 2, b.top + off.v - 2, b.right + off.h + 2, b.bottom + off.v + 2);
        CRegion grown(b);
        CRegion sum;
        CRegion::UnionF(children, grown, sum);
        children = sum;
    }
    CRegion inside;
    CRegion::IntersectF(children, own, inside);
    children = inside;
    CRegion rest;
    CRegion::DifferenceF(own, children, rest);
    own = rest;
}

void CFrameInsert::Draw(const CViewState& s)
{
    CRegion own, children;
    GetInsertRegions(own, children);
    CRegion part;
    if (CRegion::IntersectF(own, s.GetDrawArea(), part))
        PaintBehind(CViewState(s, part));
    CRegion under;
    auto* parent = dynamic_cast<CPane*>(GetParent());
    if (!parent || !CRegion::IntersectF(children, s.GetDrawArea(), under))
        return;
    CSystemPort* port = s.GetPort();
    if (!port)
        return;
    const CPointL off = LocalToEnclosureOffset();
    under.Offset(off.h, off.v);
    CSaveGraphicsPort save(port);
    port->AddOrigin(off);
    parent->PaintBehind(CViewState(*port, under));
}

CBrush CFrameInsert::GetEraser(CPointL* origin) const
{
    CView* parent = GetParent();
    CView* grand = parent ? parent->GetParent() : nullptr;
    if (!grand)
        return CPane::GetEraser(origin);
    CBrush brush = grand->GetEraser(origin);
    if (origin) {
        const CPointL inGrand = parent->LocalToEnclosureOffset(), inParent = LocalToEnclosureOffset();
        *origin = CPointL(origin->h - inGrand.h - inParent.h, origin->v - inGrand.v - inParent.v);
    }
    return brush;
}

CStaticImage::CStaticImage(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CIconSet& icon, EFrameStyle style)
    : CFramePane(parent, frame, inset, options, binding, id, style), icon_(icon)
{}

CStaticImage::CStaticImage(CView& parent, CExpressView& layout) : CFramePane(parent, layout), icon_(LumoIconSet(layout))
{}

CStaticImage::~CStaticImage() = default;

CPointL CStaticImage::GetMinSize() const
{
    const CRectL d = GetInteriorDelta();
    return CPointL(icon_.Width() + d.left + d.right, icon_.Height() + d.top + d.bottom);
}

void CStaticImage::SetIcon(const CIconSet& icon, bool now)
{
    icon_ = icon;
    RedrawContent(now);
}

CRectL CStaticImage::IconRect(const CRectL& in, int w, int h)
{
    const int x = in.left + (in.right - (in.left + w)) / 2;
    const int y = in.top + (in.bottom - (in.top + h)) / 2;
    return CRectL(x, y, x + w, y + h);
}

void CStaticImage::DrawInterior(const CViewState& s)
{
    PaintBehind(s);
    CRectL in;
    GetInterior(in, kInterior_FrameInterior);
    const CIcon icon = icon_.State(IsAble(), IsActive(), false, false);
    if (icon.Width() <= 0 || icon.Height() <= 0)
        return;
    if (CSystemPort* port = s.GetPort())
        port->Plot(icon, IconRect(in, icon.Width(), icon.Height()));
}

} // namespace Kalvex
