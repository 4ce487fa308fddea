#pragma once
// A pane that pops up a menu when clicked, at a point given as fractions of its
// bounds; it draws nothing, so it can lie over any drawing as a menu hot spot. The
// chosen item's command goes to the pane and climbs its supervisor chain. The click
// steps here serve every control that opens a menu.
#include <functional>

#include "framework/foundation/CFlags.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CExpressView;
class CMenu;
class CMenuPopup;

// The click that opens a control's menu: nothing without a menu, in an inactive
// window, on an unable control, or for the click that closed the menu; otherwise
// the menu opens at the control's point (global) while the control shows pressed,
// and rollover is cleared afterwards, also when the menu throws.
struct CMenuPopupClick {
    std::function<CFlags<unsigned int>()> getState;
    std::function<void(CFlags<unsigned int>, bool)> setState;
    std::function<void(const CRectL&, CPointL&, double&, double&)> calcLocation;
    void Run(CPane& control, CMenu* menu, const CMouseClick& click) const;
};

template <>
class CPaneBuilder<CMenuPopup> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CMenuPopup : public CPane {
public:
    enum : unsigned int { kPressed = 0x2, kRollover = 0x4 };

    CMenuPopup(CView& parent, CExpressView& layout);
    CMenuPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    CMenuPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CMenu* menu);
    ~CMenuPopup() override;

    static CPaneBuilder<CMenuPopup>* GetBuilder();

    virtual void SetMenu(CMenu* menu);
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual void GetState(CFlags<unsigned int>& state) const { state = state_; }
    // Only the pressed and rollover bits are taken.
    virtual void SetState(CFlags<unsigned int> state, bool now);
    virtual bool IsPressLocation(const CPointL& p) const;
    virtual void GetPopupRegion(CRegion& r) const;
    virtual void CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY);

    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }

    CMenu* GetMenu() const { return menu_; }
    CFlags<unsigned int> GetPopupState() const { return state_; }

private:
    void SetRollover(bool on);

    CMenu* menu_ = nullptr;
    CFlags<unsigned int> state_;
    double popupX_ = 0.0, popupY_ = 1.0, menuX_ = 0.0, menuY_ = 0.0;
};

// Where a menu opens over bounds, by fractions of it (truncated).
CPointL PopupPoint(const CRectL& bounds, double fx, double fy);

} // namespace Kalvex
