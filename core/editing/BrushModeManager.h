#pragma once
// The state machine shared by the clone stamp and the paint brush: the brush
// selection (a copy owned by the manager, replaced wholesale), the brush
// options, the preview deed that shows the dab under the pointer while no
// button is pressed, and during a stroke the deed of the latest dab with the
// three stroke images that make the whole stroke one undo step. Every change
// of the brush selection is announced.
//
// States: 0 no selection, 1 a selection (the source is set), 2 brushing.
#include "core/editing/BrushMessages.h"
#include "core/images/ImageReference.h"
#include "core/model/Broadcaster.h"
#include "core/model/Line.h"
#include "core/model/Listener.h"
#include "core/model/Point.h"
#include "core/tools/SurfaceMessages.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

class BrushDeed;
class Document;
class Surface;
class SurfaceSelection;

class BrushModeManager : public Listener<RemoveSurfaceMessage const&>, public Listener<ChangeSurfaceMessage const&> {
public:
    static constexpr int kMinWidth = 1;
    static constexpr int kMaxWidth = 500;
    static constexpr int kMaxHardness = 100;
    static constexpr int kMaxOpacity = 100;
    static constexpr int kMaxBlending = 2;

    explicit BrushModeManager(Document* document);
    // Deletes the preview deed and a brushing deed without undoing them.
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

    // 2 while brushing, else 1 with a selection, else 0.
    int GetState() const;
    SurfaceSelection* GetSelection() const { return selection_.get(); }

    // The size, in the plane's units, of a square whose image is width data
    // units wide at the data point.
    Point<double> CalcBrushSizeOnSurface(Point<double> const& point, int width, Surface* plane) const;
    // The extent in data units of the destination dab along the line's
    // direction; with placeAtStart the dab is taken centred on the line's start.
    int GetDestBrushSize(Line<double> const& line, bool placeAtStart) const;

    // Installs a copy of selection as the brush selection.
    void CreateNewSelection(SurfaceSelection const& selection);
    // Undoes and deletes the preview deed; when a selection exists, with reset
    // drops it and with notify announces a copy of it.
    void ReleasePreview(bool notify, bool reset);
    virtual void ResetSelection();

    // Moves the destination to location (units of plane, following the source
    // plane's axes) and shows the preview there or begins a stroke; false when
    // refused (no plane, no selection or source plane, or not valid there).
    bool EnterBrushing(Surface* plane, Point<double> const& location, bool preview);
    // Moves the destination and paints one dab; false outside a stroke or
    // where the selection is not valid.
    bool ContinueBrushing(Surface* plane, Point<double> const& location, bool immediate);
    // Ends the stroke: the last deed heals it, folds its coverage back into the
    // alpha, takes over the stroke record and is posted as one undo step. A
    // failed heal still posts the stroke and is passed on afterwards; a stroke
    // whose record cannot serve its undo is taken back out of the image,
    // nothing is posted and the failure is passed on.
    void ExitBrushing();
    // Posts the brushing deed to the undo history (it is already done).
    virtual void Commit();

    // Bracket every change of an option that changes the dab's look.
    void PreParamEdit();
    void PostParamEdit();

    // The option setters clamp what they are given: preferences and scripted
    // settings come from outside.
    void SetHardness(int hardness);
    virtual void SetBrushWidth(int width) = 0;
    void SetOpacity(int opacity) { opacity_ = ClampedOpacity(opacity); }
    void SetBlending(int blending) { blending_ = ClampedBlending(blending); }
    int GetHardness() const { return hardness_; }
    int GetBrushWidth() const { return width_; }
    int GetOpacity() const { return opacity_; }
    int GetBlending() const { return blending_; }

    // Store the option; a current selection is re-made with it.
    void SetDoMultiSurfaceSelection(bool on);
    void SetClipEditsToSurface(bool on);
    bool GetDoMultiSurfaceSelection() const { return multiSurface_; }
    bool GetClipEditsToSurface() const { return clipEditsToSurface_; }

