#include "plugin/adapters/KalvexDialogServices.h"

namespace Tavolin {

KalvexDialogServices::KalvexDialogServices()
    : previousCursors_(PlatformCursors::Install(&cursors_)), previousColors_(InterfaceColorSource::Install(&colors_))
{
    PlatformProgress::SetDisplay(&progress_);
}

KalvexDialogServices::~KalvexDialogServices()
{
    PlatformProgress::SetDisplay(nullptr);
    InterfaceColorSource::Install(previousColors_);
    PlatformCursors::Install(previousCursors_);
}

} // namespace Tavolin
