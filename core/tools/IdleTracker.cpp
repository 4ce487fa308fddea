/*
 * Ties registration with the idle layer to the tracker's lifetime: the constructor enables the
 * callbacks and the destructor disables them, so the layer must outlive the tracker.
 */
#include "core/tools/IdleTracker.h"

#include "core/tools/IdleLayer.h"

#include <stdexcept>

namespace Tavolin {

namespace {

IdleLayer* Required(IdleLayer* layer)
{
    if (layer == nullptr)
        throw std::invalid_argument("An idle tracker needs its layer. (IdleTracker)");
    return layer;
}

} // namespace

// The null check runs in the initialiser list, so a throw comes before registration and the
// destructor never runs.
IdleTracker::IdleTracker(IdleLayer* layer, LayeredView* view) : Tracker(view), idleLayer_(Required(layer))
{
    idleLayer_->EnableIdler(true, this);
}

IdleTracker::~IdleTracker()
{
    idleLayer_->EnableIdler(false, this);
}

} // namespace Tavolin
