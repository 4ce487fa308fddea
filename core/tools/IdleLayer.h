#pragma once
// A layer whose trackers need time while the mouse stands still: while one of
// its idle trackers exists the platform view delivers periodic idle callbacks,
// which the layer hands to that tracker.
#include "core/tools/Layer.h"

namespace Tavolin {

class IdleTracker;
class LayeredView;

class IdleLayer : public Layer {
public:
    IdleLayer(LayerType type, bool enabled, LayeredView* view);

    void DoProcessIdleTime() override;

    // With a tracker: asks for idle callbacks every 100 ms and makes it the
    // current idle tracker (none is ignored). Disabling stops the callbacks
    // and clears the current idle tracker, whichever tracker is given.
    void EnableIdler(bool enable, IdleTracker* tracker);

    IdleTracker* GetIdleTracker() const { return idleTracker_; }

protected:
    LayeredView* layeredView_;

private:
    IdleTracker* idleTracker_ = nullptr;
};

} // namespace Tavolin
