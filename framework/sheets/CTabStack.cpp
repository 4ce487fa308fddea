/*
 * Lays out a column of tab docks and lets a dragged bar move height between them. Limits come up
 * from the docks through GetSizeInfo, and ArrangeDocks writes the frames: for a snapping enclosure
 * it keeps the heights, otherwise it runs RecordDockProportions and then SnapDocks. Docks are
 * bound top-left while frames are written, and SetDefaultBindings ends that state. The tracker
 * copies the heights at TrackBegin, computes each move from those copies and records new
 * proportions at TrackEnd. The last dock's bar hangs below the stack, so the height set for the
 * stack is the docks' sum less kTabBarHeight.
 */
#include "framework/sheets/CTabStack.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/KalvexMath.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/ui/CWindow.h"

namespace Kalvex {

namespace {

CFlags<unsigned int> Flags(unsigned int v)
{
    return CFlags<unsigned int>(v);
}

// v into lo .. hi, the minimum winning over the maximum.
std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi)
{
    return std::max(lo, std::min(v, hi));
}

// Sums of heights run in 64 bits and come back to int here, pinned at the ends of the range
// instead of wrapping.
int Pinned(std::int64_t v)
{
    return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(v, kTabLargest), -kTabLargest - 1));
}

int FrameHeight(const CView& v)
{
    const CRectL r = v.GetView();
    return r.bottom - r.top;
}

// The part of a dock's height that is not its panel. Proportions and limits in SnapDocks apply to
// the panel alone, so this is taken off first and added back last.
int DockFixed(const CTabDock& dock)
{
    CRectL extra;
    dock.DockExtra(extra);
    return extra.top + extra.bottom;
}

} // namespace

CTabStack::CTabStack(CTabEnclosure& enclosure, const CRectL& bounds, CFlags<unsigned int> options, unsigned int index)
    : CPane(*enclosure.GetStackParent(), bounds, options,
            Flags(enclosure.DoesSnap() ? kBind_Sizeable : kBind_Top | kBind_XSizeable),
            TabBlockID(TabStackIDBase(), index, CObjID())),
      hub_(enclosure.GetHub()), enclosure_(&enclosure), enclosureIndex_(index)
{}

// DestructPane may have deleted the docks already; the list is then empty and this does nothing.
CTabStack::~CTabStack()
{
    DeleteDocks();
}

void CTabStack::DestructPane()
{
    DeleteDocks();
    CPane::DestructPane();
}

void CTabStack::DeleteDocks()
{
    while (!docks_.empty()) {
        CTabDock* dock = docks_.back();
        // Off the list before the delete, so the list never holds a dock that is being destroyed.
        docks_.pop_back();
        delete dock;
    }
}

CTabDock* CTabStack::MakeDock(unsigned int index)
{
    const CRectL v = GetView();
    return new CTabDock(*this, CRectL(v.left, v.top, v.right, v.top + kTabDockExtra), Flags(kView_Target), index);
}

// The hub must already describe the new dock at this index, since its tabs are read from there
// until GetPanel returns null. An index past the end appends. Frames are not arranged here; that
// is left to the caller.
CTabDock* CTabStack::InsertDock(unsigned int index)
{
    index = std::min(index, DockCount());
    CTabDock* dock = MakeDock(index);
    try {
        docks_.insert(docks_.begin() + index, dock);
    } catch (...) {
        // The list does not own the dock until the insert succeeds.
        delete dock;
        throw;
    }
    for (unsigned int i = index + 1; i < DockCount(); ++i)
        docks_[i]->SetDockIndex(i);
    if (IsInitialized() && !dock->IsInitialized())
        dock->InitializeHierarchy();
    CTabPane* selected = nullptr;
    if (hub_) {
        for (unsigned int t = 0;; ++t) {
            CTabPanel* panel = hub_->GetPanel(enclosureIndex_, index, t);
            if (!panel)
                break;
            CTabPane* pane = dock->AppendTab(*panel);
            // The first panel flagged as selected wins; with none flagged the dock gets a null
            // selection.
            if (!selected && panel->flags.IsSet(CTabPanel::kSelected))
                selected = pane;
        }
    }
    dock->SetSelectedTab(selected);
    return dock;
}

// Deletes the dock, so pointers to it are dead afterwards. An index out of range is ignored, and
// the docks below move up one index but keep their frames until the next arrangement.
void CTabStack::RemoveDock(unsigned int index)
{
    if (index >= DockCount())
        return;
    CTabDock* dock = docks_[index];
    docks_.erase(docks_.begin() + index);
    delete dock;
    for (unsigned int i = index; i < DockCount(); ++i)
        docks_[i]->SetDockIndex(i);
}

