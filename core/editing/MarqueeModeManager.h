#pragma once
// The document's owner of the marquee selection (a copy, replaced wholesale) and
// of the copy of the selection from before the change in progress (the last
// selection, which every selection deed snapshots). It announces every change
// of the selection and of image areas.
#include "core/editing/MarqueeMessages.h"
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/model/Rect.h"
#include "core/tools/SurfaceMessages.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

class Document;
class SurfaceSelection;

class MarqueeModeManager : public Listener<RemoveSurfaceMessage const&> {
public:
    explicit MarqueeModeManager(Document* document);
    ~MarqueeModeManager() override;

    MarqueeModeManager(MarqueeModeManager const&) = delete;
    MarqueeModeManager& operator=(MarqueeModeManager const&) = delete;

    // Registers with the planes manager; the document calls it once every
    // manager exists.
    void Init();

    void RegisterForNewSelect(Listener<NewMarqueeSelectionMessage const&>* listener) const;
    void RegisterForChangeSelect(Listener<ChangeMarqueeSelectionMessage const&>* listener) const;
    void RegisterForClearSelect(Listener<ClearMarqueeSelectionMessage const&>* listener) const;
    void RegisterForModifyArea(Listener<ModifyAreaMessage const&>* listener) const;

    // 0 without a selection, 2 while it floats, else 1.
    int GetState() const;
    SurfaceSelection const* GetSelection() const { return mSelection.get(); }
    SurfaceSelection const* GetLastSelection() const { return mLastSelection.get(); }

    // Installs an unchanged copy; with broadcast announces it as new or changed.
    void SetSelection(SurfaceSelection const& selection, bool broadcast);
    // Removes the current selection, if any, and announces it.
    void ClearIfSelection();
    void RecordLastSelection();
    void SetLastSelection(SurfaceSelection const& selection);
    void ClearLastSelection();

    // Bracket a change of the selection that must not rebuild the selection
    // mask; brackets nest.
    void DisableMask();
    void EnableMask();
    // The mask is active at 1 or more, suspended at 0 or less.
    std::int32_t GetMaskEnableCount() const { return mMaskEnableCount; }

    void BroadCastChange(Rect<int> const& changed, Rect<int> const& second, bool deferred) const;

    // The current selection's flag, else the default given to new selections.
    bool GetDoMultiSurfaceSelection() const;
    bool GetClipEditsToSurface() const;
    // Store the default; a plain current selection is re-made with the flag.
    void SetDoMultiSurfaceSelection(bool on);
    void SetClipEditsToSurface(bool on);

    // A removed plane that carries the selection clears it.
    void ListenToMessage(RemoveSurfaceMessage const& message) override;

private:
    void Install(SurfaceSelection const& selection, bool broadcast);

    Document* mDocument;
    std::unique_ptr<SurfaceSelection> mSelection;
    std::unique_ptr<SurfaceSelection> mLastSelection;
    std::unique_ptr<Broadcaster<NewMarqueeSelectionMessage const&>> mNewSelectionBroadcaster;
    std::unique_ptr<Broadcaster<ClearMarqueeSelectionMessage const&>> mClearBroadcaster;
    std::unique_ptr<Broadcaster<ChangeMarqueeSelectionMessage const&>> mChangeBroadcaster;
    std::unique_ptr<Broadcaster<ModifyAreaMessage const&>> mModifyAreaBroadcaster;
    // The shell applies its editing settings (both on by default) before use.
    bool mMultiSurfaceDefault = true;
    bool mClipDefault = true;
    std::int32_t mMaskEnableCount = 1;
};

} // namespace Tavolin
