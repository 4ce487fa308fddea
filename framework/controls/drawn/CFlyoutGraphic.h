#pragma once
// The small flyout triangle of a flyout popup, in the icon of its look state; the
// small size has an icon set of its own.
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/drawing/CGraphic.h"
#include "framework/foundation/CRect.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CFlyoutGraphic : public CGraphic {
public:
    CFlyoutGraphic(EButtonState state, EControlSize size) : state_(state), size_(size) {}
    CFlyoutGraphic(const CRectL& bounds, EButtonState state, EControlSize size)
        : bounds_(bounds), state_(state), size_(size)
    {}
    CFlyoutGraphic(const CFlyoutGraphic&) = default;
    ~CFlyoutGraphic() override = default;

    void Draw(CSystemPort& port) const override;

    static int DefaultWidth(EControlSize size) { return size == kControlSize_Small ? 14 : 18; }
    static int DefaultHeight(EControlSize size) { return size == kControlSize_Small ? 7 : 13; }

    const CRectL& GetBounds() const { return bounds_; }
    void SetBounds(const CRectL& r) { bounds_ = r; }
    EButtonState GetState() const { return state_; }
    void SetState(EButtonState s) { state_ = s; }
    EControlSize GetSize() const { return size_; }

private:
    CRectL bounds_;
    EButtonState state_;
    EControlSize size_;
};

} // namespace Kalvex
