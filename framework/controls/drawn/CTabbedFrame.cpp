#include "framework/controls/drawn/CTabbedFrame.h"

#include <algorithm>
#include <vector>

#include "framework/controls/drawn/CViewTracker.h"
#include "framework/controls/native/CTip.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CValueMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {

CPaneBuilder<CTabbedPane> gTabbedPaneBuilder("CTabbedPane");
CPaneBuilder<CTabbedFrame> gTabbedFrameBuilder("CTabbedFrame");

constexpr CColor kSeparatorActive = 0xFF505050, kTitleActive = 0xFF202020, kIconBarDim = 0xFF808080;

CDrawTools& Tools()
{
    return *CDrawTools::Get();
}

CBrush ColorBrush(const CColor& c)
{
    return CBrush(c, kDrawCopy);
}

bool Contains(const CRectL& r, const CPointL& p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The icon-bar strip's height for a font: its ascent and descent and 30.
int IconBarHeight(CSystemPort& port, const CFont& font)
{
    CFontMetrics m;
    port.FontMetrics(font, m);
    return m.ascent + m.descent + 30;
}

} // namespace

// --- CTabbedPane

CPaneBuilder<CTabbedPane>* CTabbedPane::GetBuilder()
{
    return &gTabbedPaneBuilder;
}

CView* CPaneBuilder<CTabbedPane>::Build(CView& parent, CExpressView& ev)
{
    return new CTabbedPane(parent, ev);
}

CTabbedPane::CTabbedPane(CView& parent, CExpressView& layout) : CCasePane(parent, layout), icon_(LumoIconSet(layout))
{
    if (!GetTips())
        SetDefaultTips();
}

CTabbedPane::CTabbedPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CString& title, bool tabVisible)
    : CTabbedPane(parent, frame, options, binding, id, title, CIconSet(), tabVisible)
{}

CTabbedPane::CTabbedPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                         CObjID id, const CString& title, const CIconSet& icon, bool tabVisible)
    : CCasePane(parent, frame, options, binding, id, title), icon_(icon), tabVisible_(tabVisible)
{
    if (!GetTips())
        SetDefaultTips();
}

CTabbedPane::~CTabbedPane() = default;

void CTabbedPane::SetDefaultTips()
{
    DeleteAllTips();
    AddTip(Title(), 1);
}

void CTabbedPane::SetTip(const CMouseState&)
{
    // The frame shows the tab's tip; the pane's own area has none.
    CTip::ClearCurrentTip();
}

void CTabbedPane::CalcTipRect(CTip&, CRectL& r)
{
    r = tabRect_;
    if (CView* frame = GetParent()) {
        frame->LocalToGlobal(r);
        GlobalToLocal(r);
    }
}

void CTabbedPane::SetTabVisible(bool visible)
{
    if (visible == tabVisible_)
        return;
    tabVisible_ = visible;
    if (!visible)
        Hide();
}

// --- CTabbedFrame: construction and metrics

CPaneBuilder<CTabbedFrame>* CTabbedFrame::GetBuilder()
{
    return &gTabbedFrameBuilder;
}

CView* CPaneBuilder<CTabbedFrame>::Build(CView& parent, CExpressView& ev)
{
    return new CTabbedFrame(parent, ev);
}

void CPaneBuilder<CTabbedFrame>::Measure(CContext& context, CExpressView& ev)
{
    const bool iconBar = ev.Get_num32("tab_style", kTabStyle_Default) == kTabStyle_IconBar;
    const int S = iconBar ? IconBarHeight(context, LumoBoldLabelFont(ev)) : CTabbedFrame::LargeTabsHeight();
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = 4;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = S + 4;
    if (!CLumoMetrics::IsSet(m.margin)) {
        if (!CLumoMetrics::IsSet(m.margin_width)) {
            if (!CLumoMetrics::IsSet(m.margin_left))
                m.margin_left = 2;
            if (!CLumoMetrics::IsSet(m.margin_right))
                m.margin_right = 2;
        }
        if (!CLumoMetrics::IsSet(m.margin_height)) {
            if (!CLumoMetrics::IsSet(m.margin_top))
                m.margin_top = S + 2;
            if (!CLumoMetrics::IsSet(m.margin_bottom))
                m.margin_bottom = 2;
        }
    }
    CPaneBuilder<CSwitchPane>::Measure(context, ev);
}

