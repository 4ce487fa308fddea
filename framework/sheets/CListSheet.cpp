/*
 * Shows a tree of slots as rows in a scrolling sheet. The root and its nodes do the layout,
 * drawing and hit testing of rows; the sheet turns mouse and key events into calls on the slot
 * concerned and keeps track of which slot is selected, under the mouse, last clicked or showing a
 * context menu. Those are plain pointers, so a slot that goes away has to be passed to VoidSlot.
 * Changes to what is open or present must be followed by UpdateSheet before anything reads row
 * positions, as scrolling does.
 */
#include "framework/sheets/CListSheet.h"

#include <cmath>

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CListSheet> gListSheetBuilder("CListSheet");

constexpr unsigned int kKeyLeft = 140, kKeyRight = 141, kKeyUp = 142, kKeyDown = 143;

// Also true for the inverted rectangle that comes from intersecting two that do not meet. A row
// from 40 to 60 clipped to a view from 80 to 200 gives top 80 and bottom 60.
bool IsEmptyRect(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

CPaneBuilder<CListSheet>* CListSheet::GetBuilder()
{
    return &gListSheetBuilder;
}

CView* CPaneBuilder<CListSheet>::Build(CView& parent, CExpressView& ev)
{
    return new CListSheet(parent, ev);
}

CListSheet::CListSheet(CView& parent, CExpressView& layout) : CSheet(parent, layout) {}

CListSheet::CListSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id)
    : CSheet(parent, frame, options, binding, 0, 0, id)
{}

CListSheet::~CListSheet()
{
    // Does nothing if DestructPane has already deleted the root.
    DeleteRoot();
}

// root_ stays set until the delete has finished, so a call to GetRoot made meanwhile does not
// build a new root.
void CListSheet::DeleteRoot()
{
    CListSheetRoot* root = root_;
    if (!root)
        return;
    delete root;
    root_ = nullptr;
}

void CListSheet::DestructPane()
{
    // The tree goes first, while the sheet beneath it is still whole.
    DeleteRoot();
    CSheet::DestructPane();
}

// Makes the root on first use. Drawing and hit testing look at root_ directly instead, so they
// never create one.
CListSheetRoot* CListSheet::GetRoot()
{
    if (!root_)
        root_ = MakeRoot();
    return root_;
}

void CListSheet::InitializeView()
{
    CSheet::InitializeView();
    // A closed root counts as an empty sheet in Draw and GetSlotByLocation, so it is opened before
    // the first update.
    GetRoot()->SetOpen(true);
    UpdateSheet(false);
}

// Forgets every reference the sheet holds to the slot. Nothing is redrawn and SelectionChanged is
// not called, which makes it fit for a slot that is on its way out.
void CListSheet::VoidSlot(CListSheetSlot* slot)
{
    if (!slot)
        return;
    if (selected_ == slot)
        selected_ = nullptr;
    if (rollover_ == slot) {
        rollover_ = nullptr;
        rolloverPart_ = 0;
    }
    if (clicked_ == slot)
        clicked_ = nullptr;
    if (context_ == slot)
        context_ = nullptr;
}

// Does nothing while the size is still valid. A tree without height also gets no width: a content
// size of (120, 0) gives empty bounds.
void CListSheet::UpdateSheetSize(bool redraw)
{
    if (sizeValid_)
        return;
    const CPointL size = root_ ? root_->GetContentSize() : CPointL(0, 0);
    SetBounds(CRectL(0, 0, size.v > 0 ? size.h : 0, size.v), true);
    sizeValid_ = true;
    RedrawView(redraw);
}

// Returns whether the node's children changed; the sheet is updated only in that case.
bool CListSheet::UpdateNodeChildren(CListSheetNode& node, bool redraw)
{
    if (!node.UpdateChildren())
        return false;
    UpdateSheet(redraw);
    return true;
}

void CListSheet::RefreshNodeChildren(CListSheetNode& node, bool redraw)
{
    // The selection is dropped before the refresh, because a selected slot below this node may not
    // survive it.
    if (selected_ && selected_->PathContains(&node))
        SelectNone(redraw);
    if (node.RefreshChildren())
        UpdateSheet(redraw);
}

