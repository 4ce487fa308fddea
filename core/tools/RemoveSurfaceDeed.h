#pragma once
// The undo step that takes a set of planes out of the planes manager and gives
// them back on undo. The deed owns the planes while it holds them.
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"

#include <set>

namespace Tavolin {

class RemoveSurfaceDeed : public SelectionDeed {
public:
    // Planes are removed and given back oldest first.
    using SurfaceSet = std::set<Surface*, SurfaceCreationOrder>;

    // Without done the planes are in the manager and the first redo removes
    // them; with done they were taken out already and the deed owns them.
    RemoveSurfaceDeed(Document& document, SurfaceSet const& planes, bool done);
    // Deletes the planes it still holds.
    ~RemoveSurfaceDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

private:
    Document* document;
    SurfaceSet heldSurfaces;
    SurfaceSet presentSurfaces;
};

} // namespace Tavolin