CTabbedFrame::CTabbedFrame(CView& parent, CExpressView& layout)
    : CSwitchPane(parent, layout),
      style_(layout.Get_num32("tab_style", kTabStyle_Default) == kTabStyle_IconBar ? kTabStyle_IconBar
                                                                                   : kTabStyle_Default),
      unselectedFont_(LumoLabelFont(layout)), selectedFont_(LumoBoldLabelFont(layout))
{
    InitTabs();
}

CTabbedFrame::CTabbedFrame(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CFont& unselectedFont,
                           const CFont& selectedFont, CObjID caseID)
    : CTabbedFrame(parent, frame, options, binding, id, kTabStyle_Default, unselectedFont, selectedFont, caseID)
{}

CTabbedFrame::CTabbedFrame(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, ETabStyle style, const CFont& unselectedFont,
                           const CFont& selectedFont, CObjID caseID)
    : CSwitchPane(parent, frame, options, binding, id, caseID), style_(style), unselectedFont_(unselectedFont),
      selectedFont_(selectedFont)
{
    InitTabs();
}

CTabbedFrame::~CTabbedFrame() = default;

void CTabbedFrame::InitTabs()
{
    cachedInner_ = CRectL();
    pressed_ = nullptr;
    rollover_ = 0;
    popupState_ = CFlags<unsigned int>();
    SetDrawBuffer(true);
    if (CContext* context = GetContext())
        CalculateMetrics(*context, style_, selectedFont_, metrics_);
    else
        metrics_ = TabMetrics{LargeTabsHeight(),     0, 0, 0, 0, -4, 6, 8, LargeTabsHeight(), LargeTabsHeight(),
                              LargeTabsHeight() + 6, 0};
}

int CTabbedFrame::LargeTabsHeight()
{
    CProcess* process = CProcess::Get();
    return process && process->HasLargeTabs() ? 28 : 18;
}

void CTabbedFrame::CalculateMetrics(CContext& context, ETabStyle style, const CFont& font, TabMetrics& m)
{
    const int H = LargeTabsHeight();
    if (style == kTabStyle_IconBar)
        m = TabMetrics{IconBarHeight(context, font), 2, 2, 1, 0, -4, 6, 10, 22, 22, 22, -2};
    else
        m = TabMetrics{H, 0, 0, 0, 0, -4, 6, 8, H, H, H + 6, 0};
}

// --- Tabs

unsigned int CTabbedFrame::VisibleTabCount() const
{
    unsigned int n = 0;
    for (unsigned int i = 1; i <= TabCount(); ++i)
        if (CTabbedPane* p = GetTabPane(i); p && p->IsTabVisible())
            ++n;
    return n;
}

CTabbedPane* CTabbedFrame::GetTabPane(unsigned int index) const
{
    return dynamic_cast<CTabbedPane*>(GetCaseByIndex(index));
}

CTabbedPane* CTabbedFrame::GetSelectedPane() const
{
    return dynamic_cast<CTabbedPane*>(GetCasePane());
}

CTabbedPane* CTabbedFrame::VisibleSelected() const
{
    CTabbedPane* p = GetSelectedPane();
    return p && p->IsTabVisible() ? p : nullptr;
}

