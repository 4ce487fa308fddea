/*
 * Nests an optional duplicate step inside a selection step: redo handles the pixels before the
 * base class runs, and undo works through the two in the reverse order.
 */
#include "core/editing/DeleteAreaDeed.h"

#include "core/editing/DuplicateSurfaceAreaDeed.h"

namespace Tavolin {

DeleteAreaDeed::DeleteAreaDeed(Document& document, std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate)
    : SelectionDeed(document, kChangesSurfacesOrPixels, false), duplicate_(std::move(duplicate))
{}

DeleteAreaDeed::~DeleteAreaDeed() = default;

void DeleteAreaDeed::RedoSelf()
{
    if (duplicate_) {
        // Passing false undoes the duplicate, so redoing this step removes its pixels.
        DuplicateSurfaceAreaDeed::RunQuietly(*duplicate_, false);
    }
    SelectionDeed::RedoSelf();
}

void DeleteAreaDeed::UndoSelf()
{
    SelectionDeed::UndoSelf();
    if (duplicate_) {
        DuplicateSurfaceAreaDeed::RunQuietly(*duplicate_, true);
    }
}

} // namespace Tavolin
