#include "core/editing/DeleteAreaDeed.h"

#include "core/editing/DuplicateSurfaceAreaDeed.h"

namespace Tavolin {

DeleteAreaDeed::DeleteAreaDeed(Document& document, std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate)
    : SelectionDeed(document, kChangesSurfacesOrPixels, false), mDuplicate(std::move(duplicate))
{}

DeleteAreaDeed::~DeleteAreaDeed() = default;

void DeleteAreaDeed::RedoSelf()
{
    if (mDuplicate) {
        DuplicateSurfaceAreaDeed::RunQuietly(*mDuplicate, false);
    }
    SelectionDeed::RedoSelf();
}

void DeleteAreaDeed::UndoSelf()
{
    SelectionDeed::UndoSelf();
    if (mDuplicate) {
        DuplicateSurfaceAreaDeed::RunQuietly(*mDuplicate, true);
    }
}

} // namespace Tavolin