void CTabbedFrame::GetInnerBounds(CRectL& r) const
{
    const CRectL b = GetBounds();
    r = CRectL(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
}

void CTabbedFrame::GetInterior(CRectL& r, unsigned int) const
{
    GetInnerBounds(r);
    r = CRectL(r.left + 1, r.top + 1 + metrics_.tabHeight, r.right - 1, r.bottom - 1);
}

void CTabbedFrame::GetFlyoutBox(CRectL& r) const
{
    CRectL inner;
    GetInnerBounds(inner);
    r.right = inner.right;
    r.left = inner.right - 18;
    if (IsIconBar()) {
        r.top = inner.top + 25;
        r.bottom = inner.top + metrics_.tabHeight - 1;
    } else {
        r.top = inner.top;
        r.bottom = inner.top + LargeTabsHeight();
    }
}

void CTabbedFrame::SelectID(CObjID id)
{
    if (id == GetCaseID())
        return;
    SetCaseID(id);
    RedrawContent(false);
    SendValue(CValueMessage(this, ID(), 2));
}

void CTabbedFrame::SelectIndex(unsigned int index)
{
    SelectID(CaseIndexToID(index));
}

void CTabbedFrame::SelectPane(CTabbedPane* pane)
{
    if (pane) {
        SelectID(pane->ID());
        return;
    }
    SetCaseIndex(0);
    RedrawContent(false);
}

void CTabbedFrame::SetTabVisibleID(CObjID id, bool visible)
{
    SetTabVisiblePane(dynamic_cast<CTabbedPane*>(GetCaseByID(id)), visible);
}

void CTabbedFrame::SetTabVisibleIndex(unsigned int index, bool visible)
{
    SetTabVisiblePane(GetTabPane(index), visible);
}

void CTabbedFrame::SetTabVisiblePane(CTabbedPane* pane, bool visible)
{
    if (!pane || pane->IsTabVisible() == visible)
        return;
    if (!visible && pane == GetSelectedPane()) {
        const int index = int(CaseIDToIndex(pane->ID())), count = int(TabCount());
        int next = 0;
        for (int i = index - 1; i >= 1 && !next; --i)
            if (CTabbedPane* p = GetTabPane(unsigned(i)); p && p->IsTabVisible())
                next = i;
        for (int i = index + 1; i <= count && !next; ++i)
            if (CTabbedPane* p = GetTabPane(unsigned(i)); p && p->IsTabVisible())
                next = i;
        SelectIndex(unsigned(next));
    }
    pane->SetTabVisible(visible);
    InvalidateTabGraphics();
    RedrawContent(false);
}

void CTabbedFrame::SetFont(const CFont& selectedFont, const CFont& unselectedFont)
{
    selectedFont_ = selectedFont;
    unselectedFont_ = unselectedFont;
    InvalidateView();
}

void CTabbedFrame::UpdateTabGraphics(bool force)
{
    CRectL inner;
    GetInnerBounds(inner);
    if (!force && inner == cachedInner_)
        return;
    cachedInner_ = inner;
    const TabMetrics& m = metrics_;
    const CRectL body(inner.left, std::min(inner.bottom, inner.top + m.tabHeight - 1), inner.right, inner.bottom);
    const int x0 = inner.left + m.firstLeft, tabTop = inner.top + m.tabTop, xMax = inner.right - m.rightReserve;
    const int tabBottom = IsIconBar() ? inner.top + 25 : inner.top + m.tabHeight;

    std::vector<CTabbedPane*> tabs;
    for (unsigned int i = 1; i <= TabCount(); ++i)
        if (CTabbedPane* p = GetTabPane(i); p && p->IsTabVisible())
            tabs.push_back(p);
    const int n = int(tabs.size());
    if (n == 0)
        return;
    int avail = xMax - x0;
    if (n >= 2)
        avail -= (n - 1) * m.squeezeStep;
    avail = std::max(avail, m.minimumWidth);

    CSystemPort* port = GetPort();
    std::vector<int> left(n), width(n);
    int x = x0;
    for (int k = 0; k < n; ++k) {
        int w;
        if (IsIconBar()) {
            w = m.minimumWidth > 22 ? m.minimumWidth : std::min(avail, 22);
        } else {
            const int text = port ? port->StringWidth(tabs[k]->Title(), selectedFont_, CFlags<unsigned int>(1u)) : 0;
            w = std::max(std::min(text + m.labelMargin, avail), m.minimumWidth);
        }
        left[k] = x;
        width[k] = w;
        x = x + w - m.overlap;
    }
    const int last = left[n - 1] - x0;
    const int fit = last - std::max(0, left[n - 1] + width[n - 1] - xMax);
    if (last > 0 && fit < last) {
        for (int k = 0; k < n; ++k)
            left[k] = std::max(((left[k] - x0) * fit + last / 2) / last + x0, x0 + k * m.squeezeStep);
        for (int j = 0; j < n; ++j) {
            const int k = n - 1 - j;
            const int right = std::min(left[k] + width[k], xMax - j * m.squeezeStep);
            left[k] = right - width[k];
        }
    }
    for (int k = 0; k < n; ++k) {
        const int right = left[k] + width[k];
        tabs[k]->SetTabRect(CRectL(left[k], tabTop, right, tabBottom));
        const CRectL hit = IsIconBar() ? CRectL(left[k] - 2, tabTop, right + 2, tabBottom)
                                       : CRectL(left[k] - 1, tabTop, right - 6, tabBottom);
        CRegion region;
        CRegion::UnionF(CRegion(hit), CRegion(body), region);
        tabs[k]->SetTabRegion(region);
    }
}

// --- Drawing

bool CTabbedFrame::HasOwnBackground() const
{
    return IsBackgroundColorSet(IsEnabled());
}

CBrush CTabbedFrame::GetEraser(CPointL* origin) const
{
    if (HasOwnBackground())
        return CSwitchPane::GetEraser(origin);
    if (CView* parent = GetParent(); parent && parent->IsBackgroundColorSet(IsEnabled()))
        return parent->GetEraser(origin);
    if (origin)
        *origin = CPointL();
    return Tools().Brush_TabFaceFront();
}

void CTabbedFrame::StackOrder(std::vector<CTabbedPane*>& out, CTabbedPane*& selected) const
{
    out.clear();
    selected = VisibleSelected();
    const unsigned int count = TabCount();
    auto visible = [&](unsigned int i) -> CTabbedPane* {
        CTabbedPane* p = GetTabPane(i);
        return p && p->IsTabVisible() ? p : nullptr;
    };
    if (!selected) {
        for (unsigned int i = count; i >= 1; --i)
            if (CTabbedPane* p = visible(i))
                out.push_back(p);
        return;
    }
    const unsigned int s = GetSelectedIndex();
    for (unsigned int i = count; i > s; --i)
        if (CTabbedPane* p = visible(i); p && p != pressed_)
            out.push_back(p);
    for (unsigned int i = 1; i < s; ++i)
        if (CTabbedPane* p = visible(i); p && p != pressed_)
            out.push_back(p);
    if (pressed_ && pressed_ != selected && pressed_->IsTabVisible())
        out.push_back(pressed_);
}

void CTabbedFrame::Draw(const CViewState& s)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    UpdateTabGraphics(false);
    port->Frame(GetBounds(), CRectL(1, 1, 1, 1), ColorBrush(Tools().Color_TabBorderFront()), false);
    CRectL inner;
    GetInnerBounds(inner);
    const int split = inner.top + metrics_.tabHeight;
    CRegion header;
    CRegion::IntersectF(CRegion(CRectL(inner.left, inner.top, inner.right, split)), s.GetDrawArea(), header);
    if (!header.IsEmpty()) {
        CSaveGraphicsPort save(port);
        port->SetClipRegion(header);
        DrawTabHeader(header);
    }
    CRegion body;
    CRegion::IntersectF(CRegion(CRectL(inner.left, split, inner.right, inner.bottom)), s.GetDrawArea(), body);
    if (!body.IsEmpty()) {
        CSaveGraphicsPort save(port);
        port->SetClipRegion(body);
        DrawTabBody(body);
    }
}

