#pragma once
// A menu bar drawn inside a window: a row of menu titles on the window face; a
// click on a title pops its menu up just below it, highlighted while it is open.
// The menus belong to a menu bar the pane shows but does not own.
#include <vector>

#include "framework/drawing/CFont.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CMenuBar;
class CMenuBarPane;

template <>
class CPaneBuilder<CMenuBarPane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CMenuBarPane : public CPane {
public:
    // Item indexes, or -1 for none.
    struct TMenuBarState {
        int rollover = -1;
        int open = -1;
    };

    CMenuBarPane(CView& parent, CExpressView& layout);
    CMenuBarPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, const CFont& menuBarFont, const CFont& menuFont, CMenuBar* menuBar);
    ~CMenuBarPane() override;
    static CPaneBuilder<CMenuBarPane>* GetBuilder();
    static int DefaultWidth() { return 100; }
    static int DefaultHeight() { return 23; }

    virtual void SetMenuBar(CMenuBar* menuBar, bool now);
    virtual void InvalidateMenuBar(bool now);
    virtual CMessenger* GetMenuReceiver() { return nullptr; }
    virtual CRectL GetItemBox(unsigned int index) const;
    virtual CRectL GetItemFrame(unsigned int index) const;
    virtual void RedrawItem(unsigned int index, bool now);
    virtual void GetState(TMenuBarState& state) const { state = state_; }
    virtual void SetState(const TMenuBarState& state, bool now);
    virtual int HitTestItem(const CPointD& p) const;
    virtual void ClearRollover();
    virtual void CheckRollover(const CMouseState& m);
    virtual void UpdateLayout(bool force);

    CBrush GetEraser(CPointL* origin) const override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void SetContextualCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }

    CMenuBar* GetMenuBar() const { return menuBar_; }
    const CFont& GetMenuBarFont() const { return menuBarFont_; }
    const CFont& GetMenuFont() const { return menuFont_; }
    int Unit() const { return unit_; }

private:
    struct Item {
        int x;
        int width;
    };

    CMenuBar* menuBar_ = nullptr;
    CFont menuBarFont_;
    CFont menuFont_;
    std::vector<Item> items_;
    TMenuBarState state_;
    int firstX_ = 0;
    int textTop_ = 0;
    int textHeight_ = 0;
    int unit_ = 0;
    bool laidOut_ = false;
};

} // namespace Kalvex
