#pragma once
// The document's owner of the marquee selection (a copy, replaced wholesale) and
// of the copy of the selection from before the change in progress (the last
// selection, which every selection deed snapshots). It announces every change
// of the selection and of image areas, keeps the marquee tool's options, and,
// while another editing mode is active, restricts edits to the selection
// through a mask installed in the document's selection matte.
#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeMessages.h"
#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/tools/SurfaceMessages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tavolin {

class Document;
class SourceImage;
class SurfaceSelection;
template <class T>
class TiledImage;

class MarqueeModeManager : public Listener<RemoveSurfaceMessage const&> {
public:
    // The phase of an arrow key: pressed, repeated while held, released.
    enum NudgeState : std::int32_t {
        kNudgePressed = 1,
        kNudgeRepeated = 2,
        kNudgeReleased = 3,
    };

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
    SurfaceSelection const* GetSelection() const { return selection_.get(); }
    SurfaceSelection const* GetLastSelection() const { return lastSelection_.get(); }

    // A tool's new selection: refused (false, nothing changes) when it is not
    // valid; the stored copy takes the manager's feather width, opacity and
    // heal mode, and the move mode goes back to 0. The messages carry the
    // argument.
    bool CreateNewSelection(SurfaceSelection const& selection, bool broadcast);
    // Installs an unchanged copy; with broadcast announces it as new or changed.
    void SetSelection(SurfaceSelection const& selection, bool broadcast);
    // Removes the current selection, if any, and announces it.
    void ClearIfSelection();
    // The user's delete; undoable posts one step that brings it back.
    void DeleteSelection(bool undoable);
    void RecordLastSelection();
    void SetLastSelection(SurfaceSelection const& selection);
    void ClearLastSelection();
    SurfaceSelection const* GetLastCreateDuplicateSelection() const { return lastCreateDuplicateSelection_.get(); }
    void SetLastCreateDuplicateSelection(SurfaceSelection const& selection);

    // The floating duplicate. Every change of it replaces the image change of
    // the previous state by a new duplicate deed, performed at once and kept
    // live (outside the history) until it is committed. Consecutive steps of
    // one kind merge into one undo step; a step of another kind takes the
    // previous step's pixels back quietly and is linked to it.
    //
    // Lifts the current plain selection into a floating duplicate over its
    // source, as one committed step: dragging chooses the nearest filter (a
    // drag follows), inPlace reads the working image itself instead of a
    // snapshot of it.
    void CreateDuplicate(bool dragging, bool inPlace);
    // Makes the floating selection given the current one through a new live
    // deed of that kind; the caller commits. The manager's feather width and
    // opacity are stamped on the selection and its heal mode becomes the
    // manager's. A failure takes the live deed back, restores the selection
    // from the last selection and passes the error on; the history is left
    // alone.
    void CreateDuplicate(DuplicateSurfaceAreaDeed::Types kind, SurfaceSelection& selection, ImageFilterType filter,
                         bool showSource = false);
    // Replaces the live deed by one for the selection (keeping the live deed's
    // kind when there is one); false when nothing was made.
    bool ModifyDuplicate(DuplicateSurfaceAreaDeed::Types kind, SurfaceSelection const& selection,
                         ImageFilterType filter);
    // Takes back the live deed, or the duplicate step on top of the history,
    // and answers the kind the re-made step must have.
    DuplicateSurfaceAreaDeed::Types ForgetDuplicate(DuplicateSurfaceAreaDeed::Types kind, bool clear);
    void CommitDuplicate();
    // Deletes a committed floating duplicate as one undoable step.
    void DeleteDuplicate();
    // The floating duplicate becomes a plain selection on its destination
    // plane (cleared when it is rotated); its pixels stay.
    void ConvertDupToSelection();
    // The bracket around a drag of the floating duplicate: the drag works on
    // proxies at the scale with the nearest filter, its end re-makes the step
    // at full resolution and commits it.
    void SetupTrackerBegin(DuplicateSurfaceAreaDeed::Types kind, double proxyScale);
    void SetupTrackerEnd(DuplicateSurfaceAreaDeed::Types kind);
    DuplicateSurfaceAreaDeed const* GetLiveDuplicateDeed() const { return liveDuplicateDeed_.get(); }

