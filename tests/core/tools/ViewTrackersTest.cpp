/*
 * Drives the hand and zoom trackers over a fake platform view and checks scrolling, zoom, cursors
 * and redrawn areas. The fixture installs one layer whose factory supplies the tracker under test.
 * Show then sets a known zoom and view port and empties the records, so that a test sees only what
 * its own mouse actions cause. Points are in data units, except where UnderPane converts from a
 * position in the pane.
 */
#include "core/images/ImagePixel.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/HandTracker.h"
#include "core/tools/Layer.h"
#include "core/tools/ZoomTracker.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/TrackerDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Tavolin::test {
namespace {

struct ToolLayer : Layer {
    ToolLayer() : Layer(kBaseLayer, true) {}
    // Calls the factory without a check, and an empty std::function throws, so a test must set
    // make before the driver moves or presses.
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const&, bool) override { return make(); }
    std::function<std::unique_ptr<Tracker>()> make;
};

struct ViewTrackersTest : ::testing::Test {
    ViewTrackersTest()
    {
        fake.SetLayeredView(&view);
        auto owned = std::make_unique<ToolLayer>();
        tool = owned.get();
        view.InstallLayer(std::move(owned));
        view.ResizeDataSize(Point<int>(4000, 4000), false);
    }

    // The view at a zoom with the view port's top-left corner at a data point.
    void Show(double zoom, Point<double> topLeft)
    {
        // The zoom comes first because it moves the view port as well; the position set after it
        // is the one that stays. Clearing last drops the records of both.
        view.SetZoom(zoom, Point<double>(2000, 2000));
        fake.ViewPortDataPos(topLeft, true);
        fake.ClearRecords();
    }

    // The data point under a point of the pane (offset from its top-left corner).
    Point<double> UnderPane(Point<double> offset) const
    {
        // Adds the offset to the current scroll position, so the result holds only until the next
        // scroll. At zoom 2 with the corner at (200, 200), pane offset (200, 100) is data point
        // (300, 250).
        Point<double> local(fake.ScrollPosition());
        local += offset;
        view.LocalToData(local);
        return local;
    }

    void UseZoomTool()
    {
        tool->make = [this] { return std::make_unique<ZoomTracker>(&view); };
    }

    FakeFrameworkView fake{Point<int>(800, 600)};
    CanvasViewBase view{&fake};
    ToolLayer* tool = nullptr;
    TrackerDriver driver{view, fake};
    RecordingCursors cursors;
};

TEST_F(ViewTrackersTest, HandKeepsTheGrabbedPointUnderTheMouse)
{
    tool->make = [this] { return std::make_unique<HandTracker>(&view); };
    Show(2, Point<double>(200, 200));
    driver.Press(UnderPane(Point<double>(200, 100)));
    // 100 local units right at zoom 2: the view port moves 50 data units left.
    driver.Move(UnderPane(Point<double>(300, 100)));
    EXPECT_EQ(fake.ViewPortDataPos(), Point<double>(150, 200));
    // Measured from the press, the mouse is now 200 and 40 local units away. At zoom 2 that is 100
    // and 20 data units, so the port goes from (200, 200) to (100, 180).
    driver.Move(UnderPane(Point<double>(400, 140)));
    EXPECT_EQ(fake.ViewPortDataPos(), Point<double>(100, 180));
    driver.Release(UnderPane(Point<double>(400, 140)));
    EXPECT_TRUE(fake.autoScrolls.empty());

    // With the button up, this move only probes, and that alone has to set the hand cursor.
    driver.Move(Point<double>(300, 300));
    EXPECT_EQ(cursors.Last(), kHandCursor);
}

TEST_F(ViewTrackersTest, ZoomClicksAndRectanglesChooseTheZoom)
{
    struct Case {
        char const* what;
        double zoom;
        EKeyModifiers modifiers;
        Point<double> release; // the press is at (1000, 1000)
        double expectedZoom;
        Point<double> expectedCentre;
    };
    Point<double> const press(1000, 1000);
    // A rectangle takes the smaller of the two ratios of pane to rectangle: 200 x 100 gives 800 /
    // 200 = 4 rather than 600 / 100 = 6. One as large as the view port would leave the zoom at 1,
    // so it takes a click's step to 2 about its own centre. Drags too small or too flat count as
    // clicks at the release point, and with option the rectangle is ignored.
    Case const cases[] = {
        {"click", 1, kNoModifiers, press, 2, press},
        {"option click", 1, kOptionKey, press, 2.0 / 3.0, press},
        {"click at the limit", 16, kNoModifiers, press, 16, Point<double>()},
        {"drag inside the tolerance", 1, kNoModifiers, Point<double>(1002, 1002), 2, Point<double>(1002, 1002)},
        {"flat drag", 1, kNoModifiers, Point<double>(1004, 1000.5), 2, Point<double>(1004, 1000.5)},
        // 4 x 1: 800 / 4 and 600 / 1 both beyond the limit.
        {"thin rectangle", 1, kNoModifiers, Point<double>(1004, 1001), 16, Point<double>(1002, 1000.5)},
        {"rectangle", 1, kNoModifiers, Point<double>(1200, 1100), 4, Point<double>(1100, 1050)},
        {"view-port rectangle", 1, kNoModifiers, Point<double>(1800, 1600), 2, Point<double>(1400, 1300)},
        {"option drag zooms out", 1, kOptionKey, Point<double>(1200, 1100), 2.0 / 3.0, Point<double>(1200, 1100)},
    };
    UseZoomTool();
    for (Case const& c : cases) {
        Show(c.zoom, Point<double>(900, 900));
        Point<double> const before = fake.ViewPortDataPos();
        driver.Press(press, c.modifiers);
        driver.Move(c.release, c.modifiers);
        driver.Release(c.release);
        EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, c.expectedZoom) << c.what;
        Rect<double> const a = fake.ViewPortDataArea();
        // If the zoom cannot change, the view must not move either, and expectedCentre is not
        // read. Otherwise the centre may be off by 1 / zoom data units, which is one local unit.
        if (c.expectedZoom == c.zoom) {
            EXPECT_EQ(fake.ViewPortDataPos(), before) << c.what;
        } else {
            EXPECT_NEAR(a.x + a.width / 2, c.expectedCentre.x, 1.0 / c.expectedZoom) << c.what;
            EXPECT_NEAR(a.y + a.height / 2, c.expectedCentre.y, 1.0 / c.expectedZoom) << c.what;
        }
    }
}

