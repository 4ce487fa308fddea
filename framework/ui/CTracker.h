#pragma once
// The mouse-drag loop: a view that follows the mouse from a click until the button
// goes up makes a tracker and calls Track. The tracker pulls native events itself
// in the event-tracking mode, scrolls its view while the mouse is outside it, can
// pin the mouse to the view, and hands moves, keys, extra clicks and idle time to
// its hooks. While it runs it is the current tracker: the process then gives it
// idle time instead of synthesising mouse moves, and it draws its view.
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CView.h"

namespace Kalvex {

class CContext;
class CKeyboardMessage;

class CTracker : public CViewPaintTracker {
public:
    // Flag bits.
    enum : unsigned int {
        kInLoop = 0x1,
        kInitialized = 0x2,
        kBegun = 0x4,
        kCaptured = 0x8,
        kPinToBounds = 0x10,
        kAutoScrollX = 0x20,
        kAutoScrollY = 0x40,
        kAutoScroll = 0x80,
        kKeyEvents = 0x100,
        kClickEvents = 0x200,
        kIdleEvents = 0x400,
        kTracking = 0x800,
        kCancelled = 0x1000,
        kSmoothMouse = 0x2000,
    };
    // Options of the constructors.
    enum : unsigned int {
        kTrack_AutoScrollX = 0x1,
        kTrack_AutoScrollY = 0x2,
        kTrack_KeyEvents = 0x4,
        kTrack_ClickEvents = 0x8,
        kTrack_IdleEvents = 0x10,
        kTrack_PinToBounds = 0x20,
        kTrack_SmoothMouse = 0x40,
    };

    CTracker(CView& view, CFlags<unsigned int> options);
    CTracker(CView& view, CFlags<unsigned int> options, const CPointL& autoScrollMinimum);
    CTracker(CFlags<unsigned int> options, CContext* context);
    ~CTracker() override;
    CTracker(const CTracker&) = delete;
    CTracker& operator=(const CTracker&) = delete;

    // The tracker of the running track, or null.
    static CTracker* gTracker;
    static CTracker* GetCurrentTracker() { return gTracker; }

    virtual bool IsAutoScrollLocation(const CPointL& p);
    virtual bool WouldAutoScroll(const CPointL& global);
    virtual void PreAutoScroll(int, int) {}
    virtual void PostAutoScroll(int, int) {}
    virtual void OffsetLocalCoordinates(double, double) {}
    virtual void ReleaseMouseCapture();
    virtual bool HandleMouse(const CMouseState& state);
    virtual bool HandleKeyboard(const CKeyboardMessage& message);
    virtual bool HandleClick(const CMouseClick& click);
    virtual bool HandleIdle(const CSystemTime& now);
    virtual void MouseUp() { flags_.Clear(kInLoop); }
    virtual void Cancel();
    void DrawPane(const CViewState& s) override;
    void DrawFrame(const CViewState& s) override;
    void DrawView(const CViewState& s) override;
    void DrawContent(const CViewState& s) override;
    void Draw(const CViewState& s) override;
    void DrawBounds(const CViewState& s) override;
    void DrawBackground(const CViewState& s) override;
    virtual void TrackInitialize() {}
    virtual bool TrackBegin() { return true; }
    virtual bool TrackChange(bool, bool) { return true; }
    virtual bool TrackKeyboard(const CKeyboardMessage&) { return true; }
    virtual bool TrackClick(const CMouseClick&) { return true; }
    virtual bool TrackIdle(const CSystemTime&) { return true; }
    virtual void TrackEnd(bool) {}
    virtual void TrackDispose() {}
    virtual void Track(const CMouseClick& click);

