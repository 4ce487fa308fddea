#include "core/editing/MarqueeModeManager.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/SelectionMatte.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

MarqueeModeManager::MarqueeModeManager(Document* document)
    : mDocument(document),
      mNewSelectionBroadcaster(std::make_unique<Broadcaster<NewMarqueeSelectionMessage const&>>()),
      mClearBroadcaster(std::make_unique<Broadcaster<ClearMarqueeSelectionMessage const&>>()),
      mChangeBroadcaster(std::make_unique<Broadcaster<ChangeMarqueeSelectionMessage const&>>()),
      mModifyAreaBroadcaster(std::make_unique<Broadcaster<ModifyAreaMessage const&>>())
{
}

MarqueeModeManager::~MarqueeModeManager()
{
    mModifyAreaBroadcaster.reset();
    mChangeBroadcaster.reset();
    mClearBroadcaster.reset();
    mNewSelectionBroadcaster.reset();
    mLastSelection.reset();
    mSelection.reset();
}

void MarqueeModeManager::Init()
{
    mDocument->GetDocumentData()->GetSurfacesModeManager()->RegisterForRemoveSurface(this);
}

void MarqueeModeManager::RegisterForNewSelect(Listener<NewMarqueeSelectionMessage const&>* listener) const
{
    mNewSelectionBroadcaster->AddListener(listener);
}

void MarqueeModeManager::RegisterForChangeSelect(Listener<ChangeMarqueeSelectionMessage const&>* listener) const
{
    mChangeBroadcaster->AddListener(listener);
}

void MarqueeModeManager::RegisterForClearSelect(Listener<ClearMarqueeSelectionMessage const&>* listener) const
{
    mClearBroadcaster->AddListener(listener);
}

void MarqueeModeManager::RegisterForModifyArea(Listener<ModifyAreaMessage const&>* listener) const
{
    mModifyAreaBroadcaster->AddListener(listener);
}

int MarqueeModeManager::GetState() const
{
    if (!mSelection) {
        return 0;
    }
    return mSelection->GetDestSurface() != nullptr ? 2 : 1;
}

void MarqueeModeManager::Install(SurfaceSelection const& selection, bool broadcast)
{
    std::unique_ptr<SurfaceSelection> old = std::move(mSelection);
    mSelection = std::make_unique<SurfaceSelection>(selection);
    if (!broadcast) {
        return;
    }
    if (old) {
        mChangeBroadcaster->BroadcastMessage(ChangeMarqueeSelectionMessage{*old, selection});
    } else {
        mNewSelectionBroadcaster->BroadcastMessage(NewMarqueeSelectionMessage{selection});
    }
}

void MarqueeModeManager::SetSelection(SurfaceSelection const& selection, bool broadcast)
{
    Install(selection, broadcast);
}

void MarqueeModeManager::ClearIfSelection()
{
    if (!mSelection) {
        return;
    }
    std::unique_ptr<SurfaceSelection> const old = std::move(mSelection);
    mClearBroadcaster->BroadcastMessage(ClearMarqueeSelectionMessage{*old});
}

void MarqueeModeManager::RecordLastSelection()
{
    mLastSelection = mSelection ? std::make_unique<SurfaceSelection>(*mSelection) : nullptr;
}

void MarqueeModeManager::SetLastSelection(SurfaceSelection const& selection)
{
    mLastSelection = std::make_unique<SurfaceSelection>(selection);
}

void MarqueeModeManager::ClearLastSelection()
{
    mLastSelection.reset();
}

void MarqueeModeManager::DisableMask()
{
    // While suspended the brushes and duplicates see the host's selection.
    if (mMaskEnableCount-- == 1) {
        if (SelectionMatte* const matte = mDocument->GetDocumentData()->GetSelectionMatte()) {
            matte->RestoreOriginalMatte();
        }
    }
}

void MarqueeModeManager::EnableMask()
{
    ++mMaskEnableCount;
}

void MarqueeModeManager::BroadCastChange(Rect<int> const& changed, Rect<int> const& second, bool deferred) const
{
    mModifyAreaBroadcaster->BroadcastMessage(ModifyAreaMessage{changed, second, deferred});
}

bool MarqueeModeManager::GetDoMultiSurfaceSelection() const
{
    return mSelection ? mSelection->GetUseMultiSurface() : mMultiSurfaceDefault;
}

bool MarqueeModeManager::GetClipEditsToSurface() const
{
    return mSelection ? mSelection->GetClipEditsToSurface() : mClipDefault;
}

void MarqueeModeManager::SetDoMultiSurfaceSelection(bool on)
{
    if (GetDoMultiSurfaceSelection() == on) {
        return;
    }
    mMultiSurfaceDefault = on;
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetUseMultiSurface(on);
        Install(copy, true);
    }
}

void MarqueeModeManager::SetClipEditsToSurface(bool on)
{
    if (GetClipEditsToSurface() == on) {
        return;
    }
    mClipDefault = on;
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetClipEditsToSurface(on);
        Install(copy, true);
    }
}

void MarqueeModeManager::ListenToMessage(RemoveSurfaceMessage const& message)
{
    if (mSelection && (message.surface == mSelection->GetSourceSurface() ||
                       message.surface == mSelection->GetDestSurface())) {
        ClearIfSelection();
    }
}

} // namespace Tavolin