// Combines the docks' limits: widths must suit every dock, so the largest minimum and the smallest
// maximum count, while heights add up. The result depends on the present bindings, because a dock
// without kBind_YSizeable counts with its current height. True if at least one dock reported true.
bool CTabStack::GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const
{
    std::int64_t widest = 0, heightSum = 0, minWidth = 0, maxWidth = kTabLargest;
    std::int64_t minSum = 0, fixedSum = 0, sizeableMax = 0;
    bool any = false;
    for (const CTabDock* dock : docks_) {
        CPointL s, m, M;
        any = dock->GetSizeInfo(s, m, M) || any;
        widest = std::max<std::int64_t>(widest, s.h);
        heightSum += s.v;
        minWidth = std::max<std::int64_t>(minWidth, m.h);
        maxWidth = std::min<std::int64_t>(maxWidth, M.h);
        if (dock->GetBinding().IsSet(kBind_YSizeable)) {
            minSum += m.v;
            // An assignment, not a sum: SetSizeBindings gives at most one dock a sizeable height.
            sizeableMax = M.v;
        } else {
            minSum += s.v;
            fixedSum += s.v;
        }
    }
    // The last dock's drag bar lies outside the stack.
    const std::int64_t minHeight = minSum >= kTabBarHeight ? minSum - kTabBarHeight : minSum;
    std::int64_t maxHeight = kTabLargest;
    // With no limit below kTabLargest the height stays unlimited; a total of zero, as in an empty
    // stack, is also read as unlimited.
    if (sizeableMax + fixedSum < kTabLargest) {
        std::int64_t t = sizeableMax + fixedSum;
        if (t >= kTabBarHeight)
            t -= kTabBarHeight;
        maxHeight = t == 0 ? kTabLargest : t;
    }
    // Docks can contradict each other: a minimum of 300 in one and a maximum of 200 in another
    // give 300 for both.
    maxWidth = std::max(maxWidth, minWidth);
    maxHeight = std::max(maxHeight, minHeight);
    std::int64_t width = Clamp(widest, minWidth, maxWidth);
    if (width == 0)
        width = kTabDefaultPanelWidth;
    size = CPointL(Pinned(width), Pinned(Clamp(heightSum, minHeight, maxHeight)));
    minimum = CPointL(Pinned(minWidth), Pinned(minHeight));
    maximum = CPointL(Pinned(maxWidth), Pinned(maxHeight));
    return any;
}

int CTabStack::GetCommonWidth() const
{
    CPointL s, m, M;
    GetSizeInfo(s, m, M);
    return s.h;
}

bool CTabStack::IsVerticallySizeable(const CTabDock& dock)
{
    if (dock.IsCollapsed() || !dock.SelectedTab())
        return false;
    const CTabPanel* panel = dock.SelectedTab()->GetPanel();
    return panel && panel->maxSize.v > panel->minSize.v;
}

// Both ends are included. Unless the enclosure snaps, the only expanded dock does not count, as no
// other expanded dock could trade height with it.
bool CTabStack::SizeableIn(unsigned int first, unsigned int last) const
{
    const bool snaps = enclosure_ && enclosure_->DoesSnap();
    for (unsigned int i = first; i <= last && i < DockCount(); ++i) {
        const CTabDock& dock = *docks_[i];
        if (IsVerticallySizeable(dock) && (snaps || !dock.IsOnlyExpandedDock()))
            return true;
    }
    return false;
}

bool CTabStack::SizeableAboveBar(unsigned int bar) const
{
    return SizeableIn(0, bar);
}

bool CTabStack::SizeableBelowBar(unsigned int bar) const
{
    // The largest index would wrap to 0 and test the whole column.
    if (bar + 1 < bar)
        return false;
    return SizeableIn(bar + 1, DockCount() ? DockCount() - 1 : 0);
}

// Stores each expanded dock's share of the total panel height; collapsed docks get 0. Panels of
// 100 and 300 with a collapsed dock between them give 0.25, 0 and 0.75.
void CTabStack::RecordDockProportions()
{
    std::int64_t total = 0;
    std::vector<int> heights(docks_.size());
    for (std::size_t i = 0; i < docks_.size(); ++i) {
        CTabDock& dock = *docks_[i];
        dock.SetProportion(0);
        // At least 1, so an expanded dock squeezed to nothing keeps a share and the total cannot
        // be zero while one is expanded.
        heights[i] = std::max(1, FrameHeight(dock) - DockFixed(dock));
        if (!dock.IsCollapsed())
            total += heights[i];
    }
    if (total <= 0)
        return;
    for (std::size_t i = 0; i < docks_.size(); ++i)
        if (!docks_[i]->IsCollapsed())
            docks_[i]->SetProportion(static_cast<double>(heights[i]) / static_cast<double>(total));
}

