/*
 * Runs a dock, a strip of tab headers over one panel area with a drag bar below, and the panes
 * that fill it. A dock owns the panes in tabs_, whose order matches their tab indexes, and shows
 * at most the selected one; lasting sizes live in the panel, so they outlive a pane or a collapse.
 * Selecting, collapsing and expanding first set the dock's own size, then have the stack arrange
 * its docks, then let the enclosure snap to the stack. Clicks go to the header or the bar by
 * position, and a dropped tab is either reselected or passed on as a CTabEvent.
 */
#include "framework/sheets/CTabDock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/controls/native/CSizeBox.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/sheets/CTabStack.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CMenu.h"

namespace Kalvex {

namespace {

CPaneBuilder<CTabPane> gTabPaneBuilder("CTabPane");

// Ids reserved for each base name, and so the number of indexes that get an id of their own.
constexpr unsigned int kTabBlock = 100;

CFlags<unsigned int> Flags(unsigned int v)
{
    return CFlags<unsigned int>(v);
}

// Left and top edges are inside, right and bottom are outside, so a point on a shared edge belongs
// to one rectangle only.
bool RectHolds(const CRectL& r, const CPointL& p)
{
    return r.left <= p.h && p.h < r.right && r.top <= p.v && p.v < r.bottom;
}

// a + b, saturating at the largest 32-bit value.
int Saturated(std::int64_t a, std::int64_t b)
{
    // The sum is formed in 64 bits, so a maximum of kTabLargest plus the dock's margins cannot
    // wrap before it is capped.
    return static_cast<int>(std::min<std::int64_t>(a + b, kTabLargest));
}

} // namespace

CObjID TabPaneIDBase()
{
    static const CObjID id("kalvex/tab/pane", kTabBlock);
    return id;
}

CObjID TabStackIDBase()
{
    static const CObjID id("kalvex/tab/stack", kTabBlock);
    return id;
}

CObjID TabDockIDBase()
{
    static const CObjID id("kalvex/tab/dock", kTabBlock);
    return id;
}

CObjID TabBlockID(CObjID base, unsigned int index, CObjID current)
{
    // Past the block the next name's ids begin: keep what there is.
    if (index >= kTabBlock)
        return current;
    // Index 99 gives the base plus 99, the last id of the block; index 100 has already returned
    // the caller's current id.
    return CObjID::FromValue(base.GetValue() + index);
}

// The blocks exist before any tab class needs them, so their ids do not depend on
// which class came first.
namespace {
const struct TabIDBlocks {
    TabIDBlocks()
    {
        TabPaneIDBase();
        TabStackIDBase();
        TabDockIDBase();
    }
} gTabIDBlocks;
} // namespace

CTabPane* CTabPanel::MakeTabPane(CTabDock& dock)
{
    return new CTabPane(*this, dock, CFlags<unsigned int>());
}

// --- Tab panes

CPaneBuilder<CTabPane>* CTabPane::GetBuilder()
{
    return &gTabPaneBuilder;
}

void CPaneBuilder<CTabPane>::SetGlobals(CExpressView& ev)
{
    ev.SetGlobal_num32("kTab_DefaultPanelWidth", kTabDefaultPanelWidth);
    ev.SetGlobal_num32("kTab_DefaultPanelHeight", kTabDefaultPanelHeight);
}

CView* CPaneBuilder<CTabPane>::Build(CView& parent, CExpressView& ev)
{
    return new CTabPane(parent, ev);
}

namespace {

// A dock's panel area for the layout's size, or the layout frame elsewhere.
CRectL LayoutTabFrame(CView& parent, CExpressView& layout)
{
    if (auto* dock = dynamic_cast<CTabDock*>(&parent))
        return dock->PanelBounds(LumoWidth(layout, &parent), LumoHeight(layout, &parent));
    return LumoFrame(layout, &parent);
}

CFlags<unsigned int> LayoutTabOptions(CExpressView& layout)
{
    // Panes start hidden whatever the layout says; SetSelectedTab decides which one is shown.
    return Flags(LumoViewOptions(layout, 0u).Value() | kView_Invisible | kView_Target);
}

} // namespace

// The cast is unchecked, so the layout's user data must be null or point to a CTabPanel.
CTabPane::CTabPane(CView& parent, CExpressView& layout)
    : CTabPane(parent, layout, static_cast<CTabPanel*>(layout.GetUserData()))
{}

CTabPane::CTabPane(CView& parent, CExpressView& layout, CTabPanel& panel) : CTabPane(parent, layout, &panel) {}

CTabPane::CTabPane(CView& parent, CExpressView& layout, CTabPanel* panel)
    : CPane(parent, layout, LayoutTabFrame(parent, layout), LayoutTabOptions(layout), Flags(kBind_FixedTopLeft),
            LumoViewID(layout, CObjID()))
{
    Adopt(parent, panel, &layout);
}

CTabPane::CTabPane(CTabPanel& panel, CTabDock& dock, CFlags<unsigned int> options)
    : CPane(dock, dock.PanelBounds(panel.panelSize.h, panel.panelSize.v),
            Flags(options.Value() | kView_Invisible | kView_Target), Flags(kBind_FixedTopLeft),
            TabBlockID(TabPaneIDBase(), panel.tabIndex, CObjID()))
{
    Adopt(dock, &panel, nullptr);
}

// Shared end of the constructors: it links the pane to its dock and panel. A pane from a layout
// also gives the panel its size limits, while one made for an existing panel takes its size from
// there and leaves the limits alone.
void CTabPane::Adopt(CView& parent, CTabPanel* panel, const CExpressView* layout)
{
    if (auto* dock = dynamic_cast<CTabDock*>(&parent)) {
        dock_ = dock;
        hub_ = dock->GetHub();
    }
    panel_ = panel;
    if (panel) {
        tabIndex_ = panel->tabIndex;
        if (layout) {
            const CRectL v = GetView();
            const CPointL size(v.right - v.left, v.bottom - v.top);
            // Limits missing from the layout default to the actual size, so a 200 by 150 pane
            // without them gets 200 by 150 as both minimum and maximum and is not resizable.
            const CPointL minimum(layout->Get_num32("panel_min_x", size.h), layout->Get_num32("panel_min_y", size.v));
            const CPointL maximum(layout->Get_num32("panel_max_x", size.h), layout->Get_num32("panel_max_y", size.v));
            panel->StoreSizeInfo(size, minimum, maximum);
        }
        panel->SetTabPane(this);
    }
    // An id set by the layout is kept; only a null one is replaced by the id for the tab's index.
    if (ID().IsNull())
        ID(TabBlockID(TabPaneIDBase(), tabIndex_, ID()));
}

CTabPane::~CTabPane()
{
    // The panel may point to another pane by now, and that link must survive this pane's end.
    if (panel_ && panel_->tabPane == this)
        panel_->SetTabPane(nullptr);
}

void CTabPane::DestructPane()
{
    if (panel_ && panel_->tabPane == this)
        panel_->SetTabPane(nullptr);
    CPane::DestructPane();
}

bool CTabPane::IsLastTab() const
{
    // Adding one to the index, not subtracting one from the count, avoids unsigned wraparound when
    // the dock has no tabs.
    return dock_ && tabIndex_ + 1 == dock_->TabCount();
}

bool CTabPane::IsOnlyTabInDock() const
{
    return dock_ && tabIndex_ == 0 && dock_->TabCount() == 1;
}

bool CTabPane::IsOnlyTabInEnclosure() const
{
    return IsOnlyTabInDock() && dock_->IsOnlyDock();
}

// Clearing the dock drops the header shape, which was laid out for the old dock, but keeps hub_
// from it.
void CTabPane::SetDock(CTabDock* dock)
{
    dock_ = dock;
    if (dock)
        hub_ = dock->GetHub();
    if (!dock) {
        tabRect_ = CRectL(0, 0, 0, 0);
        tabRegion_.SetEmpty();
    }
}

void CTabPane::SetTabIndex(unsigned int index)
{
    tabIndex_ = index;
    const CObjID base = TabPaneIDBase();
    // Only ids from the pane block follow the index: base plus 2 moved to index 5 becomes base
    // plus 5. An id chosen elsewhere stays as it is.
    if (ID().InRange(base, CObjID::FromValue(base.GetValue() + kTabBlock - 1)))
        ID(TabBlockID(base, index, ID()));
    if (panel_)
        panel_->SetPanelTabIndex(index);
}

void CTabPane::Select()
{
    // Selecting the current tab does nothing, so it does not reopen a collapsed dock; a double
    // click does that through ToggleCollapsed.
    if (!dock_ || dock_->SelectedTab() == this)
        return;
    dock_->SetSelectedTab(this);
    if (CTabStack* stack = dock_->GetStack()) {
        stack->ArrangeDocks();
        if (CTabEnclosure* enclosure = stack->GetEnclosure())
            enclosure->SnapToStack();
    }
    // Expand returns at once if the dock is open. Otherwise it arranges and snaps a second time
    // with the full panel height.
    dock_->Expand();
}

void CTabPane::RecordPanelSize()
{
    if (!panel_)
        return;
    const CRectL v = GetView();
    int height = v.bottom - v.top;
    // A collapsed dock has no panel height to measure, so the stored height is kept for reopening
    // and only the width is updated.
    if (dock_ && dock_->IsCollapsed())
        height = panel_->panelSize.v;
    panel_->StorePanelSize(CPointL(v.right - v.left, height));
}

void CTabPane::AdjustView(const CRectL& delta)
{
    CPane::AdjustView(delta);
    // Hidden panes are also moved and resized while tabs are switched; the visibility test keeps
    // those sizes out of the panel.
    if (IsVisible() && dock_ && dock_->GetStack() && dock_->GetStack()->RecordPanelResizes())
        RecordPanelSize();
}

// --- Tab docks

CTabDock::CTabDock(CTabStack& stack, const CRectL& bounds, CFlags<unsigned int> options, unsigned int index)
    : CPane(stack, index, bounds, Flags(options.Value() | kView_InvalidOnActivate | kView_DrawBuffer),
            Flags(kBind_Top | kBind_XSizeable), bounds.right - bounds.left, bounds.bottom - bounds.top,
            TabBlockID(TabDockIDBase(), index, CObjID())),
      hub_(stack.GetHub()), stack_(&stack), dockIndex_(index)
{}

CTabDock::~CTabDock()
{
    DeleteTabs();
}

void CTabDock::DestructPane()
{
    DeleteTabs();
    CPane::DestructPane();
}

void CTabDock::DeleteTabs()
{
    // Every pointer to a tab is dropped before the first delete, and each pane leaves tabs_ before
    // it dies, so nothing reached from its destructor can find it here. A second call finds an
    // empty list.
    selected_ = pressed_ = lastClicked_ = dragTab_ = nullptr;
    while (!tabs_.empty()) {
        CTabPane* tab = tabs_.back();
        tabs_.pop_back();
        delete tab;
    }
}

CTabEnclosure* CTabDock::GetEnclosure() const
{
    return stack_ ? stack_->GetEnclosure() : nullptr;
}

bool CTabDock::IsBottomDock() const
{
    return stack_ && dockIndex_ + 1 == stack_->DockCount();
}

bool CTabDock::IsOnlyDock() const
{
    return dockIndex_ == 0 && stack_ && stack_->DockCount() == 1;
}

// ClickTabHeader uses this to refuse a collapse that would leave no dock open. A collapsed dock
// answers false, and an open dock without a stack counts as the only one.
bool CTabDock::IsOnlyExpandedDock() const
{
    if (collapsed_)
        return false;
    if (!stack_ || IsOnlyDock())
        return true;
    for (unsigned int i = 0; i < stack_->DockCount(); ++i) {
        CTabDock* other = stack_->GetDock(i);
        if (other != this && !other->IsCollapsed())
            return false;
    }
    return true;
}

bool CTabDock::CanDragBar() const
{
    if (!stack_)
        return false;
    const CTabEnclosure* enclosure = GetEnclosure();
    // Dragging the bar needs something resizable above it and somewhere for the difference to go:
    // a resizable dock below, or an enclosure that snaps to the stack's new size.
    return stack_->SizeableAboveBar(dockIndex_)
        && ((enclosure && enclosure->DoesSnap()) || stack_->SizeableBelowBar(dockIndex_));
}

void CTabDock::ResetTabMultiClick()
{
    lastClicked_ = nullptr;
    ResetMultiClick();
}

void CTabDock::SetDockIndex(unsigned int index)
{
    dockIndex_ = index;
    ID(TabBlockID(TabDockIDBase(), index, ID()));
    for (CTabPane* tab : tabs_)
        if (CTabPanel* panel = tab->GetPanel())
            panel->SetPanelDockIndex(index);
}

void CTabDock::DockExtra(CRectL& extra) const
{
    // The rectangle holds four margins, not a position: the header's height at the top, the bar's
    // height at the bottom, nothing at the sides.
    extra = CRectL(0, kTabHeaderHeight, 0, kTabBarHeight);
}

// The panel's size comes from the arguments and only its origin from the view, so the result may
// reach past the dock until the dock is resized to match. For a dock at 10,40 a 200 by 150 panel
// spans 10 to 210 across and starts one header height below 40.
CRectL CTabDock::PanelBounds(int width, int height) const
{
    CRectL extra;
    DockExtra(extra);
    const CRectL v = GetView();
    const int left = v.left + extra.left, top = v.top + extra.top;
    return CRectL(left, top, left + width, top + height);
}

void CTabDock::GetPanelSize(int& width, int& height) const
{
    const CRectL v = GetView();
    width = v.right - v.left;
    // kTabDockExtra has to equal the top and bottom margins from DockExtra, or this height and
    // PanelBounds disagree.
    height = v.bottom - v.top - kTabDockExtra;
}

void CTabDock::SetPanelSize(int width, int height)
{
    SetViewSize(width, height + kTabDockExtra);
}

void CTabDock::GetInterior(CRectL& r, unsigned int) const
{
    CRectL extra;
    DockExtra(extra);
    const CRectL v = GetView();
    r = CRectL(v.left + extra.left, v.top + extra.top, v.right - extra.right, v.bottom - extra.bottom);
}

// Reports the selected panel's limits plus the dock's margins. A collapsed dock counts its panel
// height as zero in all three values, which fixes the dock's height at header plus bar. The result
// is false when no panel backs the numbers, except for a lone empty dock.
bool CTabDock::GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const
{
    CRectL extra;
    DockExtra(extra);
    const int ex = extra.left + extra.right, ey = extra.top + extra.bottom;
    CTabPanel* panel = selected_ ? selected_->GetPanel() : nullptr;
    if (panel) {
        const bool folded = collapsed_;
        size = CPointL(Saturated(panel->panelSize.h, ex), Saturated(folded ? 0 : panel->panelSize.v, ey));
        minimum = CPointL(Saturated(panel->minSize.h, ex), Saturated(folded ? 0 : panel->minSize.v, ey));
        maximum = CPointL(Saturated(panel->maxSize.h, ex), Saturated(folded ? 0 : panel->maxSize.v, ey));
        return true;
    }
    size = minimum = CPointL(ex, ey);
    // A lone dock without tabs may grow without limit in both directions; others without a
    // selected panel stay at header and bar height.
    if (IsOnlyDock() && tabs_.empty()) {
        maximum = CPointL(kTabLargest, kTabLargest);
        return true;
    }
    maximum = CPointL(kTabLargest, ey);
    return false;
}

// Switches the visible pane and sizes the dock for it, but leaves arranging the stack to the
// caller. A null tab leaves the dock with the default width and no panel height.
void CTabDock::SetSelectedTab(CTabPane* tab)
{
    if (tab == selected_)
        return;
    CTabPane* old = selected_;
    CTabPanel* oldPanel = old ? old->GetPanel() : nullptr;
    selected_ = tab;
    for (CTabPane* t : tabs_) {
        if (CTabPanel* panel = t->GetPanel())
            panel->SetPanelSelected(t == tab);
        t->Hide();
        // Hidden panes are pinned at top left so that the dock's later size changes do not stretch
        // them.
        t->SetBinding(Flags(kBind_FixedTopLeft));
    }
    if (!tab) {
        SetPanelSize(kTabDefaultPanelWidth, 0);
    } else {
        CTabPanel* panel = tab->GetPanel();
        const CRectL tv = tab->GetView();
        CPointL size = panel ? panel->panelSize : CPointL(tv.right - tv.left, tv.bottom - tv.top);
        const CTabEnclosure* enclosure = GetEnclosure();
        // Where the enclosure does not snap, the dock should keep its size across a switch, so the
        // new panel adapts to the old one. A snapping enclosure follows the new panel's own size
        // instead.
        if (oldPanel && panel && !(enclosure && enclosure->DoesSnap())) {
            // This refreshes oldPanel->panelSize from the view and so must come before the
            // clamping reads it.
            old->RecordPanelSize();
            // The new panel takes the old one's size inside its own limits.
            auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
            // An old width of 300 against limits of 100 to 250 gives 250. If the limits cross, the
            // minimum wins.
            size = CPointL(clamp(oldPanel->panelSize.h, panel->minSize.h, panel->maxSize.h),
                           clamp(oldPanel->panelSize.v, panel->minSize.v, panel->maxSize.v));
            panel->StorePanelSize(size);
        }
        tab->SetEnclosureView(PanelBounds(size.h, size.v));
        if (!collapsed_) {
            // The tab already has its final frame, so the dock is resized while the tab is still
            // pinned; with the sizeable binding set earlier, the tab would take the size change a
            // second time.
            SetPanelSize(size.h, size.v);
            tab->SetBinding(Flags(kBind_Sizeable));
            tab->Show();
        } else {
            // The pane stays hidden but keeps its full height, which Expand reads back; the
            // binding lets only its width follow the dock.
            SetPanelSize(size.h, 0);
            tab->SetBinding(Flags(kBind_Top | kBind_XSizeable));
        }
    }
    if (IsVisible())
        InvalidateView();
}

// Adds the panel's pane without selecting it. An index past the end appends. A pane the panel kept
// from an earlier RemoveTab is taken over again; otherwise the panel makes a new one.
CTabPane* CTabDock::InsertTab(unsigned int index, CTabPanel& panel)
{
    index = std::min(index, TabCount());
    CTabPane* pane = panel.tabPane;
    if (pane) {
        pane->SetDock(this);
        pane->SetTabIndex(index);
        AppendChild(pane);
        panel.HoldTabPane(nullptr);
    } else {
        pane = panel.MakeTabPane(*this);
        pane->SetTabIndex(index);
    }
    try {
        tabs_.insert(tabs_.begin() + index, pane);
    } catch (...) {
        // The pane is not in tabs_ yet, so DeleteTabs would not reach it; its destructor also
        // unlinks it from the panel.
        delete pane;
        throw;
    }
    // Inserting at 1 among three tabs turns the old 1 and 2 into 2 and 3.
    for (unsigned int i = index + 1; i < TabCount(); ++i)
        tabs_[i]->SetTabIndex(i);
    // A dock not yet initialized leaves the pane alone here; a dock already running has to bring
    // the newcomer up itself.
    if (IsInitialized() && !pane->IsInitialized())
        pane->InitializeHierarchy();
    InvalidateTabGraphics();
    if (IsVisible())
        InvalidateView();
    return pane;
}

// Returns whether the removed tab was the selected one; the stack is not rearranged here. With
// keep, the pane passes to its panel for a later InsertTab, but a pane without a panel is deleted
// even then.
bool CTabDock::RemoveTab(unsigned int index, bool keep)
{
    if (index >= TabCount())
        return false;
    CTabPane* tab = tabs_[index];
    const bool wasSelected = tab == selected_;
    if (wasSelected) {
        // The right neighbour takes over, else the left: of three tabs, removing 1 selects 2 and
        // removing 2 selects 1. This happens before the erase, while the old pane is still in the
        // list to be hidden and measured.
        CTabPane* next = index + 1 < TabCount() ? tabs_[index + 1] : index > 0 ? tabs_[index - 1] : nullptr;
        SetSelectedTab(next);
    }
    tabs_.erase(tabs_.begin() + index);
    if (pressed_ == tab)
        pressed_ = nullptr;
    if (dragTab_ == tab)
        dragTab_ = nullptr;
    if (tab->GetPanel() && keep) {
        RemoveChild(tab);
        tab->GetPanel()->HoldTabPane(tab);
        tab->SetDock(nullptr);
    } else {
        delete tab;
    }
    for (unsigned int i = index; i < TabCount(); ++i)
        tabs_[i]->SetTabIndex(i);
    InvalidateTabGraphics();
    if (IsVisible())
        InvalidateView();
    // lastClicked_ may still name the removed tab; clearing it keeps a later click from being
    // matched with a dead pointer.
    ResetTabMultiClick();
    return wasSelected;
}

void CTabDock::Collapse()
{
    if (collapsed_)
        return;
    if (selected_) {
        // The size must be recorded while collapsed_ is still false, since RecordPanelSize ignores
        // the view's height afterwards.
        selected_->RecordPanelSize();
        // Binding to the top keeps the pane's height when the dock shrinks below, so Expand can
        // restore it.
        selected_->SetBinding(Flags(kBind_Top | kBind_XSizeable));
        selected_->Hide();
    }
    int w, h;
    GetPanelSize(w, h);
    SetPanelSize(w, 0);
    collapsed_ = true;
    if (IsVisible())
        InvalidateView();
    if (stack_) {
        // GetSizeInfo reads collapsed_, so the flag has to be set before the stack arranges its
        // docks.
        stack_->ArrangeDocks();
        if (CTabEnclosure* enclosure = GetEnclosure())
            enclosure->SnapToStack();
    }
    ResetTabMultiClick();
}

void CTabDock::Expand()
{
    if (!collapsed_)
        return;
    collapsed_ = false;
    expanding_ = true;
    // Clears expanding_ on every way out, including an exception from the resizing or arranging
    // below.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{expanding_};
    int w, h;
    GetPanelSize(w, h);
    int height = 0;
    if (selected_) {
        // The hidden pane still has its height from before the collapse, or from SetSelectedTab if
        // the selection changed meanwhile. Without a selection the dock reopens with no panel
        // height.
        const CRectL tv = selected_->GetView();
        height = tv.bottom - tv.top;
    }
    SetPanelSize(w, height);
    if (selected_) {
        selected_->SetBinding(Flags(kBind_Sizeable));
        selected_->Show();
    }
    if (IsVisible())
        InvalidateView();
    if (stack_) {
        stack_->ArrangeDocks();
        if (CTabEnclosure* enclosure = GetEnclosure())
            enclosure->SnapToStack();
    }
    expanding_ = false;
    ResetTabMultiClick();
}

void CTabDock::SetCollapsed(bool collapsed)
{
    if (collapsed)
        Collapse();
    else
        Expand();
}

CRectL CTabDock::GetPopupBox() const
{
    const CRectL v = GetView();
    // A square at the right end of the header, as wide as the header is high.
    return CRectL(v.right - kTabHeaderHeight, v.top, v.right, v.top + kTabHeaderHeight);
}

// Lays out the header: each tab gets a width from its label, and tabs that do not fit are slid
// over one another until the last one ends at the right edge. HitTab depends on the regions set
// here.
void CTabDock::UpdateTabGraphics()
{
    const CRectL v = GetView();
    const CRectL header(v.left, v.top, v.right, v.bottom - kTabBarHeight);
    // Only the header rectangle is compared, so a change of tabs at the same size goes unnoticed;
    // InsertTab and RemoveTab therefore call InvalidateTabGraphics.
    if (header == headerCache_)
        return;
    headerCache_ = header;
    const CRegion body(v.left, v.top + kTabHeaderHeight - 1, v.right, v.bottom - kTabBarHeight);
    const int n = static_cast<int>(tabs_.size());
    if (n == 0)
        return;
    const int width = v.right - v.left;
    // Leaves 8 pixels for each other tab: with three tabs in 200 pixels no tab is wider than 184,
    // unless kTabMinWidth is larger.
    const int widest = n >= 2 ? std::max(kTabMinWidth, width - 8 * (n - 1)) : std::max(kTabMinWidth, width);
    CSystemPort* port = GetPort();
    const CFont font = CDrawTools::Get(true)->Font_UISmall();
    std::vector<int> lefts(n), widths(n);
    int x = v.left;
    for (int i = 0; i < n; ++i) {
        CString label;
        if (CTabPanel* panel = tabs_[i]->GetPanel())
            panel->GetTabLabel(label);
        const int text = port ? port->StringWidth(label, font, Flags(1)) : 0;
        widths[i] = std::max(kTabMinWidth, std::min(text + kTabLabelExtra, widest));
        lefts[i] = x;
        x += widths[i];
    }
    const int L = v.left, R = v.right;
    const int lastLeft = lefts[n - 1];
    const int overflow = lefts[n - 1] + widths[n - 1] - R;
    if (lastLeft > L && overflow > 0) {
        // Scales the left edges so the last tab moves back by the overflow. Three tabs of 100 in
        // 200 pixels start at 0, 100 and 200 and overflow by 100; they end up at 0, 50 and 100.
        // Adding half of span rounds to nearest, and 64 bits hold the product.
        const std::int64_t span = lastLeft - L;
        for (int i = 0; i < n; ++i) {
            const std::int64_t pulled = ((lefts[i] - L) * (span - overflow) + span / 2) / span + L;
            lefts[i] = static_cast<int>(std::max<std::int64_t>(pulled, L + 8 * static_cast<std::int64_t>(i)));
        }
        // The 8-pixel steps kept above can push tabs right again. This pass pulls them back so
        // each ends at least 8 pixels before the limit of the next: 200, 192 and 184 from the last
        // of three tabs.
        for (int i = n - 1; i >= 0; --i) {
            const int limit = R - 8 * (n - 1 - i);
            if (lefts[i] + widths[i] > limit)
                lefts[i] = limit - widths[i];
        }
    }
    for (int i = 0; i < n; ++i) {
        const CRectL rect(lefts[i], v.top, lefts[i] + widths[i], v.top + kTabHeaderHeight);
        // The region starts 1 pixel left of the tab and stops 6 short of its right edge. Joined
        // with the body, whose first row is the header's last, it forms one connected shape.
        CRegion region(lefts[i] - 1, v.top, lefts[i] + widths[i] - 6, v.top + kTabHeaderHeight);
        CRegion::UnionF(region, body, region);
        tabs_[i]->SetTabShape(rect, region);
    }
}

// --- Mouse

bool CTabDock::MultiClick(const CMouseClick& c, unsigned int count)
{
    ClickDock(c, count);
    return true;
}

void CTabDock::ClickDock(const CMouseClick& click, unsigned int count)
{
    if (!IsAble() || !IsActive())
        return;
    const CPointL p = click.GetPosition().ToLPointForRectContainment();
    const CRectL v = GetView();
    // Clicks beside the dock are ignored without touching the click count; clicks in the panel
    // area reset it, so a double click cannot span both.
    if (p.h < v.left || p.h >= v.right)
        return;
    if (p.v >= v.top && p.v < v.top + kTabHeaderHeight)
        ClickTabHeader(click, count);
    else if (p.v >= v.bottom - kTabBarHeight && p.v < v.bottom)
        ClickDragBar(click, count);
    else
        ResetTabMultiClick();
}

// Finds the tab under a header point. onFlyout is set only together with a null result, when the
// selected panel has a menu and the point lies in its box.
CTabPane* CTabDock::HitTab(const CPointL& p, bool& onFlyout)
{
    onFlyout = false;
    if (!selected_) {
        for (CTabPane* tab : tabs_)
            if (tab->GetTabRegion().Contains(p))
                return tab;
        return nullptr;
    }
    CTabPanel* panel = selected_->GetPanel();
    if (RectHolds(GetPopupBox(), p) && panel && panel->GetTabMenu()) {
        onFlyout = true;
        return nullptr;
    }
    // Regions overlap, and the header's bottom row belongs to all of them, so the order decides.
    // With tab 2 of five selected, the search runs 2, 1, 0, 3, 4.
    if (selected_->GetTabRegion().Contains(p))
        return selected_;
    const int at = static_cast<int>(selected_->GetTabIndex());
    for (int i = at - 1; i >= 0; --i)
        if (tabs_[i]->GetTabRegion().Contains(p))
            return tabs_[i];
    for (unsigned int i = at + 1; i < TabCount(); ++i)
        if (tabs_[i]->GetTabRegion().Contains(p))
            return tabs_[i];
    return nullptr;
}

void CTabDock::ClickTabHeader(const CMouseClick& click, unsigned int count)
{
    if (tabs_.empty()) {
        ResetTabMultiClick();
        return;
    }
    // The hit test reads the stored regions, so they have to match the current size first.
    UpdateTabGraphics();
    bool onFlyout = false;
    CTabPane* tab = HitTab(click.GetPosition().ToLPointForRectContainment(), onFlyout);
    if (!tab) {
        CTabPanel* panel = selected_ ? selected_->GetPanel() : nullptr;
        // A click that hits no tab opens the selected panel's menu, whether it landed in the popup
        // box or on bare header.
        if (CMenu* menu = panel ? panel->GetTabMenu() : nullptr)
            HandlePopupClick(click, *menu);
        ResetTabMultiClick();
        return;
    }
    const CTabEnclosure* enclosure = GetEnclosure();
    const bool snaps = enclosure && enclosure->DoesSnap();
    // A double click toggles only if both clicks hit the same tab. Without snapping, the last open
    // dock refuses to collapse and the click is handled as a plain one; a collapsed dock can still
    // be opened.
    const bool toggles = count >= 2 && tab == lastClicked_ && !(!snaps && IsOnlyExpandedDock());
    if (toggles) {
        SetFirstClick(click);
        ToggleCollapsed();
        return;
    }
    lastClicked_ = tab;
    SetFirstClick(click);
    HandleTabClick(click, *tab);
}

void CTabDock::HandleTabClick(const CMouseClick& click, CTabPane& tab)
{
    const CRectL v = GetView();
    const CPointD position = click.GetPosition();
    CTabDrag drag(tab, CPointL(static_cast<int>(position.h) - v.left, static_cast<int>(position.v) - v.top));
    pressed_ = &tab;
    // The pressed look is drawn at once, because Drag below runs before normal drawing would.
    RedrawView(CRegion(tab.GetTabRect()), true);
    CMouseClick global(click);
    CPointD at = position;
    LocalToGlobal(at);
    global.SetPosition(at);
    drag.ClearAndPrepareFirstItem();
    // A press that does not become a drag, with 4 pixels given as the distance each way, counts as
    // a click and selects the tab.
    const bool dragged = drag.Drag(global, CPointD(4, 4));
    pressed_ = nullptr;
    InvalidateView(CRegion(tab.GetTabRect()));
    if (!dragged) {
        tab.Select();
        if (CTabEnclosure* enclosure = GetEnclosure())
            enclosure->UpdateStack();
    }
}

void CTabDock::HandlePopupClick(const CMouseClick& click, CMenu& menu)
{
    // Drops the click that closed the menu, which would otherwise open it again.
    if (menu.BeforeClosed(click.GetTime()))
        return;
    CMessenger* target = selected_ ? static_cast<CMessenger*>(selected_) : static_cast<CMessenger*>(this);
    if (selected_) {
        CMessenger* bullseye = CMessenger::Bullseye();
        // Commands go to the current bullseye when it lies within the selected pane's target
        // chain, else to the pane itself.
        if (bullseye && selected_->IsTarget())
            target = bullseye;
    }
    const CRectL box = GetPopupBox();
    CPointD at(box.left + 1, box.bottom);
    LocalToGlobal(at);
    CMouseClick where(click);
    where.SetPosition(at);
    const CFlags<unsigned int> before = popupState_;
    SetPopupState(Flags(popupState_.Value() | kPopupPressed), true);
    menu.Popup(target, where);
    // The rollover bit is not restored, since the pointer may have left the box while the menu was
    // open.
    SetPopupState(Flags(before.Value() & ~kPopupOver), true);
}

void CTabDock::HandlePopupRollover(const CMouseState& mouse)
{
    unsigned int state = popupState_.Value() & ~kPopupOver;
    CTabPanel* panel = selected_ ? selected_->GetPanel() : nullptr;
    if (panel && panel->GetTabMenu() && RectHolds(GetPopupBox(), mouse.GetPosition().ToLPointForRectContainment()))
        state |= kPopupOver;
    SetPopupState(Flags(state), true);
}

void CTabDock::SetPopupState(CFlags<unsigned int> state, bool now)
{
    const unsigned int mask = kPopupPressed | kPopupOver;
    // Mouse moves that leave both bits unchanged cause no redraw.
    if ((state.Value() & mask) == (popupState_.Value() & mask))
        return;
    popupState_ = Flags((popupState_.Value() & ~mask) | (state.Value() & mask));
    if (IsVisible())
        RedrawView(CRegion(GetPopupBox()), now);
}

void CTabDock::MouseLeave()
{
    SetPopupState(Flags(popupState_.Value() & ~kPopupOver), true);
}

void CTabDock::SetCursor(const CMouseState& m)
{
    const CPointL p = m.GetPosition().ToLPointForRectContainment();
    const CRectL v = GetView();
    const bool onBar = p.h >= v.left && p.h < v.right && p.v >= v.bottom - kTabBarHeight && p.v < v.bottom;
    if (onBar && CanDragBar()) {
        if (m.GetModifiers().Option())
            OpenTtoBCursor().Set();
        else
            BarTtoBCursor().Set();
        return;
    }
    ArrowCursor().Set();
}

void CTabDock::ClickDragBar(const CMouseClick& click, unsigned int)
{
    if (CanDragBar()) {
        const CTabEnclosure* enclosure = GetEnclosure();
        // Elsewhere the tracker is always bounded; in a snapping enclosure only while Option is
        // held.
        const bool bounded = !(enclosure && enclosure->DoesSnap()) || click.GetModifiers().Option();
        CTabBarTracker tracker(*this, bounded);
        tracker.Track(click);
    }
    ResetTabMultiClick();
}

// --- Drops

CTabPane* CTabDock::TabOfDrag(CDrop& drop) const
{
    auto* drag = dynamic_cast<CTabDrag*>(drop.GetSource());
    // Tabs from a different hub are refused, and DragTarget then falls back to the base class.
    if (!drag || !drag->GetTab() || drag->GetTab()->GetHub() != hub_)
        return nullptr;
    return drag->GetTab();
}

CView* CTabDock::DragTarget(CDrop& drop)
{
    if (TabOfDrag(drop))
        return this;
    return CPane::DragTarget(drop);
}

void CTabDock::DragEnter(CDrop& drop)
{
    if (CTabPane* tab = TabOfDrag(drop)) {
        dragTab_ = tab;
        // Starting from none makes the first DragMove see a change and draw the feedback.
        dropMode_ = kTabDrag_None;
    }
}

void CTabDock::DragMove(CDrop& drop)
{
    CTabPane* tab = TabOfDrag(drop);
    if (!tab)
        return;
    dragTab_ = tab;
    ETabDrag mode = kTabDrag_Into;
    // Only the first dock has an upper zone, since the space between docks belongs to the lower
    // zone of the one above. In a dock from 100 to 300, 103 means above if it is the first; 290
    // means below only in the bottom dock, whose zone starts at 286, not 293. A lone empty dock
    // takes the tab anywhere.
    if (!(IsOnlyDock() && tabs_.empty())) {
        CPointD p = drop.GetState().GetPosition();
        GlobalToLocal(p);
        const CRectL v = GetView();
        const int below = IsBottomDock() ? 14 : 7;
        if (dockIndex_ == 0 && p.v < v.top + 7)
            mode = kTabDrag_Above;
        else if (p.v >= v.bottom - below)
            mode = kTabDrag_Below;
    }
    if (mode != dropMode_) {
        dropMode_ = mode;
        RedrawView(true);
    }
}

void CTabDock::DragLeave(CDrop& drop)
{
    if (!TabOfDrag(drop))
        return;
    dragTab_ = nullptr;
    dropMode_ = kTabDrag_None;
    RedrawView(true);
}

void CTabDock::DragDrop(CDrop& drop)
{
    CTabPane* tab = TabOfDrag(drop);
    if (!tab)
        return;
    // The mode is copied first because the redraw needs the feedback already cleared.
    const ETabDrag mode = dropMode_;
    dragTab_ = nullptr;
    dropMode_ = kTabDrag_None;
    RedrawView(true);
    if (mode == kTabDrag_None)
        return;
    // Dropping a tab back into its own dock moves nothing and acts as a click on it.
    if (mode == kTabDrag_Into && tab->GetDock() == this) {
        tab->Select();
        if (CTabEnclosure* enclosure = GetEnclosure())
            enclosure->UpdateStack();
        return;
    }
    // The move is handed to the event and not done here; HandleTabClick still uses the tab and its
    // dock once Drag returns.
    CTabEvent::Post(*tab, *this, mode);
}

// --- Commands

bool CTabDock::HandleCommand(const CCommandMessage& m)
{
    if (stack_ && m.ID() == kMsg_SizeBoxBegin) {
        // The stack's bindings are changed for the length of a size box drag, and the end message
        // restores the defaults.
        stack_->SetSizeBindings(dockIndex_);
        return true;
    }
    if (stack_ && m.ID() == kMsg_SizeBoxEnd) {
        stack_->SetDefaultBindings();
        return true;
    }
    return CPane::HandleCommand(m);
}

} // namespace Kalvex
