#pragma once
// Suspends a marquee manager's selection mask for the length of a scope (a
// deed's redo or undo), also when the scope throws. No manager, no suspension.
#include "core/editing/MarqueeModeManager.h"

namespace Tavolin {

class MaskSuspension {
public:
    explicit MaskSuspension(MarqueeModeManager* marquee) : marquee_(marquee)
    {
        if (marquee_ != nullptr) {
            marquee_->DisableMask();
        }
    }
    ~MaskSuspension()
    {
        if (marquee_ != nullptr) {
            marquee_->EnableMask();
        }
    }
    MaskSuspension(MaskSuspension const&) = delete;
    MaskSuspension& operator=(MaskSuspension const&) = delete;

private:
    MarqueeModeManager* marquee_;
};

} // namespace Tavolin
