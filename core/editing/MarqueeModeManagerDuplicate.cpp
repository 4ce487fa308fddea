// The floating duplicate of the marquee manager and the option setters that
// re-make it.
#include "core/editing/MarqueeModeManager.h"

#include "core/editing/DeleteAreaDeed.h"
#include "core/editing/PseudoClipboard.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/RectOps.h"
#include "core/model/Rounding.h"
#include "core/model/ShellAccess.h"
#include "core/model/Surface.h"
#include "core/model/Transaction.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/PlatformCursors.h"

#include <limits>
#include <typeinfo>

namespace Tavolin {

namespace {

using Types = DuplicateSurfaceAreaDeed::Types;

// A rounded data value taken to image pixels: times the backing scale factor
// in single precision, truncated.
int ToPixels(double v, float factor)
{
    // Rounding comes before scaling and truncation after it: 10.6 at a factor of 1.5 becomes 11,
    // then 16.5, then 16.
    float const p = static_cast<float>(RoundToInt(v)) * factor;
    // Converting a float outside the int range is undefined, so both ends are clamped to the
    // largest float magnitude below 2^31. The negated comparison also catches NaN, which becomes
    // 0.
    if (!(p > -2147483520.0f)) {
        return p != p ? 0 : -2147483520;
    }
    return p >= 2147483520.0f ? 2147483520 : static_cast<int>(p);
}

// Exactly a duplicate step, not a kind of it.
DuplicateSurfaceAreaDeed* AsDuplicateStep(Deed* deed)
{
    // The null test comes first because typeid on a dereferenced null pointer throws. Unlike a
    // dynamic_cast, the typeid comparison turns down derived deeds.
    return deed != nullptr && typeid(*deed) == typeid(DuplicateSurfaceAreaDeed)
        ? static_cast<DuplicateSurfaceAreaDeed*>(deed)
        : nullptr;
}

// Takes a deed's pixels back whether or not its redo finished; a failure of
// that is dropped in favour of the one being handled.
void TakeBack(DuplicateSurfaceAreaDeed& deed) noexcept
{
    // The function is noexcept, so an exception that left it would end the program; the callers
    // rethrow the one they are handling.
    try {
        if (deed.IsDone()) {
            deed.Undo();
        } else {
            deed.UndoSelf();
        }
    } catch (...) {}
}

} // namespace

std::shared_ptr<SourceImage> MarqueeModeManager::SnapshotWorkingImage(Rect<double> const& area,
                                                                      std::wstring const& name) const
{
    SourceImage const* const working = document_->GetDocumentData()->GetSourceImage();
    // Callers must expect null: copying then does nothing, and lifting a duplicate goes on with
    // the selection as it is.
    if (working == nullptr || working->GetImage() == nullptr) {
        return nullptr;
    }
    float const s = DialogBackingScaleFactor();
    Rect<int> const pixels(ToPixels(area.x, s), ToPixels(area.y, s), ToPixels(area.width, s), ToPixels(area.height, s));
    ImageReference<TiledImage> const& image = *working->GetImage();
    auto copy = std::make_unique<ImageReference<TiledImage>>(image, false);
    copy->RecordArea(image, pixels, false);
    return std::make_shared<SourceImage>(std::move(copy), name);
}

// The single place where a live deed is made. It takes back the previous live deed, installs the
// selection, performs a new deed and announces the area left and the area covered. An invalid
// selection, or no current one, is refused before anything changes.
bool MarqueeModeManager::ModifyDuplicate(Types kind, SurfaceSelection const& selection, ImageFilterType filter)
{
    if (!selection.IsValid() || !selection_) {
        return false;
    }
    // The old pixels must go before the new deed reads the image, or the steps of a drag would
    // pile up. The deed is moved out first, so the member is already empty while the undo runs.
    if (liveDuplicateDeed_) {
        kind = liveDuplicateDeed_->GetKind();
        std::unique_ptr<DuplicateSurfaceAreaDeed> const live = std::move(liveDuplicateDeed_);
        live->Undo();
    }
    SurfaceSelection const old = *selection_;
    *selection_ = selection;
    // A plain selection is installed without a deed and without an announcement.
    if (selection_->GetDestSurface() == nullptr) {
        return false;
    }
    DocumentData* const data = document_->GetDocumentData();
    // Without a working image the selection still changes and is announced, but no deed becomes
    // live and a following commit does nothing.
    if (SourceImage* const working = data->GetSourceImage()) {
        std::unique_ptr<PlatformCursors::WaitCursor> const wait =
            filter == kBicubicFilter ? PlatformCursors::GetWaitCursorContext() : nullptr;
        // The deed is given the duplicate created before this one, since CreateDuplicate updates
        // that member only after this call returns.
        auto deed = std::make_unique<DuplicateSurfaceAreaDeed>(kind, *document_, *selection_, working->GetImage(),
                                                               lastCreateDuplicateSelection_.get(), filter);
        // Only a deed whose redo finished becomes live. After a failure its partial pixels are
        // taken back here, while the selection already holds the new value; CreateDuplicate
        // restores it.
        try {
            deed->Redo();
        } catch (...) {
            TakeBack(*deed);
            throw;
        }
        liveDuplicateDeed_ = std::move(deed);
    }
    BroadCastChange(Rounded(old.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false)),
                    Rounded(selection_->GetEnclosingArea(SurfaceSelection::kDataCoordinates, false)), false);
    return true;
}

