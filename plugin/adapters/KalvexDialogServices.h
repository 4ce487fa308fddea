#pragma once
// The core's platform services the shell provides while its editing dialog runs:
// cursors, the progress display and the theme colours, installed by the constructor
// and removed (the previous ones back) by the destructor.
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

private:
    KalvexCursors cursors_;
    KalvexProgressDisplay progress_;
    KalvexInterfaceColors colors_;
    PlatformCursors* previousCursors_;
    InterfaceColorSource* previousColors_;
};

} // namespace Tavolin