// Shares the enclosure's height by the stored proportions, within each dock's limits. It leaves
// the docks bound top-left, so working bindings must be set afterwards, as ArrangeDocks does.
void CTabStack::SnapDocks()
{
    const std::size_t n = docks_.size();
    if (n == 0) {
        SetViewSize(0, 0);
        return;
    }
    const CPointL E = enclosure_ ? enclosure_->EnclosureSize() : CPointL(0, 0);
    const CRectL v = GetView();
    CPointL s, m, M;
    GetSizeInfo(s, m, M);
    const int w = static_cast<int>(std::max<std::int64_t>(0, Clamp(E.h, m.h, M.h)));
    // P becomes the height left for panels: the enclosure's height, plus the last bar that hangs
    // outside, less each dock's fixed part.
    std::int64_t P = static_cast<std::int64_t>(E.v) + kTabBarHeight;
    std::vector<std::int64_t> fixed(n), lo(n), hi(n), r(n);
    std::int64_t minSum = 0, share = 0;
    int expanding = -1;
    for (std::size_t i = 0; i < n; ++i) {
        CTabDock& dock = *docks_[i];
        fixed[i] = DockFixed(dock);
        dock.GetSizeInfo(s, m, M);
        lo[i] = m.v - fixed[i];
        hi[i] = M.v - fixed[i];
        r[i] = lo[i];
        P -= fixed[i];
        minSum += lo[i];
        // Only the first expanding dock is honoured.
        if (expanding < 0 && dock.IsExpanding()) {
            expanding = static_cast<int>(i);
            share = std::max<std::int64_t>(1, FrameHeight(dock) - fixed[i]);
        }
    }
    if (expanding >= 0 && share < P && docks_[expanding]->GetProportion() < 1.0) {
        // The expanding dock gets the height its panel asks for; the others keep
        // their ratios in the rest.
        const double part = static_cast<double>(share) / static_cast<double>(P);
        // The old proportion must be below 1 or this would divide by zero. With P 400, a share of
        // 100, an old proportion of 0 and two others at 0.5, part is 0.25 and f 0.75, so the
        // others drop to 0.375 and the heights are 100, 150 and 150.
        const double f = (1.0 - part) / (1.0 - docks_[expanding]->GetProportion());
        for (std::size_t i = 0; i < n; ++i)
            docks_[i]->SetProportion(static_cast<int>(i) == expanding ? part : docks_[i]->GetProportion() * f);
    }
    // If the minimums alone reach P, the panels stay at them and the column may be taller than the
    // enclosure.
    if (minSum < P) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double want = RoundF(docks_[i]->GetProportion() * static_cast<double>(P));
            // Converting a double beyond the 64-bit range is undefined, so it is bounded first.
            const double bounded = std::max(-9.0e18, std::min(want, 9.0e18));
            r[i] = Clamp(static_cast<std::int64_t>(bounded), lo[i], hi[i]);
            sum += r[i];
        }
        // What rounding and limits left over. With P 400, halves of 200 and a first dock limited
        // to 150, 50 remain: the first pass gives the second dock 25, the next the other 25,
        // ending at 150 and 250.
        std::int64_t remainder = P - sum;
        // Hands a difference out in passes, per = the difference over the docks that
        // still had room, each dock giving or taking what it can.
        auto share_out = [&](std::int64_t amount, bool take) {
            std::size_t count = n;
            while (amount > 0) {
                // At least 1, so a difference smaller than the number of docks still moves and the
                // loop ends.
                const std::int64_t per = std::max<std::int64_t>(1, amount / static_cast<std::int64_t>(count));
                std::size_t room = 0;
                for (std::size_t i = 0; i < n && amount > 0; ++i) {
                    const std::int64_t can = take ? r[i] - lo[i] : hi[i] - r[i];
                    if (can <= 0)
                        continue;
                    const std::int64_t step = std::min({per, can, amount});
                    r[i] += take ? -step : step;
                    amount -= step;
                }
                for (std::size_t i = 0; i < n; ++i)
                    if (take ? r[i] > lo[i] : r[i] < hi[i])
                        ++room;
                // All docks are at their limit; when handing out, the rest stays as a gap below
                // the column.
                if (room == 0)
                    break;
                count = room;
            }
        };
        if (remainder < 0)
            share_out(-remainder, true);
        else if (remainder >= 1)
            share_out(remainder, false);
    }
    std::int64_t y = v.top;
    for (std::size_t i = 0; i < n; ++i) {
        CTabDock& dock = *docks_[i];
        CTabPane* selected = dock.SelectedTab();
        const std::int64_t h = fixed[i] + r[i];
        dock.SetEnclosureView(CRectL(v.left, Pinned(y), v.left + w, Pinned(y + h)));
        // Bound top-left before the stack's own size changes below, so that change does not
        // stretch the heights just given.
        dock.SetBinding(Flags(kBind_FixedTopLeft));
        y += h;
        if (selected)
            selected->RecordPanelSize();
    }
    SetViewSize(w, Pinned(y - v.top - kTabBarHeight));
}

