#include "core/editing/PaintBrushModeManager.h"

namespace Tavolin {

PaintBrushModeManager::PaintBrushModeManager(Document* document, RGBColor const& color)
    : BrushModeManager(document), mColor(color), mColorBroadcaster(std::make_unique<Broadcaster<RGBColor const&>>())
{
}

PaintBrushModeManager::~PaintBrushModeManager() = default;

void PaintBrushModeManager::SetCurrentBrushColor(RGBColor const& color)
{
    if (color == mColor)
        return;
    mColor = color;
    mColorBroadcaster->BroadcastMessage(mColor);
}

void PaintBrushModeManager::RegisterForBrushColor(Listener<RGBColor const&>* listener)
{
    mColorBroadcaster->AddListener(listener);
}

} // namespace Tavolin