void MarqueeModeManager::CreateDuplicate(Types kind, SurfaceSelection& selection, ImageFilterType filter,
                                         bool showSource)
{
    // The stamps go into the caller's object, so the caller sees them too. The heal mode travels
    // the other way, from the selection to the manager.
    selection.SetFeatherWidth(featherWidth_);
    selection.SetOpacity(opacity_);
    adjustLighting_ = selection.GetAdjustLighting();
    showSource_ = showSource;
    // Callers record the last selection before coming here, because the failure path restores from
    // it.
    try {
        ModifyDuplicate(kind, selection, filter);
        lastCreateDuplicateSelection_ = std::make_unique<SurfaceSelection>(selection);
    } catch (...) {
        // Only the step being made goes: the duplicate steps already in the
        // history stay as they are.
        if (liveDuplicateDeed_) {
            // A deed is still live here when the failure came after its redo, for instance from a
            // listener of the change; one whose redo failed was already taken back by
            // ModifyDuplicate.
            std::unique_ptr<DuplicateSurfaceAreaDeed> const live = std::move(liveDuplicateDeed_);
            TakeBack(*live);
        }
        if (lastSelection_) {
            Install(*lastSelection_, false);
        } else {
            ClearIfSelection();
        }
        throw;
    }
}

void MarqueeModeManager::CreateDuplicate(bool dragging, bool inPlace)
{
    if (!selection_ || selection_->GetDestSurface() != nullptr) {
        return;
    }
    DocumentData* const data = document_->GetDocumentData();
    // The snapshot gives the duplicate a source that its own writing into the working image does
    // not alter. Without one, the current selection is used unchanged.
    std::shared_ptr<SourceImage> const snapshot = inPlace
        ? nullptr
        : SnapshotWorkingImage(selection_->GetEnclosingArea(SurfaceSelection::kDataCoordinates, true), L"duplicate");
    if (snapshot) {
        Surface* const plane = selection_->GetSourceSurface();
        Rect<double> const area = selection_->GetSourceSurfaceArea();
        auto clip = std::make_shared<PseudoClipboard>(snapshot, plane, area, false, nullptr);
        // The selection takes the snapshot as a bare pointer, so it is also handed the clip built
        // from the shared pointer; the local reference ends with this function.
        SurfaceSelection const lifted(snapshot.get(), data->GetSourceImage(), plane, area, clip,
                                      GetDoMultiSurfaceSelection(), GetClipEditsToSurface());
        CreateNewSelection(lifted, true);
    }
    Transaction const bracket(document_);
    SurfaceSelection copy = *selection_;
    copy.SetDestSurface(copy.GetSourceSurface());
    copy.SetDestLocation(copy.GetSourceSurfaceAreaPos());
    // Recorded after the lifted selection is installed, so a failure falls back to that plain
    // selection over the snapshot.
    RecordLastSelection();
    CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicate, copy, dragging ? kNearestFilter : kBicubicFilter);
    CommitDuplicate();
}

