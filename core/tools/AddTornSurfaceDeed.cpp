/*
 * Wraps the adding of a plane with two snapshots of its group's boxes, one for each direction.
 * Redo and undo first run the base step and then hand the matching snapshot to the surfaces mode
 * manager; a null snapshot is skipped.
 */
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
    : AddSurfaceDeed(document, std::move(plane)), before_(std::move(before))
{}

AddTornSurfaceDeed::~AddTornSurfaceDeed() = default;

void AddTornSurfaceDeed::Finish()
{
    // The plane must already belong to a group here, since its relations are dereferenced. Until
    // this has run, after_ is null and a redo restores no boxes.
    after_ = GetSurface()->GetRelations()->SnapshotRelation();
}

void AddTornSurfaceDeed::RedoSelf()
{
    AddSurfaceDeed::RedoSelf();
    if (after_)
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*after_);
}

void AddTornSurfaceDeed::UndoSelf()
{
    AddSurfaceDeed::UndoSelf();
    if (before_)
        GetDocument()->GetDocumentData()->GetSurfacesModeManager()->NotifyRestoreSnapshot(*before_);
}

} // namespace Tavolin
