// The canvas in a window built from a layout on the desktop back end: the display
// shows exactly what the window's surface holds, and that is the headless render's
// picture at zoom 1, centred in the pane.
#include <gtest/gtest.h>

#include <string>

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

TEST(CanvasOnTheDesktop, TheDisplayShowsThePictureAsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    ASSERT_NE(window->GetOSWindow(), nullptr);

    Native::Picture drawn, shown;
    Native::Timer look(0.8, false, [&](Native::Timer&) {
        Native::Window& w = *window->GetOSWindow();
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
        window->SetClosing(true);
    });
    look.Schedule(Native::kCommonRunLoopModes);
    Native::Timer guard(5, false, [&](Native::Timer&) { window->SetClosing(true); });
    guard.Schedule(Native::kCommonRunLoopModes);
    window->CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/canvas-window-desktop.png", shown);
    Native::WritePNG(dir + "/canvas-window-surface.png", drawn);
    ASSERT_EQ(drawn.width, kCanvasWidth);
    ASSERT_EQ(drawn.height, kCanvasHeight);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
    for (int y = 0; y < kPictureHeight; y += 7)
        for (int x = 0; x < kPictureWidth; x += 7)
            ASSERT_EQ(shown.pixels[std::size_t(20 + y) * std::size_t(shown.width) + std::size_t(30 + x)],
                      0xFF000000u | QuarterAt(x, y))
                << x << ", " << y;
}

} // namespace
