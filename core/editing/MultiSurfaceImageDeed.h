#pragma once
// The pixel deed of an area edit that may cross plane edges: the selection is
// cut into its pieces on the source side and on the destination side, a
// subclass renders every source-by-destination pair into a private work image
// and finishes it, and the finished work is laid onto the target in one step
// (the saved result then replays it on redo).
#include "core/editing/SurfaceSelection.h"
#include "core/images/ImageReference.h"
#include "core/images/PlatformProgress.h"
#include "core/model/Box.h"
#include "core/model/ImageDeed.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <list>
#include <memory>

namespace Tavolin {

class MultiSurfaceImageDeed : public ImageDeed {
public:
    // cloneBlend: the work is laid on with the clone blend (coverage only
    // grows) instead of the plain blend. A null target is a std::logic_error.
    MultiSurfaceImageDeed(Document& document, SurfaceSelection const& selection, ImageReference<TiledImage>* target,
                          bool cloneBlend);
    ~MultiSurfaceImageDeed() override;

    // The selection's enclosing area in proxy coordinates, rounded.
    Rect<int> GetChangedSourceArea() override;
    void DoImageOperation() override;

    virtual void SetupImageOperation() = 0;
    // Renders one pair into the work image and grows the changed area by what
    // it touched. sourceBounds: the source piece reduced to a quad; destination:
    // the destination piece's outline; both in proxy coordinates.
    virtual void DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination) = 0;
    virtual void CompleteImageOperation() = 0;
    // The share of the progress that CompleteImageOperation takes, 0..1.
    virtual double CompleteImageOperationComplexity() const = 0;
    // True once the deed is no longer a preview.
    virtual bool ShowProgress() const;

    SurfaceSelection const& GetSelection() const { return mSelection; }
    Rect<int> GetChangedArea() const { return mChangedArea; }
    bool GetCloneBlend() const { return mCloneBlend; }

protected:
    SurfaceSelection& Selection() { return mSelection; }
    // Null outside DoImageOperation.
    ImageReference<TiledImage>* GetWorkImage() const { return mWorkImage.get(); }
    void ReplaceWorkImage(std::unique_ptr<ImageReference<TiledImage>> image) { mWorkImage = std::move(image); }
    // An empty changed area takes the rectangle, otherwise their union; an
    // empty rectangle changes nothing.
    void AddChangedArea(Rect<int> const& rect);
    // The root scope while an operation that shows progress runs, else null.
    PlatformProgress* GetProgress() const { return mProgress.get(); }
    double GetPieceShare() const { return mPieceShare; }
    double GetCompletionShare() const { return mCompletionShare; }

private:
    SurfaceSelection mSelection;
    std::unique_ptr<ImageReference<TiledImage>> mWorkImage;
    Rect<int> mChangedArea{0, 0, 0, 0};
    bool mCloneBlend;
    std::unique_ptr<PlatformProgress> mProgress;
    double mPieceShare = 0;
    double mCompletionShare = 0;
};

} // namespace Tavolin