void CTabbedFrame::DrawTabBody(const CRegion& region)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    if (VisibleSelected())
        port->EraseRegion(region, GetEraser(nullptr));
    else if (VisibleTabCount() == 0)
        port->FillRegion(region, Tools().Brush_TabBehind());
    else
        port->FillRegion(region, Tools().Brush_TabFaceBack());
}

void CTabbedFrame::DrawTabHeader(const CRegion& region)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    if (IsIconBar()) {
        DrawIconBarHeader(*port);
        return;
    }
    port->FillRegion(region, Tools().Brush_TabBehind());
    DrawDefaultHeader(*port);
}

void CTabbedFrame::DrawDefaultHeader(CSystemPort& port)
{
    if (VisibleTabCount() == 0)
        return;
    CRectL inner;
    GetInnerBounds(inner);
    std::vector<CTabbedPane*> order;
    CTabbedPane* selected = nullptr;
    StackOrder(order, selected);
    for (CTabbedPane* p : order)
        DrawTab(*p, p->TabRegion(), false, false);
    if (!selected) {
        const int y = inner.top + LargeTabsHeight() - 1;
        port.FillRect(CRectL(inner.left, y, inner.right, y + 1), Tools().Brush_TabBehind());
        return;
    }
    const bool hasFlyout = selected->GetFlyoutMenu() != nullptr;
    DrawTab(*selected, selected->TabRegion(), true, hasFlyout);
    if (!hasFlyout)
        return;
    CRectL box;
    GetFlyoutBox(box);
    box.left -= 19;
    box.top += 3;
    port.Stamp(Tools().IconSet_TabFlyoutShapeFill().Normal(), box, Tools().Brush_TabFaceFront(), false);
    port.Plot(Tools().IconSet_TabFlyoutShape().Normal(), box);
    const CIcon glyph = Tools().IconSet_TabOptionFlyout().State(IsAble(), IsActive(), popupState_.IsSet(kPopupPressed),
                                                                popupState_.IsSet(kPopupRollover));
    port.Plot(glyph, CPointL(box.left + 22, box.top + 2), 0, 0, &RoundF);
}

