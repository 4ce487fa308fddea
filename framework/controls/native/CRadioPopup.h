#pragma once
// The framework's popup list: a pane over one native popup button showing one
// choice, the station (a 1-based item position, 0 for none), out of a list of
// items. A user's pick is reported up the supervisor chain as a value message over
// unsigned int; with report-all every pick is, else only changes. The popup keeps
// its own items and mirrors text, enabled state and dividers into a native menu of
// its own; it draws its closed face itself, handles no keys and takes no focus on
// a click.
#include <memory>
#include <vector>

#include "framework/controls/native/CSystemControl.h"
#include "framework/foundation/CObjID.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CFontMetrics;
class CRadioPopup;
class CSystemPort;
class CWindow;

enum : unsigned int { kRadio_NoOptions = 0, kRadio_CustomItems = 1, kRadio_ReportAll = 2 };

class CRadioPopupItem {
public:
    enum : unsigned int { kDisabled = 0x1, kDivider = 0x2 };

    CRadioPopupItem(CRadioPopup& popup, const CString& text, CFlags<unsigned int> flags, int indent, void* data);
    CRadioPopupItem(CRadioPopup& popup, const CString& text, const CIconSet& icon, CFlags<unsigned int> flags,
                    int indent, int iconSpace, void* data);
    // A divider: empty text.
    CRadioPopupItem(CRadioPopup& popup, CFlags<unsigned int> flags, void* data);
    virtual ~CRadioPopupItem();
    CRadioPopupItem(const CRadioPopupItem&) = delete;
    CRadioPopupItem& operator=(const CRadioPopupItem&) = delete;

    virtual void SetText(const CString& text, bool redraw);
    virtual void SetEnabled(bool enabled, bool redraw);
    virtual void SetIcon(const CIconSet& icon, bool redraw);
    virtual void SetIconSpace(int space, bool redraw);
    virtual void SetIndent(int indent, bool redraw);
    virtual void SetUserData(void* data) { data_ = data; }

    const CString& GetText() const { return text_; }
    CFlags<unsigned int> GetFlags() const { return flags_; }
    bool IsEnabled() const { return !flags_.IsSet(kDisabled); }
    bool IsDivider() const { return flags_.IsSet(kDivider); }
    bool IsSelectable() const { return !flags_.IsSet(kDisabled) && !flags_.IsSet(kDivider); }
    const CIconSet* GetIcon() const { return icon_.get(); }
    int GetIndent() const { return indent_; }
    int GetIconSpace() const { return iconSpace_; }
    void* GetUserData() const { return data_; }

private:
    void Changed(bool redraw);

    CRadioPopup& popup_;
    CFlags<unsigned int> flags_;
    CString text_;
    std::unique_ptr<CIconSet> icon_;
    int indent_ = 0;
    int iconSpace_ = 0;
    void* data_ = nullptr;
};

