#pragma once
// The core's platform services the shell provides while its editing dialog runs:
// cursors, the progress display and the theme colours, installed by the constructor
// and removed by the destructor. Only the first of several living sets installs
// anything, so sets made and destroyed in any order never leave a dead one installed.
#include "plugin/adapters/KalvexCursors.h"
#include "plugin/adapters/KalvexProgress.h"
#include "plugin/adapters/PlatformDrawerImp.h"

namespace Tavolin {

class KalvexDialogServices {
public:
    KalvexDialogServices();
    ~KalvexDialogServices();
    KalvexDialogServices(const KalvexDialogServices&) = delete;
    KalvexDialogServices& operator=(const KalvexDialogServices&) = delete;

    // Whether this set is the one installed.
    bool IsInstalled() const;

private:
    KalvexCursors cursors_;
    KalvexProgressDisplay progress_;
    KalvexInterfaceColors colors_;
    bool installed_ = false;
};

} // namespace Tavolin
