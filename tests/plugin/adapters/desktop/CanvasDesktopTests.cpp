// The canvas in a window built from a layout on the desktop back end: the display
// shows exactly what the window's surface holds, and that is the headless render's
// picture at zoom 1, centred in the pane.
#include <gtest/gtest.h>

#include <string>

#include "../CanvasSampling.h"
#include "../CanvasWindowScene.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace canvasscene;
using namespace canvassampling;

TEST(CanvasOnTheDesktop, TheDisplayShowsThePictureAsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    // Comparing with the screen needs a real display, so without one the test is skipped rather
    // than failed.
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    ASSERT_NE(window->GetOSWindow(), nullptr);

    Native::Picture drawn, shown;
    // This runs once inside the window's loop, 0.8 seconds in, to give the window time to appear
    // and paint. It takes the surface and the screen together and then ends the loop.
    Native::Timer look(0.8, false, [&](Native::Timer&) {
        Native::Window& w = *window->GetOSWindow();
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
        window->SetClosing(true);
    });
    look.Schedule(Native::kCommonRunLoopModes);
    // If the first timer does not end the loop, this one does after five seconds. The pictures are
    // then still empty and the size checks fail, instead of the test hanging.
    Native::Timer guard(5, false, [&](Native::Timer&) { window->SetClosing(true); });
    guard.Schedule(Native::kCommonRunLoopModes);
    window->CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    // Both pictures are written before the checks, so they are there to look at when a check
    // fails.
    Native::WritePNG(dir + "/canvas-window-desktop.png", shown);
    Native::WritePNG(dir + "/canvas-window-surface.png", drawn);
    ASSERT_EQ(drawn.width, kCanvasWidth);
    ASSERT_EQ(drawn.height, kCanvasHeight);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
    // Every seventh pixel in each direction is compared. The picture's top left lies at 30, 20 in
    // the window, so picture pixel 7, 14 is read from column 37 of row 34.
    for (int y = 0; y < kPictureHeight; y += 7)
        for (int x = 0; x < kPictureWidth; x += 7)
            ASSERT_EQ(shown.pixels[std::size_t(20 + y) * std::size_t(shown.width) + std::size_t(30 + x)],
                      0xFF000000u | QuarterAt(x, y))
                << x << ", " << y;
}

} // namespace

namespace {

// Zoomed to 66.7 % and to 200 % and scrolled, the display shows every picture pixel
// under the centre of the point that shows it, and a repaint of a few small rectangles
// changes none of its pixels.
TEST(CanvasOnTheDesktop, ZoomedAndScrolledTheDisplayShowsThePixelUnderEachPointsCentre)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    OpenCanvas canvas(Places());
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    auto* pane = canvas.Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(window->GetOSWindow(), nullptr);

    // The pictures are filled in while the loop runs and compared after it has ended.
    struct Stop {
        Zoom zoom;
        int scrollX, scrollY;
        const char* name;
        Native::Picture shown, drawn, repainted;
    };
    Stop stops[] = {{{2, 3}, 41, 17, "two-thirds", {}, {}, {}}, {{2, 1}, 301, 211, "double", {}, {}, {}}};
    // The scroll comes after the zoom, because the offsets are meant at the new zoom, as they are
    // when the model is compared below.
    auto go = [&](Stop& stop) {
        pane->SetZoom(stop.zoom.Value(), Tavolin::Point<double>(0, 0));
        pane->ScrollTo(Kalvex::CPointL(stop.scrollX, stop.scrollY), true, false);
    };
    auto look = [&](Native::Picture& into) { into = Native::CaptureScreen(window->GetOSWindow()->ContentRect()); };
    support::TimedSteps at;
    // The steps are queued here and run later inside Run. The first stop moves at 0.6, is captured
    // at 1.1 and again at 1.6; the second does the same at 1.8, 2.3 and 2.8. The window closes at
    // 3.0, and the guard would end the loop at 8.0.
    double t = 0.6;
    for (Stop& stop : stops) {
        at(t, [&] { go(stop); });
        // The first capture must come before the invalidations, as it is the reference for the
        // second one. The rectangles have fractional edges, so their borders fall inside pixels,
        // where a repaint that rounds differently would leave a visible seam.
        at(t + 0.5, [&] {
            look(stop.shown);
            stop.drawn = Native::WindowPicture(*window->GetOSWindow());
            for (const WindowRect& r : {WindowRect{13.4, 9.7, 17.2, 11.1}, WindowRect{150.5, 80.25, 31.5, 40},
                                        WindowRect{281.9, 185.3, 18.1, 14.7}})
                pane->InvalidateDataRect(DataRectOf(r, stop.zoom, stop.scrollX, stop.scrollY));
        });
        at(t + 1.0, [&] { look(stop.repainted); });
        t += 1.2;
    }
    at(t, [&] { window->SetClosing(true); });
    Native::Timer guard(t + 5, false, [&](Native::Timer&) { window->SetClosing(true); });
    guard.Schedule(Native::kCommonRunLoopModes);
    window->CExecutable::Run();

    for (Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/canvas-sampling-desktop-" + stop.name + ".png", stop.shown);
        ASSERT_EQ(stop.shown.width, kCanvasWidth);
        ASSERT_EQ(stop.shown.height, kCanvasHeight);
        EXPECT_EQ(support::DifferingColours(stop.drawn, stop.shown), 0) << "the display shows the surface";
        const Difference d = CompareWithModel(stop.shown, stop.zoom, stop.scrollX, stop.scrollY);
        // Every pixel of the window has to take part, so a difference count of 0 cannot come from
        // a comparison that skipped some of them.
        EXPECT_EQ(d.compared, kCanvasWidth * kCanvasHeight);
        EXPECT_EQ(d.count, 0) << d.first;
        EXPECT_EQ(support::DifferingColours(stop.shown, stop.repainted), 0) << "after the repaints";
    }
}

} // namespace
