// The rows of a list sheet: slots with cached sizes, nodes that build their children
// on first need and open and close, the root the sheet owns, and the recursive
// positions, neighbours, hit tests and drawing over them.
#include <algorithm>

#include "framework/sheets/CListSheet.h"

namespace Kalvex {

// --- Slots

CListSheet* CListSheetSlot::GetSheet() const
{
    return parent_ ? parent_->GetSheet() : nullptr;
}

CListSheetRoot* CListSheetSlot::GetRoot()
{
    if (parent_)
        return parent_->GetRoot();
    return AsRoot();
}

int CListSheetSlot::GetDepth() const
{
    // Starting at -1 cancels out the root: a top-level row has one ancestor and gets 0, its child
    // gets 1. The root and a detached slot give -1.
    int depth = -1;
    for (const CListSheetNode* p = parent_; p; p = p->parent_)
        ++depth;
    return depth;
}

// Looks at ancestors only, so a node is not on its own path.
bool CListSheetSlot::PathContains(const CListSheetNode* node) const
{
    for (const CListSheetNode* p = parent_; p; p = p->parent_)
        if (p == node)
            return true;
    return false;
}

CListSheetSlot* CListSheetSlot::GetNeighborAbove(bool descend, bool toParent)
{
    if (!parent_)
        return nullptr;
    const unsigned int index = parent_->GetIndexOfChild(this);
    // For the first top-level row, toParent yields the root itself, which is not a visible row.
    if (index == 0)
        return toParent ? parent_ : nullptr;
    CListSheetSlot* slot = parent_->GetChildByIndex(index - 1);
    // The row directly above an open node's next sibling is that node's deepest last row, so this
    // follows last children until it meets a plain slot, a closed node or an empty one.
    if (descend)
        while (CListSheetNode* node = slot->AsNode()) {
            if (!node->IsOpen() || !node->HasChildren())
                break;
            slot = node->GetChildByIndex(node->GetChildCount() - 1);
        }
    return slot;
}

CListSheetSlot* CListSheetSlot::GetNeighborBelow(bool descend, bool climb)
{
    if (descend)
        if (CListSheetNode* node = AsNode(); node && node->IsOpen() && node->HasChildren())
            return node->GetChildByIndex(0);
    if (!parent_)
        return nullptr;
    const unsigned int index = parent_->GetIndexOfChild(this);
    if (index + 1 < parent_->GetChildCount())
        return parent_->GetChildByIndex(index + 1);
    // The parent is asked with descend off; otherwise it would answer with its own first child and
    // the walk would turn back into the subtree it just left.
    return climb ? parent_->GetNeighborBelow(false, true) : nullptr;
}

void CListSheetSlot::InvalidateSlotSize()
{
    SetFlag(kSlotSizeValid, false);
    if (parent_)
        parent_->InvalidateContentSize();
}

bool CListSheetSlot::UpdateSlotSize()
{
    if (HasFlag(kSlotSizeValid))
        return false;
    const CPointL size = CalculateSlotSize();
    const bool changed = size != slotSize_;
    slotSize_ = size;
    SetFlag(kSlotSizeValid, true);
    return changed;
}

CPointL CListSheetSlot::GetSlotSize()
{
    UpdateSlotSize();
    return slotSize_;
}

bool CListSheetSlot::GetSlotOffset(int* offset)
{
    return parent_ && parent_->GetChildOffset(this, offset);
}

bool CListSheetSlot::GetSlotRect(CListSheet& sheet, CRectL& rect)
{
    int top = 0;
    if (!GetSlotOffset(&top))
        return false;
    // The row spans the width of the sheet whatever the slot's own width; only the height comes
    // from the slot.
    rect = CRectL(sheet.GetBounds().left, top, sheet.GetLimit().right, top + GetSlotSize().v);
    return true;
}

bool CListSheetSlot::GetTotalRect(CListSheet& sheet, CRectL& rect)
{
    int top = 0;
    if (!GetSlotOffset(&top))
        return false;
    rect = CRectL(sheet.GetBounds().left, top, sheet.GetLimit().right, top + GetTotalSize().v);
    return true;
}

bool CListSheetSlot::IsExposed() const
{
    // The root is passed over whatever its open flag says. GetChildOffset makes no such exception,
    // so a position also needs the root to be open.
    for (const CListSheetNode* p = parent_; p; p = p->parent_)
        if (!p->AsRoot() && !p->IsOpen())
            return false;
    return true;
}

void CListSheetSlot::Expose()
{
    // Opens from the inside out. While an outer node is still closed the size invalidation stops
    // there, and opening that node then carries it further up. A node whose PreOpen refuses stays
    // closed.
    for (CListSheetNode* p = parent_; p; p = p->parent_)
        p->SetOpen(true);
}

void CListSheetSlot::Redraw(bool now)
{
    if (CListSheet* sheet = GetSheet(); sheet && IsExposed())
        sheet->RedrawSlot(this, now);
}

void CListSheetSlot::DrawSlot(CListSheet& sheet, CRegion& region, const CRectL& rowRect, int depth)
{
    sheet.EraseSlot(*this, region, rowRect, depth);
}

void CListSheetSlot::Draw(CListSheet& sheet, CRegion& region, int, int, int top, int depth)
{
    const CRectL row(sheet.GetBounds().left, top, sheet.GetLimit().right, top + GetSlotSize().v);
    DrawSlot(sheet, region, row, depth);
    // Takes the painted row out of the caller's region, so what remains at the end is the area no
    // row has covered.
    CRegion::DifferenceF(region, CRegion(row), region);
}

CListSheetSlot* CListSheetSlot::FindLocation(const CPointL& point, int& top)
{
    // The bottom edge is exclusive: a row at 40 with height 20 covers 40 to 59, and 60 belongs to
    // the next. A row of no height is never hit.
    return point.v >= top && point.v < top + GetSlotSize().v ? this : nullptr;
}

bool CListSheetSlot::RolloverTest(int, int, int& part)
{
    part = 0;
    return true;
}

CMenu* CListSheetSlot::GetSlotContextMenu(CListSheet& sheet, bool* select)
{
    return sheet.GetSheetSlotContextMenu(*this, select);
}

void CListSheetSlot::PositionSlotContextMenu(CListSheet& sheet, CPointD& point, double& a, double& b)
{
    sheet.PositionSheetSlotContextMenu(*this, point, a, b);
}

void CListSheetSlot::SetSlotCursor(CListSheet& sheet, const CMouseState& mouse, int x, int y)
{
    sheet.SetSheetSlotCursor(*this, mouse, x, y);
}

void CListSheetSlot::SetSlotContextCursor(CListSheet& sheet, const CMouseState& mouse, int x, int y)
{
    sheet.SetSheetSlotContextCursor(*this, mouse, x, y);
}

void CListSheetSlot::ClickSlot(CListSheet& sheet, const CMouseClick& click, int x, int y)
{
    sheet.ClickSheetSlot(*this, click, x, y);
}

void CListSheetSlot::ClickSlotContext(CListSheet& sheet, const CMouseClick& click, int x, int y)
{
    sheet.ClickSheetSlotContext(*this, click, x, y);
}

bool CListSheetSlot::MultiClickSlot(CListSheet& sheet, const CMouseClick& click, unsigned int count, int x, int y)
{
    return sheet.MultiClickSheetSlot(*this, click, count, x, y);
}

// --- Nodes

CListSheetNode::~CListSheetNode()
{
    // Inside a destructor this runs CListSheetNode's own version, not an override in a derived
    // class.
    DisposeChildren();
}

void CListSheetNode::SetSelected(bool on)
{
    CListSheetSlot::SetSelected(on);
    if (!AutoSelectChildren())
        return;
    // Builds the children even if the node is closed, so that hidden ones take the state too. Each
    // child node then decides for itself whether to pass it on.
    UpdateChildren();
    for (unsigned int i = 0; i < GetChildCount(); ++i)
        GetChildByIndex(i)->SetSelected(on);
}

// Children stack vertically: totals of 100 by 20 and 140 by 60 give 140 by 80. A child's total
// includes its own content when it is open.
CPointL CListSheetNode::CalculateContentSize()
{
    UpdateChildren();
    CPointL size(0, 0);
    for (unsigned int i = 0; i < GetChildCount(); ++i) {
        const CPointL t = GetChildByIndex(i)->GetTotalSize();
        size.h = std::max(size.h, t.h);
        size.v += t.v;
    }
    return size;
}

bool CListSheetNode::UpdateContentSize()
{
    if (HasFlag(kContentSizeValid))
        return false;
    const CPointL size = CalculateContentSize();
    const bool changed = size != contentSize_;
    contentSize_ = size;
    SetFlag(kContentSizeValid, true);
    return changed;
}

CPointL CListSheetNode::GetContentSize()
{
    UpdateContentSize();
    return contentSize_;
}

CPointL CListSheetNode::GetTotalSize()
{
    // The open state is applied here and not in the content cache, which therefore stays usable
    // across closing and reopening.
    CPointL size = GetSlotSize();
    if (IsOpen()) {
        const CPointL content = GetContentSize();
        size.h = std::max(size.h, content.h);
        size.v += content.v;
    }
    return size;
}

void CListSheetNode::InvalidateContentSize()
{
    SetFlag(kContentSizeValid, false);
    // A closed node's content does not show: the change stops here.
    if (IsOpen())
        InvalidateParentSize();
}

void CListSheetNode::InvalidateParentSize()
{
    if (GetParent())
        GetParent()->InvalidateContentSize();
}

void CListSheetNode::InvalidateChildren()
{
    SetFlag(kChildrenValid, false);
    InvalidateContentSize();
}

bool CListSheetNode::UpdateChildren()
{
    if (HasFlag(kChildrenValid))
        return false;
    // Set before building so that calls to InsertChild or GetContentSize from inside BuildChildren
    // do not start a second build.
    SetFlag(kChildrenValid, true);
    try {
        DisposeChildren();
        BuildChildren();
    } catch (...) {
        // Clears the flag again, so a failed build is retried on the next need. Children added
        // before the failure stay until that retry disposes of them.
        InvalidateChildren();
        throw;
    }
    // Builders may fill the list directly.
    for (unsigned int i = 0; i < GetChildCount(); ++i)
        GetChildByIndex(i)->parent_ = this;
    Redraw(false);
    return true;
}

bool CListSheetNode::RefreshChildren()
{
    InvalidateChildren();
    return UpdateChildren();
}

void CListSheetNode::ClearChildren()
{
    InvalidateChildren();
    DisposeChildren();
}

bool CListSheetNode::UpdateAllChildren()
{
    bool built = UpdateChildren();
    for (unsigned int i = 0; i < GetChildCount(); ++i)
        if (CListSheetNode* node = GetChildByIndex(i)->AsNode())
            built = node->UpdateAllChildren() || built;
    return built;
}

bool CListSheetNode::UpdateExposedChildren()
{
    bool built = UpdateChildren();
    if (IsOpen())
        for (unsigned int i = 0; i < GetChildCount(); ++i)
            if (CListSheetNode* node = GetChildByIndex(i)->AsNode())
                built = node->UpdateExposedChildren() || built;
    return built;
}

void CListSheetNode::DisposeChildren()
{
    CListSheet* sheet = GetSheet();
    // All children are reported before any is deleted, so the sheet never handles a slot whose
    // siblings are already gone. No size is invalidated here; that is up to the callers.
    for (unsigned int i = 0; i < GetChildCount(); ++i)
        if (sheet)
            sheet->VoidSlot(GetChildByIndex(i));
    while (!children_.IsEmpty()) {
        // Taken off the list before deletion, so the list never holds a dead pointer. If the slot
        // is a node, its destructor repeats this for its own children.
        CListSheetSlot* last = children_.Last();
        children_.RemoveLast();
        delete last;
    }
}

unsigned int CListSheetNode::GetIndexOfChild(const CListSheetSlot* slot) const
{
    const std::int64_t i = slot ? children_.IndexOf(slot) : -1;
    return i < 0 ? 0u : unsigned(i);
}

void CListSheetNode::InsertChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw)
{
    UpdateChildren();
    if (!child)
        return;
    try {
        children_.Insert(std::min(index, GetChildCount()), child);
    } catch (...) {
        // The node takes ownership as soon as it tries to insert, so on failure the child is
        // deleted here and the caller must not delete it again.
        delete child;
        throw;
    }
    child->parent_ = this;
    InvalidateContentSize();
    if (CListSheet* sheet = GetSheet(); sheet && update)
        sheet->UpdateSheet(redraw);
}

