#pragma once
// Suspends a marquee manager's selection mask for the length of a scope (a
// deed's redo or undo), also when the scope throws. No manager, no suspension.
#include "core/editing/MarqueeModeManager.h"

namespace Tavolin {

class MaskSuspension {
public:
    explicit MaskSuspension(MarqueeModeManager* marquee) : mMarquee(marquee)
    {
        if (mMarquee != nullptr) {
            mMarquee->DisableMask();
        }
    }
    ~MaskSuspension()
    {
        if (mMarquee != nullptr) {
            mMarquee->EnableMask();
        }
    }
    MaskSuspension(MaskSuspension const&) = delete;
    MaskSuspension& operator=(MaskSuspension const&) = delete;

private:
    MarqueeModeManager* mMarquee;
};

} // namespace Tavolin
