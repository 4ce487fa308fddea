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

IdleTracker::IdleTracker(IdleLayer* layer, LayeredView* view) : Tracker(view), mIdleLayer(Required(layer))
{
    mIdleLayer->EnableIdler(true, this);
}

IdleTracker::~IdleTracker()
{
    mIdleLayer->EnableIdler(false, this);
}

} // namespace Tavolin
