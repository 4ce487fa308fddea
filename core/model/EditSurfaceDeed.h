#pragma once
// The undo step of an edit of one group's planes that the tracker has already
// made (a drag, a move, a resize, a rotation, a new grid angle): it keeps the
// boxes from before the edit and takes those after it when it is made.
#include "core/model/SelectionDeed.h"

#include <memory>

namespace Tavolin {

class SurfaceRelations;
class SurfaceRelationsSnapshot;

class EditSurfaceDeed : public SelectionDeed {
public:
    // Done: posting the deed changes no plane.
    EditSurfaceDeed(Document& document, std::unique_ptr<SurfaceRelationsSnapshot> before, SurfaceRelations* group);
    ~EditSurfaceDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

    SurfaceRelations* GetRelations() const { return relations_; }

private:
    SurfaceRelations* relations_;
    std::unique_ptr<SurfaceRelationsSnapshot> before_;
    std::unique_ptr<SurfaceRelationsSnapshot> after_;
};

} // namespace Tavolin
