// The canvas in a window built from a layout on the headless back end: the picture at
// zoom 1 centred in the pane, drawn by the window's own update.
#include <gtest/gtest.h>

#include <string>

#include "CanvasWindowScene.h"
#include "core/tools/Layer.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/ZoomTracker.h"
#include "framework/ui/CMouse.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace canvasscene;

TEST(CanvasWindow, ThePictureShowsCentredAtZoomOne)
{
    Native::Application::UseHeadless();
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    window->UpdateAllWindows();
    Native::Window* os = window->GetOSWindow();
    ASSERT_NE(os, nullptr);
    os->Display();
    const Native::Picture drawn = Native::WindowPicture(*os);
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/canvas-window-headless.png", drawn);
    ASSERT_EQ(drawn.width, kCanvasWidth);
    ASSERT_EQ(drawn.height, kCanvasHeight);
    auto at = [&](int x, int y) { return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)]; };
    for (int y = 0; y < kPictureHeight; y += 7)
        for (int x = 0; x < kPictureWidth; x += 7)
            ASSERT_EQ(at(30 + x, 20 + y), 0xFF000000u | QuarterAt(x, y)) << x << ", " << y;
    // Outside the picture the canvas shows the content colour, not the picture.
    const std::uint32_t outside = at(5, 5);
    for (std::uint32_t q : kQuarters)
        EXPECT_NE(outside & 0xFFFFFFu, q);
    window->Close();
}

} // namespace

namespace {

TEST(CanvasWindow, ScreenAndMousePointsMeetTheLocalOnes)
{
    Native::Application& app = Native::Application::UseHeadless();
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    auto* pane = canvas.Pane();
    ASSERT_NE(pane, nullptr);
    for (const Tavolin::Point<int> local : {Tavolin::Point<int>(0, 0), Tavolin::Point<int>(37, 12),
                                            Tavolin::Point<int>(299, 199), Tavolin::Point<int>(-5, 250)}) {
        Tavolin::Point<int> screen = local;
        pane->LocalToScreen(screen);
        Kalvex::CPointL global(local.x, local.y);
        pane->LocalToGlobal(global);
        EXPECT_EQ(screen, Tavolin::Point<int>(global.h, global.v)) << local.x << ", " << local.y;
        pane->ScreenToLocal(screen);
        EXPECT_EQ(screen, local);
    }
    // The mouse over local (30, 20) is over the picture's first pixel.
    Kalvex::CPointD global(30, 20);
    pane->LocalToGlobal(global);
    const Kalvex::CPointD now = Kalvex::CMouse::Location();
    const Native::Point screen = app.MouseLocation();
    app.SetMouseLocation({screen.x + (global.h - now.h), screen.y - (global.v - now.v)});
    const Tavolin::Point<double> data = pane->GetCurMouseDataPos();
    EXPECT_DOUBLE_EQ(data.x, 0);
    EXPECT_DOUBLE_EQ(data.y, 0);
    window->Close();
}

} // namespace

namespace {

// A tracker's redraw of a data rectangle during a drag, outside any display pass, shows
// in the window once it displays, and only there.
TEST(CanvasWindow, ADataRectangleDrawnAtOnceOutsideADisplayShowsInTheWindow)
{
    Native::Application::UseHeadless();
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    auto* pane = canvas.Pane();
    ASSERT_NE(pane, nullptr);
    Tavolin::LayeredView* layered = pane->GetLayeredView();
    ASSERT_NE(layered, nullptr);
    auto paint = std::make_unique<PaintLayer>();
    PaintLayer* layer = paint.get();
    layer->view = layered;
    layered->InstallLayer(std::move(paint));
    window->UpdateAllWindows();
    Native::Window* os = window->GetOSWindow();
    ASSERT_NE(os, nullptr);
    os->Display();

    // The picture's data (100, 40)-(140, 60) lies at local (130, 60)-(170, 80).
    layer->on = true;
    layered->UpdateDataRect(Tavolin::Rect<double>(100, 40, 40, 20), false);
    os->DisplayIfNeeded();
    const Native::Picture drawn = Native::WindowPicture(*os);
    auto at = [&](int x, int y) { return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)]; };
    EXPECT_EQ(at(150, 70), 0xFFFF00FFu) << "inside the rectangle";
    EXPECT_EQ(at(131, 61), 0xFFFF00FFu);
    EXPECT_EQ(at(30 + 10, 20 + 10), 0xFF000000u | QuarterAt(10, 10)) << "far outside it";
    EXPECT_EQ(at(30 + 200, 20 + 150), 0xFF000000u | QuarterAt(200, 150));
    window->Close();
}

} // namespace

namespace {

// The zoom tool's rectangle follows the drag in the window's own pixels, each outline
// drawn at once and the old one's edges given back to the picture.
TEST(CanvasWindow, TheZoomRectangleOfADragShowsInTheWindowAsTheMouseMoves)
{
    Native::Application::UseHeadless();
    OpenCanvas canvas;
    ASSERT_TRUE(canvas.window);
    std::unique_ptr<Kalvex::CWindow>& window = canvas.window;
    auto* pane = canvas.Pane();
    ASSERT_NE(pane, nullptr);
    Tavolin::LayeredView* layered = pane->GetLayeredView();
    ASSERT_NE(layered, nullptr);
    window->UpdateAllWindows();
    Native::Window* os = window->GetOSWindow();
    ASSERT_NE(os, nullptr);
    os->Display();
    ASSERT_FALSE(os->NeedsDisplay());
    // The picture's pixel (x, y) is the window's (30 + x, 20 + y); the outline's colour.
    auto picture = [&](int x, int y) { return os->PixelAt(30 + x, 20 + y); };
    const std::uint32_t outline = 0xFF4F80FFu;

    Tavolin::ZoomTracker zoom(layered);
    zoom.BeginTracking(Tavolin::kNoModifiers, Tavolin::Point<double>(20, 20), false);
    zoom.ContinueTracking(Tavolin::kNoModifiers, Tavolin::Point<double>(180, 120));
    // Its four edges: (20, 20)-(180, 120) in the picture.
    for (int x = 30; x < 170; x += 10) {
        EXPECT_EQ(picture(x, 20), outline) << "top at " << x;
        EXPECT_EQ(picture(x, 119), outline) << "bottom at " << x;
    }
    for (int y = 30; y < 110; y += 10) {
        EXPECT_EQ(picture(20, y), outline) << "left at " << y;
        EXPECT_EQ(picture(179, y), outline) << "right at " << y;
    }
    EXPECT_EQ(picture(100, 60), 0xFF000000u | QuarterAt(100, 60)) << "inside";

    // Smaller: the old right and bottom edges are the picture again at once.
    zoom.ContinueTracking(Tavolin::kNoModifiers, Tavolin::Point<double>(100, 70));
    for (int y = 30; y < 110; y += 10)
        EXPECT_EQ(picture(179, y), 0xFF000000u | QuarterAt(179, y)) << "old right at " << y;
    for (int x = 110; x < 170; x += 10)
        EXPECT_EQ(picture(x, 119), 0xFF000000u | QuarterAt(x, 119)) << "old bottom at " << x;
    EXPECT_EQ(picture(99, 40), outline) << "new right";
    EXPECT_EQ(picture(50, 69), outline) << "new bottom";
    EXPECT_EQ(picture(50, 20), outline) << "the top stays";
    EXPECT_FALSE(os->NeedsDisplay()) << "nothing left for a display";
    window->Close();
}

} // namespace
