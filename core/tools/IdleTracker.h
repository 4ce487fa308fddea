#pragma once
// A tracker that works in idle time: from construction to destruction its
// layer receives idle callbacks and passes them to ProcessIdleTime.
#include "core/tools/Tracker.h"

namespace Tavolin {

class IdleLayer;

class IdleTracker : public Tracker {
public:
    // The layer must not be null (std::invalid_argument).
    IdleTracker(IdleLayer* layer, LayeredView* view);
    ~IdleTracker() override;

    // True when nothing is left to do in idle time.
    virtual bool ProcessIdleTime() = 0;

protected:
    IdleLayer* idleLayer_;
};

} // namespace Tavolin
