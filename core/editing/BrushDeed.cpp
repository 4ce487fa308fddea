/*
 * Paints brush dabs into a target image and makes the finished stroke undoable. A dab starts from
 * a cached round tip matte, which is mapped into a scratch image as coverage, resampled with
 * colour where covered, and laid into the work image piece by piece. While the stroke runs,
 * records owned elsewhere keep the pixels from before it; EditCleanup then blends the stroke and
 * takes over the record. From there undo and redo trade pixels between the target and two records,
 * cleanupRecord_ and redoRecord_. The tip matte and one cleared dab image are static and shared by
 * all deeds.
 */
#include "core/editing/BrushDeed.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/images/ClearOutsidePolygon.h"
#include "core/images/IUBlendColor.h"
#include "core/images/IUBlendLighting.h"
#include "core/images/IUCopy.h"
#include "core/images/IUDrawCircle.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/ImageRuns.h"
#include "core/images/PlatformProgress.h"
#include "core/images/RowPool.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/RepaintArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tavolin {

std::unique_ptr<TiledImage<MattePixel>> BrushDeed::sCachedBrushMatte;
// Holds zero bytes wherever it has tiles: KeepDabImage clears an image before parking it here, and
// NewDabImage hands it out without clearing it again.
std::unique_ptr<ImageReference<TiledImage>> BrushDeed::sSpareDabImage;
int BrushDeed::sCachedHardness = -99;
int BrushDeed::sCachedOpacity = -99;

namespace {

bool Fits(ImageReference<TiledImage> const& record, ImageReference<TiledImage> const& target)
{
    // An empty record never fits, not even an empty target.
    return record.GetReferenceType() != kReferenceEmpty && record.GetReferenceType() == target.GetReferenceType()
        && record.Size() == target.Size();
}

// A kept dab image with more tiles than this is dropped rather than kept.
constexpr int kSpareDabTiles = 16;

// Rows of a dab image cleared by one thread at a time.
constexpr int kClearRows = 16;

// Zero bytes over r (inside the image), as new tiles hold; the rows are
// shared among the row pool's threads, which hold most of them after a dab.
template <class P>
void ClearToZero(TiledImage<P>& image, Rect<int> const& r)
{
    RowPool::ForEachRange(r.height, kClearRows, [&](int first, int end) {
        // The range counts from the top of r: with r.y = 100, the range 16 to 32 clears rows 116
        // to 131. A null run is an absent tile, which reads as zero already.
        runs::ForEachRun(image, Rect<int>(r.x, r.y + first, r.width, end - first), [](int, int, P* pixels, int n) {
            if (pixels != nullptr) {
                std::memset(static_cast<void*>(pixels), 0, static_cast<std::size_t>(n) * sizeof(P));
            }
        });
    });
}

template <class P>
int PresentTiles(TiledImage<P> const& image)
{
    int count = 0;
    for (int row = 0; row < image.TileRows(); ++row) {
        for (int col = 0; col < image.TileColumns(); ++col) {
            // Any pixel of a tile finds it, so its top left corner is asked for; the comparison
            // adds 1 or 0.
            count += image.GetTile(col * TiledImage<P>::kTileSize, row * TiledImage<P>::kTileSize) != nullptr;
        }
    }
    return count;
}

// The columns [first, last] of each row of area holding a pixel whose alpha
// passes the test, first > last for none; absent tiles read alpha 0.
template <class P, class Test>
void Spans(TiledImage<P> const& image, Rect<int> const& area, Test passes, std::vector<std::pair<int, int>>& spans)
{
    constexpr int kTile = TiledImage<P>::kTileSize;
    // Each span starts reversed so that min and max can widen it without a special case: an area
    // at x = 10 of width 5 starts as {15, 9}, which also stands for an empty row.
    spans.assign(static_cast<std::size_t>(area.height), {area.x + area.width, area.x - 1});
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::pair<int, int>& span = spans[static_cast<std::size_t>(y - area.y)];
        for (int x = area.x; x < area.x + area.width;) {
            // The run stops at the tile's edge or the area's, whichever comes first. If tiles were
            // 64 wide, x = 70 in an area ending at 200 would give 128.
            int const tileEnd = std::min(area.x + area.width, (x / kTile + 1) * kTile);
            Image<P> const* const tile = image.GetTile(x, y);
            P const* const row = tile != nullptr ? tile->At(0, y % kTile) : nullptr;
            auto at = [&](int i) { return passes(row != nullptr ? std::uint32_t(row[i % kTile].a) : 0u); };
            // Only the first and the last passing pixel of the run count.
            int first = x;
            while (first < tileEnd && !at(first)) {
                ++first;
            }
            if (first < tileEnd) {
                int last = tileEnd - 1;
                // Needs no lower bound, because the pixel at first is known to pass.
                while (!at(last)) {
                    --last;
                }
                span.first = std::min(span.first, first);
                span.second = std::max(span.second, last);
            }
            x = tileEnd;
        }
    }
}