void CListSheetNode::AppendChild(CListSheetSlot* child, bool update, bool redraw)
{
    // Must come before GetChildCount: an unbuilt node would report 0, and the child would land in
    // front of the children that InsertChild then builds.
    UpdateChildren();
    InsertChild(child, GetChildCount(), update, redraw);
}

void CListSheetNode::PrependChild(CListSheetSlot* child, bool update, bool redraw)
{
    InsertChild(child, 0, update, redraw);
}

// index is the final position, counted after the child is taken out: moving A to 2 in A B C D
// gives B C A D. An index at or past the count is ignored, not clamped.
void CListSheetNode::MoveChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw)
{
    UpdateChildren();
    const std::int64_t at = child ? children_.IndexOf(child) : -1;
    if (index >= GetChildCount() || at < 0 || std::uint64_t(at) == index)
        return;
    children_.RemoveAt(std::uint64_t(at));
    children_.Insert(index, child);
    InvalidateContentSize();
    if (CListSheet* sheet = GetSheet(); sheet && update)
        sheet->UpdateSheet(redraw);
}

void CListSheetNode::RemoveChild(CListSheetSlot* child, bool update, bool redraw)
{
    const std::int64_t at = child ? children_.IndexOf(child) : -1;
    if (at >= 0)
        RemoveIndex(unsigned(at), update, redraw);
}

