/*
 * Splits the list into a tree that knows its own layout and a pane that reacts to it. Sizes are
 * pulled, not pushed: a change only clears valid bits up the tree, and the next size query
 * recomputes what was cleared. Cursor, click and context menu hooks on a slot default to handing
 * the event back to a matching sheet method, so behaviour can be overridden per slot class or per
 * sheet class. Edits to a node's children take update and redraw switches, and nodes report each
 * slot to VoidSlot before deleting it.
 */
#pragma once
// A scrolling pane that shows a tree as a vertical list of rows. Each row is a slot;
// a slot that holds children is a node, whose children are built on first need and
// which opens and closes; the invisible top is the root, owned by the sheet. Sizes
// are cached and their invalidation climbs only through open nodes. The sheet keeps
// one selected slot, the rollover slot, the slot whose context menu shows and the
// slot that took the last click, and forgets each of them when it leaves the tree.
#include "framework/foundation/CList.h"
#include "framework/sheets/CSheet.h"

namespace Kalvex {

class CListSheet;
class CListSheetNode;
class CListSheetRoot;
class CMenu;

// A slot without a parent is detached: GetSheet gives null, so Redraw does nothing and
// GetSlotOffset fails. Slots are held and compared by address, which is why copying is deleted.
class CListSheetSlot {
public:
    // All bits start clear, so the first query computes sizes and builds children. The content,
    // children and open bits matter only to nodes, but share the one word in the base class.
    enum : unsigned int {
        kSlotSizeValid = 1,
        kContentSizeValid = 2,
        kChildrenValid = 4,
        kOpen = 8,
        kSelected = 16,
    };

    CListSheetSlot() = default;
    virtual ~CListSheetSlot() = default;
    CListSheetSlot(const CListSheetSlot&) = delete;
    CListSheetSlot& operator=(const CListSheetSlot&) = delete;

    virtual CListSheetNode* AsNode() { return nullptr; }
    virtual const CListSheetNode* AsNode() const { return nullptr; }
    virtual CListSheetRoot* AsRoot() { return nullptr; }
    virtual const CListSheetRoot* AsRoot() const { return nullptr; }
    virtual CListSheet* GetSheet() const;
    virtual CListSheetRoot* GetRoot();
    virtual CListSheetSlot* GetNeighborAbove(bool descend, bool toParent);
    virtual CListSheetSlot* GetNeighborBelow(bool descend, bool climb);
    virtual bool IsSelected() const { return flags_ & kSelected; }
    // Changes the flag and nothing else: no redraw, and the sheet's own selected slot is not
    // touched.
    virtual void SetSelected(bool on) { SetFlag(kSelected, on); }
    virtual void InvalidateSlotSize();
    // True means the size differs from the cached one, not merely that it was recomputed. A slot
    // remeasured from 20 to 20 high returns false.
    virtual bool UpdateSlotSize();
    virtual CPointL GetSlotSize();
    virtual CPointL GetContentSize() { return CPointL(0, 0); }
    virtual CPointL GetTotalSize() { return GetSlotSize(); }
    // Gives the top of the row in the sheet's coordinates. It fails for a detached slot and for
    // one below a closed node, and offset may be null when only the answer matters.
    virtual bool GetSlotOffset(int* offset);
    virtual bool GetSlotRect(CListSheet& sheet, CRectL& rect);
    virtual bool GetTotalRect(CListSheet& sheet, CRectL& rect);
    virtual bool IsExposed() const;
    virtual void Expose();
    virtual void Redraw(bool now);
    virtual void DrawSlot(CListSheet& sheet, CRegion& region, const CRectL& rowRect, int depth);
    virtual void Draw(CListSheet& sheet, CRegion& region, int clipTop, int clipBottom, int top, int depth);
    // top is passed in as this slot's top and comes back as the top of the row that was found.
    // After a null result it may have been moved, so it must not be used then.
    virtual CListSheetSlot* FindLocation(const CPointL& point, int& top);
    virtual bool RolloverTest(int x, int y, int& part);
    virtual CMenu* GetSlotContextMenu(CListSheet& sheet, bool* select);
    virtual void PositionSlotContextMenu(CListSheet& sheet, CPointD& point, double& a, double& b);
    virtual void SetSlotCursor(CListSheet& sheet, const CMouseState& mouse, int x, int y);
    virtual void SetSlotContextCursor(CListSheet& sheet, const CMouseState& mouse, int x, int y);
    virtual void ClickSlot(CListSheet& sheet, const CMouseClick& click, int x, int y);
    virtual void ClickSlotContext(CListSheet& sheet, const CMouseClick& click, int x, int y);
    virtual bool MultiClickSlot(CListSheet& sheet, const CMouseClick& click, unsigned int count, int x, int y);
    virtual bool HandleMenu(const CMenuMessage&) { return false; }
    virtual bool HandleCommand(const CCommandMessage&) { return false; }
    virtual bool HandleValue(const CValueMessage&) { return false; }
    virtual bool HandleKeyboard(const CKeyboardMessage&) { return false; }
    // The result is cached, so a subclass must call InvalidateSlotSize whenever something the size
    // depends on changes; otherwise rows below keep their old positions.
    virtual CPointL CalculateSlotSize() = 0;

