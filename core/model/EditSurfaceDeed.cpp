#include "core/model/EditSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

EditSurfaceDeed::EditSurfaceDeed(Document& document, std::unique_ptr<SurfaceRelationsSnapshot> before,
                                 SurfaceRelations* group)
    : SelectionDeed(document, kChangesSurfacesOrPixels, true), mRelations(group), mBefore(std::move(before)),
      mAfter(group != nullptr ? group->SnapshotRelation() : nullptr)
{}

EditSurfaceDeed::~EditSurfaceDeed() = default;

void EditSurfaceDeed::RedoSelf()
{
    SelectionDeed::RedoSelf();
    if (mAfter) {
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*mAfter);
    }
}

void EditSurfaceDeed::UndoSelf()
{
    if (mBefore) {
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*mBefore);
    }
    SelectionDeed::UndoSelf();
}

} // namespace Tavolin
