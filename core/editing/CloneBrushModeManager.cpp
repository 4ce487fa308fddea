#include "core/editing/CloneBrushModeManager.h"

namespace Tavolin {

CloneBrushModeManager::CloneBrushModeManager(Document* document) : BrushModeManager(document) {}

CloneBrushModeManager::~CloneBrushModeManager() = default;

} // namespace Tavolin
