#include "core/tools/AddTornSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

AddTornSurfaceDeed::AddTornSurfaceDeed(Document& document, std::unique_ptr<Surface> plane,
                                       std::unique_ptr<SurfaceRelationsSnapshot> before)
    : AddSurfaceDeed(document, std::move(plane)), mBefore(std::move(before))
{}

AddTornSurfaceDeed::~AddTornSurfaceDeed() = default;

void AddTornSurfaceDeed::Finish()
{
    mAfter = GetSurface()->GetRelations()->SnapshotRelation();
}

void AddTornSurfaceDeed::RedoSelf()
{
    AddSurfaceDeed::RedoSelf();
    if (mAfter)
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*mAfter);
}

void AddTornSurfaceDeed::UndoSelf()
{
    AddSurfaceDeed::UndoSelf();
    if (mBefore)
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*mBefore);
}

} // namespace Tavolin