void CListSheet::SetNodeOpen(CListSheetNode& node, bool open, bool redraw)
{
    if (node.IsOpen() == open)
        return;
    node.SetOpen(open);
    // The update has to come before the scroll, which needs the rows' new positions to bring the
    // node and its contents into view.
    UpdateSheet(redraw);
    ScrollTreeIntoView(node, true);
}

// Opens or closes the direct children only, not the levels below. They are brought up to date
// first so that the loop sees them all, and the sheet is updated once at the end however many
// changed.
void CListSheet::SetChildrenOpen(CListSheetNode& node, bool open, bool redraw)
{
    node.UpdateChildren();
    bool changed = false;
    // Slots that are not nodes cannot open and are skipped.
    for (unsigned int i = 0; i < node.GetChildCount(); ++i)
        if (CListSheetNode* child = node.GetChildByIndex(i)->AsNode(); child && child->IsOpen() != open) {
            child->SetOpen(open);
            changed = true;
        }
    if (changed)
        UpdateSheet(redraw);
}

// A node that selects its children along with itself changes the look of its whole tree, so one
// row is not enough. The slot must not be null.
void CListSheet::RedrawSelection(CListSheetSlot* slot, bool redraw)
{
    if (CListSheetNode* node = slot->AsNode(); node && node->AutoSelectChildren())
        RedrawTree(node, redraw);
    else
        RedrawSlot(slot, redraw);
}

// Null clears the selection. selected_ already holds the new slot while the old one is being
// deselected, and SelectionChanged comes last, when both slots are in their final state. Choosing
// the current slot again returns false and reports nothing.
bool CListSheet::SetSelectedSlot(CListSheetSlot* slot, bool redraw)
{
    if (slot == selected_)
        return false;
    CListSheetSlot* old = selected_;
    selected_ = slot;
    if (old) {
        old->SetSelected(false);
        RedrawSelection(old, redraw);
    }
    if (slot) {
        slot->SetSelected(true);
        RedrawSelection(slot, redraw);
    }
    SelectionChanged(redraw);
    return true;
}

// A slot inside a closed node has no row to scroll to and is left alone; RevealSlot exposes it
// first.
void CListSheet::ScrollSlotIntoView(CListSheetSlot& slot, bool minimal)
{
    CRectL r;
    if (!slot.IsExposed() || !slot.GetSlotRect(*this, r))
        return;
    if (minimal)
        ScrollMinToExpose(r, true, true, false);
    else
        ScrollToRect(r, true, false);
}

// Works on the rectangle of the node together with its open contents, not just its own row.
void CListSheet::ScrollTreeIntoView(CListSheetNode& node, bool minimal)
{
    CRectL r;
    if (!node.IsExposed() || !node.GetTotalRect(*this, r))
        return;
    if (minimal)
        ScrollMinToExpose(r, true, true, false);
    else
        ScrollToRect(r, true, false);
}

// The order matters: select, open, expose, update the layout, paint, then scroll. Scrolling any
// earlier would use the row's old position, or find no row at all.
void CListSheet::RevealSlot(CListSheetSlot& slot, bool scroll, bool select, bool open, bool update)
{
    if (select)
        SetSelectedSlot(&slot, false);
    bool changed = false;
    if (CListSheetNode* node = slot.AsNode(); open && node && !node->IsOpen()) {
        node->SetOpen(true);
        // Asked again rather than assumed, as the node may not have opened.
        changed = node->IsOpen();
    }
    if (!slot.IsExposed()) {
        slot.Expose();
        changed = true;
    }
    if (changed)
        UpdateSheet(false);
    if (update && IsVisible())
        UpdateView();
    if (scroll)
        ScrollSlotIntoView(slot, false);
}

