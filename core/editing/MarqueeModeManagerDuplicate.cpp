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
    float const p = static_cast<float>(RoundToInt(v)) * factor;
    if (!(p > -2147483520.0f)) {
        return p != p ? 0 : -2147483520;
    }
    return p >= 2147483520.0f ? 2147483520 : static_cast<int>(p);
}

// Exactly a duplicate step, not a kind of it.
DuplicateSurfaceAreaDeed* AsDuplicateStep(Deed* deed)
{
    return deed != nullptr && typeid(*deed) == typeid(DuplicateSurfaceAreaDeed)
        ? static_cast<DuplicateSurfaceAreaDeed*>(deed)
        : nullptr;
}

// Takes a deed's pixels back whether or not its redo finished; a failure of
// that is dropped in favour of the one being handled.
void TakeBack(DuplicateSurfaceAreaDeed& deed) noexcept
{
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
    SourceImage const* const working = mDocument->GetDocumentData()->GetSourceImage();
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

bool MarqueeModeManager::ModifyDuplicate(Types kind, SurfaceSelection const& selection, ImageFilterType filter)
{
    if (!selection.IsValid() || !mSelection) {
        return false;
    }
    if (mLiveDuplicateDeed) {
        kind = mLiveDuplicateDeed->GetKind();
        std::unique_ptr<DuplicateSurfaceAreaDeed> const live = std::move(mLiveDuplicateDeed);
        live->Undo();
    }
    SurfaceSelection const old = *mSelection;
    *mSelection = selection;
    if (mSelection->GetDestSurface() == nullptr) {
        return false;
    }
    DocumentData* const data = mDocument->GetDocumentData();
    if (SourceImage* const working = data->GetSourceImage()) {
        std::unique_ptr<PlatformCursors::WaitCursor> const wait =
            filter == kBicubicFilter ? PlatformCursors::GetWaitCursorContext() : nullptr;
        auto deed = std::make_unique<DuplicateSurfaceAreaDeed>(kind, *mDocument, *mSelection, working->GetImage(),
                                                               mLastCreateDuplicateSelection.get(), filter);
        try {
            deed->Redo();
        } catch (...) {
            TakeBack(*deed);
            throw;
        }
        mLiveDuplicateDeed = std::move(deed);
    }
    BroadCastChange(Rounded(old.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false)),
                    Rounded(mSelection->GetEnclosingArea(SurfaceSelection::kDataCoordinates, false)), false);
    return true;
}

void MarqueeModeManager::CreateDuplicate(Types kind, SurfaceSelection& selection, ImageFilterType filter,
                                         bool showSource)
{
    selection.SetFeatherWidth(mFeatherWidth);
    selection.SetOpacity(mOpacity);
    mAdjustLighting = selection.GetAdjustLighting();
    mShowSource = showSource;
    try {
        ModifyDuplicate(kind, selection, filter);
        mLastCreateDuplicateSelection = std::make_unique<SurfaceSelection>(selection);
    } catch (...) {
        // Only the step being made goes: the duplicate steps already in the
        // history stay as they are.
        if (mLiveDuplicateDeed) {
            std::unique_ptr<DuplicateSurfaceAreaDeed> const live = std::move(mLiveDuplicateDeed);
            TakeBack(*live);
        }
        if (mLastSelection) {
            Install(*mLastSelection, false);
        } else {
            ClearIfSelection();
        }
        throw;
    }
}

void MarqueeModeManager::CreateDuplicate(bool dragging, bool inPlace)
{
    if (!mSelection || mSelection->GetDestSurface() != nullptr) {
        return;
    }
    DocumentData* const data = mDocument->GetDocumentData();
    std::shared_ptr<SourceImage> const snapshot = inPlace
        ? nullptr
        : SnapshotWorkingImage(mSelection->GetEnclosingArea(SurfaceSelection::kDataCoordinates, true), L"duplicate");
    if (snapshot) {
        Surface* const plane = mSelection->GetSourceSurface();
        Rect<double> const area = mSelection->GetSourceSurfaceArea();
        auto clip = std::make_shared<PseudoClipboard>(snapshot, plane, area, false, nullptr);
        SurfaceSelection const lifted(snapshot.get(), data->GetSourceImage(), plane, area, clip,
                                      GetDoMultiSurfaceSelection(), GetClipEditsToSurface());
        CreateNewSelection(lifted, true);
    }
    Transaction const bracket(mDocument);
    SurfaceSelection copy = *mSelection;
    copy.SetDestSurface(copy.GetSourceSurface());
    copy.SetDestLocation(copy.GetSourceSurfaceAreaPos());
    RecordLastSelection();
    CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicate, copy, dragging ? kNearestFilter : kBicubicFilter);
    CommitDuplicate();
}

