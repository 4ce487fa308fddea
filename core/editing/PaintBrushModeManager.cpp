#include "core/editing/PaintBrushModeManager.h"

namespace Tavolin {

PaintBrushModeManager::PaintBrushModeManager(Document* document, RGBColor const& color)
    : BrushModeManager(document), mColor(color)
{
}

PaintBrushModeManager::~PaintBrushModeManager() = default;

} // namespace Tavolin
