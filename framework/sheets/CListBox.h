/*
 * Declares the list box, its items and the builder that makes one from a layout. Items belong to a
 * list box from construction, since they measure and draw with its font, but they appear in it
 * only once they are inserted. A derived class can fill the list by overriding BuildList, which
 * BuildCells calls, or a caller can insert items one by one. Either way the cell size follows from
 * what the items report.
 */
#pragma once
// A vertical list of text items, each with an optional icon, an indent, a disabled
// state or the form of a divider line, in one font: a one-column cell sheet whose
// cells share the widest item's width and one height. Items are addressed by
// position from 1 (0 for none); the selection and its messages are the cell sheet's.
#include "framework/pixels/CIconSet.h"
#include "framework/sheets/CCellSheet.h"

namespace Kalvex {

class CListBox;
class CSystemPort;

// These are single bits that MakeCellSheetFlags masks with 31 and shifts, so a new option above 16
// would be lost unless the mask grows too.
enum : unsigned int {
    kListBox_NoOptions = 0,
    kListBox_MultiSelect = 1,
    kListBox_ContiguousSelect = 2,
    kListBox_TrackSelect = 4,
    kListBox_TrackRange = 8,
    kListBox_DeselectOutside = 16,
};

// Setters that take now update the list's cell size and redraw the cell; SetEnabled and SetData do
// neither.
class CListBoxItem : public CCellSheetItem {
public:
    // kDivider brings kDisabled with it when an item is constructed.
    enum : unsigned int { kDisabled = 1, kDivider = 2 };

    CListBoxItem(CListBox& box, CFlags<unsigned int> flags, void* data);
    CListBoxItem(CListBox& box, const CString& text, CFlags<unsigned int> flags, int indent, void* data);
    CListBoxItem(CListBox& box, const CString& text, const CIconSet& icon, CFlags<unsigned int> flags, int indent,
                 int iconSpace, void* data);
    ~CListBoxItem() override;

    void DrawCell(int index, const CRectL& cellRect, const CRectL& frameRect, CRegion& remaining, CRegion& frames,
                  CRegion& selection) override;
    CPointL CalculateSize(const CPointL& available) override;

    virtual void SetText(const CString& text, bool now);
    virtual void SetIcon(const CIconSet& icon, bool now);
    virtual void SetIconSpace(int space, bool now);
    virtual void SetIndent(int indent, bool now);
    virtual void ClearIcon(bool now);

    void SetEnabled(bool on);
    CListBox* GetListBox() const;

    bool IsEnabled() const { return !(flags_ & kDisabled); }
    bool IsDivider() const { return flags_ & kDivider; }
    const CString& GetText() const { return text_; }
    const CIconSet* GetIcon() const { return icon_; }
    int GetIndent() const { return indent_; }
    int GetIconSpace() const { return iconSpace_; }
    void* GetData() const { return data_; }
    void SetData(void* data) { data_ = data; }

private:
    // Shared tail of the setters that affect size.
    void Changed(bool now);

    unsigned int flags_ = 0;
    CString text_;
    // Owned by the item; null when it has no icon.
    CIconSet* icon_ = nullptr;
    int indent_ = 0;
    // The width reserved for the icon, which may differ from the icon's own width. It counts only
    // while there is an icon.
    int iconSpace_ = 0;
    // Belongs to the caller: the item stores it and never deletes it.
    void* data_ = nullptr;
};

// Specialised ahead of the class itself, so that GetBuilder and the static builder use this Build
// and not a generic one.
template <>
class CPaneBuilder<CListBox> : public CPaneBuilder<CCellSheet> {
public:
    using CPaneBuilder<CCellSheet>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CListBox : public CCellSheet {
public:
    CListBox(CView& parent, CExpressView& layout);
    CListBox(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
             CFlags<unsigned int> listOptions, const CFont& font, const CRectL& margin, const CPointL& cellSize,
             const CPointL& spacing, int count);
    CListBox(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
             CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> listOptions, const CFont& font,
             const CRectL& margin, const CPointL& cellSize, const CPointL& spacing, int count);
    ~CListBox() override;
    static CPaneBuilder<CListBox>* GetBuilder();
    // The list options as cell sheet options, always one column.
    static CFlags<unsigned int> MakeCellSheetFlags(CFlags<unsigned int> listOptions);

    // Counts the cell list, which runs ahead of the sheet's own cell count between an edit and
    // UpdateItems.
    virtual unsigned int ItemCount() const;
    virtual CListBoxItem* GetItemByIndex(unsigned int index) const;
    virtual CListBoxItem* GetItemByPosition(unsigned int position) const;
    virtual unsigned int ItemToIndex(const CListBoxItem& item) const;
    virtual unsigned int ItemToPosition(const CListBoxItem& item) const;
    virtual unsigned int GetSelectedPosition() const;
    virtual void SetSelectedPosition(unsigned int position, bool now);
    virtual void AppendItem(CListBoxItem* item, bool update, bool now);
    virtual void PrependItem(CListBoxItem* item, bool update, bool now);
    // Appending and prepending also come through here, so an override sees every single insertion.
    virtual void InsertItem(CListBoxItem* item, unsigned int position, bool update, bool now);
    virtual void RemoveItem(unsigned int position, bool update, bool now);
    virtual void RemoveAllItems(bool update, bool now);
    virtual void UpdateItems(bool now);
    virtual void RebuildList(bool now);
    virtual void SetFont(const CFont& font);
    // Override to add the items to the list passed in. It is empty here, so a plain list box
    // starts with no items after a rebuild.
    virtual void BuildList(CellList&) {}
    virtual void UpdateItemsSize();
    // Needed after any change to the items or their widths, because GetItemsWidth otherwise
    // returns the cached value.
    virtual void InvalidateItemsWidth() { itemsWidth_ = -1; }
    virtual int CalcItemsWidth();
    virtual int CalcItemsIconHeight();
    // Not const, because it may measure the items and store the result.
    virtual int GetItemsWidth();
    virtual int GetItemsHeight();

    void AppendTextItem(const CString& text, bool update, bool now);
    void PrependTextItem(const CString& text, bool update, bool now);
    void InsertTextItem(const CString& text, unsigned int position, bool update, bool now);
    void SetDefaultCellSize();

    int BuildCells() override;
    bool TestCellRollover(int index, int x, int y, int& part) override;

    const CFont& GetFont() const { return font_; }
    // The window's port, or an offscreen one while the list box has none yet.
    CSystemPort& MeasuringPort() const;

private:
    CFont font_;
    // The widest item's width, or -1 while it has to be measured again.
    int itemsWidth_ = -1;
};

} // namespace Kalvex
