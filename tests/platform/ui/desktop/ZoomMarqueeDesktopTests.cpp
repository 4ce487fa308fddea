// A Command-drag over a zoom pane on the desktop back end, with the display's own
// input: while the button is held the display shows the marquee the window's surface
// holds, before the drag ends; afterwards the pane shows its new zoom without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "framework/controls/drawn/CZoomPane.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CTracker.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

constexpr unsigned kControlL = 0xFFE3; // the key that stands for Command

TEST(ZoomMarqueeOnTheDesktop, TheMarqueeShowsWhileTheButtonIsHeldAndIsGoneAfter)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::GreyWindow scene(CRectL(80, 100, 380, 300));
    CDocumentWindow& window = scene.window;
    // A 200 x 150 pane at (20, 20) over a base of 100 x 100 in its middle: the base
    // lies at the window's (70, 45)-(170, 145).
    auto* zoom = new CZoomPane(window, CRectL(20, 20, 220, 170), CFlags<unsigned int>(kView_DrawParts),
                               CFlags<unsigned int>(kBind_XScrollable | kBind_YScrollable), 100, 100,
                               CObjID("test/zoom"), CPointD(72, 72), 1.0, 0.0625, 16.0);
    zoom->Show();
    window.InvalidateAll();
    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& w = *window.GetOSWindow();
    const double height = w.ContentRect().size.height;

    Native::Picture before, shown, drawn, after, afterDrawn;
    bool heldAtCapture = false;
    double zoomAfter = 0;
    support::TimedSteps at;
    // From the base's (10, 10) to its (60, 50): the window's (80, 55) to (130, 95).
    at(0.5, [&] {
        before = Native::WindowPicture(w);
        Native::PlayPointer(w, {80, height - 55});
    });
    at(0.6, [&] { Native::PlayKey(kControlL, true); });
    at(0.7, [&] { Native::PlayButton(1, true); });
    at(0.8, [&] { Native::PlayPointer(w, {100, height - 75}); });
    at(0.9, [&] { Native::PlayPointer(w, {130, height - 95}); });
    at(1.3, [&] {
        heldAtCapture = CTracker::GetCurrentTracker() != nullptr;
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
    });
    at(1.5, [&] { Native::PlayButton(1, false); });
    at(1.6, [&] { Native::PlayKey(kControlL, false); });
    at(2.1, [&] {
        zoomAfter = zoom->GetZoom();
        afterDrawn = Native::WindowPicture(w);
        after = Native::CaptureScreen(w.ContentRect());
        window.SetClosing(true);
    });
    at(8, [&] { window.SetClosing(true); });
    window.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/zoom-marquee-desktop.png", shown);
    Native::WritePNG(dir + "/zoom-marquee-surface.png", drawn);
    Native::WritePNG(dir + "/zoom-marquee-after-desktop.png", after);
    EXPECT_TRUE(heldAtCapture) << "the drag was still on";
    EXPECT_EQ(0, support::DifferingColours(shown, drawn)) << "mid-drag";
    EXPECT_EQ(0, support::DifferingColours(after, afterDrawn)) << "after";
    ASSERT_EQ(shown.width, 300);
    // The marquee runs from the window's (80, 55) to (130, 95): white under black
    // dashes along each edge, where the pane's content showed before.
    const std::uint32_t content = support::ColourAt(before, 100, 75);
    for (const auto& [x0, y0, dx, dy] : {std::array<int, 4>{82, 55, 1, 0}, std::array<int, 4>{82, 95, 1, 0},
                                         std::array<int, 4>{80, 57, 0, 1}, std::array<int, 4>{130, 57, 0, 1}}) {
        int white = 0, black = 0, other = 0;
        for (int i = 0; i < 36; ++i) {
            const std::uint32_t c = support::ColourAt(shown, x0 + i * dx, y0 + i * dy);
            white += c == 0xFFFFFF;
            black += c == 0x000000;
            other += c != 0xFFFFFF && c != 0x000000;
            EXPECT_EQ(support::ColourAt(before, x0 + i * dx, y0 + i * dy), content);
        }
        EXPECT_GT(white, 8) << x0 << ", " << y0;
        EXPECT_GT(black, 8) << x0 << ", " << y0;
        EXPECT_EQ(other, 0) << x0 << ", " << y0;
    }
    EXPECT_EQ(support::ColourAt(shown, 105, 75), content) << "inside the marquee";
    // The drag zoomed in, and no outline of it is left.
    EXPECT_GT(zoomAfter, 1.0);
    for (int x = 82; x < 128; ++x)
        EXPECT_NE(support::ColourAt(after, x, 55), 0x000000u) << x;
}

} // namespace