// Redraws only the part of the row inside the view. Null is accepted, so callers can pass an old
// slot without checking it.
void CListSheet::RedrawSlot(CListSheetSlot* slot, bool now)
{
    CRectL r;
    if (!slot || !IsVisible() || !slot->GetSlotRect(*this, r))
        return;
    const CRectL v = GetView();
    const CRectL clip(std::max(r.left, v.left), std::max(r.top, v.top), std::min(r.right, v.right),
                      std::min(r.bottom, v.bottom));
    if (!IsEmptyRect(clip))
        RedrawView(CRegion(clip), now);
}

void CListSheet::RedrawTree(CListSheetNode* node, bool now)
{
    CRectL r;
    if (!node || !IsVisible() || !node->GetTotalRect(*this, r))
        return;
    const CRectL v = GetView();
    const CRectL clip(std::max(r.left, v.left), std::max(r.top, v.top), std::min(r.right, v.right),
                      std::min(r.bottom, v.bottom));
    if (!IsEmptyRect(clip))
        RedrawView(CRegion(clip), now);
}

void CListSheet::EraseSlot(CListSheetSlot&, CRegion&, const CRectL& rowRect, int)
{
    if (CSystemPort* port = GetPort())
        port->EraseRect(rowRect, GetEraser(nullptr));
}

void CListSheet::DrawSheetBackground(const CRegion& region)
{
    if (CSystemPort* port = GetPort())
        port->EraseRegion(region, GetEraser(nullptr));
}

void CListSheet::Draw(const CViewState& s)
{
    // A copy that the rows work on; what they leave of it, below the last row for instance, gets
    // the background.
    CRegion region(s.GetDrawArea());
    if (root_ && root_->IsOpen()) {
        const CRectL b = region.GetBounds();
        root_->DrawContents(*this, region, b.top, b.bottom, GetBounds().top, 0);
    }
    if (!region.IsEmpty())
        DrawSheetBackground(region);
}

// y goes in as the top of the sheet and comes back as the top of the slot found. The caller's top
// is left untouched when there is no slot.
CListSheetSlot* CListSheet::GetSlotByLocation(const CPointL& point, int* top)
{
    if (!root_ || !root_->IsOpen())
        return nullptr;
    int y = GetBounds().top;
    CListSheetSlot* slot = root_->FindContents(point, y);
    if (slot && top)
        *top = y;
    return slot;
}

// Gives x from the sheet's left edge and y from the slot's top: a point at 57.8 over a slot
// starting at 40 gives y = 17. Rounding down keeps a point at -0.5 outside the sheet, at -1, where
// truncating would move it to 0.
CListSheetSlot* CListSheet::Hit(const CPointD& where, int& x, int& y)
{
    const CPointL p(int(std::floor(where.h)), int(std::floor(where.v)));
    int top = 0;
    CListSheetSlot* slot = GetSlotByLocation(p, &top);
    x = p.h - GetBounds().left;
    y = p.v - top;
    return slot;
}

// --- Rollover and cursors

void CListSheet::SetRolloverSlot(CListSheetSlot* slot, int part, bool redraw)
{
    // Called on every mouse move, so an unchanged slot and part must cost no redraw.
    if (slot == rollover_ && part == rolloverPart_)
        return;
    CListSheetSlot* old = rollover_;
    rollover_ = slot;
    rolloverPart_ = part;
    // Moving between parts of one slot needs a single redraw, not two.
    if (old == slot) {
        RedrawSlot(slot, redraw);
        return;
    }
    RedrawSlot(old, redraw);
    RedrawSlot(slot, redraw);
}

void CListSheet::HandleRollover(const CMouseState& mouse)
{
    CListSheetSlot* slot = nullptr;
    int part = 0, x = 0, y = 0;
    // A sheet that is disabled or inactive clears the rollover instead of leaving the last one
    // lit.
    if (IsAble() && IsActive()) {
        slot = Hit(mouse.GetPosition(), x, y);
        // A slot that declines is treated like empty space, with the part reset so that
        // SetRolloverSlot sees no change from one such slot to the next.
        if (slot && !slot->RolloverTest(x, y, part)) {
            slot = nullptr;
            part = 0;
        }
    }
    SetRolloverSlot(slot, part, true);
}

