#pragma once
// Tab docking: a dock shows a header with a row of tabs, the panel of its selected
// tab and a drag bar; each tab is a tab pane wrapping one of the application's
// panels. Docks live in a tab stack inside a tab enclosure (CTabStack.h,
// CTabEnclosure.h); the panels and the hub that knows where each panel sits are
// the application's.
#include <vector>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CCommandMessage;
class CExpressView;
class CIconSet;
class CMenu;
class CTabDock;
class CTabEnclosure;
class CTabHub;
class CTabPane;
class CTabStack;

enum ETabDrag { kTabDrag_None = 0, kTabDrag_Into = 1, kTabDrag_Above = 2, kTabDrag_Below = 3 };

// The header above and the drag bar below a dock's panel.
constexpr int kTabHeaderHeight = 18;
constexpr int kTabBarHeight = 7;
constexpr int kTabDockExtra = kTabHeaderHeight + kTabBarHeight;
constexpr int kTabMinWidth = 24;
// A tab is its label's width and this much: room for the label and the tab's ends.
constexpr int kTabLabelExtra = 23;
constexpr int kTabDefaultPanelWidth = 206;
constexpr int kTabDefaultPanelHeight = 96;
constexpr int kTabLargest = 2147483647;

// The bases of the ids of tab panes, stacks and docks, 100 each.
CObjID TabPaneIDBase();
CObjID TabStackIDBase();
CObjID TabDockIDBase();
// base + index while the index stays inside the block; otherwise the current id.
CObjID TabBlockID(CObjID base, unsigned int index, CObjID current);

// One panel of the application. The tab classes read the data members directly and
// call the operations; the setters keep the members current.
class CTabPanel {
public:
    virtual ~CTabPanel() = default;

    virtual void GetTabLabel(CString& label) const = 0;
    virtual CString TabLabel() const = 0;
    // Null without a flyout menu.
    virtual CMenu* GetTabMenu() const { return nullptr; }
    virtual void SetTabPane(CTabPane* pane) { tabPane = pane; }
    // A pane taken out of its dock without being destroyed, for the panel to keep.
    virtual void HoldTabPane(CTabPane* pane) = 0;
    virtual void SetPanelDockIndex(unsigned int index) { dockIndex = index; }
    virtual void SetPanelTabIndex(unsigned int index) { tabIndex = index; }
    virtual void SetPanelPosition(unsigned int enclosure, unsigned int dock, unsigned int tab) = 0;
    virtual void SetPanelSelected(bool selected) { flags.Set(kSelected, selected); }
    virtual void StorePanelSize(const CPointL& size) { panelSize = size; }
    virtual void StoreSizeInfo(const CPointL& size, const CPointL& minimum, const CPointL& maximum)
    {
        panelSize = size;
        minSize = minimum;
        maxSize = maximum;
    }
    virtual CTabPane* MakeTabPane(CTabDock& dock);

    enum : unsigned int { kSelected = 1 };

    CTabPane* tabPane = nullptr;
    CPointL panelSize;
    CPointL minSize;
    CPointL maxSize;
    CFlags<unsigned int> flags;
    unsigned int dockIndex = 0;
    unsigned int tabIndex = 0;
};

