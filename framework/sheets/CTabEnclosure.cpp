/*
 * Hosts a tab stack in a pane and carries out the moves that tab drags ask for. A drag shows an
 * outline of the dock and tab; its outcome is posted as an event holding the tab and either a
 * target dock or a point, so the docks are rearranged when the process runs the event and not
 * inside the drag. The event then takes the panel out of its old place, records the new place in
 * the panel and has the stack, dock or hub build there. An event whose tab or target dock is
 * destroyed while it waits does nothing.
 */
#include "framework/sheets/CTabEnclosure.h"

#include <cmath>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/sheets/CTabStack.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

CPaneBuilder<CTabEnclosurePane> gTabEnclosureBuilder("CTabEnclosurePane");

CFlags<unsigned int> Flags(unsigned int v)
{
    return CFlags<unsigned int>(v);
}

} // namespace

// --- Enclosures

CWindow* CTabEnclosure::GetStackWindow() const
{
    CView* parent = GetStackParent();
    return parent ? parent->GetWindow() : nullptr;
}

CPointL CTabEnclosure::EnclosureSize() const
{
    CView* parent = GetStackParent();
    if (!parent)
        return CPointL(0, 0);
    CRectL b;
    parent->GetBounds(b);
    return CPointL(b.right - b.left, b.bottom - b.top);
}

CPaneBuilder<CTabEnclosurePane>* CTabEnclosurePane::GetBuilder()
{
    return &gTabEnclosureBuilder;
}

void CPaneBuilder<CTabEnclosurePane>::Measure(CContext& context, CExpressView& ev)
{
    // The default width has to be in place before the base class measures. A width set by the
    // layout is kept.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = kTabDefaultPanelWidth;
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CTabEnclosurePane>::Build(CView& parent, CExpressView& ev)
{
    // This constructor makes no stack; the one that also takes a hub does.
    return new CTabEnclosurePane(parent, ev);
}

CTabEnclosurePane::CTabEnclosurePane(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), Flags(LumoViewOptions(layout, 0u).Value() | kView_Target),
            LumoViewBinding(layout, 0u), LumoViewID(layout, CObjID())),
      enclosureIndex_(layout.Get_unum32("enclosure_index", 0))
{}

// Because this constructor delegates, the object counts as constructed once the other one returns,
// so the destructor also runs if the body throws. DeleteStack leaves stack_ null, which makes that
// second call harmless.
CTabEnclosurePane::CTabEnclosurePane(CView& parent, CExpressView& layout, CTabHub& hub)
    : CTabEnclosurePane(parent, layout)
{
    hub_ = &hub;
    try {
        stack_ = new CTabStack(*this, GetView(), Flags(kView_Target), enclosureIndex_);
        // An enclosure for which the hub reports no docks still gets one, so the stack starts with
        // a place for a tab.
        const unsigned int n = hub.EnclosureDockCount(enclosureIndex_);
        for (unsigned int i = 0; i < (n ? n : 1); ++i)
            stack_->AppendDock();
        stack_->ArrangeDocks();
        SnapToStack();
    } catch (...) {
        DeleteStack();
        throw;
    }
}

CTabEnclosurePane::~CTabEnclosurePane()
{
    DeleteStack();
}

void CTabEnclosurePane::DestructPane()
{
    DeleteStack();
    CPane::DestructPane();
}

// Clears the member before deleting, so code that looks at stack_ while the stack is being
// destroyed finds null. It may be called repeatedly, as DestructPane and the destructor both do.
void CTabEnclosurePane::DeleteStack()
{
    CTabStack* stack = stack_;
    stack_ = nullptr;
    delete stack;
}

void CTabEnclosurePane::AdjustView(const CRectL& delta)
{
    CPane::AdjustView(delta);
    // The stack may be null here, in a pane built without a hub or after DeleteStack.
    if (!DoesSnap() && stack_)
        stack_->SnapDocks();
}

void CTabEnclosurePane::Draw(const CViewState& s)
{
    if (CSystemPort* port = GetPort())
        port->FillRegion(s.GetDrawArea(), CDrawTools::Get(true)->Brush_Workspace());
}

// --- Tab drags

