#pragma once
// The state shared by the clone stamp and the paint brush: the brush selection
// (a copy owned by the manager, replaced wholesale), the preview deed that shows
// the dab under the pointer while no button is pressed, and the multi-plane and
// clip options. Every change of the brush selection is announced.
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/editing/BrushMessages.h"
#include "core/tools/SurfaceMessages.h"

#include <memory>

namespace Tavolin {

class Deed;
class Document;
class SurfaceSelection;

class BrushModeManager : public Listener<RemoveSurfaceMessage const&>, public Listener<ChangeSurfaceMessage const&> {
public:
    explicit BrushModeManager(Document* document);
    // Deletes the preview deed without undoing it.
    ~BrushModeManager() override;

    BrushModeManager(BrushModeManager const&) = delete;
    BrushModeManager& operator=(BrushModeManager const&) = delete;

    // Registers with the planes manager; the document calls it once every
    // manager exists.
    void Init();

    void RegisterForNewSelect(Listener<NewBrushSelectionMessage const&>* listener);
    void RegisterForChangeSelect(Listener<ChangeBrushSelectionMessage const&>* listener);
    void RegisterForClearSelect(Listener<ClearBrushSelectionMessage const&>* listener);
    void RegisterForChangeBrushParam(Listener<ChangeBrushParamsMessage const&>* listener);

    // 0 without a selection, 1 with one.
    int GetState() const;
    SurfaceSelection* GetSelection() const { return mSelection.get(); }

    // Installs a copy of selection as the brush selection.
    void CreateNewSelection(SurfaceSelection const& selection);
    // Undoes and deletes the preview deed; when a selection exists, with reset
    // drops it and with notify announces a copy of it.
    void ReleasePreview(bool notify, bool reset);
    virtual void ResetSelection();

    // Store the option; a current selection is re-made with it.
    void SetDoMultiSurfaceSelection(bool on);
    void SetClipEditsToSurface(bool on);
    bool GetDoMultiSurfaceSelection() const { return mMultiSurface; }
    bool GetClipEditsToSurface() const { return mClipEditsToSurface; }

    // A plane of the selection went: the selection is dropped.
    void ListenToMessage(RemoveSurfaceMessage const& message) override;
    // A plane of the selection's groups changed: the selection is dropped.
    void ListenToMessage(ChangeSurfaceMessage const& message) override;

protected:
    virtual void DoSelectionCreated() {}
    Document* GetDocument() const { return mDocument; }

private:
    void DropPreview();

    Document* mDocument;
    std::unique_ptr<SurfaceSelection> mSelection;
    // Performed to show the dab under the pointer; undone before the selection changes.
    std::unique_ptr<Deed> mPreviewDeed;
    std::unique_ptr<Broadcaster<NewBrushSelectionMessage const&>> mNewSelectionBroadcaster;
    std::unique_ptr<Broadcaster<ClearBrushSelectionMessage const&>> mClearBroadcaster;
    std::unique_ptr<Broadcaster<ChangeBrushSelectionMessage const&>> mChangeBroadcaster;
    std::unique_ptr<Broadcaster<ChangeBrushParamsMessage const&>> mParamsBroadcaster;
    // The shell applies its editing settings (both on by default) before use.
    bool mMultiSurface = true;
    bool mClipEditsToSurface = true;
};

} // namespace Tavolin