void CListSheetNode::RemoveIndex(unsigned int index, bool update, bool redraw)
{
    UpdateChildren();
    if (index >= GetChildCount())
        return;
    CListSheetSlot* child = children_[index];
    CListSheet* sheet = GetSheet();
    // The sheet must let go of the slot before the delete below; sheet is fetched once and reused
    // for the update.
    if (sheet)
        sheet->VoidSlot(child);
    children_.RemoveAt(index);
    delete child;
    InvalidateContentSize();
    if (sheet && update)
        sheet->UpdateSheet(redraw);
}

void CListSheetNode::RemoveAllChildren(bool update, bool redraw)
{
    if (HasChildren()) {
        DisposeChildren();
        InvalidateContentSize();
    }
    // Marks the empty list as the real content. Without this, a node never built would run
    // BuildChildren on the next query and fill up again.
    SetFlag(kChildrenValid, true);
    if (CListSheet* sheet = GetSheet(); sheet && update)
        sheet->UpdateSheet(redraw);
}

void CListSheetNode::SetOpen(bool open)
{
    if (open == IsOpen())
        return;
    if (open) {
        // Built before PreOpen, whose default looks at whether there are children.
        UpdateChildren();
        if (!PreOpen())
            return;
    } else if (!PreClose()) {
        return;
    }
    SetFlag(kOpen, open);
    try {
        // Goes to the parent directly, because InvalidateContentSize would stop at this node once
        // it is closed. The node's own content size has not changed, only whether it counts. It
        // also catches up on changes made while closed, which the parent never heard of.
        InvalidateParentSize();
        if (open)
            PostOpen();
        else
            PostClose();
    } catch (...) {
        // A Post hook that throws leaves the node in its former state.
        SetFlag(kOpen, !open);
        throw;
    }
}