    // The private clipboard and the arrow keys.
    void CopyToPseudoClipboard();
    void PasteFromPseudoClipboard();
    // step in data units; zoom is the canvas zoom, the scale of a drag's proxies.
    void Nudge(Point<double> const& step, NudgeState phase, double zoom);
    // 0 idle, 1 an arrow key is down, 2 moving.
    std::int32_t GetNudgeState() const { return nudgeState_; }
    // Another duplicate one step further than the floating one, continuing
    // the offset, rotation and scale from the last created duplicate.
    void RepeatLastDupAndMove();

    // Each stores the value; with a selection the floating duplicate is
    // re-made with it as one step (a plain selection only takes the value).
    // final false: an intermediate value of a control being dragged.
    void SetFeatherWidth(int width, bool final);
    void SetOpacity(int opacity, bool final);
    void SetAdjustLighting(int mode);
    // Only a floating duplicate is flipped; flips are not stored.
    void SetHFlip(bool on);
    void SetVFlip(bool on);

    // The options of the marquee and transform panels: each getter answers the
    // current selection's value (else the stored one) and writes the control's
    // range.
    int GetFeatherWidth(int& minimum, int& maximum) const;
    bool CanFeather() const;
    int GetOpacity(int& minimum, int& maximum) const;
    int GetAdjustLighting(int& minimum, int& maximum) const;
    // 0: a drag inside a plain selection moves a duplicate; 1: its source.
    int GetMoveMode(int& minimum, int& maximum) const;
    bool CanMoveMode() const;
    void SetMoveMode(int mode) { moveMode_ = mode; }
    bool GetHFlip() const;
    bool GetVFlip() const;
    bool CanHFlip() const;
    bool CanVFlip() const;
    // The floating duplicate is shown at its source place.
    bool GetShowSource() const { return showSource_; }

    // Mask mode: while on, and not suspended, the selection's mask replaces
    // the host's selection for every reader of the matte.
    void SetMaskMode(bool on);
    bool GetMaskMode() const { return maskMode_; }
    // Bracket a change of the selection that must not rebuild the selection
    // mask; brackets nest, and the outermost end installs the mask again.
    void DisableMask();
    void EnableMask();
    // The mask is active at 1 or more, suspended at 0 or less.
    std::int32_t GetMaskEnableCount() const { return maskEnableCount_; }
    void InstallSelectionMask();
    // The current selection feathered and warped onto every plane it covers,
    // in a matte of the working image's size; null without a selection or
    // when it cannot be made.
    std::unique_ptr<TiledImage<MattePixel>> CreateSelectionMask() const;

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
    // The one-shot change of a floating duplicate: forget, re-make, commit. A
    // plain selection only takes the change.
    void Remake(DuplicateSurfaceAreaDeed::Types kind, SurfaceSelection& changed, ImageFilterType filter);
    // Proxies of the selection's images and of the matte for a drag.
    void CreateProxies(double scale);
    void DeleteProxies();
    // The working image's pixels over an area (data coordinates) in an image
    // of its depth and size that holds nothing else.
    std::shared_ptr<SourceImage> SnapshotWorkingImage(Rect<double> const& area, std::wstring const& name) const;

    Document* document_;
    std::unique_ptr<SurfaceSelection> selection_;
    std::unique_ptr<SurfaceSelection> lastSelection_;
    std::unique_ptr<DuplicateSurfaceAreaDeed> liveDuplicateDeed_;
    std::unique_ptr<Broadcaster<NewMarqueeSelectionMessage const&>> newSelectionBroadcaster_;
    std::unique_ptr<Broadcaster<ClearMarqueeSelectionMessage const&>> clearBroadcaster_;
    std::unique_ptr<Broadcaster<ChangeMarqueeSelectionMessage const&>> changeBroadcaster_;
    std::unique_ptr<Broadcaster<ModifyAreaMessage const&>> modifyAreaBroadcaster_;
    std::int32_t adjustLighting_ = 0;
    std::int32_t featherWidth_ = 1;
    std::int32_t opacity_ = 100;
    std::int32_t moveMode_ = 0;
    std::int32_t nudgeState_ = 0;
    // The shell applies its editing settings (both on by default) before use.
    bool multiSurfaceDefault_ = true;
    bool clipDefault_ = true;
    bool maskMode_ = false;
    bool showSource_ = false;
    std::int32_t maskEnableCount_ = 1;
    std::unique_ptr<SurfaceSelection> lastCreateDuplicateSelection_;
};

} // namespace Tavolin