void CListSheet::MouseEnter(const CMouseState& m)
{
    HandleRollover(m);
}

void CListSheet::MouseMove(const CMouseState& m)
{
    HandleRollover(m);
}

void CListSheet::MouseMoveContextual(const CMouseState& m)
{
    HandleRollover(m);
}

void CListSheet::MouseLeave()
{
    SetRolloverSlot(nullptr, 0, true);
}

void CListSheet::SetNothingCursor(const CMouseState&)
{
    ArrowCursor().Set();
}

void CListSheet::SetSheetSlotCursor(CListSheetSlot&, const CMouseState&, int, int)
{
    ArrowCursor().Set();
}

// The contextual cursor appears only if a context click here would bring up a menu.
void CListSheet::SetNothingContextCursor(const CMouseState& mouse)
{
    if (GetNothingContextMenu())
        ContextualCursor().Set();
    else
        SetNothingCursor(mouse);
}

void CListSheet::SetSheetSlotContextCursor(CListSheetSlot& slot, const CMouseState& mouse, int x, int y)
{
    // Passes null because only the menu's existence matters here, not whether it would select the
    // slot.
    if (slot.GetSlotContextMenu(*this, nullptr))
        ContextualCursor().Set();
    else
        slot.SetSlotCursor(*this, mouse, x, y);
}

void CListSheet::SetCursor(const CMouseState& m)
{
    int x = 0, y = 0;
    if (CListSheetSlot* slot = Hit(m.GetPosition(), x, y))
        slot->SetSlotCursor(*this, m, x, y);
    else
        SetNothingCursor(m);
}

void CListSheet::SetContextualCursor(const CMouseState& m)
{
    int x = 0, y = 0;
    if (CListSheetSlot* slot = Hit(m.GetPosition(), x, y))
        slot->SetSlotContextCursor(*this, m, x, y);
    else
        SetNothingContextCursor(m);
}

// --- Clicks

void CListSheet::Click(const CMouseClick& c)
{
    if (!IsAble() || !IsActive()) {
        // Forgotten so that a following multiple click cannot pair up with a click that was
        // ignored.
        clicked_ = nullptr;
        return;
    }
    int x = 0, y = 0;
    CListSheetSlot* slot = Hit(c.GetPosition(), x, y);
    // Recorded before the slot acts on the click, so that if the slot is removed in the process,
    // VoidSlot can still clear it.
    clicked_ = slot;
    if (slot)
        slot->ClickSlot(*this, c, x, y);
    else
        ClickNothing(c);
}

bool CListSheet::MultiClick(const CMouseClick& c, unsigned int count)
{
    int x = 0, y = 0;
    CListSheetSlot* slot = IsAble() && IsActive() ? Hit(c.GetPosition(), x, y) : nullptr;
    if (!slot) {
        clicked_ = nullptr;
        return false;
    }
    // A quick second click on another row is not a double click. The count starts again with this
    // slot as the first one clicked, so the next click on it can complete the pair.
    if (slot != clicked_) {
        ResetMultiClick();
        clicked_ = slot;
        return false;
    }
    return slot->MultiClickSlot(*this, c, count, x, y);
}

void CListSheet::ClickContextual(const CMouseClick& c)
{
    // A context click never counts as the first half of a double click.
    clicked_ = nullptr;
    if (!IsAble() || !IsActive())
        return;
    int x = 0, y = 0;
    if (CListSheetSlot* slot = Hit(c.GetPosition(), x, y))
        slot->ClickSlotContext(*this, c, x, y);
    else
        ClickNothingContext(c);
}

void CListSheet::ClickNothing(const CMouseClick&)
{
    SelectNone(true);
}

void CListSheet::ClickNothingContext(const CMouseClick& click)
{
    if (CMenu* menu = GetNothingContextMenu())
        ClickContextMenu(click, *menu, nullptr);
    else
        ClickNothing(click);
}

