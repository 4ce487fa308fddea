/*
 * Splits the work on a field of cells between one view, the sheet, and optional item objects that
 * each point back to it. The sheet owns the item list and keeps the shared state: the layout
 * figures, the matrix worked out from them, the selection anchor, and the cells under rollover,
 * click and context menu. Most input and drawing steps exist twice, once on the sheet and once on
 * the item, and carry the same cell index and a point relative to the cell. Matrix and item sizes
 * are cached behind validity bits, so a change to the figures they come from has to clear the bit
 * before the next use.
 */
#pragma once
// A sheet of cells: a matrix of equal cells that wraps to the visible width (or
// height), or a strip of one column or row whose cells may each have their own
// size. Optional items, one per cell, draw their cell and take its clicks, cursors,
// context menus and messages; cells without an item are the sheet's own. The user's
// changes of the selection go to the supervisor as value messages with the sheet's
// id; programmatic changes send none.
#include "framework/foundation/CArray.h"
#include "framework/foundation/CList.h"
#include "framework/sheets/CSheet.h"

namespace Kalvex {

// A forward declaration is enough for the item class because it only stores and returns a
// reference. Inline item code that calls a sheet method would not compile above the full class, so
// such bodies belong in the source file.
class CCellSheet;
class CMenu;

// Cell options as layouts give them.
enum : unsigned int {
    // Each option is a single bit, and the values come in from layouts, so renumbering one changes
    // what existing layouts mean. They are combined with a bitwise or: flow right in one dimension
    // is 1 | 2 = 3.
    kCellSheet_NoOptions = 0,
    kCellSheet_FlowRight = 1,
    kCellSheet_OneDimension = 2,
    kCellSheet_SizeVariable = 4,
    kCellSheet_VariableResizes = 8,
    kCellSheet_FillEmpty = 16,
    kCellSheet_MultiSelect = 32,
    kCellSheet_ContiguousSelect = 64,
    kCellSheet_TrackSelect = 128,
    kCellSheet_TrackRange = 256,
    kCellSheet_DeselectOutside = 512,
};

using CSelectionFlags = CArray<bool, CObjectBlock>;

class CCellSheetItem {
public:
    // The item keeps a plain reference to its sheet and cannot be moved to another one, so the
    // sheet must outlive it.
    explicit CCellSheetItem(CCellSheet& sheet) : sheet_(sheet) {}
    // Virtual because items are held and destroyed through this base type, while subclasses may
    // carry resources of their own.
    virtual ~CCellSheetItem();
    CCellSheetItem(const CCellSheetItem&) = delete;
    CCellSheetItem& operator=(const CCellSheetItem&) = delete;

    int GetIndex() const;
    CCellSheet& GetSheet() const { return sheet_; }

    // Reader and writer are both virtual, so a subclass that keeps the selected state elsewhere
    // must override the two together, or they will disagree.
    virtual bool IsSelected() const { return flags_ & kSelected; }
    // Changes only the selected bit and leaves the size bit alone: flags 3 become 2 when switched
    // off. It neither redraws nor notifies; that is left to the caller.
    virtual void SetSelected(bool on) { flags_ = on ? flags_ | kSelected : flags_ & ~kSelected; }
    virtual CPointL GetSize();
    // Drops only the validity bit. The old value stays in size_ but must not be relied on until
    // the size has been worked out again.
    virtual void InvalidateSize() { flags_ &= ~kSizeValid; }
    virtual void UpdateSize();
    virtual void RecalculateSize();
    virtual void RedrawCell(bool now);
    // The three regions come by non-const reference, so an override can change them and the caller
    // sees the result. The sheet's own DrawSheetCell takes the same ones, plus the rollover state.
    virtual void DrawCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining,
                          CRegion& frames, CRegion& selection);
    virtual bool TestRollover(int index, int x, int y, int& part);
    virtual CMenu* GetCellContextMenu(int index, int x, int y, bool* select);
    virtual void SetCellCursor(const CMouseState& state, int index, int x, int y);
    virtual void SetCellContextCursor(const CMouseState& state, int index, int x, int y);
    virtual void ClickCell(const CMouseClick& click, int index, int x, int y);
    virtual void ClickCellContext(const CMouseClick& click, int index, int x, int y);
    // The click count comes before the cell index. Both are integers that convert silently, so
    // swapped arguments would still compile.
    virtual bool MultiClickCell(const CMouseClick& click, unsigned int count, int index, int x, int y);
    // The four message handlers answer false by default, meaning not handled; an override returns
    // true only for a message it has dealt with.
    virtual bool HandleMenu(const CMenuMessage&) { return false; }
    virtual bool HandleCommand(const CCommandMessage&) { return false; }
    virtual bool HandleValue(const CValueMessage&) { return false; }
    virtual bool HandleKeyboard(const CKeyboardMessage&) { return false; }
    virtual CPointL CalculateSize(const CPointL& available);

private:
    enum : unsigned int { kSelected = 1, kSizeValid = 2 };
    CCellSheet& sheet_;
    // Starts with no bits set: the item is not selected and its size still has to be calculated.
    unsigned int flags_ = 0;
    CPointL size_;
};

