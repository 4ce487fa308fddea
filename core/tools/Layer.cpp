/*
 * Gives every event and drawing hook a neutral default, so a concrete layer overrides only what it
 * needs.
 */
#include "core/tools/Layer.h"

#include "core/tools/Tracker.h"

namespace Tavolin {

Layer::~Layer() = default;

void Layer::DoImageRect(Rect<double> const&, PlatformDrawer&) const {}

bool Layer::DoDoubleClickAction(EKeyModifiers, Point<double> const&)
{
    return false;
}

std::unique_ptr<Tracker> Layer::DoAcquireTracker(Point<double> const&, bool)
{
    // No tracker means the layered view asks the next layer.
    return nullptr;
}

bool Layer::DoProcessKeyEvent(KeyEvent const&)
{
    return false;
}

void Layer::DoProcessIdleTime() {}

} // namespace Tavolin
