/*
 * Keeps one brush selection and carries a stroke from its first dab to a single entry in the undo
 * history. EnterBrushing either shows a temporary preview or makes the stroke images and paints
 * the first dab, ContinueBrushing puts a new deed in place of the last one for each further dab,
 * and ExitBrushing lets the final deed take the stroke record before it is posted. Subclasses
 * supply the deeds through the Create methods. A shown preview is part of the working image, so it
 * is undone before a new selection, an option edit or a stroke builds on that image.
 */
#include "core/editing/BrushModeManager.h"

#include "core/editing/BrushDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/LineGeometry.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace Tavolin {

namespace {

// A brush-size edge parallel to the stroke counts as this far away.
constexpr double kParallelEdgeDistance = 9999;

Point<double> Mid(Point<double> const& a, Point<double> const& b)
{
    return Point<double>((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// An empty record never fits, even against an empty target; otherwise both the reference type and
// the size must match before the record may be drawn over the target.
bool Fits(ImageReference<TiledImage> const& record, ImageReference<TiledImage> const& target)
{
    return record.GetReferenceType() != kReferenceEmpty && record.GetReferenceType() == target.GetReferenceType()
        && record.Size() == target.Size();
}

} // namespace

BrushModeManager::BrushModeManager(Document* document)
    : document_(document), newSelectionBroadcaster_(std::make_unique<Broadcaster<NewBrushSelectionMessage const&>>()),
      clearBroadcaster_(std::make_unique<Broadcaster<ClearBrushSelectionMessage const&>>()),
      changeBroadcaster_(std::make_unique<Broadcaster<ChangeBrushSelectionMessage const&>>()),
      paramsBroadcaster_(std::make_unique<Broadcaster<ChangeBrushParamsMessage const&>>())
{}

// Defined here because the header only forward-declares BrushDeed and SurfaceSelection, and
// unique_ptr needs the complete types to delete them.
BrushModeManager::~BrushModeManager() = default;

void BrushModeManager::Init()
{
    SurfacesModeManager* const planes = document_->GetDocumentData()->GetSurfacesModeManager();
    planes->RegisterForRemoveSurface(this);
    planes->RegisterForChangeSurface(this);
}

void BrushModeManager::RegisterForNewSelect(Listener<NewBrushSelectionMessage const&>* listener)
{
    newSelectionBroadcaster_->AddListener(listener);
}

void BrushModeManager::RegisterForChangeSelect(Listener<ChangeBrushSelectionMessage const&>* listener)
{
    changeBroadcaster_->AddListener(listener);
}

void BrushModeManager::RegisterForClearSelect(Listener<ClearBrushSelectionMessage const&>* listener)
{
    clearBroadcaster_->AddListener(listener);
}

void BrushModeManager::RegisterForChangeBrushParam(Listener<ChangeBrushParamsMessage const&>* listener)
{
    paramsBroadcaster_->AddListener(listener);
}

int BrushModeManager::GetState() const
{
    // Brushing is tested first: a selection dropped in mid-stroke leaves brushing_ set, so the
    // state stays 2 until ExitBrushing, while ContinueBrushing refuses further dabs.
    if (brushing_) {
        return 2;
    }
    return selection_ ? 1 : 0;
}

// A width of 0 becomes 1 and 600 becomes 500; unlike the other three options, width has no zero
// setting.
int BrushModeManager::ClampedWidth(int width)
{
    return std::clamp(width, kMinWidth, kMaxWidth);
}

int BrushModeManager::ClampedHardness(int hardness)
{
    return std::clamp(hardness, 0, kMaxHardness);
}

int BrushModeManager::ClampedOpacity(int opacity)
{
    return std::clamp(opacity, 0, kMaxOpacity);
}

int BrushModeManager::ClampedBlending(int blending)
{
    return std::clamp(blending, 0, kMaxBlending);
}

ImageReference<TiledImage>* BrushModeManager::WorkingImage() const
{
    SourceImage* const source = document_->GetDocumentData()->GetSourceImage();
    return source != nullptr ? source->GetImage() : nullptr;
}

void BrushModeManager::SetSelection(SurfaceSelection const& selection)
{
    // The copy is complete before the old object is deleted, so passing the current selection
    // itself works. Pointers obtained earlier from GetSelection dangle afterwards.
    selection_ = std::make_unique<SurfaceSelection>(selection);
}

void BrushModeManager::BroadcastParams()
{
    paramsBroadcaster_->BroadcastMessage(ChangeBrushParamsMessage{});
}

// Needs a current selection, and old must be a copy taken before the change, not a reference to
// the object that was changed.
void BrushModeManager::BroadcastChange(SurfaceSelection const& old, bool immediate, bool forced)
{
    changeBroadcaster_->BroadcastMessage(ChangeBrushSelectionMessage{old, *selection_, immediate, forced});
}

void BrushModeManager::DropPreview()
{
    if (previewDeed_) {
        // The member is emptied before the undo runs, so a preview can't be undone twice, even if
        // Undo throws or leads back here.
        std::unique_ptr<BrushDeed> const preview = std::move(previewDeed_);
        preview->Undo();
    }
}

Point<double> BrushModeManager::CalcBrushSizeOnSurface(Point<double> const& point, int width, Surface* plane) const
{
    if (plane == nullptr) {
        return Point<double>(0, 0);
    }
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    TransformMatrix const toData = plane->SurfaceToDataXForm(nullptr);
    Point<double> p;
    Transform(point, p, toPlane);
    Point<double> a;
    // Measures the local scale by stepping 0.1 plane units along each axis and seeing how far the
    // data point moves. With width 50, a step that moves it 0.2 gives 50 * 0.1 / 0.2 = 25, and one
    // that moves it 0.4 gives 12.5.
    Transform(Point<double>(p.x + 0.1, p.y), a, toData);
    Point<double> b;
    Transform(Point<double>(p.x, p.y + 0.1), b, toData);
    double const qx = width * 0.1 / PointDistance(a, point);
    double const qy = width * 0.1 / PointDistance(b, point);
    // The smaller extent serves for both axes, which keeps the brush square: 25 and 12.5 give
    // (12.5, 12.5).
    double const m = std::fabs(qx) < std::fabs(qy) ? std::fabs(qx) : std::fabs(qy);
    return Point<double>(std::copysign(m, qx), std::copysign(m, qy));
}

int BrushModeManager::GetDestBrushSize(Line<double> const& line, bool placeAtStart) const
{
    if (!selection_ || selection_->GetDestSurface() == nullptr) {
        return 0;
    }
    Box<double> quad;
    if (placeAtStart) {
        // The dab is moved on a copy, so asking for its size never disturbs the real selection.
        SurfaceSelection placed = *selection_;
        Point<double> location;
        Transform(line.start, location, placed.GetDestSurface()->DataToSurfaceXForm(placed.GetSourceSurface()));
        placed.SetDestLocation(location);
        quad = placed.GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    } else {
        quad = selection_->GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    }
    Point<double> const m01 = Mid(quad.c0, quad.c1);
    Point<double> const m23 = Mid(quad.c2, quad.c3);
    Point<double> const m13 = Mid(quad.c1, quad.c3);
    Point<double> const m20 = Mid(quad.c2, quad.c0);
    Point<double> centre(0, 0);
    CrossLines(m01, m23 - m01, m13, m20 - m13, centre);

    Point<double> const direction = line.end - line.start;
    // The corners run c0, c1, c3, c2 around the outline, so the edges follow that order rather
    // than the numbering.
    std::array<Line<double>, 4> const edges{Line<double>(quad.c0, quad.c1), Line<double>(quad.c1, quad.c3),
                                            Line<double>(quad.c3, quad.c2), Line<double>(quad.c2, quad.c0)};
    std::array<double, 4> distance{};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        Point<double> crossing;
        distance[i] = CrossLines(line.start, direction, edges[i].start, edges[i].end - edges[i].start, crossing)
            ? PointDistance(centre, crossing)
            : kParallelEdgeDistance;
    }
    // The two nearest crossings lie on the sides where the stroke enters and leaves the dab. For a
    // 10 by 10 square and a horizontal line through its centre the distances are 9999, 5, 9999, 5,
    // and the result is 5 + 5 = 10.
    std::size_t const first =
        static_cast<std::size_t>(std::min_element(distance.begin(), distance.end()) - distance.begin());
    double second = kParallelEdgeDistance * 2;
    for (std::size_t i = 0; i < distance.size(); ++i) {
        // The nearest edge is skipped by index, not by value, so an opposite edge at the same
        // distance still counts.
        if (i != first) {
            second = std::min(second, distance[i]);
        }
    }
    // The cap of 19998 is also the result when no edge is crossed. It bounds very distant
    // crossings before the rounding to int.
    return RoundToInt(std::min(distance[first] + second, 2 * kParallelEdgeDistance));
}

void BrushModeManager::CreateNewSelection(SurfaceSelection const& selection)
{
    DropPreview();
    if (selection_) {
        // The old selection is copied first because SetSelection deletes the object it replaces,
        // and listeners compare the two.
        SurfaceSelection const old = *selection_;
        SetSelection(selection);
        changeBroadcaster_->BroadcastMessage(ChangeBrushSelectionMessage{old, selection, false, false});
    } else {
        SetSelection(selection);
        newSelectionBroadcaster_->BroadcastMessage(NewBrushSelectionMessage{selection});
    }
    DoSelectionCreated();
}

void BrushModeManager::ReleasePreview(bool notify, bool reset)
{
    DropPreview();
    if (!selection_) {
        return;
    }
    // The message only refers to its selection, so a copy has to outlive the reset.
    SurfaceSelection const copy = *selection_;
    if (reset) {
        ResetSelection();
    }
    if (notify) {
        clearBroadcaster_->BroadcastMessage(ClearBrushSelectionMessage{copy});
    }
}

void BrushModeManager::ResetSelection()
{
    selection_.reset();
    // A kept copy may point at the plane that went; it must not come back.
    savedSelection_.reset();
}

bool BrushModeManager::MoveDestination(Surface* plane, Point<double> const& location)
{
    selection_->SetDestSurface(plane);
    selection_->SetDestLocation(location);
    return selection_->IsValid();
}

bool BrushModeManager::EnterBrushing(Surface* plane, Point<double> const& location, bool preview)
{
    if (plane == nullptr || !selection_ || selection_->GetSourceSurface() == nullptr) {
        return false;
    }
    // The preview goes before the stroke images are made from the working image; otherwise its dab
    // would become part of the stroke's starting point.
    DropPreview();
    SurfaceSelection const old = *selection_;
    if (!MoveDestination(plane, location)) {
        return false;
    }
    ImageReference<TiledImage>* const image = WorkingImage();
    if (preview) {
        if (image != nullptr) {
            std::unique_ptr<BrushDeed> deed = CreatePreviewDeed();
            deed->Redo();
            previewDeed_ = std::move(deed);
        }
        BroadcastChange(old, true, false);
        return true;
    }

    if (MarqueeModeManager* const marquee = document_->GetDocumentData()->GetMarqueeModeManager()) {
        marquee->ConvertDupToSelection();
    }
    // All three are remade for each stroke, and before the first deed is created, since subclasses
    // reach them through StrokeRecord, SourceCopy and HealImage.
    sourceCopy_.reset();
    healImage_.reset();
    strokeRecord_.reset();
    if (image != nullptr) {
        if (NeedsSourceCopy()) {
            sourceCopy_ = std::make_unique<ImageReference<TiledImage>>(*image, false);
        }
        if (blending_ != 0) {
            healImage_ = std::make_unique<ImageReference<TiledImage>>(*image, false);
        }
        strokeRecord_ = std::make_unique<ImageReference<TiledImage>>(*image, false);
    }
    brushing_ = true;
    if (image != nullptr) {
        brushingDeed_.reset();
        try {
            std::unique_ptr<BrushDeed> deed = CreateBrushingDeed();
            deed->Redo();
            brushingDeed_ = std::move(deed);
        } catch (...) {
            // No stroke without its first dab: whatever the dab recorded goes back.
            if (strokeRecord_) {
                // The record is drawn back before it is released, as it holds the only way back to
                // the earlier pixels.
                strokeRecord_->Draw(*image);
            }
            strokeRecord_.reset();
            sourceCopy_.reset();
            healImage_.reset();
            brushing_ = false;
            throw;
        }
    }
    BroadcastChange(old, false, false);
    DoBrushingEnter();
    return true;
}

bool BrushModeManager::ContinueBrushing(Surface* plane, Point<double> const& location, bool immediate)
{
    if (!brushing_ || plane == nullptr || !selection_) {
        return false;
    }
    SurfaceSelection const old = *selection_;
    selection_->SetDestSurface(plane);
    selection_->SetDestLocation(location);
    // The hook runs between the move and the validity test, so whatever it does to the selection
    // is taken into account. At an invalid place nothing is painted, but the stroke stays open and
    // a later move can resume it.
    DoBrushingContinue();
    if (!selection_->IsValid()) {
        return false;
    }
    if (WorkingImage() != nullptr) {
        // A dab that fails leaves the previous dab's deed as the stroke's.
        std::unique_ptr<BrushDeed> deed = CreateContinueBrushingDeed();
        deed->Redo();
        brushingDeed_ = std::move(deed);
    }
    BroadcastChange(old, immediate, false);
    return true;
}

// Needs both the record and the brushing deed, whose target is read before the deed is dropped.
// With the deed gone, the Commit that follows in ExitBrushing posts nothing.
void BrushModeManager::DrawStrokeBack()
{
    ImageReference<TiledImage>* const target = brushingDeed_->GetTarget();
    Rect<int> const area = strokeRecord_->Draw(*target);
    strokeRecord_.reset();
    brushingDeed_.reset();
    AnnounceImageArea(area, *document_->GetDocumentData());
}

void BrushModeManager::ExitBrushing()
{
    BrushDeed::ReleaseSpareDabImage();
    if (!brushing_) {
        return;
    }
    brushing_ = false;
    // The first failure is kept and rethrown only at the end, so the commit, the release of the
    // stroke images and DoBrushingExit still take place.
    std::exception_ptr failure;
    if (strokeRecord_ && brushingDeed_) {
        if (!Fits(*strokeRecord_, *brushingDeed_->GetTarget())) {
            failure =
                std::make_exception_ptr(std::logic_error("The stroke record does not fit the image. (ExitBrushing)"));
        } else {
            try {
                // Clears strokeRecord_ once the deed has taken it. A failed heal therefore throws
                // with the pointer already null, and the stroke stays in the image and is posted.
                brushingDeed_->EditCleanup(strokeRecord_);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // A record the deed did not take cannot undo the stroke: the stroke
        // goes, so that the image never keeps a change the history lacks.
        if (strokeRecord_) {
            DrawStrokeBack();
        }
    }
    if (brushingDeed_) {
        // The deed lives on in the undo history while the stroke images are released below, so its
        // links to them must be cut before Commit.
        brushingDeed_->DetachStrokeImages();
    }
    try {
        Commit();
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    brushingDeed_.reset();
    strokeRecord_.reset();
    sourceCopy_.reset();
    healImage_.reset();
    DoBrushingExit();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void BrushModeManager::Commit()
{
    if (!brushingDeed_) {
        return;
    }
    brushingDeed_->SetPreview(false);
    // Ownership leaves the member before posting, so brushingDeed_ is null afterwards even if
    // PostDeed throws.
    std::shared_ptr<Deed> const deed(std::move(brushingDeed_));
    document_->GetDocumentData()->GetMultiUndoer()->PostDeed(deed);
}

void BrushModeManager::PreParamEdit()
{
    if (!selection_) {
        return;
    }
    // Undone before the option changes; PostParamEdit then draws a new preview over the restored
    // pixels.
    DropPreview();
    preEditSelection_ = std::make_unique<SurfaceSelection>(*selection_);
}

void BrushModeManager::PostParamEdit()
{
    if (!selection_) {
        return;
    }
    // Without a destination there is no dab to show yet.
    if (WorkingImage() != nullptr && selection_->GetDestSurface() != nullptr && !brushing_) {
        std::unique_ptr<BrushDeed> deed = CreatePreviewDeed();
        deed->Redo();
        previewDeed_ = std::move(deed);
    }
    SurfaceSelection const old = preEditSelection_ ? *preEditSelection_ : *selection_;
    BroadcastChange(old, true, true);
}

void BrushModeManager::SetHardness(int hardness)
{
    PreParamEdit();
    hardness_ = ClampedHardness(hardness);
    PostParamEdit();
    BroadcastParams();
}

void BrushModeManager::SetDoMultiSurfaceSelection(bool on)
{
    if (selection_) {
        // The option is set on a copy so that CreateNewSelection still finds the unchanged
        // selection to announce as the old one.
        SurfaceSelection copy = *selection_;
        copy.SetUseMultiSurface(on);
        CreateNewSelection(copy);
    }
    multiSurface_ = on;
}

void BrushModeManager::SetClipEditsToSurface(bool on)
{
    if (selection_) {
        SurfaceSelection copy = *selection_;
        copy.SetClipEditsToSurface(on);
        CreateNewSelection(copy);
    }
    clipEditsToSurface_ = on;
}

void BrushModeManager::SaveState()
{
    if (selection_) {
        savedSelection_ = std::make_unique<SurfaceSelection>(*selection_);
    }
}

void BrushModeManager::RestoreState()
{
    // Does not revive a selection dropped since SaveState. The saved copy is kept, so it can be
    // restored repeatedly, and no change is announced.
    if (savedSelection_ && selection_) {
        SetSelection(*savedSelection_);
    }
}

void BrushModeManager::ListenToMessage(RemoveSurfaceMessage const& message)
{
    // Either end of the selection is enough: without its source or its destination plane the
    // selection cannot be used.
    if (selection_
        && (message.surface == selection_->GetSourceSurface() || message.surface == selection_->GetDestSurface())) {
        ResetSelection();
        ReleasePreview(true, false);
    }
}

void BrushModeManager::ListenToMessage(ChangeSurfaceMessage const& message)
{
    if (!selection_ || message.changes == nullptr) {
        return;
    }
    auto groupOf = [](Surface const* s) { return s != nullptr ? s->GetRelations().get() : nullptr; };
    SurfaceRelations const* const source = groupOf(selection_->GetSourceSurface());
    SurfaceRelations const* const dest = groupOf(selection_->GetDestSurface());
    for (auto const& [plane, box] : *message.changes) {
        SurfaceRelations const* const group = groupOf(plane);
        // Planes without relations yield null, and the null test keeps two such planes from
        // counting as one group.
        if (group != nullptr && (group == source || group == dest)) {
            ResetSelection();
            ReleasePreview(true, false);
            // The selection is gone after the first match, so the remaining changes no longer
            // matter.
            return;
        }
    }
}

} // namespace Tavolin
