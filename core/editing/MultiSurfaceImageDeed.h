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

    SurfaceSelection const& GetSelection() const { return selection_; }
    Rect<int> GetChangedArea() const { return changedArea_; }
    bool GetCloneBlend() const { return cloneBlend_; }

protected:
    SurfaceSelection& Selection() { return selection_; }
    // Null outside DoImageOperation.
    ImageReference<TiledImage>* GetWorkImage() const { return workImage_.get(); }
    void ReplaceWorkImage(std::unique_ptr<ImageReference<TiledImage>> image) { workImage_ = std::move(image); }
    // An empty changed area takes the rectangle, otherwise their union; an
    // empty rectangle changes nothing.
    void AddChangedArea(Rect<int> const& rect);
    // The root scope while an operation that shows progress runs, else null.
    PlatformProgress* GetProgress() const { return progress_.get(); }
    double GetPieceShare() const { return pieceShare_; }
    double GetCompletionShare() const { return completionShare_; }

private:
    SurfaceSelection selection_;
    std::unique_ptr<ImageReference<TiledImage>> workImage_;
    Rect<int> changedArea_{0, 0, 0, 0};
    bool cloneBlend_;
    std::unique_ptr<PlatformProgress> progress_;
    double pieceShare_ = 0;
    double completionShare_ = 0;
};

} // namespace Tavolin
