#pragma once
// The scroll pane that carries the core's layered view on screen: the core's
// platform view operations over the pane, and the framework's mouse, key, cursor,
// draw and resize calls turned into the core's tracker protocol, key events and
// layer drawing. Idle time reaches the layered view from a 10 ms timer while the
// core asks for it.
#include <memory>
#include <optional>

#include "core/tools/FrameworkView.h"
#include "core/tools/KeyEvent.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/ui/CScrollPane.h"
#include "framework/ui/CTimer.h"

namespace Kalvex {
class CContext;
class CRegion;
} // namespace Kalvex

namespace Tavolin {

// The port state of the pane's context, saved for as long as this lives.
class KalvexDrawStateInfo {
public:
    explicit KalvexDrawStateInfo(Kalvex::CContext* context);
    KalvexDrawStateInfo(const KalvexDrawStateInfo&) = delete;
    KalvexDrawStateInfo& operator=(const KalvexDrawStateInfo&) = delete;
    ~KalvexDrawStateInfo();

private:
    Kalvex::CContext* context_;
    std::unique_ptr<Kalvex::CSaveGraphicsPort> save_;
};

class KalvexFrameworkView : public Kalvex::CScrollPane, public FrameworkView {
public:
    KalvexFrameworkView(Kalvex::CView& parent, Kalvex::CExpressView& layout);
    KalvexFrameworkView(Kalvex::CView& parent, const Kalvex::CRectL& frame, Kalvex::CFlags<unsigned int> options,
                        Kalvex::CFlags<unsigned int> binding, Kalvex::CObjID id);
    ~KalvexFrameworkView() override;

    // FrameworkView
    void ViewPortDataPos(const Point<double>& position, bool redraw) override;
    Point<double> ViewPortDataPos() const override;
    Point<double> ViewPortDataSize() const override;
    void InvalidateDataRect(const Rect<double>& area) override;
    void ValidateDataRect(const Rect<double>& area) override;
    int GetClickCount() override { return 1; }
    void SetUpDrawingEnvironment() override;
    void ReleaseDrawingEnvironment() override;
    std::unique_ptr<PlatformDrawer> AquirePlatformDrawer() const override;
    // The interval asked for is not used: the timer always ticks every 10 ms.
    void StartIdleCallbacks(int intervalMilliseconds) override;
    void StopIdleCallbacks() override;
    void DisplayResized(bool redraw) override;
    Point<double> GetCurMouseDataPos() const override;
    void LocalToScreen(Point<int>& point) const override;
    void ScreenToLocal(Point<int>& point) const override;
    // The screen is not sampled: always four zero bytes.
    RGBColor GetScreenColor(const Point<int>& screenPoint) override;
    void PostAutoScroll(const Point<double>&) override {}
    void RedrawDataRect(const Rect<double>& area, bool now) override;

    virtual void SetZoom(double zoom);
    virtual void SetZoom(double zoom, Point<double> centre);
    // 1 without a layered view.
    virtual double GetZoom();
    // Ends the drag under way at the mouse's place; false when there was none.
    virtual bool ProcessMouseUp();

    // Kalvex::CView
    void InitializeView() override {}
    void AdjustView(const Kalvex::CRectL& delta) override;
    void Draw(const Kalvex::CViewState& state) override;
    void SetCursor(const Kalvex::CMouseState& state) override;
    // Forgets where the mouse was, so that coming back chooses the cursor again.
    void MouseLeave() override;
    void Click(const Kalvex::CMouseClick& click) override;
    bool MultiClick(const Kalvex::CMouseClick& click, unsigned int count) override;
    bool HandleKeyboard(const Kalvex::CKeyboardMessage& message) override;

    static void IdleMonitorProc(Kalvex::CTimer& timer, const Kalvex::CSystemTime& now,
                                const Kalvex::CSystemTime& elapsed, void* data);
    void IdleMonitor();
    Point<double> ZoomMax() const;
    Point<double> ZoomMin() const;
    void IncZoom();
    void DecZoom();
    // 100 % centred on an image that fits (unless forced), else the whole image.
    void FitInView(bool force);

    bool IsIdleTicking() const { return idleTimer_.IsTicking(); }
    // Where the mouse was last seen, in the window's port coordinates.
    Kalvex::CPointD GetLastMouseLocation() const { return lastMouse_; }
    bool HasDrawingEnvironment() const { return drawState_ != nullptr; }

    // The core's key for a framework key message; nothing for messages that are not
    // key downs, repeats or ups.
    static std::optional<KeyEvent> MakeKeyEvent(const Kalvex::CKeyboardMessage& message);

protected:
    // The data rectangle as local pixels it touches.
    Kalvex::CRegion DataRectToRegion(const Rect<double>& area) const;
    // A click, mouse or key point in the pane's local coordinates as a data point.
    Point<double> LocalToDataPoint(const Kalvex::CPointD& local) const;
    // The global mouse location in local coordinates.
    Kalvex::CPointL MouseLocal() const;
    // Ends the drag under way, if any, at the last point and with the modifiers its
    // tracker was last given, and lets the mouse go.
    void EndCurrentDrag();
    // Moves the keyboard focus off an edit field to the window, which enters the
    // field's text; false when the field keeps it.
    bool EndFieldEditing();

private:
    Kalvex::CTimer idleTimer_;
    // In the window's port coordinates, which scrolling leaves alone.
    Kalvex::CPointD lastMouse_;
    Kalvex::CKeyboardMod lastModifiers_;
    std::unique_ptr<KalvexDrawStateInfo> drawState_;
    // What the drag's tracker was last told, for ending it when a new click comes.
    Point<double> trackPoint_;
    EKeyModifiers trackModifiers_ = kNoModifiers;
};

} // namespace Tavolin
