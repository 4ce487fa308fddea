#pragma once
// A switch pane with a row of tabs above its content, one per case: the default
// look has text tabs as wide as their titles, the icon bar fixed icon tabs with the
// selected title in a band below. A click on a tab selects its case and reports it;
// the selected tab may offer a flyout menu from a box at the row's right end. A
// case that is not a tabbed pane has no tab: it is never shown, drawn or hit.
#include <vector>

#include "framework/controls/drawn/CSwitchPane.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CRegion.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CContext;
class CMenu;
class CTabbedFrame;
class CTabbedPane;

enum ETabStyle : int { kTabStyle_Default = 0, kTabStyle_IconBar = 1 };

struct TabMetrics {
    int tabHeight = 0;
    int firstLeft = 0;
    int rightReserve = 0;
    int tabTop = 0;
    int unused4 = 0;
    int unused5 = 0;
    int unused6 = 0;
    int squeezeStep = 0;
    int unused8 = 0;
    int labelMargin = 0;
    int minimumWidth = 0;
    int overlap = 0;
};

template <>
class CPaneBuilder<CTabbedPane> : public CPaneBuilder<CCasePane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CCasePane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

template <>
class CPaneBuilder<CTabbedFrame> : public CPaneBuilder<CSwitchPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSwitchPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CTabbedPane : public CCasePane {
public:
    CTabbedPane(CView& parent, CExpressView& layout);
    CTabbedPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CString& title, bool tabVisible);
    CTabbedPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CString& title, const CIconSet& icon, bool tabVisible);
    ~CTabbedPane() override;
    static CPaneBuilder<CTabbedPane>* GetBuilder();

    void SetTip(const CMouseState& m) override;
    void CalcTipRect(CTip& tip, CRectL& r) override;

    virtual const CIconSet& GetIcon() const { return icon_; }
    virtual void SetIcon(const CIconSet& icon) { icon_ = icon; }
    virtual CMenu* GetFlyoutMenu() { return flyout_; }
    virtual void SetFlyoutMenu(CMenu* menu) { flyout_ = menu; }
    virtual void SetDefaultTips();

    // Hiding the tab hides the pane too; showing it leaves the pane as it is.
    void SetTabVisible(bool visible);
    bool IsTabVisible() const { return tabVisible_; }
    // In the frame's coordinates, written by the frame's tab layout.
    const CRectL& TabRect() const { return tabRect_; }
    const CRegion& TabRegion() const { return tabRegion_; }
    void SetTabRect(const CRectL& r) { tabRect_ = r; }
    void SetTabRegion(const CRegion& r) { tabRegion_ = r; }

private:
    CMenu* flyout_ = nullptr;
    CIconSet icon_;
    CRectL tabRect_;
    CRegion tabRegion_;
    bool tabVisible_ = true;
};

class CTabbedFrame : public CSwitchPane {
public:
    enum : unsigned int { kPopupPressed = 0x2, kPopupRollover = 0x4 };

    CTabbedFrame(CView& parent, CExpressView& layout);
    CTabbedFrame(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, const CFont& unselectedFont, const CFont& selectedFont, CObjID caseID);
    CTabbedFrame(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, ETabStyle style, const CFont& unselectedFont, const CFont& selectedFont, CObjID caseID);
    ~CTabbedFrame() override;
    static CPaneBuilder<CTabbedFrame>* GetBuilder();

    void GetInterior(CRectL& r, unsigned int part) const override;
    CBrush GetEraser(CPointL* origin) const override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void SetTip(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;

    virtual unsigned int TabCount() const { return GetCaseCount(); }
    virtual unsigned int VisibleTabCount() const;
    // Null for an index without a case, or a case that is not a tabbed pane.
    virtual CTabbedPane* GetTabPane(unsigned int index) const;
    virtual CTabbedPane* GetSelectedPane() const;
    virtual unsigned int GetSelectedIndex() const { return GetCaseIndex(); }
    virtual void GetInnerBounds(CRectL& r) const;
    virtual void GetFlyoutBox(CRectL& r) const;
    virtual void SelectID(CObjID id);
    virtual void SelectIndex(unsigned int index);
    virtual void SelectPane(CTabbedPane* pane);
    virtual void SetTabVisibleID(CObjID id, bool visible);
    virtual void SetTabVisibleIndex(unsigned int index, bool visible);
    virtual void SetTabVisiblePane(CTabbedPane* pane, bool visible);
    virtual void InvalidateTabGraphics() { cachedInner_ = CRectL(); }
    virtual void UpdateTabGraphics(bool force);
    virtual void DrawTab(CTabbedPane& pane, const CRegion& region, bool selected, bool hasFlyout);
    virtual void DrawTabHeader(const CRegion& region);
    virtual void DrawTabBody(const CRegion& region);
    // The selected font first, the reverse of the constructors.
    virtual void SetFont(const CFont& selectedFont, const CFont& unselectedFont);
    virtual CTabbedPane* PointToTab(const CPointD& p);
    virtual void SetTabRollover(unsigned int index, bool now);
    virtual void HandleTabRollover(const CMouseState& m);
    virtual void GetPopupState(CFlags<unsigned int>& flags) const { flags = popupState_; }
    virtual void SetPopupState(CFlags<unsigned int> flags, bool now);
    virtual void HandlePopupRollover(const CMouseState& m);
    virtual void HandleTabClick(const CMouseClick& c, CTabbedPane& pane);
    virtual void HandleFlyoutClick(const CMouseClick& c, CMenu& menu);
    virtual void ClickTabHeader(const CMouseClick& c);

    static void CalculateMetrics(CContext& context, ETabStyle style, const CFont& font, TabMetrics& metrics);
    // The strip's height before any pane exists: the builder's and the metrics' rule.
    static int LargeTabsHeight();

    ETabStyle GetTabStyle() const { return style_; }
    const TabMetrics& GetMetrics() const { return metrics_; }
    CTabbedPane* GetPressedTab() const { return pressed_; }
    unsigned int GetRolloverIndex() const { return rollover_; }

private:
    void InitTabs();
    bool IsIconBar() const { return style_ == kTabStyle_IconBar; }
    // The visible selected tab, or null.
    CTabbedPane* VisibleSelected() const;
    // The stacking of the tabs: the order in which they are drawn, last on top.
    void StackOrder(std::vector<CTabbedPane*>& out, CTabbedPane*& selected) const;
    // The topmost visible tab whose region holds the point.
    CTabbedPane* HitTab(const CPointL& p) const;
    void DrawDefaultHeader(CSystemPort& port);
    void DrawIconBarHeader(CSystemPort& port);
    void DrawDefaultTab(CSystemPort& port, CTabbedPane& pane, bool selected, bool hasFlyout);
    void DrawIconBarTab(CSystemPort& port, CTabbedPane& pane, bool selected);
    bool HasOwnBackground() const;
    bool InFlyoutBox(const CPointL& p) const;

    ETabStyle style_ = kTabStyle_Default;
    CFont unselectedFont_;
    CFont selectedFont_;
    TabMetrics metrics_;
    CRectL cachedInner_;
    CTabbedPane* pressed_ = nullptr;
    unsigned int rollover_ = 0;
    CFlags<unsigned int> popupState_;
};

} // namespace Kalvex
