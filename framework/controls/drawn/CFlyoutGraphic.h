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
    CFlyoutGraphic(EButtonState state, EControlSize size) : fState(state), fSize(size) {}
    CFlyoutGraphic(const CRectL& bounds, EButtonState state, EControlSize size)
        : fBounds(bounds), fState(state), fSize(size)
    {}
    CFlyoutGraphic(const CFlyoutGraphic&) = default;
    ~CFlyoutGraphic() override = default;

    void Draw(CSystemPort& port) const override;

    static int DefaultWidth(EControlSize size) { return size == kControlSize_Small ? 14 : 18; }
    static int DefaultHeight(EControlSize size) { return size == kControlSize_Small ? 7 : 13; }

    const CRectL& GetBounds() const { return fBounds; }
    void SetBounds(const CRectL& r) { fBounds = r; }
    EButtonState GetState() const { return fState; }
    void SetState(EButtonState s) { fState = s; }
    EControlSize GetSize() const { return fSize; }

private:
    CRectL fBounds;
    EButtonState fState;
    EControlSize fSize;
};

} // namespace Kalvex
