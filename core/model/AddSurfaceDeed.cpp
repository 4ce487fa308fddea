#include "core/model/AddSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>

namespace Tavolin {

AddSurfaceDeed::AddSurfaceDeed(Document& document, std::unique_ptr<Surface> plane)
    : SelectionDeed(document, kChangesSurfacesOrPixels, false), mPendingSurface(std::move(plane)),
      mSurface(mPendingSurface.get())
{}

AddSurfaceDeed::~AddSurfaceDeed() = default;

void AddSurfaceDeed::RedoSelf()
{
    SelectionDeed::RedoSelf();
    GetDocument()->GetDocumentData()->GetSurfacesModeManager()->AddSurface(mPendingSurface);
}

void AddSurfaceDeed::UndoSelf()
{
    SurfacesModeManager* const planes = GetDocument()->GetDocumentData()->GetSurfacesModeManager();
    // Only a plane the manager still holds comes back into the deed's hands.
    if (!mPendingSurface && std::find(planes->begin(), planes->end(), mSurface) != planes->end()) {
        planes->RemoveSurface(mSurface, false);
        mPendingSurface.reset(mSurface);
    }
    SelectionDeed::UndoSelf();
}

} // namespace Tavolin