Types MarqueeModeManager::ForgetDuplicate(Types kind, bool clear)
{
    Types result = kind;
    MultiUndoer* const history = mDocument->GetDocumentData()->GetMultiUndoer();
    if (mLiveDuplicateDeed) {
        result = mLiveDuplicateDeed->GetKind();
        mLiveDuplicateDeed->Undo();
    } else if (kind != DuplicateSurfaceAreaDeed::kDuplicate) {
        if (DuplicateSurfaceAreaDeed* const top = AsDuplicateStep(history->GetCurrent())) {
            Types const previous = top->GetKind();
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
                if (SurfaceSelection const* const before = top->GetSelectionBefore()) {
                    SetLastSelection(*before);
                } else {
                    ClearLastSelection();
                }
            }
            result = wanted;
        }
    }
    mLiveDuplicateDeed.reset();
    if (clear) {
        ClearIfSelection();
    }
    return result;
}

void MarqueeModeManager::CommitDuplicate()
{
    if (!mLiveDuplicateDeed) {
        return;
    }
    MultiUndoer* const history = mDocument->GetDocumentData()->GetMultiUndoer();
    mLiveDuplicateDeed->SetPreview(false);
    if (mLiveDuplicateDeed->GetKind() >= DuplicateSurfaceAreaDeed::kMove
        && dynamic_cast<DuplicateSurfaceAreaDeed*>(history->GetCurrent()) != nullptr) {
        mLiveDuplicateDeed->SetLinkedDeed(history->GetCurrentShared());
    }
    std::shared_ptr<Deed> const deed(std::move(mLiveDuplicateDeed));
    history->PostDeed(deed);
}

void MarqueeModeManager::DeleteDuplicate()
{
    MultiUndoer* const history = mDocument->GetDocumentData()->GetMultiUndoer();
    if (GetState() != 2 || AsDuplicateStep(history->GetCurrent()) == nullptr) {
        return;
    }
    std::shared_ptr<DuplicateSurfaceAreaDeed> duplicate =
        std::static_pointer_cast<DuplicateSurfaceAreaDeed>(history->GetCurrentShared());
    RecordLastSelection();
    ClearIfSelection();
    history->PostDeed(std::make_shared<DeleteAreaDeed>(*mDocument, std::move(duplicate)));
}

void MarqueeModeManager::ConvertDupToSelection()
{
    if (!mSelection) {
        mLastSelection.reset();
        return;
    }
    if (mSelection->GetDestSurface() == nullptr) {
        RecordLastSelection();
        return;
    }
    Surface* const plane = mSelection->GetDestSurface();
    Box<double> const quad = mSelection->GetDestDataArea(SurfaceSelection::kDataCoordinates);
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    Point<double> c0;
    Point<double> c3;
    Transform(quad.c0, c0, toPlane);
    Transform(quad.c3, c3, toPlane);
    SourceImage* const working = mDocument->GetDocumentData()->GetSourceImage();
    std::shared_ptr<PseudoClipboard> none;
    SurfaceSelection const plain(working, working, plane, Rect<double>(c3.x, c3.y, c0.x - c3.x, c0.y - c3.y), none,
                                 mSelection->GetUseMultiSurface(), mSelection->GetClipEditsToSurface());
    RecordLastSelection();
    if (mSelection->GetDestRotation() == 0) {
        CreateNewSelection(plain, false);
    } else {
        ClearIfSelection();
    }
}

void MarqueeModeManager::CreateProxies(double scale)
{
    DocumentData* const data = mDocument->GetDocumentData();
    SourceImage* const source = mSelection ? mSelection->GetSourceImage() : nullptr;
    if (source != nullptr) {
        source->CreateProxy(scale);
    }
    if (SourceImage* const working = data->GetSourceImage(); working != nullptr && working != source) {
        working->CreateProxy(scale);
    }
    if (SelectionMatte* const matte = data->GetSelectionMatte()) {
        matte->CreateProxy(scale);
    }
}