// A live deed is undone and dropped and the history stays untouched. Otherwise the step on top
// decides: one of the same kind is undone so the new one replaces it, one of another kind stays in
// the history without its pixels. A new duplicate never takes back a committed step.
Types MarqueeModeManager::ForgetDuplicate(Types kind, bool clear)
{
    Types result = kind;
    MultiUndoer* const history = document_->GetDocumentData()->GetMultiUndoer();
    if (liveDuplicateDeed_) {
        result = liveDuplicateDeed_->GetKind();
        liveDuplicateDeed_->Undo();
    } else if (kind != DuplicateSurfaceAreaDeed::kDuplicate) {
        if (DuplicateSurfaceAreaDeed* const top = AsDuplicateStep(history->GetCurrent())) {
            Types const previous = top->GetKind();
            // Moving a repeated duplicate stays part of making it: an arrow tap after
            // RepeatLastDupAndMove replaces that step instead of adding a move.
            Types const wanted =
                kind == DuplicateSurfaceAreaDeed::kMove && previous == DuplicateSurfaceAreaDeed::kDuplicateAndMove
                ? DuplicateSurfaceAreaDeed::kDuplicateAndMove
                : kind;
            if (wanted != previous) {
                // Its pixels go; it stays done, to be linked by the next step.
                DuplicateSurfaceAreaDeed::RunQuietly(*top, false);
            } else {
                {
                    ImageDeed::LiveScope const live(*top);
                    history->Undo();
                }
                // The merged step must undo to the state before the first of its parts. With
                // opacity going from 100 to 80 to 60, the step for 80 hands its before-state on,
                // and undoing the step for 60 gives 100.
                if (SurfaceSelection const* const before = top->GetSelectionBefore()) {
                    SetLastSelection(*before);
                } else {
                    ClearLastSelection();
                }
            }
            result = wanted;
        }
    }
    liveDuplicateDeed_.reset();
    if (clear) {
        ClearIfSelection();
    }
    return result;
}

void MarqueeModeManager::CommitDuplicate()
{
    if (!liveDuplicateDeed_) {
        return;
    }
    MultiUndoer* const history = document_->GetDocumentData()->GetMultiUndoer();
    liveDuplicateDeed_->SetPreview(false);
    // The test relies on the order of the enumerators: kinds from kMove upwards are linked to a
    // duplicate step below them. The link is taken before posting, which puts the new deed on top.
    if (liveDuplicateDeed_->GetKind() >= DuplicateSurfaceAreaDeed::kMove
        && dynamic_cast<DuplicateSurfaceAreaDeed*>(history->GetCurrent()) != nullptr) {
        liveDuplicateDeed_->SetLinkedDeed(history->GetCurrentShared());
    }
    // The member is empty by the time PostDeed runs, so the posted deed is no longer seen as live.
    std::shared_ptr<Deed> const deed(std::move(liveDuplicateDeed_));
    history->PostDeed(deed);
}

void MarqueeModeManager::DeleteDuplicate()
{
    MultiUndoer* const history = document_->GetDocumentData()->GetMultiUndoer();
    if (GetState() != 2 || AsDuplicateStep(history->GetCurrent()) == nullptr) {
        return;
    }
    // The cast is valid because the exact type was checked above. The delete deed shares ownership
    // of the step.
    std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate =
        std::static_pointer_cast<DuplicateSurfaceAreaDeed>(history->GetCurrentShared());
    // Clearing empties the current selection, so it has to be recorded first for the deed posted
    // below.
    RecordLastSelection();
    ClearIfSelection();
    history->PostDeed(std::make_shared<DeleteAreaDeed>(*document_, std::move(duplicate)));
}