namespace {

// The drag region: a one-point frame round the dock above its drag bar, and the
// tab's outline above the body, in global coordinates.
CRegion TabDragRegion(CTabPane& tab)
{
    CTabDock* dock = tab.GetDock();
    if (!dock)
        return CRegion();
    const CRectL v = dock->GetView();
    // For a dock view of 206 by 121 the outer rectangle runs from -1 to 207 and from -1 to 115;
    // taking out 0 to 206 by 0 to 114 leaves the frame.
    CRegion ring(v.left - 1, v.top - 1, v.right + 1, v.bottom - kTabBarHeight + 1);
    CRegion::DifferenceF(ring, CRegion(v.left, v.top, v.right, v.bottom - kTabBarHeight), ring);
    const CRegion& shape = tab.GetTabRegion();
    // A point is inside when its neighbours one left, two right, one up and one down
    // all lie in the shape.
    CRegion inside(shape), moved(shape);
    // Offset changes the region it is called on, so moved is reset from shape before each step. In
    // a row from 0 to 10 the points 1 to 7 count as inside, which makes the outline one point
    // thick on the left and two on the right.
    CRegion::IntersectF(inside, moved.Offset(1, 0), inside);
    moved = shape;
    CRegion::IntersectF(inside, moved.Offset(-2, 0), inside);
    moved = shape;
    CRegion::IntersectF(inside, moved.Offset(0, 1), inside);
    moved = shape;
    CRegion::IntersectF(inside, moved.Offset(0, -1), inside);
    CRegion outline;
    CRegion::DifferenceF(shape, inside, outline);
    CRegion::DifferenceF(outline, CRegion(v.left - 1, v.top + kTabHeaderHeight, v.right + 1, v.bottom - 6), outline);
    CRegion::UnionF(ring, outline, ring);
    // Everything above is in the dock's coordinates, so the conversion has to come last.
    dock->LocalToGlobal(ring);
    return ring;
}

} // namespace

CTabDrag::CTabDrag(CTabPane& tab, const CPointL& offset)
    : CDrag(tab.GetDock(), CFlags<unsigned int>(0x46u)), tab_(&tab), offset_(offset)
{
    SetNative(false);
    SetDragRegion(TabDragRegion(tab));
}

CTabDrag::~CTabDrag() = default;

// Does nothing unless the hub allows tearing off. Otherwise it posts the release point less the
// offset given at the start: a release at (500, 300) with offset (40, 8) posts (460, 292).
void CTabDrag::NullDrop()
{
    if (!tab_ || !tab_->GetHub() || !tab_->GetHub()->CanTearOff())
        return;
    const CPointL at = GetCurrentState().GetPosition().ToLPointForRectContainment();
    CTabEvent::Post(*tab_, CPointL(at.h - offset_.h, at.v - offset_.v));
}

// --- Tab events

CTabEvent::CTabEvent(CTabPane& tab, CTabDock& dock, ETabDrag mode)
    : CProcessEvent(kPriority), tab_(&tab), dock_(&dock), point_(0, 0), mode_(mode), tabMessenger_(&tab),
      dockMessenger_(&dock)
{}

// Without a target dock, Execute takes the event as a tear-off to this point.
CTabEvent::CTabEvent(CTabPane& tab, const CPointL& where)
    : CProcessEvent(kPriority), tab_(&tab), point_(where), tabMessenger_(&tab)
{}

CTabEvent::~CTabEvent() = default;

namespace {

// Takes over the event: the process receives it, or it is deleted here when there is none.
void PostEvent(CTabEvent* event)
{
    if (CProcess* process = CProcess::Get())
        process->PostProcessEvent(event);
    else
        delete event;
}

} // namespace

void CTabEvent::Post(CTabPane& tab, CTabDock& dock, ETabDrag mode)
{
    PostEvent(new CTabEvent(tab, dock, mode));
}

void CTabEvent::Post(CTabPane& tab, const CPointL& where)
{
    PostEvent(new CTabEvent(tab, where));
}

void CTabEvent::VoidMessenger(CMessenger* messenger)
{
    // The messenger is being destroyed: compare addresses only, never through it.
    if ((tab_ && tabMessenger_ == messenger) || (dock_ && dockMessenger_ == messenger)) {
        // Both are cleared whichever one dies. With dock_ alone null, Execute would take a drop on
        // a dock for a tear-off.
        tab_ = nullptr;
        dock_ = nullptr;
    }
}

