#pragma once
// The brush manager of the paint brush (tool 9): it paints its current colour.
#include "core/editing/BrushModeManager.h"
#include "core/images/ImagePixel.h"

namespace Tavolin {

class PaintBrushModeManager : public BrushModeManager {
public:
    PaintBrushModeManager(Document* document, RGBColor const& color);
    ~PaintBrushModeManager() override;

    RGBColor const& GetCurrentBrushColor() const { return mColor; }

private:
    RGBColor mColor;
};

} // namespace Tavolin
