#pragma once
// Look-driven buttons that show an icon: an icon set drawn centred in the look's
// interior, moved by an offset, with a second set for dark interfaces. The drop-down
// form pops up a menu under itself when clicked and shows a small down arrow at the
// right of its icon; its clicks never run the drawn button's tracker.
#include "framework/controls/drawn/CButton.h"
#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CIconButton;
class CIconButtonDropDown;
class CMenu;

template <>
class CPaneBuilder<CIconButton> : public CPaneBuilder<CButton> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CButton>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

template <>
class CPaneBuilder<CIconButtonDropDown> : public CPaneBuilder<CIconButton> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CIconButton>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CIconButton : public CButton {
public:
    CIconButton(CView& parent, CExpressView& layout);
    CIconButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, const CIconSet& icon, const CPointL& offset,
                EButtonStyle style, EButtonKind kind, EButtonValue value);
    CIconButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CIconSet& icon, const CPointL& offset, EButtonStyle style, EButtonKind kind,
                EButtonValue value);
    ~CIconButton() override;

    static CPaneBuilder<CIconButton>* GetBuilder();

    virtual void SetIcon(const CIconSet& icon, bool redraw);
    virtual void SetIconDBG(const CIconSet& icon, bool redraw);
    virtual void SetIconOffset(const CPointL& offset, bool redraw);
    // The dark set under a dark interface (brightness below 0.47), when there is one.
    virtual const CIconSet& GetBestIconSet();

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void DrawInterior(const CRegion& area, const CRectL& interior) override;

    const CIconSet& GetIcon() const { return icon_; }
    const CPointL& GetIconOffset() const { return offset_; }

protected:
    // The icon of the set for this button's state; an on button shows rollover.
    CIcon StateIcon(const CIconSet& set) const;
    // Plots the icon centred on the point.
    virtual void PlotCentred(CSystemPort& port, const CIcon& icon, const CPointL& centre) const;

private:
    CIconSet icon_;
    CIconSet dark_;
    CPointL offset_;
};

class CIconButtonDropDown : public CIconButton {
public:
    CIconButtonDropDown(CView& parent, CExpressView& layout);
    CIconButtonDropDown(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                        CFlags<unsigned int> binding, CObjID id, const CIconSet& icon, const CPointL& offset,
                        EButtonStyle style, EButtonKind kind, EButtonValue value);
    CIconButtonDropDown(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                        CObjID id, const CIconSet& icon, const CPointL& offset, EButtonStyle style, EButtonKind kind,
                        EButtonValue value);
    ~CIconButtonDropDown() override;

    static CPaneBuilder<CIconButtonDropDown>* GetBuilder();

    virtual void SetMenu(CMenu* menu);
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual void GetDropDownState(CFlags<unsigned int>& state) const { state = GetButtonFlags(); }
    // Only the pressed and rollover bits are taken.
    virtual void SetDropDownState(CFlags<unsigned int> state, bool redraw);
    virtual void GetPopupRegion(CRegion& r) const;
    virtual void CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY);

    void DrawInterior(const CRegion& area, const CRectL& interior) override;
    bool IsPressLocation(const CPointD& p) const override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }

    CMenu* GetMenu() const { return menu_; }

private:
    void SetRollover(bool on);

    CMenu* menu_ = nullptr;
    double popupX_ = 0.0, popupY_ = 1.0, menuX_ = 0.0, menuY_ = 0.0;
    CIconSet arrow_;
    CIconSet darkArrow_;
};

} // namespace Kalvex
