/*
 * Passes one plane back and forth between the deed and the planes manager, with surface_
 * remembering its address while pendingSurface_ is empty.
 */
#include "core/model/AddSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>

namespace Tavolin {

// surface_ is filled from pendingSurface_, so pendingSurface_ must stay declared first in the
// class.
AddSurfaceDeed::AddSurfaceDeed(Document& document, std::unique_ptr<Surface> plane)
    : SelectionDeed(document, kChangesSurfacesOrPixels, false), pendingSurface_(std::move(plane)),
      surface_(pendingSurface_.get())
{}

AddSurfaceDeed::~AddSurfaceDeed() = default;

void AddSurfaceDeed::RedoSelf()
{
    SelectionDeed::RedoSelf();
    GetDocument()->GetDocumentData()->GetSurfacesModeManager()->AddSurface(pendingSurface_);
}

void AddSurfaceDeed::UndoSelf()
{
    SurfacesModeManager* const planes = GetDocument()->GetDocumentData()->GetSurfacesModeManager();
    // Only a plane the manager still holds comes back into the deed's hands.
    if (!pendingSurface_ && std::find(planes->begin(), planes->end(), surface_) != planes->end()) {
        planes->RemoveSurface(surface_, false);
        pendingSurface_.reset(surface_);
    }
    // The base part runs last here, mirroring RedoSelf, where it runs first.
    SelectionDeed::UndoSelf();
}

} // namespace Tavolin
