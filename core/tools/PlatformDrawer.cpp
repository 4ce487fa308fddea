/*
 * Defines the virtual destructor, through which concrete drawers can be deleted.
 */
#include "core/tools/PlatformDrawer.h"

namespace Tavolin {

PlatformDrawer::~PlatformDrawer() = default;

} // namespace Tavolin