// Picks the depth the image holds. An image of neither depth returns false and leaves spans as
// they were.
template <class Test>
bool Spans(ImageReference<TiledImage> const& image, Rect<int> const& area, Test passes,
           std::vector<std::pair<int, int>>& spans)
{
    if (TiledImage<ImagePixel> const* const i8 = image.Get8()) {
        Spans(*i8, area, passes, spans);
    } else if (TiledImage<ImagePixel16> const* const i16 = image.Get16()) {
        Spans(*i16, area, passes, spans);
    } else {
        return false;
    }
    return true;
}

} // namespace

namespace brushpiece {

Rect<double> Bounds(std::list<Point<double>> const& points)
{
    // No points give an empty rectangle at the origin.
    return BoundsOf(points).value_or(Rect<double>(0, 0, 0, 0));
}

void Scale(std::list<Point<double>>& points, double factor)
{
    for (Point<double>& p : points) {
        p = p * factor;
    }
}

void Scale(Box<double>& box, double factor)
{
    box.c0 = box.c0 * factor;
    box.c1 = box.c1 * factor;
    box.c2 = box.c2 * factor;
    box.c3 = box.c3 * factor;
}

TransformMatrix TipToQuad(Box<double> const& quad, Point<int> const& tipSize)
{
    // The right factor applies first: it takes tip pixels to the unit square, which the left one
    // takes to the quad. In a 40 x 40 tip, (20, 10) becomes (0.5, 0.25) and then the matching
    // place in the quad. Neither tip side may be zero.
    return CreateMatrix(quad) * CreateTransMatrix::Scale(1.0 / tipSize.x, 1.0 / tipSize.y);
}

} // namespace brushpiece

// The stroke record, source copy and heal image are borrowed and may be null; their owner must
// keep them alive until DetachStrokeImages or the end of the deed.
BrushDeed::BrushDeed(Document& document, SurfaceSelection const& selection, ImageReference<TiledImage>* target,
                     ImageFilterType filter, bool preview, ImageReference<TiledImage>* strokeRecord,
                     ImageReference<TiledImage>* sourceCopy, ImageReference<TiledImage>* healImage, int width,
                     int hardness, int opacity, int blending)
    : MultiSurfaceImageDeed(document, selection, target, !preview), strokeRecord_(strokeRecord),
      sourceCopy_(sourceCopy), healImage_(healImage), filter_(filter), previewDab_(preview), blending_(blending),
      width_(width), hardness_(hardness), opacity_(opacity)
{}

BrushDeed::~BrushDeed() = default;

// Width 100 at hardness 50 gives radius 49, feather 13 (13.475 cut off) and side 126, the width
// plus a feather on both sides. Width 2 at hardness 100 would give zero for both radius and
// feather, so each is raised to 1 and the side is 4.
BrushDeed::TipSize BrushDeed::CalcTipSize(int width, int hardness)
{
    int radius = width / 2 - 1;
    if (radius <= 0) {
        radius = 1;
    }
    int feather = static_cast<int>((100 - hardness) / 100.0 * radius * 0.55);
    if (feather == 0) {
        feather = 1;
    }
    return TipSize{radius, feather, width + 2 * feather};
}

