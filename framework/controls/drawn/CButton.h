#pragma once
// The drawn button with an exchangeable face: it owns one button look chosen by a
// style, hands it the button's state before every drawing and lets it paint the
// face. Model, tracking and messages are the drawn button's; it draws no label, and
// its interior hook is left to the icon buttons.
#include <memory>

#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/controls/drawn/CCustomButton.h"

namespace Kalvex {

class CButton;

template <>
class CPaneBuilder<CButton> : public CPaneBuilder<CCustomButton> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CCustomButton>(className) {}
    // Open sizes from the interior size (the look's default) plus the look's outset.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CButton : public CCustomButton {
public:
    CButton(CView& parent, CExpressView& layout);
    CButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
            CFlags<unsigned int> binding, CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value);
    CButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
            EButtonStyle style, EButtonKind kind, EButtonValue value);
    ~CButton() override;

    static CPaneBuilder<CButton>* GetBuilder();

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    // Releasing the space bar presses a focused button.
    bool HandleKeyboard(const CKeyboardMessage& m) override;
    void DoActivate() override;
    void DoDeactivate() override;
    void DestructPane() override;
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    void DrawInterior(const CRegion&, const CRectL&) override {}

    CButtonGraphic* GetLook() const { return look_.get(); }
    EButtonStyle GetStyle() const { return style_; }
    bool HasFocus() const { return focused_; }

private:
    void AdoptLook(CButtonGraphic* look);

    std::unique_ptr<CButtonGraphic> look_;
    EButtonStyle style_;
    bool focused_ = false;
};

} // namespace Kalvex