template <>
class CPaneBuilder<CTabPane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void SetGlobals(CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CTabPane : public CPane {
public:
    CTabPane(CView& parent, CExpressView& layout);
    CTabPane(CView& parent, CExpressView& layout, CTabPanel& panel);
    CTabPane(CTabPanel& panel, CTabDock& dock, CFlags<unsigned int> options);
    ~CTabPane() override;

    static CPaneBuilder<CTabPane>* GetBuilder();

    virtual void SetDock(CTabDock* dock);
    virtual void SetTabIndex(unsigned int index);
    virtual void Select();
    virtual void RecordPanelSize();

    void InitializeView() override {}
    void AdjustView(const CRectL& delta) override;
    void DestructPane() override;

    bool IsFirstTab() const { return tabIndex_ == 0; }
    bool IsLastTab() const;
    bool IsOnlyTabInDock() const;
    bool IsOnlyTabInEnclosure() const;

    CTabHub* GetHub() const { return hub_; }
    CTabPanel* GetPanel() const { return panel_; }
    CTabDock* GetDock() const { return dock_; }
    unsigned int GetTabIndex() const { return tabIndex_; }
    const CRectL& GetTabRect() const { return tabRect_; }
    const CRegion& GetTabRegion() const { return tabRegion_; }
    void SetTabShape(const CRectL& rect, const CRegion& region)
    {
        tabRect_ = rect;
        tabRegion_ = region;
    }

private:
    // The layout's client data is the panel, which may be null.
    CTabPane(CView& parent, CExpressView& layout, CTabPanel* panel);
    void Adopt(CView& parent, CTabPanel* panel, const CExpressView* layout);

    CTabHub* hub_ = nullptr;
    CTabPanel* panel_ = nullptr;
    CTabDock* dock_ = nullptr;
    unsigned int tabIndex_ = 0;
    CRectL tabRect_;
    CRegion tabRegion_;
};

class CTabDock : public CPane {
public:
    // Popup-state values.
    enum : unsigned int { kPopupPressed = 2, kPopupOver = 4 };

    CTabDock(CTabStack& stack, const CRectL& bounds, CFlags<unsigned int> options, unsigned int index);
    ~CTabDock() override;

    virtual void SetDockIndex(unsigned int index);
    virtual unsigned int TabCount() const { return static_cast<unsigned int>(tabs_.size()); }
    virtual CTabPane* GetTab(unsigned int i) const { return tabs_[i]; }
    virtual CTabPane* SelectedTab() const { return selected_; }
    virtual void SetSelectedTab(CTabPane* tab);
    virtual void DockExtra(CRectL& extra) const;
    virtual CRectL PanelBounds(int width, int height) const;
    virtual void GetPanelSize(int& width, int& height) const;
    virtual void SetPanelSize(int width, int height);
    virtual bool GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const;
    virtual CTabPane* InsertTab(unsigned int index, CTabPanel& panel);
    virtual CTabPane* AppendTab(CTabPanel& panel) { return InsertTab(TabCount(), panel); }
    virtual CTabPane* PrependTab(CTabPanel& panel) { return InsertTab(0, panel); }
    virtual bool RemoveTab(unsigned int index, bool keep);
    virtual void InvalidateTabGraphics() { headerCache_ = CRectL(0, 0, 0, 0); }
    virtual void UpdateTabGraphics();
    virtual bool IsCollapsed() const { return collapsed_; }
    virtual bool IsExpanding() const { return expanding_; }
    virtual void Collapse();
    virtual void Expand();
    virtual void SetCollapsed(bool collapsed);
    virtual void ToggleCollapsed() { SetCollapsed(!IsCollapsed()); }
    virtual CRectL GetPopupBox() const;
    virtual void DrawTab(CTabPane& tab, const CRegion& region, bool front, bool flyout);
    virtual void DrawTabHeader(const CRegion& region);
    virtual void DrawTabBody(const CRegion& region);
    virtual void DrawDragBar(const CRegion& region);
    virtual void GetPopupState(CFlags<unsigned int>& state) const { state = popupState_; }
    virtual void SetPopupState(CFlags<unsigned int> state, bool now);
    virtual void HandlePopupRollover(const CMouseState& mouse);
    virtual void HandleTabClick(const CMouseClick& click, CTabPane& tab);
    virtual void HandlePopupClick(const CMouseClick& click, CMenu& menu);
    virtual void ClickTabHeader(const CMouseClick& click, unsigned int count);
    virtual void ClickDragBar(const CMouseClick& click, unsigned int count);
    virtual void ClickDock(const CMouseClick& click, unsigned int count);

    // Overrides.
    void GetInterior(CRectL& r, unsigned int which) const override;
    CBrush GetEraser(CPointL* origin) const override;
    CFont LabelFont() const override;
    CFont BoldLabelFont() const override;
    CFont ControlFont() const override;
    CFont PushButtonFont() const override;
    void DrawView(const CViewState& s) override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMove(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMoveContextual(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override { ClickDock(c, 1); }
    bool MultiClick(const CMouseClick& c, unsigned int count) override;
    CView* DragTarget(CDrop& drop) override;
    void DragEnter(CDrop& drop) override;
    void DragMove(CDrop& drop) override;
    void DragLeave(CDrop& drop) override;
    void DragDrop(CDrop& drop) override;
    void DestructPane() override;
    bool HandleCommand(const CCommandMessage& m) override;

    bool IsTopDock() const { return dockIndex_ == 0; }
    bool IsBottomDock() const;
    bool IsOnlyDock() const;
    bool IsOnlyExpandedDock() const;
    bool CanDragBar() const;
    void ResetTabMultiClick();

    CTabHub* GetHub() const { return hub_; }
    CTabStack* GetStack() const { return stack_; }
    CTabEnclosure* GetEnclosure() const;
    unsigned int GetDockIndex() const { return dockIndex_; }
    double GetProportion() const { return proportion_; }
    void SetProportion(double p) { proportion_ = p; }
    CTabPane* PressedTab() const { return pressed_; }
    CTabPane* LastClickedTab() const { return lastClicked_; }
    CTabPane* DragTab() const { return dragTab_; }
    ETabDrag DropMode() const { return dropMode_; }
    CFlags<unsigned int> PopupState() const { return popupState_; }

private:
    void DeleteTabs();
    // The tab drag of this dock's hub that the drop carries, or null.
    CTabPane* TabOfDrag(CDrop& drop) const;
    void DrawDropFeedback();
    CTabPane* HitTab(const CPointL& p, bool& onFlyout);

    CTabHub* hub_ = nullptr;
    CTabStack* stack_ = nullptr;
    unsigned int dockIndex_ = 0;
    double proportion_ = 1.0;
    bool collapsed_ = false;
    bool expanding_ = false;
    std::vector<CTabPane*> tabs_;
    CTabPane* selected_ = nullptr;
    CTabPane* pressed_ = nullptr;
    CTabPane* lastClicked_ = nullptr;
    CRectL headerCache_;
    CTabPane* dragTab_ = nullptr;
    ETabDrag dropMode_ = kTabDrag_None;
    CFlags<unsigned int> popupState_;
};

} // namespace Kalvex