TEST_F(ViewTrackersTest, ViewPortRectangleAtTheLimitOnlyRemovesTheOutline)
{
    UseZoomTool();
    Show(16, Point<double>(1000, 1000)); // 50 x 37.5 data units
    driver.Press(Point<double>(1000, 1000));
    // At zoom 16 the 800 x 600 pane shows 800 / 16 = 50 by 600 / 16 = 37.5 units, so this
    // rectangle matches the view port exactly and there is no higher zoom to step to.
    driver.Move(Point<double>(1050, 1037.5));
    // Cleared while the button is still down, so the records below belong to the release alone:
    // the outline's area is redrawn and nothing is invalidated.
    fake.ClearRecords();
    driver.Release(Point<double>(1050, 1037.5));
    EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, 16);
    EXPECT_TRUE(fake.invalidated.empty());
    ASSERT_FALSE(fake.validated.empty());
    EXPECT_EQ(fake.validated.back(), Rect<double>(1000, 1000, 50, 37.5));
}

TEST_F(ViewTrackersTest, ZoomOutlineIsDrawnAndItsOldStripsRedrawn)
{
    UseZoomTool();
    Show(1, Point<double>(0, 0));
    driver.Press(Point<double>(100, 100));
    driver.Move(Point<double>(200, 150));
    fake.ClearRecords();
    driver.Move(Point<double>(150, 180));

    // Old corners A (200, 100), B (100, 150), M (200, 150); new A' (150, 100) is
    // nearer the start than A, new B' (100, 180) is not. Margin 1.5.
    std::vector<Rect<double>> const strips{Rect<double>(148.5, 98.5, 53, 3), Rect<double>(198.5, 98.5, 3, 53),
                                           Rect<double>(98.5, 148.5, 103, 3)};
    EXPECT_EQ(fake.validated, strips);
    auto const outlines = fake.Log().Of(DrawCall::kStrokeRect);
    ASSERT_EQ(outlines.size(), 1u);
    // Spans from the press to the mouse: 150 - 100 = 50 wide and 180 - 100 = 80 high.
    EXPECT_EQ(outlines[0].rect, Rect<int>(100, 100, 50, 80));
    EXPECT_EQ(outlines[0].pen, (RGBColor{255, 79, 128, 255}));
    EXPECT_EQ(outlines[0].penWidth, 1u);
    // Each drawing environment that was opened has been closed again.
    EXPECT_EQ(fake.EnvironmentDepth(), 0);
    driver.Release(Point<double>(150, 180));
}

TEST_F(ViewTrackersTest, OptionZoomDragNeverDrawsARectangle)
{
    UseZoomTool();
    Show(2, Point<double>(900, 900));
    driver.Press(Point<double>(1000, 1000), kOptionKey);
    // Two moves, because an outline could also appear when an earlier one is replaced. The release
    // then zooms out one step, from 2 to 1.
    driver.Move(Point<double>(1100, 1100), kOptionKey);
    driver.Move(Point<double>(1150, 1120), kOptionKey);
    EXPECT_TRUE(fake.Log().Of(DrawCall::kStrokeRect).empty());
    driver.Release(Point<double>(1150, 1120));
    EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, 1);
}

TEST_F(ViewTrackersTest, ZoomProbeShowsTheEmptyMagnifierAtTheLimit)
{
    struct Case {
        double zoom;
        EKeyModifiers modifiers;
        ECursorID cursor;
    };
    // The limits are 16 and 1/16, and only the direction that is blocked shows the limit cursor:
    // at 16 zooming in is blocked while option still zooms out, and at 1/16 it is the reverse.
    Case const cases[] = {
        {1, kNoModifiers, kZoomInCursor},         {1, kOptionKey, kZoomOutCursor},
        {16, kNoModifiers, kZoomLimitCursor},     {16, kOptionKey, kZoomOutCursor},
        {1.0 / 16, kOptionKey, kZoomLimitCursor}, {1.0 / 16, kNoModifiers, kZoomInCursor},
    };
    UseZoomTool();
    for (Case const& c : cases) {
        Show(c.zoom, Point<double>(1000, 1000));
        ZoomTracker probe(&view);
        // Probed directly, without the driver, so that the modifiers and the probe flag are
        // exactly those of the case.
        probe.BeginTracking(c.modifiers, Point<double>(1001, 1001), true);
        EXPECT_EQ(cursors.Last(), c.cursor) << c.zoom << " " << c.modifiers;
    }
    // A real press at the limit shows the plain magnifier.
    Show(16, Point<double>(1000, 1000));
    driver.Press(Point<double>(1001, 1001));
    EXPECT_EQ(cursors.Last(), kZoomInCursor);
    driver.Release(Point<double>(1001, 1001));
}

} // namespace
} // namespace Tavolin::test
