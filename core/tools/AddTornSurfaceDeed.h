#pragma once
// The undo step of a tear-off: adds the new plane like any added plane, and
// also gives the rest of its group back the boxes they had before the tear-off
// (undo) or after it (redo). Later drag steps of the new plane can move its
// parent's edges through the group, which removing the plane alone would not
// undo.
#include "core/model/AddSurfaceDeed.h"

#include <memory>

namespace Tavolin {

class SurfaceRelationsSnapshot;

class AddTornSurfaceDeed : public AddSurfaceDeed {
public:
    // before: the group's boxes just before the plane joined it.
    AddTornSurfaceDeed(Document& document, std::unique_ptr<Surface> plane,
                       std::unique_ptr<SurfaceRelationsSnapshot> before);
    ~AddTornSurfaceDeed() override;

    // Records the group's boxes at the end of the tear-off, for redo.
    void Finish();

    void RedoSelf() override;
    void UndoSelf() override;

private:
    std::unique_ptr<SurfaceRelationsSnapshot> before_;
    std::unique_ptr<SurfaceRelationsSnapshot> after_;
};

} // namespace Tavolin