void CTabbedFrame::DrawIconBarHeader(CSystemPort& port)
{
    CRectL inner;
    GetInnerBounds(inner);
    const CRectL upper(inner.left, inner.top, inner.right, inner.top + 25);
    CRectL lower(inner.left, inner.top + 25, inner.right, inner.top + metrics_.tabHeight - 1);
    const bool live = IsAble() && IsActive();
    if (live) {
        port.Plot(Tools().Icon_IconTabFillTop(), upper);
        port.Plot(Tools().Icon_IconTabFillBottom(), lower);
    } else {
        port.Plot(Tools().Icon_IconTabFillTopFront(), upper);
        port.Plot(Tools().Icon_IconTabFillTopFront(), lower);
    }
    port.DrawLine(inner.left, inner.top + 24, inner.right - 1, inner.top + 24,
                  CPen(live ? kSeparatorActive : kIconBarDim, 1, 1, kDrawCopy));
    port.DrawLine(inner.left, inner.top + metrics_.tabHeight - 1, inner.right - 1, inner.top + metrics_.tabHeight - 1);
    if (VisibleTabCount() == 0)
        return;
    std::vector<CTabbedPane*> order;
    CTabbedPane* selected = nullptr;
    StackOrder(order, selected);
    for (CTabbedPane* p : order)
        DrawTab(*p, p->TabRegion(), false, false);
    if (!selected)
        return;
    const bool hasFlyout = selected->GetFlyoutMenu() != nullptr;
    DrawTab(*selected, selected->TabRegion(), true, hasFlyout);
    if (hasFlyout) {
        CRectL box;
        GetFlyoutBox(box);
        const CIcon glyph = Tools().IconSet_IconTabFlyout().State(
            IsAble(), IsActive(), popupState_.IsSet(kPopupPressed), popupState_.IsSet(kPopupRollover));
        const CPointL centre(int(RoundF(box.left + (box.right - box.left) * 0.5)),
                             int(RoundF(box.top + (box.bottom - box.top) * 0.5)));
        port.Plot(glyph, centre, 0.5, 0.5, &RoundF);
        lower.right = box.left;
    }
    CString title = selected->Title();
    port.TrimStringToFit(title, selectedFont_, (lower.right - lower.left) - 4, kTrim_End, CFlags<unsigned int>(1u));
    port.SetBrush(ColorBrush(live ? kTitleActive : kIconBarDim));
    port.DrawString(title, lower, selectedFont_, kAlign_Center, kAlign_Center, CFlags<unsigned int>(9u));
}

void CTabbedFrame::DrawTab(CTabbedPane& pane, const CRegion&, bool selected, bool hasFlyout)
{
    CSystemPort* port = GetPort();
    if (!port)
        return;
    if (IsIconBar())
        DrawIconBarTab(*port, pane, selected);
    else
        DrawDefaultTab(*port, pane, selected, hasFlyout);
}

void CTabbedFrame::DrawDefaultTab(CSystemPort& port, CTabbedPane& pane, bool selected, bool hasFlyout)
{
    const CRectL r = pane.TabRect();
    const CFont& font = selected ? selectedFont_ : unselectedFont_;
    CString title = pane.Title();
    port.TrimStringToFit(title, font, (r.right - r.left) - 2, kTrim_End, CFlags<unsigned int>(1u));
    const bool front = selected || &pane == pressed_;
    if (front) {
        const CBrush eraser = GetEraser(nullptr);
        port.FillRect(r, eraser);
        if (selected) {
            CRectL inner;
            GetInnerBounds(inner);
            if (inner.left < r.left)
                port.EraseRect(CRectL(inner.left, r.bottom - 1, r.left, r.bottom), eraser);
            const int limit = hasFlyout ? inner.right - 37 : inner.right;
            if (r.right < limit) {
                const CRectL row(r.right, r.bottom - 1, limit, r.bottom);
                if (HasOwnBackground())
                    port.EraseRect(row, eraser);
                else
                    port.FillRect(row, Tools().Brush_TabBehind());
            }
        }
    } else {
        port.FillRect(r, Tools().Brush_TabBehind());
    }
    port.FillRect(CRectL(r.right - 1, r.top, r.right, r.bottom), ColorBrush(Tools().Color_TabBorderFront()));
    port.SetBrush(front ? Tools().Brush_TabLabelFront() : Tools().Brush_TabLabelBack());
    port.DrawString(title, r, font, kAlign_Center, kAlign_Center, CFlags<unsigned int>(9u));
}

