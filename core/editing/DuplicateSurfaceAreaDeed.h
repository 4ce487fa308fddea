#pragma once
// One state of a floating duplicate put into the working image: the selected
// rectangle of the source plane resampled in perspective onto the destination
// plane through a feathered, opacity-scaled matte, over every plane pair the
// selection covers, healed against its surroundings at final quality.
//
// While live (made by the marquee manager and not yet committed) redo and undo
// change pixels only. Committed, a step of kind kMove and above replaces the
// previous duplicate step on screen: its redo takes that step's pixels out and
// its undo puts them back, both quietly, leaving that step done in the history.
#include "core/editing/MultiSurfaceImageDeed.h"
#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"

#include <cstdint>
#include <memory>

namespace Tavolin {

template <class T>
class TiledImage;

class DuplicateSurfaceAreaDeed : public MultiSurfaceImageDeed {
public:
    enum Types : std::int32_t {
        kDuplicate = 2,
        kDuplicateAndMove = 3,
        kMove = 4,
        kRotate = 5,
        kScale = 6,
        kFlip = 7,
        kFeather = 8,
        kOpacity = 9,
        kHeal = 10,
        kMultiSurface = 11,
        kClipToSurface = 12,
    };

    // target: the working image (its proxy while there is one); lastCreated:
    // the manager's last-create-duplicate selection, copied, may be null.
    DuplicateSurfaceAreaDeed(Types kind, Document& document, SurfaceSelection const& selection,
                             ImageReference<TiledImage>* target, SurfaceSelection const* lastCreated,
                             ImageFilterType filter);
    ~DuplicateSurfaceAreaDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

    void SetupImageOperation() override;
    void DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination) override;
    void CompleteImageOperation() override;
    double CompleteImageOperationComplexity() const override;
    // Only final-quality placements show progress.
    bool ShowProgress() const override;

    Types GetKind() const { return kind_; }
    ImageFilterType GetFilter() const { return filter_; }
    void SetLinkedDeed(std::shared_ptr<Deed> deed) { linkedDeed_ = std::move(deed); }
    std::shared_ptr<Deed> const& GetLinkedDeed() const { return linkedDeed_; }
    SurfaceSelection const* GetRememberedLastCreated() const { return lastCreated_.get(); }

    // Runs a duplicate step's redo or undo with its live flag set, so that only
    // its pixels change; other deeds are left alone.
    static void RunQuietly(Deed& deed, bool redo);

    // The area matte of the last placement, shared by every deed; null before
    // the first.
    static TiledImage<MattePixel> const* GetCachedSquareAreaMatte();

private:
    // The cached area matte for this selection at that size, rebuilt when its
    // size, opacity, feather width or feather distance differ.
    TiledImage<MattePixel> const& AreaMatte(Point<int> const& size) const;

    // The area matte of the last placement and what it was made for, shared by
    // every deed. The feather distance is part of the key: the same width gives
    // another matte on a proxy or for the host clip.
    static std::unique_ptr<TiledImage<MattePixel>> sCachedSquareAreaMatte;
    static int sCachedOpacity;
    static int sCachedFeatherWidth;
    static double sCachedFeatherDistance;

    std::shared_ptr<Deed> linkedDeed_;
    Types kind_;
    ImageFilterType filter_;
    std::unique_ptr<SurfaceSelection> lastCreated_;
};

} // namespace Tavolin