// Open sizes: 14 + "pad_width" + 32 wide, the control font's height + 6 (+ 2 above
// the small system size) + "pad_height" high; a bottom cushion of at least 1.
template <>
class CPaneBuilder<CRadioPopup> : public CPaneBuilder<CSystemControl> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemControl>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CRadioPopup : public CSystemControl {
public:
    // From a layout: "max_items", "radio_options" and its booleans.
    CRadioPopup(CView& parent, CExpressView& layout);
    CRadioPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CFont& font);
    CRadioPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CFlags<unsigned int> radioOptions, const CFont& font, int maxItems);
    ~CRadioPopup() override;

    static CPaneBuilder<CRadioPopup>* GetBuilder();
    // The pane reaches 2 points beyond the native control on every side.
    static CRectL MakeCushion() { return CRectL(2, 2, 2, 2); }
    static int DefaultWidth();
    static int DefaultHeight(const CFontMetrics& m, bool small);
    static CRectL DefaultOutset() { return CRectL(2, 2, 3, 4); }

    void BackingScaleFactorChanged() override {}
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void DestructPane() override;
    void HandleAction(ETrackAction action, TTrackData& data, void* ref, short part) override;

    virtual unsigned int GetStation() const { return station_; }
    virtual CRadioPopupItem* GetStationItem() const { return GetItemByPosition(station_); }
    // Capped at the item count; sends nothing.
    virtual void SetStation(unsigned int station, bool redraw);

    virtual unsigned int ItemCount() const { return unsigned(items_.size()); }
    virtual CRadioPopupItem* GetItemByIndex(unsigned int index) const;
    virtual CRadioPopupItem* GetItemByPosition(unsigned int position) const;
    virtual unsigned int ItemToIndex(const CRadioPopupItem* item) const;
    virtual unsigned int ItemToPosition(const CRadioPopupItem* item) const;

    virtual bool IsItemEnabled(unsigned int position) const;
    virtual bool IsItemDivider(unsigned int position) const;
    virtual bool IsItemSelectable(unsigned int position) const;
    virtual CString GetItemText(unsigned int position) const;
    virtual void* GetItemData(unsigned int position) const;
    virtual void SetItemText(unsigned int position, const CString& text, bool redraw);
    virtual void SetItemEnabled(unsigned int position, bool enabled, bool redraw);
    virtual void SetItemData(unsigned int position, void* data);

    // The popup owns the items it is given; a null item is ignored.
    virtual void AppendNewItem(CRadioPopupItem* item, bool update, bool redraw);
    virtual void PrependNewItem(CRadioPopupItem* item, bool update, bool redraw);
    virtual void InsertNewItem(CRadioPopupItem* item, unsigned int position, bool update, bool redraw);
    virtual void RemoveItem(unsigned int position, bool update, bool redraw);
    virtual void RemoveAllItems(bool update, bool redraw);
    virtual void UpdateItems(bool redraw);
    virtual void UpdateItem(unsigned int position, bool redraw);

    virtual void SetMinDropdownWidth(int) {}
    virtual void StationChanged(unsigned int first, unsigned int old, unsigned int station, bool interim, bool post);

    virtual int HandleMenuBeginTracking(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuEndTracking(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuChangeTrackingMode(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuOpening(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuClosed(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuTargetItem(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuMatchKey(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuEnableItems(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleMenuDispose(THandlerInfo& i) { return HandleDefaultMenuEvent(i); }
    virtual int HandleDefaultMenuEvent(THandlerInfo&) { return CProcess::kEventNotHandled; }
    virtual int HandleMenuEvent(THandlerInfo&) { return CProcess::kEventNotHandled; }

    void AppendItem(const CString& text, bool update, bool redraw);
    void InsertItem(const CString& text, unsigned int position, bool update, bool redraw);
    void PrependItem(const CString& text, bool update, bool redraw);
    void AppendTextItem(const CString& text, void* data, bool enabled, bool update, bool redraw);
    void InsertTextItem(const CString& text, unsigned int position, void* data, bool enabled, bool update, bool redraw);
    void PrependTextItem(const CString& text, void* data, bool enabled, bool update, bool redraw);
    void AppendDivider(bool update, bool redraw);
    void InsertDivider(unsigned int position, bool update, bool redraw);
    void PrependDivider(bool update, bool redraw);

    // True when visible and the control rectangle, its bottom one point higher,
    // meets the visible region.
    bool HitTest() const;
    void PopupSelectionChanged();
    unsigned int GetListSelection() const;
    void SetListSelection(unsigned int selection, bool redraw);
    bool IsListDropped() const { return false; }
    // The closed face into the port, over rect (in the port's coordinates); the view
    // places the painter when the port is the window's.
    void DrawFace(CSystemPort& port, const CRectL& rect, const CView* view, bool pressed, bool enabled, bool focused);
    void DrawButton(bool pressed, bool enabled, bool focused);

    CFlags<unsigned int> GetRadioOptions() const { return options_; }
    int GetMaxItems() const { return maxItems_; }
    CMenuID GetMenuID() const { return menuID_; }
    // The menu name made from an object id: "kalvexradiopopup_" and a letter per hex digit.
    static CString MenuName(CObjID id);

protected:
    void Construct();

private:
    void Setup();
    void SelectNative(unsigned int station, bool redraw);

    std::vector<std::unique_ptr<CRadioPopupItem>> items_;
    CFlags<unsigned int> options_;
    unsigned int station_ = 0;
    int maxItems_ = 32;
    CMenuID menuID_;
};

} // namespace Kalvex
