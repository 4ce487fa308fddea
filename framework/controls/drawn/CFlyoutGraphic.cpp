#include "framework/controls/drawn/CFlyoutGraphic.h"

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"

namespace Kalvex {

void CFlyoutGraphic::Draw(CSystemPort& port) const
{
    CDrawTools& tools = *CDrawTools::Get();
    const CIconSet& set = size_ == kControlSize_Small ? tools.IconSet_IconTabFlyout() : tools.IconSet_Flyout();
    port.Plot(set.ButtonState(state_), bounds_);
}

} // namespace Kalvex
