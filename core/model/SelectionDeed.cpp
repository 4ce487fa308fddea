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
    : Deed(done), mDocument(&document), mType(type)
{
    MarqueeModeManager const* marquee = document.GetDocumentData()->GetMarqueeModeManager();
    if (marquee != nullptr) {
        mSelectionAfter = CopyOf(marquee->GetSelection());
        mSelectionBefore = CopyOf(marquee->GetLastSelection());
    }
}

SelectionDeed::~SelectionDeed() = default;

void SelectionDeed::RedoSelf()
{
    DocumentData* data = mDocument->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* marquee = data->GetMarqueeModeManager();
    if (marquee == nullptr)
        return;
    MaskSuspension const suspended(marquee);
    if (mSelectionAfter)
        marquee->SetSelection(*mSelectionAfter, true);
    else
        marquee->ClearIfSelection();
}

void SelectionDeed::UndoSelf()
{
    DocumentData* data = mDocument->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* marquee = data->GetMarqueeModeManager();
    if (marquee == nullptr)
        return;
    MaskSuspension const suspended(marquee);
    if (mUndoRestoresLastSelection) {
        if (mSelectionBefore)
            marquee->SetLastSelection(*mSelectionBefore);
        else
            marquee->ClearLastSelection();
    } else if (mSelectionBefore) {
        marquee->SetSelection(*mSelectionBefore, true);
    } else {
        marquee->ClearIfSelection();
    }
}

} // namespace Tavolin