void MarqueeModeManager::ConvertDupToSelection()
{
    // With no selection to convert, the last selection is dropped as well.
    if (!selection_) {
        lastSelection_.reset();
        return;
    }
    if (selection_->GetDestSurface() == nullptr) {
        RecordLastSelection();
        return;
    }
    Surface* const plane = selection_->GetDestSurface();
    Box<double> const quad = selection_->GetDestDataArea(SurfaceSelection::kDataCoordinates);
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    Point<double> c0;
    Point<double> c3;
    Transform(quad.c0, c0, toPlane);
    Transform(quad.c3, c3, toPlane);
    SourceImage* const working = document_->GetDocumentData()->GetSourceImage();
    std::shared_ptr<PseudoClipboard> none;
    // c3 is the origin and c0 the opposite corner: (10, 20) and (50, 80) give an area 40 wide and
    // 60 high. Source and working image are the same because the duplicate's pixels are already in
    // the working image.
    SurfaceSelection const plain(working, working, plane, Rect<double>(c3.x, c3.y, c0.x - c3.x, c0.y - c3.y), none,
                                 selection_->GetUseMultiSurface(), selection_->GetClipEditsToSurface());
    RecordLastSelection();
    // Two corners describe only an area parallel to the plane's axes. The comparison is exact, so
    // even a tiny rotation clears the selection.
    if (selection_->GetDestRotation() == 0) {
        CreateNewSelection(plain, false);
    } else {
        ClearIfSelection();
    }
}

void MarqueeModeManager::CreateProxies(double scale)
{
    DocumentData* const data = document_->GetDocumentData();
    SourceImage* const source = selection_ ? selection_->GetSourceImage() : nullptr;
    if (source != nullptr) {
        source->CreateProxy(scale);
    }
    // A selection made in place has the working image as its source, which must not get its proxy
    // twice.
    if (SourceImage* const working = data->GetSourceImage(); working != nullptr && working != source) {
        working->CreateProxy(scale);
    }
    if (SelectionMatte* const matte = data->GetSelectionMatte()) {
        matte->CreateProxy(scale);
    }
}

// The images are found through the current selection, so it has to keep its source image from the
// start of the drag to its end.
void MarqueeModeManager::DeleteProxies()
{
    DocumentData* const data = document_->GetDocumentData();
    SourceImage* const source = selection_ ? selection_->GetSourceImage() : nullptr;
    if (source != nullptr) {
        source->DeleteProxy();
    }
    if (SourceImage* const working = data->GetSourceImage(); working != nullptr && working != source) {
        working->DeleteProxy();
    }
    if (SelectionMatte* const matte = data->GetSelectionMatte()) {
        matte->DeleteProxy();
    }
}

void MarqueeModeManager::SetupTrackerBegin(Types kind, double proxyScale)
{
    RecordLastSelection();
    kind = ForgetDuplicate(kind, false);
    // Made after ForgetDuplicate, so the proxies are taken from an image without the old
    // duplicate's pixels.
    CreateProxies(proxyScale);
    if (selection_) {
        // ModifyDuplicate takes a reference and overwrites the current selection, so it is given a
        // separate copy.
        SurfaceSelection const copy = *selection_;
        ModifyDuplicate(kind, copy, kNearestFilter);
    }
}

void MarqueeModeManager::SetupTrackerEnd(Types kind)
{
    // The live deed worked on the proxies and is undone while they still exist; the full-size step
    // follows their removal. The last selection is not recorded again, so the before-state remains
    // the one from the start of the drag.
    kind = ForgetDuplicate(kind, false);
    DeleteProxies();
    if (selection_) {
        SurfaceSelection const copy = *selection_;
        ModifyDuplicate(kind, copy, kBicubicFilter);
    }
    CommitDuplicate();
}

void MarqueeModeManager::Remake(Types kind, SurfaceSelection& changed, ImageFilterType filter)
{
    if (!selection_) {
        return;
    }
    if (selection_->GetDestSurface() == nullptr) {
        *selection_ = changed;
        return;
    }
    // This order matters: ForgetDuplicate may replace the recorded state by an older one when
    // steps merge, and recording after it would undo that.
    RecordLastSelection();
    kind = ForgetDuplicate(kind, false);
    ModifyDuplicate(kind, changed, filter);
    CommitDuplicate();
}