    // Where the latest stroke ended (data coordinates); x below 0 before any.
    Point<double> GetLastStrokeEnd() const { return lastStrokeEnd_; }
    void SetLastStrokeEnd(Point<double> const& point) { lastStrokeEnd_ = point; }

    // Keep and put back the selection around each rendered segment; only
    // while brushing.
    virtual void SaveState();
    virtual void RestoreState();

    virtual std::unique_ptr<BrushDeed> CreatePreviewDeed() = 0;
    virtual std::unique_ptr<BrushDeed> CreateBrushingDeed() = 0;
    virtual std::unique_ptr<BrushDeed> CreateContinueBrushingDeed() = 0;

    // A plane of the selection went: the selection is dropped.
    void ListenToMessage(RemoveSurfaceMessage const& message) override;
    // A plane of the selection's groups changed: the selection is dropped.
    void ListenToMessage(ChangeSurfaceMessage const& message) override;

    static int ClampedWidth(int width);
    static int ClampedHardness(int hardness);
    static int ClampedOpacity(int opacity);
    static int ClampedBlending(int blending);

protected:
    virtual void DoBrushingEnter() {}
    virtual void DoBrushingContinue() {}
    virtual void DoBrushingExit() {}
    virtual void DoSelectionCreated() {}
    virtual bool NeedsSourceCopy() const { return false; }

    Document* GetDocument() const { return document_; }
    // The document's working image (the proxy while one exists), null without one.
    ImageReference<TiledImage>* WorkingImage() const;
    void SetSelection(SurfaceSelection const& selection);
    void StoreWidth(int width) { width_ = ClampedWidth(width); }
    void BroadcastParams();

    std::unique_ptr<ImageReference<TiledImage>>& StrokeRecord() { return strokeRecord_; }
    ImageReference<TiledImage>* SourceCopy() const { return sourceCopy_.get(); }
    ImageReference<TiledImage>* HealImage() const { return healImage_.get(); }

private:
    void DropPreview();
    void BroadcastChange(SurfaceSelection const& old, bool immediate, bool forced);
    // Moves the destination; false when the selection is not valid there.
    bool MoveDestination(Surface* plane, Point<double> const& location);
    // The record of a stroke that cannot serve its undo: drawn back into the
    // image (the stroke disappears) and dropped together with the deed.
    void DrawStrokeBack();

    Document* document_;
    std::unique_ptr<ImageReference<TiledImage>> strokeRecord_;
    std::unique_ptr<ImageReference<TiledImage>> sourceCopy_;
    std::unique_ptr<ImageReference<TiledImage>> healImage_;
    std::unique_ptr<SurfaceSelection> preEditSelection_;
    std::unique_ptr<SurfaceSelection> selection_;
    // Performed to show the dab under the pointer; never posted.
    std::unique_ptr<BrushDeed> previewDeed_;
    // The deed of the latest dab of the stroke in progress.
    std::unique_ptr<BrushDeed> brushingDeed_;
    std::unique_ptr<Broadcaster<NewBrushSelectionMessage const&>> newSelectionBroadcaster_;
    std::unique_ptr<Broadcaster<ClearBrushSelectionMessage const&>> clearBroadcaster_;
    std::unique_ptr<Broadcaster<ChangeBrushSelectionMessage const&>> changeBroadcaster_;
    std::unique_ptr<Broadcaster<ChangeBrushParamsMessage const&>> paramsBroadcaster_;
    bool brushing_ = false;
    std::int32_t width_ = 50;
    std::int32_t hardness_ = 50;
    std::int32_t opacity_ = 100;
    std::int32_t blending_ = 0;
    // The shell applies its editing settings (both on by default) before use.
    bool multiSurface_ = true;
    bool clipEditsToSurface_ = true;
    Point<double> lastStrokeEnd_{-1, 0};
    std::unique_ptr<SurfaceSelection> savedSelection_;
};

} // namespace Tavolin