void CTabStack::ArrangeDocks()
{
    if (docks_.empty()) {
        SetViewSize(0, 0);
        return;
    }
    if (enclosure_ && enclosure_->DoesSnap()) {
        const int width = GetCommonWidth();
        SetRecordPanelResizes(false);
        struct Restore {
            CTabStack& stack;
            // Turns recording back on even if the layout throws. The flag ends up on whatever it
            // was before.
            ~Restore() { stack.SetRecordPanelResizes(true); }
        } restore{*this};
        const CRectL v = GetView();
        std::int64_t y = v.top;
        for (CTabDock* dock : docks_) {
            const int h = FrameHeight(*dock);
            dock->SetEnclosureView(CRectL(v.left, Pinned(y), v.left + width, Pinned(y + h)));
            dock->SetBinding(Flags(kBind_FixedTopLeft));
            y += h;
        }
        SetViewSize(width, Pinned(y - v.top - kTabBarHeight));
        SetRecordPanelResizes(true);
        SetDefaultBindings();
        return;
    }
    // Proportions come from the present frames, so they must be taken before SnapDocks overwrites
    // those.
    RecordDockProportions();
    SnapDocks();
    SetDefaultBindings();
}

void CTabStack::SetFreeBindings()
{
    for (CTabDock* dock : docks_)
        dock->SetBinding(Flags(kBind_FixedTopLeft));
}

// Dock k takes up height changes, those above it hold to the top and those below to the bottom.
// With four docks and k 1, dock 0 is top, dock 1 sizeable, 2 and 3 bottom. Passing DockCount()
// makes none sizeable, except a lone empty dock.
void CTabStack::SetSizeBindings(unsigned int k)
{
    const unsigned int n = DockCount();
    if (n == 1) {
        CTabDock& dock = *docks_[0];
        if (dock.IsOnlyDock() && dock.TabCount() == 0)
            dock.SetBinding(Flags(kBind_Sizeable));
        else
            dock.SetBinding(Flags(k != 0 ? kBind_Top | kBind_XSizeable : kBind_Sizeable));
        return;
    }
    for (unsigned int i = 0; i < n; ++i) {
        if (i < k)
            docks_[i]->SetBinding(Flags(kBind_Top | kBind_XSizeable));
        else if (i == k)
            docks_[i]->SetBinding(Flags(kBind_Sizeable));
        else
            docks_[i]->SetBinding(Flags(kBind_Bottom | kBind_XSizeable));
    }
}

// Picks the lowest dock that can take height.
void CTabStack::SetDefaultBindings()
{
    unsigned int k = DockCount();
    for (unsigned int i = 0; i < DockCount(); ++i)
        if (IsVerticallySizeable(*docks_[i]))
            k = i;
    SetSizeBindings(k);
}

// --- Bar tracker

CTabBarTracker::CTabBarTracker(CTabDock& dock, bool bounded)
    : CTracker(CFlags<unsigned int>(), dock.GetContext()), stack_(dock.GetStack()), dock_(&dock), bounded_(bounded)
{}

bool CTabBarTracker::TrackBegin()
{
    records_.clear();
    if (!stack_)
        return false;
    for (unsigned int i = 0; i < stack_->DockCount(); ++i) {
        CTabDock& dock = *stack_->GetDock(i);
        const int h = FrameHeight(dock);
        CPointL s, m, M;
        // A dock without a selected tab keeps its height.
        if (dock.GetSizeInfo(s, m, M))
            records_.push_back({h, h, h, m.v, M.v});
        else
            records_.push_back({h, h, h, h, h});
    }
    belowSizeable_ = stack_->SizeableBelowBar(dock_->GetDockIndex());
    // Freed for the whole drag, since TrackChange places each dock itself.
    stack_->SetFreeBindings();
    lastDelta_ = 0;
    if (auto* window = dynamic_cast<CWindow*>(dock_->GetContext()))
        window->SetResizing(true);
    return true;
}

