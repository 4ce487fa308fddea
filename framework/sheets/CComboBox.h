/*
 * Declares the combo box, the items it lists and the text field of the editable kind. The box is
 * the centre: it keeps the item pointers in items_ and the choice as a number in station_, while
 * items and text field each hold a pointer back to it. The dropped list has no copy of the items.
 * It asks the box for texts, sizes and the station, writes the station back with SetStation as the
 * user moves, and reports each move through StationChanged.
 */
#pragma once
// A control that shows one chosen item (the station, from 1, 0 for none) of a list
// of text items and drops the list down below itself to choose another. A list-only
// combo box opens the list from anywhere on it; an editable one holds a text field
// in its text area, opens the list from its arrow part and chooses by typed text.
#include <vector>

#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CComboBox;
class CComboPopdown;
class CComboSheet;
class CContext;

extern const CObjID kID_ComboBoxEdit;
extern const CObjID kID_ComboBoxPopdown;

// Bits to be combined: an editable box with custom items has 1 | 2 = 3. kCombo_NoOptions has no
// bit, so a mask can't test for it.
enum : unsigned int { kCombo_NoOptions = 0, kCombo_Editable = 1, kCombo_CustomItems = 2 };

// One entry of the list, tied to the box passed to its constructor. It can't be copied, so the box
// handles items by address.
class CComboItem {
public:
    enum : unsigned int { kDisabled = 1, kDivider = 2 };

    CComboItem(CComboBox& box, const CString& text, CFlags<unsigned int> flags, int indent, void* data);
    CComboItem(CComboBox& box, const CString& text, const CIconSet& icons, CFlags<unsigned int> flags, int indent,
               int iconSpace, void* data);
    CComboItem(CComboBox& box, CFlags<unsigned int> flags, void* data);
    virtual ~CComboItem();
    CComboItem(const CComboItem&) = delete;
    CComboItem& operator=(const CComboItem&) = delete;

    virtual void SetText(const CString& text, bool redraw);
    virtual void SetEnabled(bool on, bool redraw);
    virtual void SetIcon(const CIconSet& icons, bool redraw);
    virtual void SetIconSpace(int space, bool redraw);
    virtual void SetIndent(int indent, bool redraw);
    // Only replaces the pointer; whatever the old one pointed to is not freed here.
    virtual void SetUserData(void* data) { data_ = data; }
    // Draws the item in the combo box (no sheet) or in a row of its list.
    virtual void Draw(CComboBox& combo, CContext* context, const CRectL& rect, const CRegion& region,
                      const CBrush& brush, CComboSheet* sheet, bool highlighted, bool rollover);

    bool IsEnabled() const { return !(flags_ & kDisabled); }
    bool IsDivider() const { return flags_ & kDivider; }
    // Tests both bits, unlike IsEnabled, which looks at kDisabled alone: with flags_ at 2 (divider
    // only) IsEnabled gives true and this gives false.
    bool IsSelectable() const { return !(flags_ & (kDisabled | kDivider)); }
    const CString& GetText() const { return text_; }
    // Can be null, since icons_ starts that way; test it before use.
    const CIconSet* GetIcons() const { return icons_; }
    int GetIndent() const { return indent_; }
    int GetIconSpace() const { return iconSpace_; }
    void* GetUserData() const { return data_; }

private:
    void Update(bool redraw);

    CComboBox* box_;
    // Neither this nor box_ has an initial value here, so a new constructor must set both.
    unsigned int flags_;
    CString text_;
    CIconSet* icons_ = nullptr;
    int indent_ = 0;
    int iconSpace_ = 0;
    void* data_ = nullptr;
};

// The text field of an editable combo box: its edits are the combo box's.
class CComboEdit : public CEditString {
public:
    CComboEdit(CComboBox& combo, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> editOptions, const CFont& font,
               ETextAlign align, int maxCharacters);

    // This and the overrides below have virtual counterparts of the same name in CComboBox, so a
    // changed signature has to be changed in both classes.
    void DoEditOn() override;
    void DoEditOff() override;
    void Changed() override;
    bool Entered() override;
    bool SendEnteredCommand() override;
    bool IsValidKey(const CKeyboardMessage& m) override;
    bool PreprocessKey(const CKeyboardMessage& m, bool& passOn) override;

