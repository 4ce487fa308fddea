/*
 * Adds two snapshots of one plane group to a selection deed and restores the later one on redo and
 * the earlier one on undo.
 */
#include "core/model/EditSurfaceDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

// The edit must be complete by now, because the after state is taken here; a null group leaves it
// empty and redo then runs just the base step.
EditSurfaceDeed::EditSurfaceDeed(Document& document, std::unique_ptr<SurfaceRelationsSnapshot> before,
                                 SurfaceRelations* group)
    : SelectionDeed(document, kChangesSurfacesOrPixels, true), relations_(group), before_(std::move(before)),
      after_(group != nullptr ? group->SnapshotRelation() : nullptr)
{}

EditSurfaceDeed::~EditSurfaceDeed() = default;

void EditSurfaceDeed::RedoSelf()
{
    SelectionDeed::RedoSelf();
    if (after_) {
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*after_);
    }
}

void EditSurfaceDeed::UndoSelf()
{
    if (before_) {
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*before_);
    }
    SelectionDeed::UndoSelf();
}

} // namespace Tavolin
