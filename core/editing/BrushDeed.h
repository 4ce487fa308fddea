#pragma once
// One dab of a brush stroke, or the brush preview, drawn into the working
// image across every plane pair the brush selection covers. What both brushes
// share lives here: the soft round tip (one matte for the whole process,
// rebuilt only when the brush changes), the stroke's coverage kept in the
// image's alpha so that overlapping dabs never build up, the heal at the end
// of the stroke, and the undo and redo of a whole stroke from one record of
// tiles.
//
// A preview is undone and redone like any pixel deed; a live dab is performed
// once; the last dab of a stroke takes over the stroke record at the end
// (EditCleanup) and becomes the stroke's one undo step, holding the tiles as
// they were before the stroke while done and as they were after it while
// undone.
#include "core/editing/MultiSurfaceImageDeed.h"
#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

class BrushDeed : public MultiSurfaceImageDeed {
public:
    // The three stroke images belong to the brush manager (null outside a
    // stroke; the source copy and the heal image may be null within one).
    BrushDeed(Document& document, SurfaceSelection const& selection, ImageReference<TiledImage>* target,
              ImageFilterType filter, bool preview, ImageReference<TiledImage>* strokeRecord,
              ImageReference<TiledImage>* sourceCopy, ImageReference<TiledImage>* healImage, int width, int hardness,
              int opacity, int blending);
    ~BrushDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;
    // Builds, or reuses, the brush tip of this deed's width, hardness and opacity.
    void SetupImageOperation() override;

    // At the end of the stroke, on its last deed: heals the stroke when
    // blending is on, folds the coverage back into the alpha and takes the
    // record (the caller's pointer is cleared). A record of another depth or
    // size than the target is refused (std::logic_error) and left with the
    // caller. A failed heal is passed on after the fold and the take-over, so
    // that the stroke can still be undone.
    void EditCleanup(std::unique_ptr<ImageReference<TiledImage>>& strokeRecord);
    // The manager's stroke images end with the stroke; a committed deed keeps
    // no link to them.
    void DetachStrokeImages();

    bool IsPreviewDab() const { return previewDab_; }
    ImageFilterType GetFilter() const { return filter_; }
    int GetBlending() const { return blending_; }
    int GetWidth() const { return width_; }
    int GetHardness() const { return hardness_; }
    int GetOpacity() const { return opacity_; }
    ImageReference<TiledImage> const* GetCleanupRecord() const { return cleanupRecord_.get(); }
    ImageReference<TiledImage> const* GetRedoRecord() const { return redoRecord_.get(); }

    // The tip of the last setup, null before any.
    static TiledImage<MattePixel> const* GetCachedBrushMatte() { return sCachedBrushMatte.get(); }
    // Drops the dab image kept for the stroke's next dab (the manager calls it
    // when a stroke ends).
    static void ReleaseSpareDabImage() { sSpareDabImage.reset(); }
    // The tip's geometry for a brush: radius, feather and side of the square matte.
    struct TipSize {
        int radius;
        int feather;
        int side;
    };
    static TipSize CalcTipSize(int width, int hardness);

protected:
    ImageReference<TiledImage>* GetStrokeRecord() const { return strokeRecord_; }
    ImageReference<TiledImage>* GetSourceCopy() const { return sourceCopy_; }
    ImageReference<TiledImage>* GetHealImage() const { return healImage_; }

    // The tip's coverage of one piece in a new scratch image (the target's
    // depth, the document's image size, tiles over area only), limited to the
    // piece's outline in tip pixels unless the piece is the whole tip; area
    // joins the changed area.
    std::unique_ptr<ImageReference<TiledImage>> PieceCoverage(Rect<int> const& area, TransformMatrix const& tipToDest,
                                                              std::list<Point<double>> const& piece, bool wholeTip);
    // The first half of PieceCoverage: the scratch image with its tiles over
    // area (and the work image's, where the piece will be merged), its alpha
    // all 0 there; area joins the changed area.
    std::unique_ptr<ImageReference<TiledImage>> PieceScratch(Rect<int> const& area, bool wholeTip);
    // Lays a finished piece into the work image. A whole-tip piece becomes the
    // work image only while no piece has been laid yet; any other is merged
    // (pixels of alpha 0 left out), so the result never depends on the order
    // of the pieces.
    void LayPiece(std::unique_ptr<ImageReference<TiledImage>> scratch, Rect<int> const& area, bool wholeTip);
    // The document's image bounds in target pixels (scaled into the proxy
    // while one exists).
    Rect<int> ImageBounds() const;
    // Resamples from into the scratch image's covered pixels (alpha not 0)
    // within area, keeping their alpha, exactly as one warp over the whole
    // area would; of each row only the columns from its first to its last
    // such pixel are sampled.
    static void ResampleCovered(ImageReference<TiledImage> const& from, ImageReference<TiledImage>& scratch,
                                Rect<int> const& area, TransformMatrix const& destToSource, ImageFilterType filter,
                                PlatformProgress* progress);
    // The dab's colours over the changed area, unblended and opaque, go into
    // the heal image over the image around them (when the stroke heals).
    void CollectHealColours();
    // The host selection's matte (or the marquee's mask in its place), null without one.
    TiledImage<MattePixel> const* HostMatte() const;

private:
    void Announce(Rect<int> const& area) const;
    // A stroke dab's scratch image: the last dab's image when it fits, else a new one.
    std::unique_ptr<ImageReference<TiledImage>> NewDabImage(Point<int> size) const;
    // After a stroke dab is applied its image is of no further use to the
    // deed: cleared where the dab wrote, it serves the next dab.
    void KeepDabImage();

    ImageReference<TiledImage>* strokeRecord_;
    ImageReference<TiledImage>* sourceCopy_;
    ImageReference<TiledImage>* healImage_;
    std::unique_ptr<ImageReference<TiledImage>> cleanupRecord_;
    std::unique_ptr<ImageReference<TiledImage>> redoRecord_;
    ImageFilterType filter_;
    bool previewDab_;
    std::int32_t blending_;
    std::int32_t width_;
    std::int32_t hardness_;
    std::int32_t opacity_;
    int piecesDrawn_ = 0;

    static std::unique_ptr<TiledImage<MattePixel>> sCachedBrushMatte;
    // All zero bytes wherever it has tiles.
    static std::unique_ptr<ImageReference<TiledImage>> sSpareDabImage;
    static int sCachedHardness;
    static int sCachedOpacity;
};

namespace brushpiece {

// The bounding rectangle of the points; (0, 0, 0, 0) for none.
Rect<double> Bounds(std::list<Point<double>> const& points);
void Scale(std::list<Point<double>>& points, double factor);
void Scale(Box<double>& box, double factor);
// The map of the tip's pixels onto a quad: the unit square scaled by the tip
// size, then onto the quad.
TransformMatrix TipToQuad(Box<double> const& quad, Point<int> const& tipSize);

} // namespace brushpiece

} // namespace Tavolin