void CListSheet::ClickSheetSlot(CListSheetSlot& slot, const CMouseClick&, int, int)
{
    SetSelectedSlot(&slot, true);
}

// The slot's menu lookup decides through select whether the slot becomes selected before the menu
// opens. Without a menu the click is handled like an ordinary one.
void CListSheet::ClickSheetSlotContext(CListSheetSlot& slot, const CMouseClick& click, int x, int y)
{
    bool select = false;
    if (CMenu* menu = slot.GetSlotContextMenu(*this, &select)) {
        if (select)
            SetSelectedSlot(&slot, true);
        ClickContextMenu(click, *menu, &slot);
    } else {
        slot.ClickSlot(*this, click, x, y);
    }
}

// Toggles the node on any count from two up. Slots that cannot open return false.
bool CListSheet::MultiClickSheetSlot(CListSheetSlot& slot, const CMouseClick&, unsigned int count, int, int)
{
    CListSheetNode* node = slot.AsNode();
    if (count < 2 || !node)
        return false;
    SetNodeOpen(*node, !node->IsOpen(), true);
    return true;
}

void CListSheet::PositionSheetSlotContextMenu(CListSheetSlot&, CPointD& point, double& a, double& b)
{
    a = b = 0;
    point.h += 4.0;
}

// The position is shifted in the sheet's own coordinates and only then made global, on a copy, so
// the caller's click keeps its position.
void CListSheet::ClickContextMenu(const CMouseClick& click, CMenu& menu, CListSheetSlot* slot)
{
    CMouseClick copy(click);
    CPointD p = copy.GetPosition();
    double a = 0, b = 0;
    if (slot)
        slot->PositionSlotContextMenu(*this, p, a, b);
    else
        p.h += 4.0;
    LocalToGlobal(p);
    copy.SetPosition(p);
    // Set for as long as the menu is up, so that the message handlers offer its commands to this
    // slot first, even if another one is selected.
    context_ = slot;
    RedrawSlot(slot, true);
    menu.Popup(this, copy, a, b, nullptr);
    // The menu's command may have removed the slot, which voids the context slot.
    CListSheetSlot* still = context_;
    // Cleared before the redraw, so the row is drawn as no longer having a menu open.
    context_ = nullptr;
    RedrawSlot(still, true);
}

// --- Keys and messages

void CListSheet::Reveal(CListSheetSlot* slot)
{
    // Null and the root are ignored, so moving past either end of the tree leaves the selection
    // where it was.
    if (slot && !slot->AsRoot())
        RevealSlot(*slot, true, true, false, false);
}

// With nothing selected, starts at the first row. The root's children are updated before being
// counted, as they may not have been fetched yet.
void CListSheet::NavigateDown()
{
    CListSheetSlot* next = nullptr;
    if (selected_) {
        next = selected_->GetNeighborBelow(true, true);
    } else {
        CListSheetRoot* root = GetRoot();
        root->UpdateChildren();
        next = root->HasChildren() ? root->GetChildByIndex(0) : nullptr;
    }
    Reveal(next);
}

// With nothing selected, starts at the last visible row.
void CListSheet::NavigateUp()
{
    if (selected_)
        Reveal(selected_->GetNeighborAbove(true, true));
    else
        NavigateToBottom();
}

void CListSheet::NavigateToTop()
{
    CListSheetRoot* root = GetRoot();
    root->UpdateChildren();
    if (root->HasChildren())
        Reveal(root->GetChildByIndex(0));
}

// Follows the last child down through open nodes until it meets a closed node, an empty one or a
// slot that is not a node. If the root's last child is open with three children and the third is
// closed, that third child is selected.
void CListSheet::NavigateToBottom()
{
    CListSheetNode* node = GetRoot();
    node->UpdateChildren();
    if (!node->HasChildren())
        return;
    CListSheetSlot* slot = node->GetChildByIndex(node->GetChildCount() - 1);
    while (CListSheetNode* open = slot->AsNode()) {
        if (!open->IsOpen())
            break;
        open->UpdateChildren();
        if (!open->HasChildren())
            break;
        slot = open->GetChildByIndex(open->GetChildCount() - 1);
    }
    Reveal(slot);
}

