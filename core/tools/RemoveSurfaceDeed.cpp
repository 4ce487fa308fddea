#include "core/tools/RemoveSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>
#include <memory>

namespace Tavolin {

RemoveSurfaceDeed::RemoveSurfaceDeed(Document& doc, SurfaceSet const& planes, bool done)
    : SelectionDeed(doc, kChangesSurfacesOrPixels, done), document(&doc)
{
    if (done)
        heldSurfaces = planes;
    else
        presentSurfaces = planes;
}

RemoveSurfaceDeed::~RemoveSurfaceDeed()
{
    for (Surface* plane : heldSurfaces)
        delete plane;
}

void RemoveSurfaceDeed::RedoSelf()
{
    SelectionDeed::RedoSelf();
    SurfacesModeManager* planes = document->GetDocumentData()->GetSurfacesModeManager();
    // Each plane becomes the deed's as soon as it is out, so a failure part
    // way leaves every plane with exactly one owner.
    while (!presentSurfaces.empty()) {
        Surface* const plane = *presentSurfaces.begin();
        presentSurfaces.erase(presentSurfaces.begin());
        // A plane the manager no longer has is someone else's: never take it.
        if (std::find(planes->begin(), planes->end(), plane) == planes->end())
            continue;
        planes->RemoveSurface(plane, false);
        heldSurfaces.insert(plane);
    }
}

void RemoveSurfaceDeed::UndoSelf()
{
    SurfacesModeManager* planes = document->GetDocumentData()->GetSurfacesModeManager();
    while (!heldSurfaces.empty()) {
        Surface* const plane = *heldSurfaces.begin();
        std::unique_ptr<Surface> owned(plane);
        heldSurfaces.erase(heldSurfaces.begin());
        try {
            planes->AddSurface(owned);
        } catch (...) {
            if (owned)
                heldSurfaces.insert(owned.release());
            else
                presentSurfaces.insert(plane);
            throw;
        }
        presentSurfaces.insert(plane);
    }
    SelectionDeed::UndoSelf();
}

} // namespace Tavolin