// Works from the start heights, so moving back restores them exactly. Starts of 200, 150 and 300,
// minimums of 100 and the bar under the second: a delta of -120 takes 50 from the second, 70 from
// the first and gives 120 to the third.
void CTabBarTracker::ApplyDelta(int delta)
{
    const int b = static_cast<int>(dock_->GetDockIndex());
    const int n = static_cast<int>(records_.size());
    for (Record& rec : records_)
        rec.previous = rec.current;
    auto set = [](Record& rec, std::int64_t value) {
        rec.current = static_cast<int>(Clamp(value, rec.minimum, rec.maximum));
    };
    // When bounded with sizeable docks below, the move is cut to what those can absorb and the
    // total holds. Otherwise the column's height may change.
    const bool moveBelow = !bounded_ || belowSizeable_;
    std::int64_t carry = 0;
    if (delta < 0) {
        std::int64_t d = -static_cast<std::int64_t>(delta);
        if (bounded_ && belowSizeable_) {
            std::int64_t room = 0;
            for (int i = b + 1; i < n; ++i)
                room = std::min<std::int64_t>(room + (records_[i].maximum - records_[i].start), kTabLargest);
            d = std::min(d, room);
        }
        for (int i = b; i >= 0 && i < n; --i) {
            Record& rec = records_[i];
            set(rec, rec.start - d);
            const std::int64_t taken = rec.start - rec.current;
            carry += taken;
            d -= taken;
        }
        if (moveBelow)
            for (int i = b + 1; i < n; ++i) {
                Record& rec = records_[i];
                set(rec, rec.start + carry);
                carry = rec.start + carry - rec.current;
            }
    } else {
        std::int64_t d = delta;
        if (bounded_ && belowSizeable_) {
            std::int64_t room = 0;
            for (int i = b + 1; i < n; ++i)
                room = std::min<std::int64_t>(room + (records_[i].start - records_[i].minimum), kTabLargest);
            d = std::min(d, room);
        }
        for (int i = b; i >= 0 && i < n; --i) {
            Record& rec = records_[i];
            set(rec, rec.start + d);
            const std::int64_t growth = rec.current - rec.start;
            carry += growth;
            d -= growth;
        }
        if (moveBelow)
            for (int i = b + 1; i < n; ++i) {
                Record& rec = records_[i];
                set(rec, rec.start - carry);
                // What this dock could not give passes to the next: start 100, minimum 80 and
                // carry 50 leave 30.
                carry = carry - rec.start + rec.current;
            }
    }
}

bool CTabBarTracker::TrackChange(bool, bool)
{
    if (!stack_ || records_.empty())
        return true;
    // Bounded while still a double, because converting a value outside int is undefined.
    const int delta = static_cast<int>(
        std::max(-2.0e9, std::min(GetCurrentState().GetPosition().v - GetStartClick().GetPosition().v, 2.0e9)));
    if (delta == lastDelta_)
        return true;
    lastDelta_ = delta;
    ApplyDelta(delta);
    bool changed = false;
    std::int64_t now = 0, before = 0;
    for (const Record& rec : records_) {
        changed = changed || rec.current != rec.previous;
        now += rec.current;
        before += rec.previous;
    }
    // Past the limits the pointer can move on without any height changing, so there is nothing to
    // lay out.
    if (!changed)
        return true;
    const CRectL v = stack_->GetView();
    std::int64_t y = v.top;
    for (unsigned int i = 0; i < stack_->DockCount() && i < records_.size(); ++i) {
        stack_->GetDock(i)->SetEnclosureView(CRectL(v.left, Pinned(y), v.right, Pinned(y + records_[i].current)));
        y += records_[i].current;
    }
    CTabEnclosure* enclosure = stack_->GetEnclosure();
    if (now != before) {
        if (enclosure) {
            // The enclosure learns of the new total before it is asked to update.
            enclosure->DeltaStack(0, Pinned(now - before));
            enclosure->UpdateStack();
        }
        CWindow::UpdateAllWindows();
    } else if (enclosure) {
        enclosure->UpdateStack();
    }
    return true;
}

void CTabBarTracker::TrackEnd(bool)
{
    if (stack_) {
        stack_->SetDefaultBindings();
        // Without this the next SnapDocks would go back to the proportions from before the drag.
        stack_->RecordDockProportions();
    }
    if (auto* window = dynamic_cast<CWindow*>(dock_->GetContext()))
        window->SetResizing(false);
}

} // namespace Kalvex