    CComboBox& GetCombo() const { return *combo_; }

private:
    CComboBox* combo_;
};

// A full specialisation must be declared before the first use that would instantiate the general
// template. Here the forward declaration of CComboBox is enough for it.
template <>
class CPaneBuilder<CComboBox> : public CPaneBuilder<CSystemControl> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemControl>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CComboBox : public CSystemControl {
public:
    enum : unsigned int { kPassTab = 8 };

    CComboBox(CView& parent, CExpressView& layout);
    CComboBox(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
              CObjID id, CFlags<unsigned int> comboOptions, const CFont& font, int maxItems, int maxCharacters);
    ~CComboBox() override;
    static CPaneBuilder<CComboBox>* GetBuilder();
    static CRectL MakeCushion() { return CRectL(); }
    // The step lies at 22: a height of 21 gives 18, a height of 22 gives 22.
    static int DropDownButtonWidth(int height) { return height < 22 ? 18 : 22; }
    // The width of the arrow part, not of the dropped list, which is sized from GetListWidth.
    static int GetPopupWidth(int height) { return DropDownButtonWidth(height); }
    static int DefaultWidth();
    static int DefaultHeight(const CFontMetrics& metrics, bool);

    // The edit field's operations, for an editable combo box.
    virtual bool IsEditable() const;
    virtual void SetEditable(bool on);
    virtual CString GetString() const;
    virtual void SetString(const CString& text, bool resolve, bool redraw);
    virtual int StringLength() const;
    virtual bool CanFitMoreCharacters();
    virtual void GetSelection(int& start, int& end) const;
    virtual void SetSelection(int start, int end);
    virtual void SelectAll();
    // Goes through the virtual SelectAll, so overriding that changes what happens here too.
    void BullseyeSelect() override { SelectAll(); }

    // The station.
    virtual unsigned int GetStation() const { return station_; }
    // Be ready for null: station_ starts at 0, which stands for no item.
    virtual CComboItem* GetStationItem() const { return GetItemByPosition(station_); }
    // The list calls StationChanged separately after this to report a move, and calls this alone
    // to put the old station back.
    virtual void SetStation(unsigned int position, bool redraw);
    virtual bool UpdateStringPos();
    virtual CString PosToString(unsigned int position) const;
    virtual unsigned int StringToPos(const CString& text) const;
    // Reads station_ directly and isn't virtual, so an override of GetStation has no effect on it.
    unsigned int GetListSelection() const { return station_; }
    void SetListSelection(unsigned int position, bool redraw);

    // Items.
    virtual unsigned int ItemCount() const { return unsigned(items_.size()); }
    virtual CComboItem* GetItemByIndex(unsigned int index) const;
    // Positions count from 1 like the station, so the list asks for its row number plus 1: row 0
    // is position 1.
    virtual CComboItem* GetItemByPosition(unsigned int position) const;
    virtual unsigned int ItemToIndex(const CComboItem& item) const;
    virtual unsigned int ItemToPosition(const CComboItem& item) const;
    virtual bool IsItemEnabled(unsigned int position) const;
    virtual bool IsItemDivider(unsigned int position) const;
    virtual bool IsItemSelectable(unsigned int position) const;
    virtual CString GetItemText(unsigned int position) const;
    virtual void* GetItemData(unsigned int position) const;
    virtual void SetItemText(unsigned int position, const CString& text, bool redraw);
    virtual void SetItemEnabled(unsigned int position, bool on, bool redraw);
    virtual void SetItemData(unsigned int position, void* data);
    // position goes in and out: the list moves to the value left in it, and only on true. Up and
    // End pass backward as true, Down and Home as false. An override must cope with values outside
    // the list: Down on the last of 5 items passes 6, and End on an empty list passes 0.
    virtual bool ConfirmNudgePosition(unsigned int& position, bool backward);
    virtual void AppendItem(CComboItem* item, bool update, bool redraw);
    virtual void PrependItem(CComboItem* item, bool update, bool redraw);
    virtual void InsertItem(CComboItem* item, unsigned int position, bool update, bool redraw);
    virtual void RemoveItem(unsigned int position, bool update, bool redraw);
    virtual void RemoveAllItems(bool update, bool redraw);
    virtual void UpdateItems(bool redraw);
    virtual void UpdateItem(unsigned int position, bool redraw);
    void AppendTextItem(const CString& text, bool update, bool redraw);
    void PrependTextItem(const CString& text, bool update, bool redraw);
    void InsertTextItem(const CString& text, unsigned int position, bool update, bool redraw);
    void AppendDivider(bool update, bool redraw);
    void PrependDivider(bool update, bool redraw);
    void InsertDivider(unsigned int position, bool update, bool redraw);