// This specialization must be visible before anything uses the builder for CCellSheet; otherwise
// the general template would be instantiated in its place. The inherited constructors let it be
// created just like the CSheet builder.
template <>
class CPaneBuilder<CCellSheet> : public CPaneBuilder<CSheet> {
public:
    using CPaneBuilder<CSheet>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CCellSheet : public CSheet {
public:
    using CellList = CList<CCellSheetItem, CObjectBlock>;

    CCellSheet(CView& parent, CExpressView& layout);
    CCellSheet(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CFlags<unsigned int> cellOptions, const CRectL& margin, const CPointL& cellSize,
               const CPointL& spacing, int count);
    CCellSheet(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> cellOptions, const CRectL& margin,
               const CPointL& cellSize, const CPointL& spacing, int count);
    // When this body runs the subclass part is already gone, so a virtual call made from here,
    // such as VoidCell or DisposeCells, reaches this class's version and not an override.
    ~CCellSheet() override;
    static CPaneBuilder<CCellSheet>* GetBuilder();

    // Items.
    virtual void VoidCell(CCellSheetItem*) {}
    virtual CCellSheetItem* GetCellItem(int index) const;
    virtual int CellItemIndex(const CCellSheetItem* item) const;

    // Geometry.
    virtual CPointL ActualCellSize() const;
    virtual CRectL GetSheetRect();
    virtual CRectL GetSheetFrame();
    virtual CRectL GetCellRect(const CPointL& cell);
    virtual CRectL GetCellFrame(const CPointL& cell);
    // Cells are addressed in two ways, by flat index and by position in the matrix. This method
    // and CellToIndex convert between them, so an override that changes the order of cells must
    // change both to match.
    virtual CPointL IndexToCell(int index);
    virtual int CellToIndex(const CPointL& cell);

    // Configuration.
    virtual void SetCellInfo(int count, const CPointL& size, const CPointL& spacing, const CRectL& margin,
                             bool flowRight, bool oneDimension, bool sizeVariable, bool variableResizes, bool redraw,
                             bool now, bool force);
    virtual void CellsModified(int count, int firstChanged, bool now);
    virtual void RemoveAllCells(bool now);
    virtual void RebuildCells(bool now);
    virtual void InvalidateCellSizes();

    // Selection.
    virtual bool HasSelected() const;
    virtual bool GetSelected(int& first, int& last, int& count) const;
    virtual bool GetSelection(CSelectionFlags& flags) const;
    virtual bool SetSelection(const CSelectionFlags& flags, int reason, bool now);
    virtual void SelectionChanged(int reason, bool now);
    virtual bool SelectNone(int reason, bool now);
    virtual bool SelectAll(int reason, bool now);
    virtual bool SelectRange(int first, int last, bool now);
    // Extend and toggle sit side by side as bools, followed by an integer reason, so a misplaced
    // argument compiles without complaint. SelectRange, unlike most of its neighbours, takes no
    // reason.
    virtual bool SelectCell(int index, bool extend, bool toggle, int reason, bool now);
    virtual void ScrollCellIntoView(int index, bool minimal);

    // Drawing.
    virtual void RedrawCell(int index, bool now);
    virtual bool DrawRectToCellRange(const CRectL& rect, CRectL& range);
    virtual void RenderBandSelection(const CRectL& band, const CRegion& area);
    virtual void EraseSheetCell(int index, const CRegion& remaining, const CRectL& cellRect);
    virtual void DrawSheetCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining,
                               CRegion& frames, CRegion& selection, bool rollover);
    virtual void DrawSheetFrame(const CRegion& area);
    virtual void DrawSheetSelection(const CRegion& area);
    virtual void DrawSheetBackground(const CRegion& area);

    // Input.
    virtual bool GetCellByLocation(const CPointL& point, int* index);
    virtual void SetRolloverCell(int index, int part, bool now);
    virtual bool TestCellRollover(int index, int x, int y, int& part);
    virtual void HandleRollover(const CMouseState& state);
    virtual CMenu* GetNothingContextMenu();
    virtual CMenu* GetSheetCellContextMenu(int index, int x, int y, bool* select);
    virtual void ClickContextMenu(const CMouseClick& click, CMenu& menu, int index);
    virtual void SetNothingCursor(const CMouseState& state);
    virtual void SetNothingContextCursor(const CMouseState& state);
    virtual void SetSheetCellCursor(const CMouseState& state, int index, int x, int y);
    virtual void SetSheetCellContextCursor(const CMouseState& state, int index, int x, int y);
    virtual void ClickNothing(const CMouseClick& click);
    virtual void ClickNothingContext(const CMouseClick& click);
    virtual void ClickSheetCell(const CMouseClick& click, int index, int x, int y);
    virtual void ClickSheetCellContext(const CMouseClick& click, int index, int x, int y);
    virtual bool MultiClickSheetCell(const CMouseClick&, unsigned int, int, int, int) { return false; }
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleValue(const CValueMessage& message) override;