bool CListSheet::HandleKeyNavigation(const CKeyboardMessage& message)
{
    if (message.MatchesKey(kKeyDown)) {
        NavigateDown();
        return true;
    }
    if (message.MatchesKey(kKeyUp)) {
        NavigateUp();
        return true;
    }
    // Command has to be the only modifier among the four masked bits, and a held key acts once
    // rather than repeating.
    const bool command = (message.GetModifiers().GetFlags() & 15) == CKeyboardMod::kCommand && !message.IsAutoRepeat();
    // Children are updated first, so a node that turns out to have none is not opened. The key
    // counts as handled even when nothing opens, and so goes no further.
    if (command && message.MatchesKey(kKeyRight)) {
        if (CListSheetNode* node = selected_ ? selected_->AsNode() : nullptr; node && !node->IsOpen()) {
            node->UpdateChildren();
            if (node->HasChildren())
                SetNodeOpen(*node, true, false);
        }
        return true;
    }
    if (command && message.MatchesKey(kKeyLeft)) {
        if (CListSheetNode* node = selected_ ? selected_->AsNode() : nullptr; node && node->IsOpen())
            SetNodeOpen(*node, false, false);
        return true;
    }
    return false;
}

bool CListSheet::HandleSheetKeyboard(const CKeyboardMessage& message)
{
    return HandleKeyNavigation(message) || CSheet::HandleSheetKeyboard(message);
}

bool CListSheet::HandleKeyboard(const CKeyboardMessage& message)
{
    // Slots see the key only while the sheet is visible, active and able; otherwise it goes
    // straight to the base class. The context slot comes before the selected one, and the sheet's
    // own navigation after both, so a slot can take over the arrow keys.
    if (IsVisible() && IsActive() && IsAble()) {
        if (context_ && context_->HandleKeyboard(message))
            return true;
        if (selected_ && selected_->HandleKeyboard(message))
            return true;
        if (HandleSheetKeyboard(message))
            return true;
    }
    return CSheet::HandleKeyboard(message);
}

bool CListSheet::HandleMenu(const CMenuMessage& message)
{
    // Uses the same order as the keyboard, but without asking whether the sheet is active. The
    // first handler to return true ends the search.
    if ((context_ && context_->HandleMenu(message)) || (selected_ && selected_->HandleMenu(message))
        || HandleSheetMenu(message))
        return true;
    return CSheet::HandleMenu(message);
}

bool CListSheet::HandleCommand(const CCommandMessage& message)
{
    // The context slot goes first because a menu can be opened on a row without selecting it, and
    // its commands are meant for that row.
    if ((context_ && context_->HandleCommand(message)) || (selected_ && selected_->HandleCommand(message))
        || HandleSheetCommand(message))
        return true;
    return CSheet::HandleCommand(message);
}

bool CListSheet::HandleValue(const CValueMessage& message)
{
    if ((context_ && context_->HandleValue(message)) || (selected_ && selected_->HandleValue(message))
        || HandleSheetValue(message))
        return true;
    return CSheet::HandleValue(message);
}

// --- Scrolling

void CListSheet::GetScrollIncrements(CPointL& line, CPointL& page)
{
    const CRectL v = GetView();
    line = CPointL(16, 16);
    // A page is the view less one line of 16, so that a line stays in sight for orientation, and
    // never less than a line: a view 300 high pages by 284, one 20 high by 16.
    page = CPointL(std::max(v.right - v.left - 16, 16), std::max(v.bottom - v.top - 16, 16));
}

void CListSheet::GetScrollHome(CPointL& p)
{
    p = CPointL(0, 0);
}

void CListSheet::GetScrollEnd(CPointL& p)
{
    // Goes to the bottom but keeps the horizontal position, whereas home returns to the left edge
    // too.
    p = CPointL(GetScrollPosition().h, GetScrollMax().v);
}

} // namespace Kalvex