    CListSheetNode* GetParent() const { return parent_; }
    int GetDepth() const;
    bool PathContains(const CListSheetNode* node) const;
    unsigned int GetSlotFlags() const { return flags_; }

protected:
    void SetFlag(unsigned int bit, bool on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }
    bool HasFlag(unsigned int bit) const { return flags_ & bit; }

private:
    friend class CListSheetNode;
    friend class CListSheetRoot;
    // Not owned. Nodes write it through the friend declarations, in InsertChild and after a build.
    // It stays set while the slot is being deleted, so a dying node can still reach the sheet.
    CListSheetNode* parent_ = nullptr;
    unsigned int flags_ = 0;
    CPointL slotSize_;
};

class CListSheetNode : public CListSheetSlot {
public:
    using SlotList = CList<CListSheetSlot, CObjectBlock>;

    CListSheetNode() = default;
    ~CListSheetNode() override;

    CListSheetNode* AsNode() override { return this; }
    const CListSheetNode* AsNode() const override { return this; }
    void SetSelected(bool on) override;
    CPointL GetContentSize() override;
    CPointL GetTotalSize() override;
    CListSheetSlot* FindLocation(const CPointL& point, int& top) override;
    void Draw(CListSheet& sheet, CRegion& region, int clipTop, int clipBottom, int top, int depth) override;
    void Redraw(bool now) override;

    virtual bool AutoSelectChildren() const { return false; }
    virtual bool IsOpen() const { return HasFlag(kOpen); }
    virtual void SetOpen(bool open);
    virtual bool ChildrenAreValid() const { return HasFlag(kChildrenValid); }
    // Four ways to drop children differ in timing. InvalidateChildren keeps the old ones until the
    // next UpdateChildren, RefreshChildren rebuilds at once, ClearChildren deletes now and
    // rebuilds on the next need, and RemoveAllChildren leaves the node empty and valid, so nothing
    // is rebuilt.
    virtual void InvalidateChildren();
    virtual bool UpdateChildren();
    virtual bool RefreshChildren();
    virtual void ClearChildren();
    virtual bool UpdateAllChildren();
    virtual bool UpdateExposedChildren();
    // Reports the list as it stands and builds nothing: a node whose children have not been built
    // yet answers false here and 0 from GetChildCount.
    virtual bool HasChildren() const { return !children_.IsEmpty(); }
    virtual unsigned int GetChildCount() const { return unsigned(children_.Count()); }
    virtual CListSheetSlot* GetChildByIndex(unsigned int index) const { return children_[index]; }
    // 0 also for a slot that is not a child: callers test membership first.
    virtual unsigned int GetIndexOfChild(const CListSheetSlot* slot) const;
    // An index past the end is clamped to an append. redraw is only forwarded when update is true,
    // so a run of edits can pass false for update and call the sheet's UpdateSheet once at the
    // end.
    virtual void InsertChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw);
    virtual void AppendChild(CListSheetSlot* child, bool update, bool redraw);
    virtual void PrependChild(CListSheetSlot* child, bool update, bool redraw);
    virtual void MoveChild(CListSheetSlot* child, unsigned int index, bool update, bool redraw);
    virtual void RemoveChild(CListSheetSlot* child, bool update, bool redraw);
    virtual void RemoveIndex(unsigned int index, bool update, bool redraw);
    virtual void RemoveAllChildren(bool update, bool redraw);
    virtual bool GetContentOffset(int* offset);
    virtual bool GetChildOffset(const CListSheetSlot* child, int* offset);
    virtual bool GetContentRect(CListSheet& sheet, CRectL& rect);
    virtual void InvalidateParentSize();
    virtual void InvalidateContentSize();
    virtual bool UpdateContentSize();
    virtual void RedrawTree(bool now);
    virtual void DrawContents(CListSheet& sheet, CRegion& region, int clipTop, int clipBottom, int top, int depth);
    virtual CListSheetSlot* FindContents(const CPointL& point, int& top);
    // Runs with an empty list and the children already marked valid, so it may call AppendChild or
    // fill Children() directly. It can run many times over a node's life, once after each
    // invalidation that is followed by a need.
    virtual void BuildChildren() {}
    virtual void DisposeChildren();
    virtual CPointL CalculateContentSize();
    // Called once the children are built, so the default refuses to open a node that turns out to
    // be empty. The Pre hooks can veto while the old state still holds; the Post hooks run with
    // the new state set.
    virtual bool PreOpen() { return HasChildren(); }
    virtual void PostOpen() {}
    virtual bool PreClose() { return true; }
    virtual void PostClose() {}

protected:
    // Edits made here bypass the parent link, the size invalidation and VoidSlot. Inside
    // BuildChildren that is fine, as UpdateChildren sets the parents afterwards.
    SlotList& Children() { return children_; }

private:
    SlotList children_;
    CPointL contentSize_;
};