bool CListSheetNode::GetContentOffset(int* offset)
{
    int top = 0;
    if (!GetSlotOffset(&top))
        return false;
    if (offset)
        *offset = top + GetSlotSize().v;
    return true;
}

// Adds up the totals of the children before the one sought. With content starting at 20 and totals
// of 20 and 60, the third child is at 100. Each level repeats such a walk, so the cost grows with
// depth and sibling count.
bool CListSheetNode::GetChildOffset(const CListSheetSlot* child, int* offset)
{
    int top = 0;
    if (!IsOpen() || !GetContentOffset(&top))
        return false;
    UpdateChildren();
    for (unsigned int i = 0; i < GetChildCount(); ++i) {
        CListSheetSlot* c = GetChildByIndex(i);
        if (c == child) {
            if (offset)
                *offset = top;
            return true;
        }
        top += c->GetTotalSize().v;
    }
    return false;
}

bool CListSheetNode::GetContentRect(CListSheet& sheet, CRectL& rect)
{
    int top = 0;
    if (!IsOpen() || !GetContentOffset(&top))
        return false;
    rect = CRectL(sheet.GetBounds().left, top, sheet.GetLimit().right, top + GetContentSize().v);
    return true;
}

void CListSheetNode::Redraw(bool now)
{
    CListSheetSlot::Redraw(now);
}