void CTabbedFrame::DrawIconBarTab(CSystemPort& port, CTabbedPane& pane, bool selected)
{
    const CRectL r = pane.TabRect();
    const CRectL box(r.left - 2, r.top - 1, r.right + 2, r.bottom);
    const CRectL face(r.left, r.top, r.right, r.bottom - 2);
    const bool isPressed = &pane == pressed_;
    if (selected || isPressed) {
        if (selected) {
            if (HasOwnBackground())
                port.EraseRect(box, GetEraser(nullptr));
            else
                port.Plot(Tools().Icon_IconTabFillTopFront(), box);
        }
        port.Plot(Tools().IconSet_IconTabBox().Pressed(), face);
    } else {
        port.Plot(Tools().IconSet_IconTabBox().Normal(), face);
    }
    const CIconSet& icon = pane.GetIcon();
    if (icon.Width() > 0) {
        const unsigned int index = CaseIDToIndex(pane.ID());
        const CIcon state = icon.State(IsAble(), IsActive(), isPressed, index != 0 && index == rollover_);
        const CPointL centre(face.left + (face.right - face.left) / 2, face.top + (face.bottom - face.top) / 2);
        port.Plot(state, centre, 0.5, 0.5, nullptr);
    }
}

// --- Input

CTabbedPane* CTabbedFrame::HitTab(const CPointL& p) const
{
    auto hits = [&](unsigned int i) -> CTabbedPane* {
        CTabbedPane* t = GetTabPane(i);
        return t && t->IsTabVisible() && t->TabRegion().Contains(p) ? t : nullptr;
    };
    const unsigned int count = TabCount();
    if (CTabbedPane* selected = VisibleSelected()) {
        if (selected->TabRegion().Contains(p))
            return selected;
        const unsigned int s = GetSelectedIndex();
        for (unsigned int i = s; i >= 1; --i)
            if (CTabbedPane* t = hits(i))
                return t;
        for (unsigned int i = s + 1; i <= count; ++i)
            if (CTabbedPane* t = hits(i))
                return t;
        return nullptr;
    }
    for (unsigned int i = 1; i <= count; ++i)
        if (CTabbedPane* t = hits(i))
            return t;
    return nullptr;
}

CTabbedPane* CTabbedFrame::PointToTab(const CPointD& point)
{
    if (TabCount() == 0)
        return nullptr;
    const CPointL p(int(FloorF(point.h)), int(FloorF(point.v)));
    CRectL inner;
    GetInnerBounds(inner);
    const int stripBottom = IsIconBar() ? inner.top + 24 : inner.top + metrics_.tabHeight - 1;
    if (p.h < inner.left || p.h >= inner.right || p.v < inner.top || p.v >= stripBottom)
        return nullptr;
    UpdateTabGraphics(false);
    return HitTab(p);
}

void CTabbedFrame::SetTabRollover(unsigned int index, bool now)
{
    if (index == rollover_)
        return;
    rollover_ = index;
    if (IsVisible()) {
        const CRectL b = GetBounds();
        RedrawContent(CRegion(CRectL(b.left, b.top, b.right, b.top + metrics_.tabHeight)), now);
    }
}

void CTabbedFrame::HandleTabRollover(const CMouseState& m)
{
    CTabbedPane* t = PointToTab(m.GetPosition());
    SetTabRollover(t ? CaseIDToIndex(t->ID()) : 0, true);
}

void CTabbedFrame::SetPopupState(CFlags<unsigned int> flags, bool now)
{
    const unsigned int bits = kPopupPressed | kPopupRollover;
    if ((flags.Value() & bits) == (popupState_.Value() & bits))
        return;
    popupState_ = CFlags<unsigned int>((popupState_.Value() & ~bits) | (flags.Value() & bits));
    if (IsVisible()) {
        CRectL box;
        GetFlyoutBox(box);
        RedrawContent(CRegion(box), now);
    }
}

