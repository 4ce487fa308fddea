#pragma once
// Removes a committed floating duplicate: its redo takes the duplicate's
// pixels out and clears the selection, its undo brings both back. It keeps
// the duplicate step alive for as long as it lives itself.
#include "core/model/SelectionDeed.h"

#include <memory>

namespace Tavolin {

class DuplicateSurfaceAreaDeed;

class DeleteAreaDeed : public SelectionDeed {
public:
    DeleteAreaDeed(Document& document, std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate);
    ~DeleteAreaDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

private:
    std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate_;
};

} // namespace Tavolin
