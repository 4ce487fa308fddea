/*
 * Takes two snapshots of the marquee manager's selections when the deed is made and plays them
 * back: redo applies the one after, undo the one before. Where a snapshot is null, playback clears
 * instead. Without a manager, both directions only release the brush preview.
 */
#include "core/model/SelectionDeed.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MaskSuspension.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"

namespace Tavolin {

namespace {

std::unique_ptr<SurfaceSelection> CopyOf(SurfaceSelection const* selection)
{
    return selection != nullptr ? std::make_unique<SurfaceSelection>(*selection) : nullptr;
}

} // namespace

SelectionDeed::SelectionDeed(Document& document, SelectionTypes type, bool done)
    : Deed(done), document_(&document), type_(type)
{
    MarqueeModeManager const* marquee = document.GetDocumentData()->GetMarqueeModeManager();
    if (marquee != nullptr) {
        selectionAfter_ = CopyOf(marquee->GetSelection());
        selectionBefore_ = CopyOf(marquee->GetLastSelection());
    }
}

// Defined here, where SurfaceSelection is complete; the header only declares it, and unique_ptr
// needs the full type to delete.
SelectionDeed::~SelectionDeed() = default;

void SelectionDeed::RedoSelf()
{
    DocumentData* data = document_->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* marquee = data->GetMarqueeModeManager();
    if (marquee == nullptr)
        return;
    // Named, so that it lasts until the function returns and covers the calls below.
    MaskSuspension const suspended(marquee);
    if (selectionAfter_)
        marquee->SetSelection(*selectionAfter_, true);
    else
        marquee->ClearIfSelection();
}

void SelectionDeed::UndoSelf()
{
    DocumentData* data = document_->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* marquee = data->GetMarqueeModeManager();
    if (marquee == nullptr)
        return;
    MaskSuspension const suspended(marquee);
    // Here the manager's last selection is set or cleared, instead of its current one.
    if (undoRestoresLastSelection_) {
        if (selectionBefore_)
            marquee->SetLastSelection(*selectionBefore_);
        else
            marquee->ClearLastSelection();
    } else if (selectionBefore_) {
        marquee->SetSelection(*selectionBefore_, true);
    } else {
        marquee->ClearIfSelection();
    }
}

} // namespace Tavolin
