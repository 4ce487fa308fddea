/*
 * Holds the marquee's current selection and, unless asked not to, tells listeners when it is
 * installed, replaced or cleared. Settings such as feather width, opacity and the multi-plane flag
 * are read from the selection while there is one and from stored values otherwise. The selection
 * can also serve as a mask in the document's selection matte: CreateSelectionMask builds it and
 * InstallSelectionMask hands it over. A counter lets nested DisableMask and EnableMask calls
 * suspend that mask, so the calls have to come in pairs.
 */
#include "core/editing/MarqueeModeManager.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/ClearOutsidePolygon.h"
#include "core/images/IUCopy.h"
#include "core/images/IUFeatherAlpha.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/IUTransformArea.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/Rounding.h"
#include "core/model/SelectionDeed.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>
#include <exception>

namespace Tavolin {

MarqueeModeManager::MarqueeModeManager(Document* document)
    : document_(document), newSelectionBroadcaster_(std::make_unique<Broadcaster<NewMarqueeSelectionMessage const&>>()),
      clearBroadcaster_(std::make_unique<Broadcaster<ClearMarqueeSelectionMessage const&>>()),
      changeBroadcaster_(std::make_unique<Broadcaster<ChangeMarqueeSelectionMessage const&>>()),
      modifyAreaBroadcaster_(std::make_unique<Broadcaster<ModifyAreaMessage const&>>())
{}

MarqueeModeManager::~MarqueeModeManager()
{
    lastCreateDuplicateSelection_.reset();
    modifyAreaBroadcaster_.reset();
    changeBroadcaster_.reset();
    clearBroadcaster_.reset();
    newSelectionBroadcaster_.reset();
    // A live duplicate step goes without being undone: the document goes too.
    liveDuplicateDeed_.reset();
    lastSelection_.reset();
    selection_.reset();
}

void MarqueeModeManager::Init()
{
    // The document's data and its plane manager must exist by now; from here on the removal of a
    // plane reaches ListenToMessage.
    document_->GetDocumentData()->GetSurfacesModeManager()->RegisterForRemoveSurface(this);
}

void MarqueeModeManager::RegisterForNewSelect(Listener<NewMarqueeSelectionMessage const&>* listener) const
{
    newSelectionBroadcaster_->AddListener(listener);
}

void MarqueeModeManager::RegisterForChangeSelect(Listener<ChangeMarqueeSelectionMessage const&>* listener) const
{
    changeBroadcaster_->AddListener(listener);
}

void MarqueeModeManager::RegisterForClearSelect(Listener<ClearMarqueeSelectionMessage const&>* listener) const
{
    clearBroadcaster_->AddListener(listener);
}

void MarqueeModeManager::RegisterForModifyArea(Listener<ModifyAreaMessage const&>* listener) const
{
    modifyAreaBroadcaster_->AddListener(listener);
}

// 0 means no selection, 1 a selection without a destination plane, 2 one that has been placed on a
// plane. Move mode can be changed in state 1 only, and flips need state 2.
int MarqueeModeManager::GetState() const
{
    if (!selection_) {
        return 0;
    }
    return selection_->GetDestSurface() != nullptr ? 2 : 1;
}

void MarqueeModeManager::Install(SurfaceSelection const& selection, bool broadcast)
{
    // The old selection is moved out, not destroyed: the caller may pass the current selection
    // itself, and the change message refers to the old one.
    std::unique_ptr<SurfaceSelection> old = std::move(selection_);
    selection_ = std::make_unique<SurfaceSelection>(selection);
    if (!broadcast) {
        return;
    }
    if (old) {
        changeBroadcaster_->BroadcastMessage(ChangeMarqueeSelectionMessage{*old, selection});
    } else {
        newSelectionBroadcaster_->BroadcastMessage(NewMarqueeSelectionMessage{selection});
    }
}

// Unlike SetSelection, this gives the stored copy the manager's own feather, opacity and lighting
// settings and returns move mode to 0. An invalid selection is refused with nothing changed.
bool MarqueeModeManager::CreateNewSelection(SurfaceSelection const& selection, bool broadcast)
{
    if (!selection.IsValid()) {
        return false;
    }
    std::unique_ptr<SurfaceSelection> old = std::move(selection_);
    selection_ = std::make_unique<SurfaceSelection>(selection);
    selection_->SetFeatherWidth(featherWidth_);
    selection_->SetOpacity(opacity_);
    selection_->SetAdjustLighting(adjustLighting_);
    moveMode_ = 0;
    if (broadcast) {
        if (old) {
            changeBroadcaster_->BroadcastMessage(ChangeMarqueeSelectionMessage{*old, selection});
        } else {
            newSelectionBroadcaster_->BroadcastMessage(NewMarqueeSelectionMessage{selection});
        }
    }
    return true;
}

void MarqueeModeManager::SetSelection(SurfaceSelection const& selection, bool broadcast)
{
    Install(selection, broadcast);
}

void MarqueeModeManager::ClearIfSelection()
{
    if (!selection_) {
        return;
    }
    // selection_ is already empty when the listeners run, so GetState gives them 0, while old
    // keeps the message's reference valid until the broadcast returns.
    std::unique_ptr<SurfaceSelection> const old = std::move(selection_);
    clearBroadcaster_->BroadcastMessage(ClearMarqueeSelectionMessage{*old});
}

void MarqueeModeManager::DeleteSelection(bool undoable)
{
    // Without a selection the remembered one is dropped too, and the mask count stays untouched.
    if (!selection_) {
        lastSelection_.reset();
        return;
    }
    // Suspended, the matte falls back to the host's selection; with no
    // selection left the end of the suspension installs nothing.
    DisableMask();
    try {
        // Recorded before clearing, since afterwards there would be nothing left to copy.
        RecordLastSelection();
        ClearIfSelection();
        if (undoable) {
            document_->GetDocumentData()->GetMultiUndoer()->PostDeed(
                std::make_shared<SelectionDeed>(*document_, SelectionDeed::kMarqueeCleared, false));
        }
    } catch (...) {
        // A failure has to give the suspension back as well, or the count would stay one too low
        // and the mask would not return.
        EnableMask();
        throw;
    }
    EnableMask();
}

void MarqueeModeManager::SetLastCreateDuplicateSelection(SurfaceSelection const& selection)
{
    lastCreateDuplicateSelection_ = std::make_unique<SurfaceSelection>(selection);
}

// Reports the current selection's width, or else the stored one that the next CreateNewSelection
// applies. The range of 0 to 50 is handed out here, not enforced.
int MarqueeModeManager::GetFeatherWidth(int& minimum, int& maximum) const
{
    minimum = 0;
    maximum = 50;
    return selection_ ? selection_->GetFeatherWidth() : featherWidth_;
}

bool MarqueeModeManager::CanFeather() const
{
    // Only a selection whose pixels come from the host's clipboard refuses feathering; having no
    // selection or no source image allows it.
    return !selection_ || selection_->GetSourceImage() == nullptr || !selection_->GetSourceImage()->IsHostClipboard();
}

int MarqueeModeManager::GetOpacity(int& minimum, int& maximum) const
{
    minimum = 0;
    maximum = 100;
    return selection_ ? selection_->GetOpacity() : opacity_;
}

int MarqueeModeManager::GetAdjustLighting(int& minimum, int& maximum) const
{
    minimum = 0;
    maximum = 2;
    return selection_ ? selection_->GetAdjustLighting() : adjustLighting_;
}

int MarqueeModeManager::GetMoveMode(int& minimum, int& maximum) const
{
    minimum = 0;
    maximum = 1;
    return moveMode_;
}

bool MarqueeModeManager::CanMoveMode() const
{
    return GetState() == 1;
}

bool MarqueeModeManager::GetHFlip() const
{
    // State 2 implies a selection, so the pointer is not followed when there is none.
    return GetState() == 2 && selection_->GetDestHFlip();
}

bool MarqueeModeManager::GetVFlip() const
{
    return GetState() == 2 && selection_->GetDestVFlip();
}

bool MarqueeModeManager::CanHFlip() const
{
    return GetState() == 2;
}

bool MarqueeModeManager::CanVFlip() const
{
    return CanHFlip();
}

void MarqueeModeManager::RecordLastSelection()
{
    // With no selection this forgets the remembered one instead of keeping it.
    lastSelection_ = selection_ ? std::make_unique<SurfaceSelection>(*selection_) : nullptr;
}

void MarqueeModeManager::SetLastSelection(SurfaceSelection const& selection)
{
    lastSelection_ = std::make_unique<SurfaceSelection>(selection);
}

void MarqueeModeManager::ClearLastSelection()
{
    lastSelection_.reset();
}

void MarqueeModeManager::DisableMask()
{
    // While suspended the brushes and duplicates see the host's selection.
    if (maskEnableCount_-- == 1) {
        if (SelectionMatte* const matte = document_->GetDocumentData()->GetSelectionMatte()) {
            matte->RestoreOriginalMatte();
        }
    }
}

void MarqueeModeManager::EnableMask()
{
    if (++maskEnableCount_ == 1) {
        InstallSelectionMask();
    }
}

void MarqueeModeManager::SetMaskMode(bool on)
{
    if (on == maskMode_) {
        return;
    }
    maskMode_ = on;
    if (on) {
        // Switched on during a suspension, this installs nothing yet; the EnableMask call that
        // brings the count back to 1 does it.
        InstallSelectionMask();
    } else if (SelectionMatte* const matte = document_->GetDocumentData()->GetSelectionMatte()) {
        matte->RestoreOriginalMatte();
    }
}

void MarqueeModeManager::InstallSelectionMask()
{
    if (!maskMode_ || maskEnableCount_ < 1) {
        return;
    }
    SelectionMatte* const matte = document_->GetDocumentData()->GetSelectionMatte();
    if (matte == nullptr) {
        return;
    }
    // A null mask, from a missing selection or a failure, leaves the matte as it was.
    if (std::unique_ptr<TiledImage<MattePixel>> mask = CreateSelectionMask()) {
        matte->UpdateWithSelection(std::move(mask));
    }
}

namespace {

// A part's pixel rectangle, clamped to the image; empty when it covers no pixel.
Rect<int> PixelRect(Box<double> const& q, Point<int> const& image)
{
    Rect<double> const bounds = BoundsOf(q);
    int const x0 = RoundToInt(bounds.x);
    int const y0 = RoundToInt(bounds.y);
    // The ends are summed in 64 bits so that a far-off quad cannot overflow. With x0 = -5, a width
    // of 20 and an image 10 wide, x1 goes from 15 to 10, cx0 is 0 and the result is 10 wide.
    long long x1 = static_cast<long long>(x0) + RoundToInt(bounds.width);
    long long y1 = static_cast<long long>(y0) + RoundToInt(bounds.height);
    int const cx0 = std::max(x0, 0);
    int const cy0 = std::max(y0, 0);
    x1 = std::min<long long>(x1, image.x);
    y1 = std::min<long long>(y1, image.y);
    if (x1 - cx0 < 1 || y1 - cy0 < 1) {
        return Rect<int>();
    }
    return Rect<int>(cx0, cy0, static_cast<int>(x1 - cx0), static_cast<int>(y1 - cy0));
}

// Truncation of a non-negative length already limited to limit.
int LimitedLength(double v, int limit)
{
    // Written this way, NaN also gives 0, and the limit test below keeps the cast in range.
    if (!(v > 0)) {
        return 0;
    }
    return v >= limit ? limit : static_cast<int>(v);
}

} // namespace

// Builds one feathered matte in the proportions of the source area, warps it onto each part of the
// selection and merges the parts into a matte of the image's size. Null means that there is
// nothing to install.
std::unique_ptr<TiledImage<MattePixel>> MarqueeModeManager::CreateSelectionMask() const
{
    SourceImage const* const image = document_->GetDocumentData()->GetSourceImage();
    if (!selection_ || image == nullptr) {
        return nullptr;
    }
    try {
        float const s = DialogBackingScaleFactor();
        Point<int> const imageSize = image->GetSize();
        auto result = std::make_unique<TiledImage<MattePixel>>(imageSize, false);

        // The square: the selection's source rectangle at pixel resolution.
        Box<double> const q = selection_->GetSourceDataArea(SurfaceSelection::kProxyCoordinates);
        Rect<double> const bounds = BoundsOf(q);
        double const side = std::max(static_cast<double>(static_cast<float>(RoundToInt(bounds.width)) * s),
                                     static_cast<double>(static_cast<float>(RoundToInt(bounds.height)) * s));
        int const l = LimitedLength(side, 1 << 30);
        Rect<double> const area = selection_->GetSourceSurfaceArea();
        double const aw = area.width * s;
        double const ah = area.height * s;
        Point<int> size;
        // The longer plane side gets l pixels: an area of 200 by 100 with l = 300 gives 300 by
        // 150. When both sides are 0 the division yields NaN, LimitedLength turns that into 0 and
        // the method returns null.
        if (aw <= ah) {
            size = Point<int>(LimitedLength(l / ah * aw, imageSize.x), std::min(l, imageSize.y));
        } else {
            size = Point<int>(std::min(l, imageSize.x), LimitedLength(l / aw * ah, imageSize.y));
        }
        if (size.x < 1 || size.y < 1) {
            return nullptr;
        }
        TiledImage<MattePixel> square(size, true);
        // Filled at full strength, so the selection's opacity has no say in the mask.
        IUFeatherAlpha(square, Rect<int>(0, 0, size.x, size.y), 255, selection_->GetFeatherWidth());

        for (SurfaceSelection::MultiSurfaceInfo const& part :
             selection_->GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, false)) {
            Box<double> quad = part.areaBox;
            for (int i = 0; i < 4; ++i) {
                quad[i] = quad[i] * static_cast<double>(s);
            }
            Rect<int> const rect = PixelRect(quad, imageSize);
            if (rect.width < 1 || rect.height < 1) {
                continue;
            }
            // Each part gets a matte of its own, because clearing outside its outline could
            // otherwise wipe parts already drawn.
            TiledImage<MattePixel> planeMatte(imageSize, false);
            planeMatte.CreateArea(rect);
            TransformMatrix const toImage = CreateMatrix(quad) * CreateTransMatrix::Scale(1.0 / size.x, 1.0 / size.y);
            // Resampling starts from an image pixel and asks where it lies in the square, hence
            // the inverse.
            TransformMatrix const toSquare = CreateInverseMatrix(toImage);
            IUTransformAlpha(square, planeMatte, rect, toSquare, kBilinearFilter);

            std::list<Point<double>> polygon = part.outline;
            for (Point<double>& p : polygon) {
                p = p * static_cast<double>(s);
            }
            std::list<Point<double>> inSquare;
            Transform(polygon, inSquare, toSquare);
            // An outline that fills the square leaves nothing outside it to clear.
            if (!PolyEqualsRect(Rect<int>(0, 0, size.x, size.y), inSquare)) {
                ClearOutsidePolygon(planeMatte, rect, polygon);
            }
            result->CreateArea(rect);
            IUCopy(planeMatte, *result, rect, rect, kCopyMasked);
        }
        return result;
    } catch (...) {
        // A mask that cannot be made leaves the matte as it is.
        return nullptr;
    }
}

void MarqueeModeManager::BroadCastChange(Rect<int> const& changed, Rect<int> const& second, bool deferred) const
{
    modifyAreaBroadcaster_->BroadcastMessage(ModifyAreaMessage{changed, second, deferred});
}

bool MarqueeModeManager::GetDoMultiSurfaceSelection() const
{
    return selection_ ? selection_->GetUseMultiSurface() : multiSurfaceDefault_;
}

bool MarqueeModeManager::GetClipEditsToSurface() const
{
    return selection_ ? selection_->GetClipEditsToSurface() : clipDefault_;
}

void MarqueeModeManager::ListenToMessage(RemoveSurfaceMessage const& message)
{
    if (selection_
        && (message.surface == selection_->GetSourceSurface() || message.surface == selection_->GetDestSurface())) {
        // The selection must not go on pointing at a removed plane. Unlike DeleteSelection, this
        // posts no undo step and does not record the last selection.
        ClearIfSelection();
    }
}

} // namespace Tavolin
