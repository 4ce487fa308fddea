#pragma once
// The base of the pixel deeds (brush strokes, pasted and moved areas): the
// first redo saves the pixels of the area the operation will change and runs
// the operation; the first undo saves the result and puts the old pixels
// back; from then on redo and undo only replay the two saved blocks, so the
// operation itself runs exactly once. While the deed is a preview (outside
// the history) it leaves the marquee selection alone.
#include "core/images/ImageReference.h"
#include "core/model/ImageChange.h"
#include "core/model/Rect.h"
#include "core/model/SelectionDeed.h"

#include <memory>

namespace Tavolin {

class DocumentData;

// A changed area of the working image (pixels of the full image, or of its
// proxy while one exists) as the smallest data-coordinate rectangle covering
// it: the changed-area announcements are read in data coordinates.
Rect<int> ImageAreaToDataArea(Rect<int> const& pixels, DocumentData const& data);

// Announces a changed area of the working image, given in its pixels.
void AnnounceImageArea(Rect<int> const& pixels, DocumentData const& data);

class ImageDeed : public SelectionDeed {
public:
    // target: the image the operation changes; std::logic_error for none.
    ImageDeed(Document& document, ImageReference<TiledImage>* target);
    ~ImageDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;
    // The area of the working image the operation will change, in core
    // (data) coordinates.
    virtual Rect<int> GetChangedSourceArea() = 0;
    // Performs the operation on the target, the first time only.
    virtual void DoImageOperation() = 0;

    // True when made; the owner clears it when it commits the deed to the history.
    bool IsPreview() const { return preview_; }
    void SetPreview(bool preview) { preview_ = preview; }

    // Sets a deed's live flag for the life of the scope, as replaying it
    // outside the history needs, and clears it at the end.
    class LiveScope {
    public:
        explicit LiveScope(ImageDeed& deed) : deed_(deed) { deed_.SetPreview(true); }
        ~LiveScope() { deed_.SetPreview(false); }
        LiveScope(LiveScope const&) = delete;
        LiveScope& operator=(LiveScope const&) = delete;

    private:
        ImageDeed& deed_;
    };

    ImageReference<TiledImage>* GetTarget() const { return target_; }
    // The saved blocks, null until captured.
    ImageChange const* GetBeforeChange() const { return before_.get(); }
    ImageChange const* GetAfterChange() const { return after_.get(); }

protected:
    // For operations that keep their own result: it becomes the saved result.
    void SetAfterChange(std::unique_ptr<ImageChange> change) { after_ = std::move(change); }
    // Gives the saved result up, for an operation that never replays it.
    std::unique_ptr<ImageChange> TakeAfterChange() { return std::move(after_); }

private:
    std::unique_ptr<ImageChange> Capture(Rect<int> const& area) const;

    ImageReference<TiledImage>* target_;
    bool preview_ = true;
    std::unique_ptr<ImageChange> after_;
    std::unique_ptr<ImageChange> before_;
};

} // namespace Tavolin
