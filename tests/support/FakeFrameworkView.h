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
    Point<int> PaneSize() const { return mPaneSize; }
    // Scroll position and scrollable bounds, in local units.
    Point<int> ScrollPosition() const { return mScroll; }
    Point<int> ScrollBounds() const { return mBounds; }

    void SetBackingScaleFactor(float scale) { mBackingScale = scale; }
    // The mouse in local units, or in data units converted now.
    void SetMouseLocal(Point<double> local) { mMouseLocal = local; }
    void SetMouseData(Point<double> data);
    // The screen position of the local origin.
    void SetScreenOrigin(Point<int> origin) { mScreenOrigin = origin; }
    void SetScreenColor(RGBColor color) { mScreenColor = color; }
    Point<int> LastScreenColorPoint() const { return mLastScreenPoint; }

    // One idle tick as the platform would deliver it; nothing while stopped.
    void TickIdle();
    bool IdleRunning() const { return mIdleRunning; }
    int IdleInterval() const { return mIdleInterval; }
    int IdleStarts() const { return mIdleStarts; }
    int IdleStops() const { return mIdleStops; }

    DrawLog& Log() const { return mLog; }
    int EnvironmentDepth() const { return mEnvironmentDepth; }
    int EnvironmentSetUps() const { return mEnvironmentSetUps; }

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
    Point<int> mPaneSize;
    Point<int> mBounds;
    Point<int> mScroll;
    float mBackingScale = 1.0f;
    Point<double> mMouseLocal;
    Point<int> mScreenOrigin;
    RGBColor mScreenColor;
    Point<int> mLastScreenPoint;
    bool mIdleRunning = false;
    int mIdleInterval = 0;
    int mIdleStarts = 0;
    int mIdleStops = 0;
    int mEnvironmentDepth = 0;
    int mEnvironmentSetUps = 0;
    mutable DrawLog mLog;
};

} // namespace Tavolin::test
