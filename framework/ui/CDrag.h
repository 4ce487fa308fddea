#pragma once
// The drag source: the tracker with which a view drags something out of itself. It
// keeps which operations the receiver may choose, waits until the mouse has moved the
// minimum distance, then starts the native drag with its image and the drag
// pasteboard, and records where the native drag ended and which operation the
// receiver chose. Subclasses may instead drag an inverted outline over the desktop to
// the framework's own drop targets; where the desktop port cannot draw, the outline
// shows in a window of its own over the others.
#include <list>
#include <memory>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CPoint.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CTracker.h"

namespace Native {
class DragOutline;
class Image;
class Window;
} // namespace Native

namespace Kalvex {

class CDesktopPort;
class CString;
class CView;

class CDrag : public CTracker {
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

    // A tracker in the source's context, always in native mode.
    CDrag(CView* source, CFlags<unsigned int> options);
    ~CDrag() override;
    CDrag(const CDrag&) = delete;
    CDrag& operator=(const CDrag&) = delete;

    void TrackInitialize() override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;
    void TrackDispose() override;

    // Follows the click until the drag starts or the button goes up; whether it started.
    virtual bool Drag(const CMouseClick& click, const CPointD& minDrag);
    virtual void SetDragRegion(const CRegion& r);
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
    // The outline, in outline mode only; the count nests showing and hiding.
    virtual void ShowDrag();
    virtual void HideDrag();
    virtual void DrawDragGraphic(const CPointD& p);
    virtual void EraseDragGraphic(const CPointD& p) { DrawDragGraphic(p); }
    virtual void MoveDragGraphic(const CPointD& from, const CPointD& to);
    // The window showing the outline while it shows there, else null.
    const Native::Window* OutlineWindow() const;
    virtual void NullDrop() {}
    virtual void DroppedOnTrash() {}
    // Outline mode: offers the drag to the framework's drop target under the mouse.
    virtual void HandleDrag();
    // Native mode: hands the drag to the platform from the focused window's content.
    virtual void DoSystemDrag();

    bool CanMove() const { return flags_.IsSet(kCanMove); }
    bool CanCopy() const { return flags_.IsSet(kCanCopy); }
    bool CanLink() const { return flags_.IsSet(kCanLink); }
    bool IsNative() const { return flags_.IsSet(kNativeDrag); }
    bool IsDragging() const { return flags_.IsSet(kDragging); }
    CView* GetDropView() const { return dropView_; }
    const CPointD& GetMinDrag() const { return minimum_; }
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
    // For subclasses that drag an outline instead of the native image.
    void SetNative(bool on) { flags_.Set(kNativeDrag, on); }
    void ResetOutcome()
    {
        dropped_ = false;
        operation_ = kOpNone;
    }

private:
    void ShowOutline(const CPointL& offset);

    CView* source_;
    CView* dropView_ = nullptr;
    std::unique_ptr<CDesktopPort> outlinePort_;
    // The outline where the desktop port cannot draw: a shaped window over the
    // windows, and the offset from the start at which it shows.
    std::unique_ptr<Native::DragOutline> outline_;
    CPointL outlineOffset_;
    CFlags<unsigned int> flags_;
    CRegion region_;
    CPointD minimum_;
    int showCount_ = 0;
    bool dropped_ = false;
    unsigned int operation_ = kOpNone;
    std::shared_ptr<Native::Image> image_;
    CPointD imageOffset_;
    CMouseState endState_;
};

} // namespace Kalvex