void BrushDeed::SetupImageOperation()
{
    // Reset before the early return below, since each dab has to count its pieces from zero even
    // when the tip is reused.
    piecesDrawn_ = 0;
    TipSize const tip = CalcTipSize(width_, hardness_);
    // Size, hardness and opacity together are the key of the cached tip; a change in any of them
    // draws a new one.
    if (sCachedBrushMatte && sCachedBrushMatte->Size() == Point<int>(tip.side, tip.side) && sCachedHardness == hardness_
        && sCachedOpacity == opacity_) {
        return;
    }
    // Drawn aside first, so that a failure keeps the previous tip.
    auto matte = std::make_unique<TiledImage<MattePixel>>(Point<int>(tip.side, tip.side), true);
    // Opacity is a percentage, multiplied before the integer division: 50 gives 127 and 100 gives
    // 255.
    IUDrawCircle(*matte, tip.radius, static_cast<unsigned char>(opacity_ * 255 / 100), tip.feather);
    sCachedBrushMatte = std::move(matte);
    sCachedOpacity = opacity_;
    sCachedHardness = hardness_;
}

Rect<int> BrushDeed::ImageBounds() const
{
    // Stays empty when the document has no source image.
    Rect<int> bounds(0, 0, 0, 0);
    if (SourceImage const* const source = GetDocument()->GetDocumentData()->GetSourceImage()) {
        bounds = Rect<int>(0, 0, source->GetSize().x, source->GetSize().y);
        if (source->HasProxy()) {
            source->ScaleToProxy(bounds);
        }
    }
    return bounds;
}

// Fills in colour where scratch already has coverage, so the coverage must be drawn first. The
// spans only save work: a gap between two covered pixels of a row still lies inside its span.
void BrushDeed::ResampleCovered(ImageReference<TiledImage> const& from, ImageReference<TiledImage>& scratch,
                                Rect<int> const& area, TransformMatrix const& destToSource, ImageFilterType filter,
                                PlatformProgress* progress)
{
    Rect<int> const clipped = Intersection(area, scratch.Bounds());
    // The covered warp takes no progress, so a caller that passes one gets the whole area instead.
    if (progress != nullptr || clipped.width < 1) {
        IUTransformArea(from, scratch, clipped, destToSource, filter, true, false, progress);
        return;
    }
    std::vector<std::pair<int, int>> spans;
    if (Spans(
            scratch, clipped, [](std::uint32_t a) { return a != 0; }, spans)) {
        IUTransformCovered(from, scratch, clipped, spans, destToSource, filter);
    }
}

void BrushDeed::CollectHealColours()
{
    ImageReference<TiledImage>* const work = GetWorkImage();
    if (healImage_ == nullptr || work == nullptr) {
        return;
    }
    Rect<int> const changed = GetChangedArea();
    // The target's pixels go in first and the dab is then copied over them; the other way round
    // the record would overwrite the dab.
    healImage_->RecordArea(*GetTarget(), changed, false);
    IUCopy(*work, *healImage_, changed, changed, kCopyMaskedOpaque);
}

TiledImage<MattePixel> const* BrushDeed::HostMatte() const
{
    SelectionMatte const* const matte = GetDocument()->GetDocumentData()->GetSelectionMatte();
    return matte != nullptr ? matte->GetMatte() : nullptr;
}

std::unique_ptr<ImageReference<TiledImage>> BrushDeed::PieceScratch(Rect<int> const& area, bool wholeTip)
{
    // A piece that will become the work image needs no work tiles of its own.
    if (!(wholeTip && piecesDrawn_ == 0)) {
        GetWorkImage()->CreateArea(area);
    }
    SourceImage const* const source = GetDocument()->GetDocumentData()->GetSourceImage();
    Point<int> const size = source != nullptr ? source->GetSize() : GetTarget()->Size();
    std::unique_ptr<ImageReference<TiledImage>> scratch = NewDabImage(size);
    scratch->CreateArea(area);
    // The area is noted before anything is drawn, because KeepDabImage clears only the changed
    // area.
    AddChangedArea(area);
    return scratch;
}

