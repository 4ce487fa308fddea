// A scroller with native scroll bars, a styled slider and a dial in a document window
// on the desktop back end: what the display shows is what the window's surface
// holds, and a page click the display delivers to the horizontal bar scrolls the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CScroller.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/drawing/CBrush.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CScrollPane.h"
#include "framework/ui/CWindowState.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

TEST(ScrollersOnTheDesktop, BarsSliderAndDialShowAsRenderedAndAPageClickScrolls)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    // The slider's groove and indicator are the program's own images.
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
    CProcess process(false);
    CDocumentWindow window(&process, 0u, CWindowState(kWinState_Normal, CRectL(80, 100, 400, 340)), kID_NULL, false);
    window.SetBackgroundColor(CBrush(CColor(0xE8E8E8), kDrawCopy), true);
    window.Open();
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
    std::vector<std::unique_ptr<Native::Timer>> steps;
    auto at = [&](double t, std::function<void()> f) {
        steps.push_back(std::make_unique<Native::Timer>(t, false, [f](Native::Timer&) { f(); }));
        steps.back()->Schedule(Native::kCommonRunLoopModes);
    };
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
    int differing = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        differing += (shown.pixels[i] & 0xFFFFFF) != (drawn.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(0, differing);
    // One page: the pane's width less 16.
    EXPECT_EQ((area.right - area.left) - 16, scrolledTo);
    // The slider (180 to 192 down the window) shows a track line across most of its
    // length and the indicator over the value's position.
    auto marked = [&](int x, int y) {
        return (drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)] & 0xFFFFFF) != 0xE8E8E8;
    };
    auto pixel = [&](int x, int y) {
        return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)] & 0xFFFFFF;
    };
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
    if (file > 0)
        Native::ResourceManager::Get().CloseFile(file);
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
}

} // namespace
