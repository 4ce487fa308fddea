#pragma once
// The undo step of a new plane (drawn, torn off, or laid over the whole image):
// redo hands the plane to the planes manager, undo takes it back out without
// destroying it. The deed owns the plane exactly while it is not in the
// document, so the same object comes and goes and is deleted once.
#include "core/model/SelectionDeed.h"

#include <memory>

namespace Tavolin {

class Surface;

class AddSurfaceDeed : public SelectionDeed {
public:
    // Not done: posting the deed adds the plane.
    AddSurfaceDeed(Document& document, std::unique_ptr<Surface> plane);
    ~AddSurfaceDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

    Surface* GetSurface() const { return surface_; }

private:
    std::unique_ptr<Surface> pendingSurface_;
    Surface* surface_;
};

} // namespace Tavolin
