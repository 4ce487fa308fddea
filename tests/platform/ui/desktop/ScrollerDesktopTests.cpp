// A scroller with native scroll bars, a styled slider and a dial in a document window
// on the desktop back end: what the display shows is what the window's surface
// holds, and a page click the display delivers to the horizontal bar scrolls the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CScroller.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CScrollPane.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

TEST(ScrollersOnTheDesktop, BarsSliderAndDialShowAsRenderedAndAPageClickScrolls)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    // The slider's groove and indicator are the program's own images.
    support::GreyWindow scene(CRectL(80, 100, 400, 340));
    CDocumentWindow& window = scene.window;
    auto* scroller = new CScroller(window, CRectL(10, 10, 210, 160), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                   CObjID("test/scroller"), CRectL(0, 0, 0, 0),
                                   CFlags<unsigned int>(kScroller_AllControls), kFrameEmpty, kScrollbarStyle_Default);
    CRectL area;
    scroller->GetInterior(area, kInterior_ScrollerPane);
    auto* pane =
        new CScrollPane(*scroller, area, CFlags<unsigned int>(),
                        CFlags<unsigned int>(kBind_XScrollable | kBind_YScrollable), 800, 600, CObjID("test/pane"));
    auto* slider =
        new CVelmoraSlider(window, CRectL(10, 180, 210, 192), CFlags<unsigned int>(), CFlags<unsigned int>(),
                           CObjID("test/slider"), kControlSize_Normal, kControlOrient_Horizontal, 40, 0, 100);
    new CAngleSlider(window, CRectL(240, 20, 276, 56), CFlags<unsigned int>(), CFlags<unsigned int>(),
                     CObjID("test/dial"), CFlags<unsigned int>(), 0, 360, 90, 0, 360);
    window.InvalidateAll();
    // Where the indicator stands, in the window: the slider goes with the window.
    const int indicatorX = 10 + slider->CurrentPosition();

    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& w = *window.GetOSWindow();
    const double height = w.ContentRect().size.height;

    Native::Picture shown, drawn;
    int scrolledTo = -1;
    support::TimedSteps at;
    at(0.5, [&] {
        drawn = Native::WindowPicture(w);

        shown = Native::CaptureScreen(w.ContentRect());
    });
    // The horizontal bar runs along the scroller's bottom, 15 high; its page-down
    // part lies right of the knob, which starts at the left end.
    at(0.7, [&] { Native::PlayPointer(w, {10 + 150, height - (10 + 150 - 7)}); });
    at(0.8, [&] { Native::PlayButton(1, true); });
    at(0.9, [&] { Native::PlayButton(1, false); });
    at(1.3, [&] {
        scrolledTo = pane->GetScrollXPos();
        window.SetClosing(true);
    });
    at(6, [&] { window.SetClosing(true); });
    window.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/scroller-desktop.png", shown);
    Native::WritePNG(dir + "/scroller-surface.png", drawn);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(0, support::DifferingColours(shown, drawn));
    // One page: the pane's width less 16.
    EXPECT_EQ((area.right - area.left) - 16, scrolledTo);
    // The slider (180 to 192 down the window) shows a track line across most of its
    // length and the indicator over the value's position.
    auto marked = [&](int x, int y) { return support::ColourAt(drawn, x, y) != 0xE8E8E8; };
    auto pixel = [&](int x, int y) { return support::ColourAt(drawn, x, y); };
    int longest = 0, differ = 0;
    for (int y = 180; y < 192; ++y) {
        int run = 0;
        for (int x = 10; x < 210; ++x)
            run += marked(x, y);
        longest = std::max(longest, run);
        // Across the slider its column at the indicator looks unlike one on the bare track.
        for (int dx = -2; dx <= 2; ++dx)
            differ += pixel(indicatorX + dx, y) != pixel(150 + dx, y);
    }
    EXPECT_GT(longest, 150);
    EXPECT_GT(differ, 5);
}

} // namespace