    CView* GetTrackedView() const override { return view_; }
    CView* GetView() const { return view_; }
    CContext* GetContext() const { return context_; }
    CFlags<unsigned int> GetFlags() const { return flags_; }
    bool IsTracking() const { return flags_.IsSet(kTracking); }
    bool IsCancelled() const { return flags_.IsSet(kCancelled); }
    bool InLoop() const { return flags_.IsSet(kInLoop); }
    bool TakesIdleCalls() const { return flags_.IsSet(kIdleEvents); }
    const CMouseClick& GetStartClick() const { return start_; }
    const CMouseState& GetCurrentState() const { return current_; }
    const CMouseState& GetPreviousState() const { return previous_; }
    CPointL GetAutoScrollMin() const { return autoScrollMin_; }
    const CPointL& GetOrigin() const { return origin_; }
    const CRegion& GetClip() const { return clip_; }

    void SetAutoScroll(bool horizontal, bool vertical);
    void SetPinMouseToBounds(bool on);
    void SetKeyEvents(bool on) { flags_.Set(kKeyEvents, on); }
    void SetClickEvents(bool on) { flags_.Set(kClickEvents, on); }
    void SetIdleEvents(bool on) { flags_.Set(kIdleEvents, on); }
    void SetSmoothMouse(bool on) { flags_.Set(kSmoothMouse, on); }
    void SetAutoScrollMin(const CPointL& minimum) { autoScrollMin_ = minimum; }
    bool WantsKeyEvents() const;

    // The time of the loop's last idle pass, shared by all trackers.
    static double LastIdlePass();
    static void SetLastIdlePass(double t);

protected:
    // Puts the tracker's origin and clip on the port, with a view and a context.
    void Orient();
    // Scrolls the view by (dx, dy) during the track, keeping origin, clip and the
    // positions in step.
    void AutoScrollBy(int dx, int dy);
    // Clamps p into the view's bounds.
    void Pin(CPointD& p) const;
    // The clip: the visible region less the child views.
    void ClipToVisible();
    CPointL& Origin() { return origin_; }
    CRegion& VisibleRegion() { return visible_; }
    CMouseClick& StartClick() { return start_; }
    CMouseState& Current() { return current_; }
    CMouseState& Previous() { return previous_; }
    CFlags<unsigned int>& Flags() { return flags_; }

private:
    void ApplyOptions(CFlags<unsigned int> options);
    void BecomeCurrent();
    void StopBeingCurrent();
    // One auto-scroll step per axis for a position in drawing coordinates.
    CPointL AutoScrollStep(const CPointD& p) const;

    CView* view_ = nullptr;
    CContext* context_ = nullptr;
    CFlags<unsigned int> flags_;
    CPointL autoScrollMin_;
    CPointL origin_;
    CRegion clip_;
    CRegion visible_;
    CMouseClick start_;
    CMouseState current_;
    CMouseState previous_;
};

// The hand tool's tracker: the view's content follows the mouse.
class CPanner : public CTracker {
public:
    enum : unsigned int { kHorizontalOnly = 0x1, kVerticalOnly = 0x2 };
    CPanner(CView& view, CFlags<unsigned int> options);
    void SetConstraints(bool horizontalOnly, bool verticalOnly);
    bool HandleMouse(const CMouseState& state) override;
    void Track(const CMouseClick& click) override;
    virtual bool TrackPan() { return true; }
    // The movement a drag by d asks for under the constraints and modifiers.
    static CPointD Movement(CFlags<unsigned int> constraints, const CKeyboardMod& mods, const CPointD& d);

private:
    CFlags<unsigned int> constraints_;
    CPointL startOrigin_;
    CPointD startPosition_;
    CPointD lastPosition_;
    CPointD targetPosition_;
};

// Turns native mouse coalescing off for a scope when asked and restores it.
class CPreserveMouseSmoothing {
public:
    explicit CPreserveMouseSmoothing(bool disable);
    ~CPreserveMouseSmoothing();
    CPreserveMouseSmoothing(const CPreserveMouseSmoothing&) = delete;
    CPreserveMouseSmoothing& operator=(const CPreserveMouseSmoothing&) = delete;

private:
    bool wasEnabled_;
};

} // namespace Kalvex