    // Layout.
    virtual void CalculateSheetMatrix(CPointL& matrix);
    virtual void CalculateSheetBounds(CRectL& bounds);
    virtual void UpdateSheetBounds(bool home, bool redraw, bool now);
    // Makes the cells' items and answers their count; without items of its own a sheet
    // keeps the count it was given (by a layout or a setter).
    virtual int BuildCells() { return GetCellCount(); }
    virtual void DisposeCells();

    // Keyboard moves.
    virtual void SelectItemToRight(bool extend);
    virtual void SelectItemToLeft(bool extend);
    virtual void SelectItemAbove(bool extend);
    virtual void SelectItemBelow(bool extend);
    virtual void SelectFirstItem();
    virtual void SelectLastItem();

    void SetCellCount(int count, int firstChanged, bool now, bool force);
    void SetCellSize(const CPointL& size, bool now, bool force);
    void SetCellSpacing(const CPointL& spacing, bool now, bool force);
    void SetSheetMargin(const CRectL& margin, bool now, bool force);
    void SetFlowRight(bool on, bool now, bool force);
    void SetOneDimension(bool on, bool now, bool force);
    void SetSizeVariable(bool on, bool now, bool force);
    void SetVariableResizes(bool on, bool now, bool force);

    // Overrides of the view and the sheet.
    void InitializeView() override;
    void AdjustView(const CRectL& delta) override;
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
    bool HandleSheetMenu(const CMenuMessage& m) override;
    bool HandleSheetCommand(const CCommandMessage& m) override;
    bool HandleSheetValue(const CValueMessage& m) override;
    bool HandleSheetKeyboard(const CKeyboardMessage& message) override;

    // State, for owners and subclasses.
    int GetCellCount() const { return count_; }
    CPointL GetCellSize() const { return size_; }
    CPointL GetCellSpacing() const { return spacing_; }
    CRectL GetSheetMargin() const { return margin_; }
    CPointL GetMatrix() const { return matrix_; }
    // Tests the lowest bit of flags_, which is not an option. While it is clear, the value from
    // GetMatrix may be out of date.
    bool IsMatrixValid() const { return flags_ & kMatrixValid; }
    // The options in the layout's values.
    unsigned int GetCellOptions() const { return flags_ >> 1; }
    // Takes the unshifted layout value. With several bits it answers true if any one of them is
    // set: 32 | 64 tests for either selection mode. With kCellSheet_NoOptions it is always false.
    bool HasOption(unsigned int option) const { return flags_ & (option << 1); }
    int GetAnchor() const { return anchor_; }
    int GetRolloverCell() const { return rolloverCell_; }
    int GetRolloverPart() const { return rolloverPart_; }
    int GetContextCell() const { return contextCell_; }
    int GetClickCell() const { return clickCell_; }
    // The list remains the sheet's property and may be null. A pointer kept across SetCellList can
    // refer to a list that has been disposed.
    CellList* GetCellList() const { return cells_; }
    // Takes a list the sheet then owns (null for none); the old one is disposed.
    void SetCellList(CellList* list);

protected:
    // Stores the value as given, with no check against the cell count and no redraw, so the caller
    // must pass a usable index or -1.
    void SetAnchor(int anchor) { anchor_ = anchor; }
    // Forgets the rollover and the click cell without redrawing.
    void ClearTransients();
    // The extent of a cell along a variable strip.
    int CellExtent(int index);
    bool IsVariableColumn() const;
    bool IsVariableRow() const;
    bool IsEnabledAndActive() const { return IsAble() && IsActive(); }

private:
    enum : unsigned int { kMatrixValid = 1 };
    // Anything written to flags_ as an option must be shifted up by one, to match GetCellOptions
    // and HasOption.
    void StoreOptions(unsigned int options);
    void MoveSelectionTo(int target, bool multi, bool changed);
    // The cell's frame clipped to the view; empty when it is out of range.
    CRegion VisibleCellFrame(int index);
    bool LastVisibleCell(int& index);
    bool RedrawFrom(int firstChanged);
    // The hit cell and the point relative to its rectangle.
    bool HitCell(const CPointD& where, int& index, int& x, int& y);
    // How many cells can have an item.
    int ItemLimit() const;

    unsigned int flags_ = 0;
    CRectL margin_;
    CellList* cells_ = nullptr;
    CPointL size_;
    CPointL spacing_;
    int count_ = 0;
    CPointL matrix_;
    // In this and the other cell fields below, -1 stands for no cell, since 0 is a real index.
    // Test for it before using one as an index.
    int anchor_ = -1;
    int rolloverCell_ = -1;
    // Has a meaning only together with rolloverCell_: it starts at 0 while there is no rollover
    // cell, so 0 alone does not show that a part is under the mouse.
    int rolloverPart_ = 0;
    int contextCell_ = -1;
    int clickCell_ = -1;
};

} // namespace Kalvex