std::unique_ptr<ImageReference<TiledImage>> BrushDeed::PieceCoverage(Rect<int> const& area,
                                                                     TransformMatrix const& tipToDest,
                                                                     std::list<Point<double>> const& piece,
                                                                     bool wholeTip)
{
    std::unique_ptr<ImageReference<TiledImage>> scratch = PieceScratch(area, wholeTip);
    // The warp asks for each destination pixel where it lies in the tip, hence the inverse.
    IUTransformAlpha(*sCachedBrushMatte, *scratch, area, CreateInverseMatrix(tipToDest), filter_);
    if (!wholeTip) {
        std::list<Point<double>> outline;
        // The piece is given in tip pixels, so its outline takes the same matrix as the tip before
        // coverage outside it is cleared.
        Transform(piece, outline, tipToDest);
        ClearOutsidePolygon(*scratch, area, outline);
    }
    return scratch;
}

std::unique_ptr<ImageReference<TiledImage>> BrushDeed::NewDabImage(Point<int> size) const
{
    if (!previewDab_ && sSpareDabImage && sSpareDabImage->Size() == size
        && sSpareDabImage->GetReferenceType() == GetTarget()->GetReferenceType()) {
        // The move leaves the static pointer null, so a second piece of the same dab gets an image
        // of its own.
        return std::move(sSpareDabImage);
    }
    return std::make_unique<ImageReference<TiledImage>>(*GetTarget(), size, false);
}

void BrushDeed::KeepDabImage()
{
    std::unique_ptr<ImageChange> change = TakeAfterChange();
    if (!change || !change->pixels) {
        return;
    }
    ImageReference<TiledImage>& image = *change->pixels;
    // Every pixel a dab writes lies in its changed area.
    Rect<int> const dirty = Intersection(change->area, image.Bounds());
    // Starts above the limit, so an image of neither depth is dropped.
    int tiles = kSpareDabTiles + 1;
    // Clearing comes before parking, as the next dab takes the image for blank. Tiles stay
    // allocated, which spares the next dab from making them; the count keeps a large dab from
    // holding its memory.
    if (TiledImage<ImagePixel>* const i8 = image.Get8()) {
        ClearToZero(*i8, dirty);
        tiles = PresentTiles(*i8);
    } else if (TiledImage<ImagePixel16>* const i16 = image.Get16()) {
        ClearToZero(*i16, dirty);
        tiles = PresentTiles(*i16);
    }
    if (tiles <= kSpareDabTiles) {
        sSpareDabImage = std::move(change->pixels);
    }
}

void BrushDeed::LayPiece(std::unique_ptr<ImageReference<TiledImage>> scratch, Rect<int> const& area, bool wholeTip)
{
    if (wholeTip && piecesDrawn_ == 0) {
        // The first whole tip has nothing beneath it to merge with, so the scratch becomes the
        // work image without a copy.
        ReplaceWorkImage(std::move(scratch));
    } else {
        IUCopy(*scratch, *GetWorkImage(), area, area, kCopyMasked);
    }
    // PieceScratch reads this count, so each piece must be laid before the scratch for the next
    // one is made.
    ++piecesDrawn_;
}

void BrushDeed::Announce(Rect<int> const& area) const
{
    AnnounceImageArea(area, *GetDocument()->GetDocumentData());
}

