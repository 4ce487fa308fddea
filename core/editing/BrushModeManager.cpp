#include "core/editing/BrushModeManager.h"

#include "core/editing/SurfaceSelection.h"
#include "core/model/Deed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

BrushModeManager::BrushModeManager(Document* document)
    : mDocument(document),
      mNewSelectionBroadcaster(std::make_unique<Broadcaster<NewBrushSelectionMessage const&>>()),
      mClearBroadcaster(std::make_unique<Broadcaster<ClearBrushSelectionMessage const&>>()),
      mChangeBroadcaster(std::make_unique<Broadcaster<ChangeBrushSelectionMessage const&>>()),
      mParamsBroadcaster(std::make_unique<Broadcaster<ChangeBrushParamsMessage const&>>())
{
}

BrushModeManager::~BrushModeManager() = default;

void BrushModeManager::Init()
{
    SurfacesModeManager* const planes = mDocument->GetDocumentData()->GetSurfacesModeManager();
    planes->RegisterForRemoveSurface(this);
    planes->RegisterForChangeSurface(this);
}

void BrushModeManager::RegisterForNewSelect(Listener<NewBrushSelectionMessage const&>* listener)
{
    mNewSelectionBroadcaster->AddListener(listener);
}

void BrushModeManager::RegisterForChangeSelect(Listener<ChangeBrushSelectionMessage const&>* listener)
{
    mChangeBroadcaster->AddListener(listener);
}

void BrushModeManager::RegisterForClearSelect(Listener<ClearBrushSelectionMessage const&>* listener)
{
    mClearBroadcaster->AddListener(listener);
}

void BrushModeManager::RegisterForChangeBrushParam(Listener<ChangeBrushParamsMessage const&>* listener)
{
    mParamsBroadcaster->AddListener(listener);
}

int BrushModeManager::GetState() const
{
    return mSelection ? 1 : 0;
}

void BrushModeManager::DropPreview()
{
    if (mPreviewDeed) {
        std::unique_ptr<Deed> const preview = std::move(mPreviewDeed);
        preview->Undo();
    }
}

void BrushModeManager::CreateNewSelection(SurfaceSelection const& selection)
{
    DropPreview();
    if (mSelection) {
        SurfaceSelection const old = *mSelection;
        mSelection = std::make_unique<SurfaceSelection>(selection);
        mChangeBroadcaster->BroadcastMessage(ChangeBrushSelectionMessage{old, selection, false, false});
    } else {
        mSelection = std::make_unique<SurfaceSelection>(selection);
        mNewSelectionBroadcaster->BroadcastMessage(NewBrushSelectionMessage{selection});
    }
    DoSelectionCreated();
}

void BrushModeManager::ReleasePreview(bool notify, bool reset)
{
    DropPreview();
    if (!mSelection) {
        return;
    }
    SurfaceSelection const copy = *mSelection;
    if (reset) {
        ResetSelection();
    }
    if (notify) {
        mClearBroadcaster->BroadcastMessage(ClearBrushSelectionMessage{copy});
    }
}

void BrushModeManager::ResetSelection()
{
    mSelection.reset();
}

void BrushModeManager::SetDoMultiSurfaceSelection(bool on)
{
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetUseMultiSurface(on);
        CreateNewSelection(copy);
    }
    mMultiSurface = on;
}

void BrushModeManager::SetClipEditsToSurface(bool on)
{
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetClipEditsToSurface(on);
        CreateNewSelection(copy);
    }
    mClipEditsToSurface = on;
}

void BrushModeManager::ListenToMessage(RemoveSurfaceMessage const& message)
{
    if (mSelection && (message.surface == mSelection->GetSourceSurface() ||
                       message.surface == mSelection->GetDestSurface())) {
        ResetSelection();
        ReleasePreview(true, false);
    }
}

void BrushModeManager::ListenToMessage(ChangeSurfaceMessage const& message)
{
    if (!mSelection || message.changes == nullptr) {
        return;
    }
    auto groupOf = [](Surface const* s) { return s != nullptr ? s->GetRelations().get() : nullptr; };
    SurfaceRelations const* const source = groupOf(mSelection->GetSourceSurface());
    SurfaceRelations const* const dest = groupOf(mSelection->GetDestSurface());
    for (auto const& [plane, box] : *message.changes) {
        SurfaceRelations const* const group = groupOf(plane);
        if (group != nullptr && (group == source || group == dest)) {
            ResetSelection();
            ReleasePreview(true, false);
            return;
        }
    }
}

} // namespace Tavolin