bool CTabbedFrame::InFlyoutBox(const CPointL& p) const
{
    CRectL box;
    GetFlyoutBox(box);
    return Contains(box, p);
}

void CTabbedFrame::HandlePopupRollover(const CMouseState& m)
{
    CTabbedPane* selected = VisibleSelected();
    const CPointD d = m.GetPosition();
    const CPointL p(int(FloorF(d.h)), int(FloorF(d.v)));
    CFlags<unsigned int> flags = popupState_;
    flags.Set(kPopupRollover, selected && selected->GetFlyoutMenu() && InFlyoutBox(p));
    SetPopupState(flags, true);
}

void CTabbedFrame::MouseEnter(const CMouseState& m)
{
    HandleTabRollover(m);
    HandlePopupRollover(m);
}

void CTabbedFrame::MouseMove(const CMouseState& m)
{
    HandleTabRollover(m);
    HandlePopupRollover(m);
}

void CTabbedFrame::MouseMoveContextual(const CMouseState& m)
{
    HandleTabRollover(m);
    HandlePopupRollover(m);
}

void CTabbedFrame::MouseLeave()
{
    CFlags<unsigned int> flags = popupState_;
    flags.Clear(kPopupRollover);
    SetPopupState(flags, true);
    SetTabRollover(0, true);
}

void CTabbedFrame::SetTip(const CMouseState& m)
{
    if (!IsIconBar()) {
        CTip::ClearCurrentTip();
        return;
    }
    CTip* tip = nullptr;
    if (CTabbedPane* t = PointToTab(m.GetPosition()))
        tip = t->FindTip(IsEnabled() ? 2 : 3, 1);
    if (tip)
        CTip::SetCurrentTip(tip);
    else
        CTip::ClearCurrentTip();
}

void CTabbedFrame::Click(const CMouseClick& c)
{
    if (!IsAble() || !IsActive())
        return;
    CRectL inner;
    GetInnerBounds(inner);
    const CPointD d = c.GetPosition();
    const CPointL p(int(FloorF(d.h)), int(FloorF(d.v)));
    if (Contains(CRectL(inner.left, inner.top, inner.right, inner.top + metrics_.tabHeight), p))
        ClickTabHeader(c);
}

void CTabbedFrame::ClickTabHeader(const CMouseClick& c)
{
    UpdateTabGraphics(false);
    const CPointD d = c.GetPosition();
    const CPointL p(int(FloorF(d.h)), int(FloorF(d.v)));
    if (CTabbedPane* t = HitTab(p)) {
        HandleTabClick(c, *t);
        return;
    }
    CTabbedPane* selected = VisibleSelected();
    if (selected && InFlyoutBox(p))
        if (CMenu* menu = selected->GetFlyoutMenu())
            HandleFlyoutClick(c, *menu);
}

void CTabbedFrame::HandleTabClick(const CMouseClick& c, CTabbedPane& pane)
{
    const CRectL t = pane.TabRect();
    const CRegion region(CRectL(t.left - 1, t.top - 1, t.right - 1, t.bottom - 1));
    pressed_ = &pane;
    RedrawContent(region, true);
    SelectPane(&pane);
    UpdateAll(true);
    CViewTracker tracker(*this, CFlags<unsigned int>(), nullptr);
    tracker.TrackView(c, nullptr);
    pressed_ = nullptr;
    RedrawContent(region, true);
}

void CTabbedFrame::HandleFlyoutClick(const CMouseClick& c, CMenu& menu)
{
    if (menu.BeforeClosed(c.GetTime()))
        return;
    CMessenger* target = GetSelectedPane();
    if (!target)
        target = this;
    if (target->IsTarget())
        target = CMessenger::Bullseye();
    CRectL box;
    GetFlyoutBox(box);
    CPointL at(box.left + 1, box.bottom);
    LocalToGlobal(at);
    CMouseClick click(c);
    click.SetPosition(CPointD(at.h, at.v));
    const CFlags<unsigned int> before = popupState_;
    CFlags<unsigned int> pressed = before;
    pressed.Set(kPopupPressed);
    SetPopupState(pressed, true);
    CFlags<unsigned int> after = before;
    after.Clear(kPopupRollover);
    try {
        menu.Popup(target, click, 0, 0, nullptr);
    } catch (...) {
        SetPopupState(after, true);
        throw;
    }
    SetPopupState(after, true);
}

} // namespace Kalvex
