#pragma once
// The brush manager of the clone stamp (tool 4).
#include "core/editing/BrushModeManager.h"

namespace Tavolin {

class CloneBrushModeManager : public BrushModeManager {
public:
    explicit CloneBrushModeManager(Document* document);
    ~CloneBrushModeManager() override;

    // Each stroke continues the source-to-destination offset of the previous one.
    bool GetAligned() const { return mAligned; }

private:
    bool mAligned = true;
};

} // namespace Tavolin