    // Geometry.
    virtual CRectL GetItemFrame() const;
    // Also sets the size of the list's rows, so a change here alters the height of the popup
    // window.
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    // A minimum for the popup, which is never narrower than the box: 0 with a box 120 wide gives a
    // list 120 wide.
    virtual int GetListWidth() const { return listWidth_; }
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;

    // Focus and editing.
    CMessenger* GetDefaultBullseye() override;
    CMessenger* GetRetireBullseye() override;
    virtual bool CanPaste();
    virtual void DoCut();
    virtual void DoCopy();
    virtual void DoPaste();
    virtual void DoClear();
    bool HandleMenu(const CMenuMessage& message) override;
    bool HandleCommand(const CCommandMessage& message) override;
    virtual void DoEditOn();
    // Empty, so an override has no need to call it.
    virtual void DoEditOff() {}
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    virtual void Changed();
    virtual bool Entered();
    virtual bool SendEnteredCommand();
    // As the list calls it, start is the station at opening and old the one just left. Opening at
    // 2 and dragging over 3 to 4 reports (2, 2, 3) and (2, 3, 4) with tracking true, then (2, 2,
    // 4) with tracking false on release. Pointer moves pass post as false.
    virtual void StationChanged(unsigned int start, unsigned int old, unsigned int now, bool tracking, bool post);
    virtual bool IsPassKey(const CKeyboardMessage& m);
    virtual bool IsValidKey(const CKeyboardMessage& m);
    virtual bool PreprocessKey(const CKeyboardMessage& m, bool& passOn);

    void AdjustView(const CRectL& delta) override;
    void Draw(const CViewState& s) override;
    void SetCursor(const CMouseState& m) override;
    void Click(const CMouseClick& click) override;
    // Also runs while the list is down: the list offers it the keys it has no use for and takes
    // true to mean handled.
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    void DestructPane() override;
    void SetFont(const CFont& font) override;

    const CFont& Font() const { return font_; }
    // Fills in a copy, whereas Font returns a reference that follows later changes and lives only
    // as long as the box.
    void GetFont(CFont& font) const { font = font_; }
    bool IsListDropped() const { return listDropped_; }
    bool IsFocused() const { return focused_; }
    int GetMaxItems() const { return maxItems_; }
    int GetMaxCharacters() const { return maxCharacters_; }
    unsigned int GetComboFlags() const { return comboFlags_; }
    // Like GetPopdown, can return null, as both pointers start out null.
    CComboEdit* GetEditField() const { return edit_; }
    CComboPopdown* GetPopdown() const { return popdown_; }
    // The window's port, or an offscreen one before the combo box has a window.
    CSystemPort& MeasuringPort() const;

private:
    void Construct();
    void Measure(const CComboItem& item);
    void SendReason(int reason);
    void Nudge(bool backward);
    void ClosePopdown();

    std::vector<CComboItem*> items_;
    unsigned int comboFlags_ = 0;
    // A number and not a pointer, so inserting an item ahead of it makes the same number stand for
    // a different item.
    unsigned int station_ = 0;
    // Limits the rows visible at once, not the number of items: 40 items show 32 rows and the rest
    // by scrolling.
    int maxItems_ = 32;
    int maxCharacters_ = 0;
    bool focused_ = false;
    int listWidth_ = 0;
    CFont font_;
    CComboEdit* edit_ = nullptr;
    CComboPopdown* popdown_ = nullptr;
    bool listDropped_ = false;
};

} // namespace Kalvex