// Takes one of three ways: a preview dab is left to ImageDeed, a dab of a running stroke is
// painted, and a finished stroke gets its pixels back from redoRecord_.
void BrushDeed::RedoSelf()
{
    if (previewDab_) {
        ImageDeed::RedoSelf();
        return;
    }
    ImageReference<TiledImage>& target = *GetTarget();
    if (IsPreview()) {
        Rect<int> const area = Scaled(GetChangedSourceArea(), DialogBackingScaleFactor());
        // Before a dab first changes a tile the record keeps it and the tile's
        // alpha starts to hold the stroke's coverage.
        if (strokeRecord_ != nullptr) {
            strokeRecord_->RecordArea(target, area, true);
        }
        if (sourceCopy_ != nullptr) {
            sourceCopy_->RecordArea(target, area, false);
        }
        // Must follow both records, which need the target as it was before this dab.
        DoImageOperation();
        // The dab's pixels are in the target by now, so its image can be cleared and reused.
        KeepDabImage();
        return;
    }
    // Any brush preview is released before the target's pixels are recorded or replaced.
    GetDocument()->GetDocumentData()->ReleaseAnyBrushPreview();
    if (redoRecord_) {
        if (!cleanupRecord_) {
            auto cleanup = std::make_unique<ImageReference<TiledImage>>(target, false);
            // Saves what the redo is about to overwrite, over the same area, so it must come
            // before Draw. The record is built in a local, so a failure leaves cleanupRecord_
            // null.
            cleanup->RecordArea(target, *redoRecord_);
            cleanupRecord_ = std::move(cleanup);
        }
        Rect<int> const area = redoRecord_->Draw(target);
        // The pixels are in the target again, and the next undo makes a fresh record from them.
        redoRecord_.reset();
        Announce(area);
    }
    SelectionDeed::RedoSelf();
}

void BrushDeed::UndoSelf()
{
    if (previewDab_) {
        ImageDeed::UndoSelf();
        return;
    }
    ImageReference<TiledImage>& target = *GetTarget();
    // An unfinished stroke is put back from its records, which are kept, and nothing is recorded
    // for redo.
    if (IsPreview()) {
        if (cleanupRecord_) {
            cleanupRecord_->Draw(target);
        }
        if (strokeRecord_ != nullptr) {
            strokeRecord_->Draw(target);
        }
        return;
    }
    GetDocument()->GetDocumentData()->ReleaseAnyBrushPreview();
    if (cleanupRecord_) {
        if (!redoRecord_) {
            auto redo = std::make_unique<ImageReference<TiledImage>>(target, false);
            // The mirror of RedoSelf: the painted pixels under the record are saved before Draw
            // puts the old ones back.
            redo->RecordArea(target, *cleanupRecord_);
            redoRecord_ = std::move(redo);
        }
        Rect<int> const area = cleanupRecord_->Draw(target);
        cleanupRecord_.reset();
        Announce(area);
    }
    SelectionDeed::UndoSelf();
}

// For use before the stroke's images go away. The code that reads these pointers tests for null,
// so the deed works on with its own records.
void BrushDeed::DetachStrokeImages()
{
    strokeRecord_ = nullptr;
    sourceCopy_ = nullptr;
    healImage_ = nullptr;
}

// Finishes the stroke and takes ownership of its record, leaving the caller's pointer null. A null
// record means there is nothing to finish.
void BrushDeed::EditCleanup(std::unique_ptr<ImageReference<TiledImage>>& strokeRecord)
{
    if (!strokeRecord) {
        return;
    }
    ImageReference<TiledImage>& target = *GetTarget();
    if (!Fits(*strokeRecord, target)) {
        // Thrown before any pixel changes, with the record still the caller's.
        throw std::logic_error("The stroke record does not fit the image. (EditCleanup)");
    }
    std::exception_ptr healFailure;
    {
        // Made only when a blend is asked for, and closed at the end of this block, before a
        // failure is passed on.
        std::optional<PlatformProgress> progress;
        if (blending_ > 0) {
            progress.emplace();
        }
        if (blending_ > 0 && healImage_ != nullptr) {
            try {
                // A value of 1 blends the lighting and any higher one the colour; zero or less
                // skips healing.
                if (blending_ == 1) {
                    IUBlendLighting(*healImage_, *strokeRecord, target, &*progress);
                } else {
                    IUBlendColor(*healImage_, *strokeRecord, target, &*progress);
                }
            } catch (...) {
                // The failure is held back so that the stroke is still blended and its record
                // kept; otherwise the painted pixels could not be undone.
                healFailure = std::current_exception();
            }
        }
        // Until here the target's alpha holds the stroke's coverage in the recorded tiles, so this
        // has to run after the heal blend and before the record is handed over.
        strokeRecord->BlendAlpha(target);
        cleanupRecord_ = std::move(strokeRecord);
    }
    if (healFailure) {
        std::rethrow_exception(healFailure);
    }
}

} // namespace Tavolin
