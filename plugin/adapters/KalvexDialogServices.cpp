/*
 * Points the core's three service hooks at one set's members and clears them when that set dies.
 * sInstalled names the set holding them; a set built meanwhile stays inert for life.
 */
#include "plugin/adapters/KalvexDialogServices.h"

namespace Tavolin {

namespace {

const KalvexDialogServices* sInstalled = nullptr;

} // namespace

KalvexDialogServices::KalvexDialogServices()
{
    if (sInstalled != nullptr)
        return;
    sInstalled = this;
    installed_ = true;
    PlatformCursors::Install(&cursors_);
    InterfaceColorSource::Install(&colors_);
    PlatformProgress::SetDisplay(&progress_);
}

KalvexDialogServices::~KalvexDialogServices()
{
    if (!installed_)
        return;
    PlatformProgress::SetDisplay(nullptr);
    InterfaceColorSource::Install(nullptr);
    // Cursors installed by someone else since then stay.
    if (PlatformCursors::Get() == &cursors_)
        PlatformCursors::Install(nullptr);
    sInstalled = nullptr;
}

bool KalvexDialogServices::IsInstalled() const
{
    return installed_;
}

} // namespace Tavolin
