#pragma once
// A platform view that behaves like the shell's scroll pane, for tests: a pane
// of a fixed local size over scrollable bounds, scrolling clamped to them,
// conversions through its layered view, and a record of every invalidation,
// validation, drawing environment, resize, idle request and auto-scroll. Its
// drawers are RecordingDrawers writing into Log().
#include "core/images/ImagePixel.h"
#include "core/tools/FrameworkView.h"
#include "support/RecordingDrawer.h"

#include <vector>

namespace Tavolin::test {

class FakeFrameworkView : public FrameworkView {
public:
    explicit FakeFrameworkView(Point<int> paneSize);

    void ViewPortDataPos(Point<double> const& position, bool show) override;
    Point<double> ViewPortDataPos() const override;
    Point<double> ViewPortDataSize() const override;
    void InvalidateDataRect(Rect<double> const& area) override;
    void ValidateDataRect(Rect<double> const& area) override;
    int GetClickCount() override { return 1; }
    void SetUpDrawingEnvironment() override;
    void ReleaseDrawingEnvironment() override;
    std::unique_ptr<PlatformDrawer> AquirePlatformDrawer() const override;
    void StartIdleCallbacks(int intervalMilliseconds) override;
    void StopIdleCallbacks() override;
    void DisplayResized(bool flag) override;
    Point<double> GetCurMouseDataPos() const override;
    void LocalToScreen(Point<int>& point) const override;
    void ScreenToLocal(Point<int>& point) const override;
    RGBColor GetScreenColor(Point<int> const& screenPoint) override;
    void PostAutoScroll(Point<double> const& dataPoint) override;
    void RedrawDataRect(Rect<double> const& area, bool flag) override;

    // Resizes the pane as the canvas adapter does: its own DisplayResized(false),
    // then (unless told not to) the layered view's UpdateTranslation.
    void SetPaneSize(Point<int> size, bool updateTranslation = true);
    Point<int> PaneSize() const { return paneSize_; }
    // Scroll position and scrollable bounds, in local units.
    Point<int> ScrollPosition() const { return scroll_; }
    Point<int> ScrollBounds() const { return bounds_; }

    void SetBackingScaleFactor(float scale) { backingScale_ = scale; }
    // The mouse in local units, or in data units converted now.
    void SetMouseLocal(Point<double> local) { mouseLocal_ = local; }
    void SetMouseData(Point<double> data);
    // The screen position of the local origin.
    void SetScreenOrigin(Point<int> origin) { screenOrigin_ = origin; }
    void SetScreenColor(RGBColor color) { screenColor_ = color; }
    Point<int> LastScreenColorPoint() const { return lastScreenPoint_; }

    // One idle tick as the platform would deliver it; nothing while stopped.
    void TickIdle();
    bool IdleRunning() const { return idleRunning_; }
    int IdleInterval() const { return idleInterval_; }
    int IdleStarts() const { return idleStarts_; }
    int IdleStops() const { return idleStops_; }

    DrawLog& Log() const { return log_; }
    int EnvironmentDepth() const { return environmentDepth_; }
    int EnvironmentSetUps() const { return environmentSetUps_; }

    // Recorded calls, oldest first; ClearRecords forgets them.
    std::vector<Rect<double>> invalidated;
    std::vector<Rect<int>> invalidatedLocal;
    std::vector<Rect<double>> validated;
    std::vector<bool> displayResized;
    std::vector<Point<double>> autoScrolls;
    std::vector<Rect<double>> redrawn;
    std::vector<bool> scrollShows;
    void ClearRecords();

private:
    Point<int> paneSize_;
    Point<int> bounds_;
    Point<int> scroll_;
    float backingScale_ = 1.0f;
    Point<double> mouseLocal_;
    Point<int> screenOrigin_;
    RGBColor screenColor_;
    Point<int> lastScreenPoint_;
    bool idleRunning_ = false;
    int idleInterval_ = 0;
    int idleStarts_ = 0;
    int idleStops_ = 0;
    int environmentDepth_ = 0;
    int environmentSetUps_ = 0;
    mutable DrawLog log_;
};

} // namespace Tavolin::test