void CTabEvent::Execute()
{
    // The tab is moved to a local and tab_ cleared, because the move may destroy the tab and
    // VoidMessenger must no longer match it. Running the event again ends at the null test.
    CTabPane* T = tab_;
    tab_ = nullptr;
    if (!T)
        return;
    CTabPanel* P = T->GetPanel();
    CTabDock* D = T->GetDock();
    CTabStack* S = D ? D->GetStack() : nullptr;
    CTabEnclosure* N = S ? S->GetEnclosure() : nullptr;
    CTabHub* H = T->GetHub();
    if (!P || !N)
        return;
    // Both indices are read now, since the tab and its dock may be gone once the removals begin.
    const unsigned int d = D->GetDockIndex();
    const unsigned int t = T->GetTabIndex();

    auto justSelect = [&] {
        T->Select();
        N->UpdateStack();
    };
    // The position is recorded before the tab is appended, so TabCount is still the new tab's
    // index: a dock with three tabs gives 3. The selected flag is cleared first and selection is
    // left to SetSelectedTab.
    auto appendInto = [&](CTabDock& target) {
        CTabStack* stack = target.GetStack();
        CTabEnclosure* enclosure = stack ? stack->GetEnclosure() : nullptr;
        P->SetPanelPosition(enclosure ? enclosure->EnclosureIndex() : 0, target.GetDockIndex(), target.TabCount());
        P->SetPanelSelected(false);
        target.SetSelectedTab(target.AppendTab(*P));
        if (stack)
            stack->ArrangeDocks();
        if (enclosure)
            enclosure->SnapToStack();
        target.Expand();
    };
    // InsertDock gets just an index, so the panel's position and selected flag have to be set
    // beforehand. The index is read back from the panel, which relies on SetPanelPosition keeping
    // dockIndex current.
    auto newDock = [&](unsigned int k, CTabStack& X, CTabEnclosure& Y) {
        P->SetPanelPosition(Y.EnclosureIndex(), k, 0);
        P->SetPanelSelected(true);
        X.InsertDock(P->dockIndex);
        X.ArrangeDocks();
        Y.SnapToStack();
    };

    if (!dock_) {
        // Torn off.
        if (T->IsOnlyTabInEnclosure()) {
            // The tab is all the enclosure holds, so the whole enclosure moves and nothing is
            // rebuilt.
            N->StackMove(point_);
            return;
        }
        if (T->IsOnlyTabInDock()) {
            S->RemoveDock(d);
            S->ArrangeDocks();
            N->SnapToStack();
        } else if (D->RemoveTab(t, false)) {
            S->ArrangeDocks();
            N->SnapToStack();
        }
        if (!H)
            return;
        const unsigned int e = H->NewEnclosureIndex();
        // The hub is given an index and a point but no panel, so the panel's record must name the
        // new enclosure before it is made.
        P->SetPanelPosition(e, 0, 0);
        P->SetPanelSelected(true);
        H->MakeEnclosure(e, point_);
        return;
    }

    CTabDock* D2 = dock_;
    CTabStack* S2 = D2->GetStack();
    CTabEnclosure* N2 = S2 ? S2->GetEnclosure() : nullptr;
    const ETabDrag m = mode_;
    if (!S2 || !N2)
        return;
    if (N2 != N) {
        // The tab pane is kept for reuse just when both enclosures are in the same window;
        // otherwise it goes with its old dock or stack.
        const bool shared = N->GetStackWindow() == N2->GetStackWindow();
        if (T->IsOnlyTabInEnclosure()) {
            if (shared) {
                D->RemoveTab(t, true);
                S->ArrangeDocks();
                N->SnapToStack();
            }
            // May dispose of the old enclosure: nothing of it is used afterwards.
            N->StackEmpty();
        } else if (T->IsOnlyTabInDock()) {
            if (shared)
                D->RemoveTab(t, true);
            S->RemoveDock(d);
            S->ArrangeDocks();
            N->SnapToStack();
        } else if (D->RemoveTab(t, shared)) {
            S->ArrangeDocks();
            N->SnapToStack();
        }
        // The removals touched the other stack, so the target's index needs no correction here.
        if (m == kTabDrag_Above)
            newDock(D2->GetDockIndex(), *S2, *N2);
        else if (m == kTabDrag_Below)
            newDock(D2->GetDockIndex() + 1, *S2, *N2);
        else
            appendInto(*D2);
        return;
    }
    if (T->IsOnlyTabInEnclosure()) {
        justSelect();
        return;
    }
    if (T->IsOnlyTabInDock()) {
        if (m == kTabDrag_Into) {
            if (D2 == D) {
                justSelect();
                return;
            }
            // The pane is taken out before its dock is removed, so that it does not go with the
            // dock. appendInto asks the target for its index after the removal.
            D->RemoveTab(t, true);
            S->RemoveDock(d);
            appendInto(*D2);
            return;
        }
        // k is the slot counted with the old dock still present; taking out a dock before it moves
        // the slot down by one. Dock 0 dropped below dock 2 gives 3, then 2. Dropped above dock 1
        // it gives 1, then 0, its own place, so the tab is just selected.
        unsigned int k = D2->GetDockIndex() + (m == kTabDrag_Below ? 1 : 0);
        if (d < k)
            --k;
        if (k == d) {
            justSelect();
            return;
        }
        D->RemoveTab(t, true);
        S->RemoveDock(d);
        newDock(k, *S, *N);
        return;
    }
    // The old dock keeps its other tabs and stays, so the index needs no correction. The target
    // may be the tab's own dock: dropping below dock 1 splits the tab off into a new dock 2.
    if (m == kTabDrag_Below || m == kTabDrag_Above) {
        D->RemoveTab(t, true);
        newDock(D2->GetDockIndex() + (m == kTabDrag_Below ? 1 : 0), *S, *N);
        return;
    }
    // A drop into the tab's own dock selects it and leaves the tab order as it is.
    if (D2 == D) {
        justSelect();
        return;
    }
    D->RemoveTab(t, true);
    appendInto(*D2);
}

} // namespace Kalvex