void CListSheetNode::RedrawTree(bool now)
{
    if (CListSheet* sheet = GetSheet(); sheet && IsExposed())
        sheet->RedrawTree(this, now);
}

// Picks the child whose whole subtree spans the point, then lets it search itself. With top 0,
// totals 20 and 60, and a point at 50, the second child is entered with top 20; if its row is 20
// high it misses, moves top to 40 and searches its own children from there.
CListSheetSlot* CListSheetNode::FindContents(const CPointL& point, int& top)
{
    const int height = GetContentSize().v;
    if (height < 1 || point.v < top || point.v >= top + height)
        return nullptr;
    UpdateChildren();
    int running = top;
    for (unsigned int i = 0; i < GetChildCount(); ++i) {
        CListSheetSlot* child = GetChildByIndex(i);
        const int total = child->GetTotalSize().v;
        if (total < 1)
            continue;
        if (point.v < running + total) {
            top = running;
            return child->FindLocation(point, top);
        }
        running += total;
    }
    return nullptr;
}

CListSheetSlot* CListSheetNode::FindLocation(const CPointL& point, int& top)
{
    if (CListSheetSlot* self = CListSheetSlot::FindLocation(point, top))
        return self;
    if (!IsOpen())
        return nullptr;
    // Past its own row, the content starts directly beneath it.
    top += GetSlotSize().v;
    return FindContents(point, top);
}

// Skips subtrees wholly above the clip and stops at the first one starting at or below its bottom.
// With a clip of 50 to 90 and children 30 high from 0, the second and third are drawn, and the
// fourth, at 90, ends the loop.
void CListSheetNode::DrawContents(CListSheet& sheet, CRegion& region, int clipTop, int clipBottom, int top, int depth)
{
    const int height = GetContentSize().v;
    if (height < 1 || top >= clipBottom || top + height <= clipTop)
        return;
    UpdateChildren();
    int running = top;
    for (unsigned int i = 0; i < GetChildCount() && running < clipBottom; ++i) {
        CListSheetSlot* child = GetChildByIndex(i);
        const int total = child->GetTotalSize().v;
        if (total < 1)
            continue;
        if (running + total > clipTop)
            child->Draw(sheet, region, clipTop, clipBottom, running, depth);
        running += total;
    }
}

void CListSheetNode::Draw(CListSheet& sheet, CRegion& region, int clipTop, int clipBottom, int top, int depth)
{
    const int height = GetSlotSize().v;
    // The row and the content are clipped separately, since a node's own row may be scrolled out
    // above while its children still show.
    if (top < clipBottom && height >= 1 && top + height > clipTop)
        CListSheetSlot::Draw(sheet, region, clipTop, clipBottom, top, depth);
    if (IsOpen())
        DrawContents(sheet, region, clipTop, clipBottom, top + height, depth + 1);
}

// --- The root

CListSheetRoot::~CListSheetRoot()
{
    // The sheet must still hear of every slot that goes.
    DisposeChildren();
}

bool CListSheetRoot::GetSlotOffset(int* offset)
{
    if (!sheet_)
        return false;
    // The tree starts at the top of the sheet's bounds, and all other offsets are built on this
    // one.
    if (offset)
        *offset = sheet_->GetBounds().top;
    return true;
}

bool CListSheetRoot::GetContentOffset(int* offset)
{
    // The root has no row of its own, so its content begins where it does.
    return GetSlotOffset(offset);
}

void CListSheetRoot::InvalidateParentSize()
{
    // The end of the climb: a change that reaches this point through open nodes makes the sheet's
    // size stale.
    if (sheet_)
        sheet_->InvalidateSheetSize();
}

void CListSheetRoot::BuildChildren()
{
    // The sheet fills the list directly, without parent links; UpdateChildren sets them once this
    // returns.
    if (sheet_)
        sheet_->BuildRoot(Children());
}

} // namespace Kalvex
