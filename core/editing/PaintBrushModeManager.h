#pragma once
// The brush manager of the paint brush (tool 9): it paints its current colour.
#include "core/editing/BrushModeManager.h"
#include "core/images/ImagePixel.h"
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"

#include <memory>

namespace Tavolin {

class PaintBrushModeManager : public BrushModeManager {
public:
    PaintBrushModeManager(Document* document, RGBColor const& color);
    ~PaintBrushModeManager() override;

    RGBColor const& GetCurrentBrushColor() const { return mColor; }
    // Stores and announces a colour that differs from the current one in any byte.
    void SetCurrentBrushColor(RGBColor const& color);
    // The paint-colour listeners (the shell's colour swatch).
    void RegisterForBrushColor(Listener<RGBColor const&>* listener);

private:
    RGBColor mColor;
    std::unique_ptr<Broadcaster<RGBColor const&>> mColorBroadcaster;
};

} // namespace Tavolin
