#pragma once
// The common base of the native push, check and radio buttons: a native control
// pane joined with the button model. Hot keys, simulated presses and the partner's
// action all arrive at one ButtonClicked; unselected radio buttons stay out of the
// tab order.

#include <cstdint>

#include "framework/controls/native/CButtonControl.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

class CSystemButton;

// Abstract: measures as a native control pane and builds nothing.
template <>
class CPaneBuilder<CSystemButton> : public CPaneBuilder<CSystemControl> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemControl>(className) {}
    CView* Build(CView&, CExpressView&) override { return nullptr; }
};

class CSystemButton : public CSystemControl, public CButtonControl {
public:
    CSystemButton(CView& parent, CExpressView& layout, const CRectL& outset, const CFont& font, EButtonKind kind);
    static CPaneBuilder<CSystemButton>* GetBuilder();
    CSystemButton(CView& parent, const CRectL& frame, const CRectL& outset, CFlags<unsigned int> options,
                  CFlags<unsigned int> binding, CObjID id, const CFont& font, EButtonKind kind);
    ~CSystemButton() override;

    CObjID ID() const override { return CSystemControl::ID(); }
    void ID(CObjID id) override { CSystemControl::ID(id); }
    // Every press arrives here; the concrete buttons change their value and report it.
    virtual void ButtonClicked(const CKeyboardMod&, const CSystemTime&) {}
    bool SimulatePress() override;

    bool CanTabStop() const override;
    void Draw(const CViewState& s) override { CSystemControl::Draw(s); }
    bool HandleHotKey(const CKeyboardMessage&) override { return SimulatePress(); }
    void SetTitle(const CString& title) override;
    void HandleAction(ETrackAction action, TTrackData& data, void* context, short part) override;

    static void StartIgnoringSpacebar();
    static void StopIgnoringSpacebar();
    static std::uint32_t IgnoringSpacebar() { return gIgnoreSpacebar; }

private:
    static inline std::uint32_t gIgnoreSpacebar = 0;
};

} // namespace Kalvex