// Ends every upward walk: it answers GetSheet and GetRoot itself, and turns a size invalidation
// from below into one of the sheet.
class CListSheetRoot : public CListSheetNode {
public:
    explicit CListSheetRoot(CListSheet& sheet) : sheet_(&sheet) {}
    // Children must go here rather than in the base destructor: by then GetSheet no longer
    // resolves to this class, and with no parent it would yield null, leaving the sheet
    // uninformed.
    ~CListSheetRoot() override;

    CListSheetRoot* AsRoot() override { return this; }
    const CListSheetRoot* AsRoot() const override { return this; }
    CListSheet* GetSheet() const override { return sheet_; }
    CListSheetRoot* GetRoot() override { return this; }
    bool GetSlotOffset(int* offset) override;
    bool IsExposed() const override { return true; }
    CPointL CalculateSlotSize() override { return CPointL(0, 0); }
    bool GetContentOffset(int* offset) override;
    void InvalidateParentSize() override;
    void BuildChildren() override;

private:
    CListSheet* sheet_;
};

template <>
class CPaneBuilder<CListSheet> : public CPaneBuilder<CSheet> {
public:
    using CPaneBuilder<CSheet>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CListSheet : public CSheet {
public:
    CListSheet(CView& parent, CExpressView& layout);
    CListSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id);
    ~CListSheet() override;
    static CPaneBuilder<CListSheet>* GetBuilder();