void MarqueeModeManager::DeleteProxies()
{
    DocumentData* const data = mDocument->GetDocumentData();
    SourceImage* const source = mSelection ? mSelection->GetSourceImage() : nullptr;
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
    CreateProxies(proxyScale);
    if (mSelection) {
        SurfaceSelection const copy = *mSelection;
        ModifyDuplicate(kind, copy, kNearestFilter);
    }
}

void MarqueeModeManager::SetupTrackerEnd(Types kind)
{
    kind = ForgetDuplicate(kind, false);
    DeleteProxies();
    if (mSelection) {
        SurfaceSelection const copy = *mSelection;
        ModifyDuplicate(kind, copy, kBicubicFilter);
    }
    CommitDuplicate();
}

void MarqueeModeManager::Remake(Types kind, SurfaceSelection& changed, ImageFilterType filter)
{
    if (!mSelection) {
        return;
    }
    if (mSelection->GetDestSurface() == nullptr) {
        *mSelection = changed;
        return;
    }
    RecordLastSelection();
    kind = ForgetDuplicate(kind, false);
    ModifyDuplicate(kind, changed, filter);
    CommitDuplicate();
}

void MarqueeModeManager::SetFeatherWidth(int width, bool final)
{
    if (width == mFeatherWidth && !final) {
        return;
    }
    Transaction const bracket(mDocument);
    mFeatherWidth = width;
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetFeatherWidth(width);
        Remake(DuplicateSurfaceAreaDeed::kFeather, copy, final ? kBicubicFilter : kBilinearFilter);
    }
}

void MarqueeModeManager::SetOpacity(int opacity, bool final)
{
    if (opacity == mOpacity && !final) {
        return;
    }
    Transaction const bracket(mDocument);
    mOpacity = opacity;
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetOpacity(opacity);
        Remake(DuplicateSurfaceAreaDeed::kOpacity, copy, final ? kBicubicFilter : kBilinearFilter);
    }
}

void MarqueeModeManager::SetAdjustLighting(int mode)
{
    if (mode == mAdjustLighting) {
        return;
    }
    Transaction const bracket(mDocument);
    mAdjustLighting = mode;
    if (mSelection) {
        SurfaceSelection copy = *mSelection;
        copy.SetAdjustLighting(mode);
        Remake(DuplicateSurfaceAreaDeed::kHeal, copy, kBicubicFilter);
    }
}

void MarqueeModeManager::SetHFlip(bool on)
{
    if (GetState() != 2 || mSelection->GetDestHFlip() == on) {
        return;
    }
    Transaction const bracket(mDocument);
    SurfaceSelection copy = *mSelection;
    copy.SetDestHFlip(on);
    Remake(DuplicateSurfaceAreaDeed::kFlip, copy, kBicubicFilter);
}

void MarqueeModeManager::SetVFlip(bool on)
{
    if (GetState() != 2 || mSelection->GetDestVFlip() == on) {
        return;
    }
    Transaction const bracket(mDocument);
    SurfaceSelection copy = *mSelection;
    copy.SetDestVFlip(on);
    Remake(DuplicateSurfaceAreaDeed::kFlip, copy, kBicubicFilter);
}

void MarqueeModeManager::SetDoMultiSurfaceSelection(bool on)
{
    if (GetDoMultiSurfaceSelection() == on) {
        return;
    }
    mMultiSurfaceDefault = on;
    if (!mSelection) {
        return;
    }
    SurfaceSelection copy = *mSelection;
    copy.SetUseMultiSurface(on);
    if (mSelection->GetDestSurface() != nullptr) {
        Remake(DuplicateSurfaceAreaDeed::kMultiSurface, copy, kBicubicFilter);
    } else {
        CreateNewSelection(copy, true);
    }
}

void MarqueeModeManager::SetClipEditsToSurface(bool on)
{
    if (GetClipEditsToSurface() == on) {
        return;
    }
    mClipDefault = on;
    if (!mSelection) {
        return;
    }
    SurfaceSelection copy = *mSelection;
    copy.SetClipEditsToSurface(on);
    if (mSelection->GetDestSurface() != nullptr) {
        Remake(DuplicateSurfaceAreaDeed::kClipToSurface, copy, kBicubicFilter);
    } else {
        CreateNewSelection(copy, true);
    }
}

} // namespace Tavolin
