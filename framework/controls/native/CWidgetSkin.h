#pragma once
// The framework's flat control look: a painter made on the stack inside a control's
// drawing that paints one widget shape into the current view in the theme colours,
// so every control changes colour together with the host's theme. Each operation
// brackets itself; only the outermost bracket saves, translates, clips and restores.

#include <cstdint>

#include "framework/drawing/CColor.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Native {
class GraphicsContext;
}

namespace Kalvex {

class CView;
class CSystemPort;

class CWidgetSkin {
public:
    // Check box states: ticked, mixed, off.
    enum CB_STATE { kCB_On = 0, kCB_Mixed = 1, kCB_Off = 2 };

    CWidgetSkin(const CView* view, const CRectL& viewRect, const CSystemPort* port);
    virtual ~CWidgetSkin() {}
    CWidgetSkin(const CWidgetSkin&) = delete;
    CWidgetSkin& operator=(const CWidgetSkin&) = delete;

    void BeginDrawing(const CRectL& r, const CView* view, const CSystemPort* port);
    void EndDrawing(const CView* view, const CSystemPort* port);
    // Forgets the context without restoring its state.
    void ReleaseResources();

    void CreateRoundedRectPath(const CRectL& r);
    void DrawCapsuleButton(const CRectL& r, bool enabled, bool pressed, bool focused, bool ok, bool rollover);
    void DrawRoundedRectButton(const CRectL& r, bool enabled, bool pressed, bool focused, bool ok, bool rollover);
    void DrawCheckButton(const CRectL& r, CB_STATE state, bool enabled, bool pressed, bool focused);
    void DrawRadioButton(const CRectL& r, bool on, bool enabled, bool pressed, bool focused);
    void DrawDropDown(const CRectL& r, bool enabled, bool pressed, bool focused);
    void DrawPopDownWithFrame(const CRectL& r, int buttonWidth, bool enabled, bool pressed, bool focused);
    void DrawSliderTrack(const CRectL& r);
    void CreateSliderIndicatorPath(const CRectL& r, bool horizontal, bool pointDown);
    void DrawSliderIndicator(const CRectL& r, bool horizontal, bool pointDown);
    void DrawAngleControl(const CRectL& r, CPointL handle);
    void DrawProgressBar(const CRectL& r, float fraction);

    Native::GraphicsContext* Context() const { return context_; }
    unsigned int Depth() const { return depth_; }

private:
    CColor Background() const;
    void SetFill(CColor c, double alpha = -1);
    void SetStroke(CColor c, double alpha = -1);
    void FillRect(const CRectL& r);
    void DropDownColors(bool enabled, bool pressed, bool focused, CColor& fill, CColor& border) const;

    Native::GraphicsContext* context_ = nullptr;
    std::uint32_t depth_ = 0;
    const CView* view_;
    const CSystemPort* port_;
    CRectL currentRect_;
    CRectL viewRect_;
};

} // namespace Kalvex