void MarqueeModeManager::SetFeatherWidth(int width, bool final)
{
    // The final call often repeats the last dragged value, yet it must run to replace the bilinear
    // preview by a bicubic result.
    if (width == featherWidth_ && !final) {
        return;
    }
    Transaction const bracket(document_);
    featherWidth_ = width;
    if (selection_) {
        SurfaceSelection copy = *selection_;
        copy.SetFeatherWidth(width);
        // Each intermediate value is committed, but the next one has the same kind and replaces
        // it, so a whole drag of the control leaves one undo step.
        Remake(DuplicateSurfaceAreaDeed::kFeather, copy, final ? kBicubicFilter : kBilinearFilter);
    }
}

void MarqueeModeManager::SetOpacity(int opacity, bool final)
{
    if (opacity == opacity_ && !final) {
        return;
    }
    Transaction const bracket(document_);
    opacity_ = opacity;
    if (selection_) {
        SurfaceSelection copy = *selection_;
        copy.SetOpacity(opacity);
        Remake(DuplicateSurfaceAreaDeed::kOpacity, copy, final ? kBicubicFilter : kBilinearFilter);
    }
}

void MarqueeModeManager::SetAdjustLighting(int mode)
{
    if (mode == adjustLighting_) {
        return;
    }
    Transaction const bracket(document_);
    adjustLighting_ = mode;
    if (selection_) {
        SurfaceSelection copy = *selection_;
        copy.SetAdjustLighting(mode);
        Remake(DuplicateSurfaceAreaDeed::kHeal, copy, kBicubicFilter);
    }
}

void MarqueeModeManager::SetHFlip(bool on)
{
    // State 2 implies a selection, so the dereference after it is valid.
    if (GetState() != 2 || selection_->GetDestHFlip() == on) {
        return;
    }
    Transaction const bracket(document_);
    SurfaceSelection copy = *selection_;
    copy.SetDestHFlip(on);
    // Both flips use one kind, so a horizontal flip followed at once by a vertical one becomes a
    // single undo step.
    Remake(DuplicateSurfaceAreaDeed::kFlip, copy, kBicubicFilter);
}

void MarqueeModeManager::SetVFlip(bool on)
{
    if (GetState() != 2 || selection_->GetDestVFlip() == on) {
        return;
    }
    Transaction const bracket(document_);
    SurfaceSelection copy = *selection_;
    copy.SetDestVFlip(on);
    Remake(DuplicateSurfaceAreaDeed::kFlip, copy, kBicubicFilter);
}

void MarqueeModeManager::SetDoMultiSurfaceSelection(bool on)
{
    if (GetDoMultiSurfaceSelection() == on) {
        return;
    }
    multiSurfaceDefault_ = on;
    if (!selection_) {
        return;
    }
    SurfaceSelection copy = *selection_;
    copy.SetUseMultiSurface(on);
    if (selection_->GetDestSurface() != nullptr) {
        Remake(DuplicateSurfaceAreaDeed::kMultiSurface, copy, kBicubicFilter);
    } else {
        // A plain selection goes through CreateNewSelection rather than Remake, which would store
        // the flag without announcing it. No undo step is posted.
        CreateNewSelection(copy, true);
    }
}

void MarqueeModeManager::SetClipEditsToSurface(bool on)
{
    // Compares with the current selection's flag when there is one, and with the stored default
    // otherwise.
    if (GetClipEditsToSurface() == on) {
        return;
    }
    clipDefault_ = on;
    if (!selection_) {
        return;
    }
    SurfaceSelection copy = *selection_;
    copy.SetClipEditsToSurface(on);
    if (selection_->GetDestSurface() != nullptr) {
        Remake(DuplicateSurfaceAreaDeed::kClipToSurface, copy, kBicubicFilter);
    } else {
        CreateNewSelection(copy, true);
    }
}

} // namespace Tavolin