    virtual CListSheetRoot* GetRoot();
    // An override adds the top-level slots to the list. The root then owns them and sets their
    // parent links.
    virtual void BuildRoot(CListSheetNode::SlotList&) {}
    // Nodes call this while the slot is still alive and in its parent's list, just before deleting
    // it. Descendants are reported in their own calls, as each node is destroyed.
    virtual void VoidSlot(CListSheetSlot* slot);
    // Only marks the size stale, so many tree changes in a row cost nothing until UpdateSheetSize
    // runs.
    virtual void InvalidateSheetSize() { sizeValid_ = false; }
    virtual void UpdateSheetSize(bool redraw);
    virtual void UpdateSheet(bool redraw) { UpdateSheetSize(redraw); }
    virtual bool UpdateNodeChildren(CListSheetNode& node, bool redraw);
    virtual void RefreshNodeChildren(CListSheetNode& node, bool redraw);
    virtual void SetNodeOpen(CListSheetNode& node, bool open, bool redraw);
    virtual void SetChildrenOpen(CListSheetNode& node, bool open, bool redraw);
    virtual bool SetSelectedSlot(CListSheetSlot* slot, bool redraw);
    virtual bool SelectNone(bool redraw) { return SetSelectedSlot(nullptr, redraw); }
    virtual bool SelectAll(bool) { return false; }
    virtual void SelectionChanged(bool) {}
    virtual void ScrollSlotIntoView(CListSheetSlot& slot, bool minimal);
    virtual void ScrollTreeIntoView(CListSheetNode& node, bool minimal);
    virtual void RevealSlot(CListSheetSlot& slot, bool scroll, bool select, bool open, bool update);
    virtual void RedrawSlot(CListSheetSlot* slot, bool now);
    virtual void RedrawTree(CListSheetNode* node, bool now);
    virtual void EraseSlot(CListSheetSlot& slot, CRegion& region, const CRectL& rowRect, int depth);
    virtual void DrawSheetBackground(const CRegion& region);
    virtual CListSheetSlot* GetSlotByLocation(const CPointL& point, int* top);
    virtual void SetRolloverSlot(CListSheetSlot* slot, int part, bool redraw);
    virtual void HandleRollover(const CMouseState& mouse);
    virtual CMenu* GetNothingContextMenu() { return GetSheetContextMenu(); }
    virtual CMenu* GetSheetSlotContextMenu(CListSheetSlot&, bool*) { return GetSheetContextMenu(); }
    virtual void PositionSheetSlotContextMenu(CListSheetSlot& slot, CPointD& point, double& a, double& b);
    virtual void ClickContextMenu(const CMouseClick& click, CMenu& menu, CListSheetSlot* slot);
    virtual void SetNothingCursor(const CMouseState& mouse);
    virtual void SetNothingContextCursor(const CMouseState& mouse);
    virtual void SetSheetSlotCursor(CListSheetSlot& slot, const CMouseState& mouse, int x, int y);
    virtual void SetSheetSlotContextCursor(CListSheetSlot& slot, const CMouseState& mouse, int x, int y);
    virtual void ClickNothing(const CMouseClick& click);
    virtual void ClickNothingContext(const CMouseClick& click);
    virtual void ClickSheetSlot(CListSheetSlot& slot, const CMouseClick& click, int x, int y);
    virtual void ClickSheetSlotContext(CListSheetSlot& slot, const CMouseClick& click, int x, int y);
    virtual bool MultiClickSheetSlot(CListSheetSlot& slot, const CMouseClick& click, unsigned int count, int x, int y);
    virtual bool HandleKeyNavigation(const CKeyboardMessage& message);
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleValue(const CValueMessage& message) override;
    // Override to supply a derived root. The result must be allocated with new, as the sheet owns
    // it.
    virtual CListSheetRoot* MakeRoot() { return new CListSheetRoot(*this); }

    void OpenNode(CListSheetNode& node, bool redraw) { SetNodeOpen(node, true, redraw); }
    void CloseNode(CListSheetNode& node, bool redraw) { SetNodeOpen(node, false, redraw); }
    void ToggleNode(CListSheetNode& node, bool redraw) { SetNodeOpen(node, !node.IsOpen(), redraw); }
    void NavigateDown();
    void NavigateUp();
    void NavigateToTop();
    void NavigateToBottom();

    void InitializeView() override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void SetContextualCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override;
    bool MultiClick(const CMouseClick& c, unsigned int count) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    void DestructPane() override;
    void GetScrollIncrements(CPointL& line, CPointL& page) override;
    void GetScrollHome(CPointL& p) override;
    void GetScrollEnd(CPointL& p) override;
    bool HandleSheetKeyboard(const CKeyboardMessage& message) override;

    // Returns the pointer as it is, which is null while there is no root.
    CListSheetRoot* GetExistingRoot() const { return root_; }
    bool IsSheetSizeValid() const { return sizeValid_; }
    CListSheetSlot* GetSelectedSlot() const { return selected_; }
    CListSheetSlot* GetRolloverSlot() const { return rollover_; }
    int GetRolloverPart() const { return rolloverPart_; }
    CListSheetSlot* GetContextSlot() const { return context_; }
    CListSheetSlot* GetClickedSlot() const { return clicked_; }

private:
    void DeleteRoot();
    void RedrawSelection(CListSheetSlot* slot, bool redraw);
    // The slot under the point with the point local to its row.
    CListSheetSlot* Hit(const CPointD& where, int& x, int& y);
    void Reveal(CListSheetSlot* slot);

    CListSheetRoot* root_ = nullptr;
    bool sizeValid_ = false;
    // This and the other slot pointers below are borrowed from the tree. Any new member that
    // remembers a slot must likewise be cleared in VoidSlot, or it will dangle once the node
    // deletes the slot.
    CListSheetSlot* selected_ = nullptr;
    CListSheetSlot* rollover_ = nullptr;
    int rolloverPart_ = 0;
    CListSheetSlot* context_ = nullptr;
    CListSheetSlot* clicked_ = nullptr;
};

} // namespace Kalvex
