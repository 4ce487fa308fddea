#pragma once
// The drag source: what a view drags out of itself. It keeps which operations the
// receiver may choose, the minimum distance the mouse must travel before a drag
// starts, the image shown during the native drag and the files offered on the drag
// pasteboard, and records where the native drag ended and which operation the
// receiver chose. The mouse tracking that starts the native drag is the tracker's.
#include <list>
#include <memory>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CPoint.h"
#include "framework/ui/CMouseState.h"

namespace Native {
class Image;
}

namespace Kalvex {

class CString;
class CView;

class CDrag {
public:
    enum : unsigned int {
        kNativeDrag = 1,
        kOption2 = 2,
        kCanMove = 4,
        kCanCopy = 8,
        kCanLink = 16,
        kOption64 = 32,
        kDragging = 64,
    };
    // Drop operations.
    enum : unsigned int { kOpNone = 0, kOpMove = 1, kOpCopy = 2, kOpLink = 3, kOpDelete = 4 };

    CDrag(CView* source, CFlags<unsigned int> options);
    virtual ~CDrag();
    CDrag(const CDrag&) = delete;
    CDrag& operator=(const CDrag&) = delete;

    virtual void SetDragRegion(const CRegion& r) { region_ = r; }
    virtual void SetCanMove(bool on) { flags_.Set(kCanMove, on); }
    virtual void SetCanCopy(bool on) { flags_.Set(kCanCopy, on); }
    virtual void SetCanLink(bool on) { flags_.Set(kCanLink, on); }
    virtual bool IsDropped() const { return dropped_; }
    virtual unsigned int GetDropOperation() const { return operation_; }
    // The image at half opacity, its pixel size divided by the source view's backing
    // scale factor; null clears it.
    virtual void SetDragImage(const Native::Image* image);
    // Kind 0: every path as the file list; kind 1: the first path as a file URL.
    // False for an empty list, a list that converts to nothing and other kinds.
    virtual bool SetDraggingFilesForType(const std::list<CString>& paths, unsigned int kind);
    // Declares file names on the drag pasteboard, which clears it.
    virtual void ClearAndPrepareFirstItem();
    // The native drag ended at end (platform screen coordinates) with the platform
    // operation (1 copy, 2 link, 16 move, 32 delete).
    virtual void DoDragEnded(CPointD end, unsigned int operation);
    virtual void NullDrop() {}
    virtual void DroppedOnTrash() {}

    bool CanMove() const { return flags_.IsSet(kCanMove); }
    bool CanCopy() const { return flags_.IsSet(kCanCopy); }
    bool CanLink() const { return flags_.IsSet(kCanLink); }
    CFlags<unsigned int> GetFlags() const { return flags_; }
    CView* GetSourceView() const { return source_; }
    const CRegion& GetDragRegion() const { return region_; }
    const std::shared_ptr<Native::Image>& GetDragImage() const { return image_; }
    const CPointD& GetImageOffset() const { return imageOffset_; }
    void SetImageOffset(const CPointD& offset) { imageOffset_ = offset; }
    // Where the native drag ended, in framework global coordinates.
    const CMouseState& GetEndState() const { return endState_; }

    // Minimum distance: a drag waits for the mouse only when both components are
    // positive, and then starts once it has moved that far in either axis.
    static bool StartsAtOnce(const CPointD& minimum) { return !(minimum.h > 0 && minimum.v > 0); }
    static bool PastMinimum(const CPointD& start, const CPointD& current, const CPointD& minimum);
    // The platform operation mask offered for the allowed operations.
    unsigned int OperationMask() const;

protected:
    void ResetOutcome()
    {
        dropped_ = false;
        operation_ = kOpNone;
    }

private:
    CView* source_;
    CFlags<unsigned int> flags_;
    CRegion region_;
    bool dropped_ = false;
    unsigned int operation_ = kOpNone;
    std::shared_ptr<Native::Image> image_;
    CPointD imageOffset_;
    CMouseState endState_;
};

} // namespace Kalvex
