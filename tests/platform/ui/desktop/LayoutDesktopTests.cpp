// A document window built from a layout on the desktop back end, with a popup
// opened over it: the popup shows on the display as its surface holds it, and a
// click the display delivers to the window outside the popup closes it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/drawing/CBrush.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CProcess.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

// Builds a window from a layout string and lets one-shot timers act on it while its loop runs: the
// popup opens at 0.3 seconds, is pictured and clicked past at 0.8, and is looked at again at 1.3.
// The timers leave their findings in locals captured by reference, which are checked once Run has
// returned. A last timer at 5 seconds ends a run that got stuck.
TEST(LayoutsOnTheDesktop, PopupOverALayoutWindowShowsAsRenderedAndClosesOnAClickBehind)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    std::unique_ptr<CWindow> window(CExpressView().MakeWindow(
        "CDocumentWindow(width: 200, height: 150, window_title: 'From a layout', window_state: kWinState_Normal,"
        " window_last_left: 100, window_last_top: 100, window_last_right: 300, window_last_bottom: 250,"
        " window_user_left: 100, window_user_top: 100, window_user_right: 300, window_user_bottom: 250) {"
        " CPane(width: 80, height: 40); }"));
    ASSERT_TRUE(window);
    window->SetBackgroundColor(CBrush(CColor(0x2050D0), kDrawCopy), true);
    window->Open();
    ASSERT_NE(window->GetOSWindow(), nullptr);
    // The popup goes before the window that holds its owner view closes.
    auto popupOwned = std::make_unique<CPopup>(*window->GetChild(0), 0u, CWindowState(), kID_NULL);
    // Refers to the object popupOwned holds, so it must not be used after the reset; the timer at
    // 1.3 reads IsOpen first for that reason.
    CPopup& popup = *popupOwned;
    popup.SetBackgroundColor(CBrush(CColor(0xE0B020), kDrawCopy), true);

    Native::Picture drawn, shown;
    // Each starts at the value that fails its check, so a timer that never fires cannot pass for a
    // success.
    bool openBeforeClick = false, openAfterClick = true;
    Native::Timer open(0.3, false, [&](Native::Timer&) {
        popup.Popup(CPointL(150, 150), 0, 0, [](double v) { return std::floor(v); });
        popup.InvalidateAll();
    });
    open.Schedule(Native::kCommonRunLoopModes);
    Native::Timer look(0.8, false, [&](Native::Timer&) {
        openBeforeClick = popup.IsOpen();
        if (Native::Window* p = popup.GetOSWindow()) {
            drawn = Native::WindowPicture(*p);
            shown = Native::CaptureScreen(p->ContentRect());
        }
        Native::Window& w = *window->GetOSWindow();
        // Base coordinates run up, so height - 10 is 10 below the top of the content: a corner
        // meant to be clear of the popup opened at (150, 150).
        const double height = w.ContentRect().size.height;
        // The press and release are only sent here; the loop handles them later, which is why the
        // popup's state is read half a second on.
        Native::SimulateButton(w, {10, height - 10}, 1, true);
        Native::SimulateButton(w, {10, height - 10}, 1, false);
    });
    look.Schedule(Native::kCommonRunLoopModes);
    Native::Timer done(1.3, false, [&](Native::Timer&) {
        openAfterClick = popup.IsOpen();
        popupOwned.reset();
        window->SetClosing(true);
    });
    done.Schedule(Native::kCommonRunLoopModes);
    Native::Timer guard(5, false, [&](Native::Timer&) {
        // Resetting an empty pointer does nothing, so this also holds if the popup has already
        // gone.
        popupOwned.reset();
        window->SetClosing(true);
    });
    guard.Schedule(Native::kCommonRunLoopModes);
    window->CExecutable::Run();

    EXPECT_TRUE(openBeforeClick);
    EXPECT_FALSE(openAfterClick);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/layout-popup-desktop.png", shown);
    Native::WritePNG(dir + "/layout-popup-surface.png", drawn);
    ASSERT_EQ(drawn.width, 100);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    // Row 50, column 50 of a picture 100 wide is index 50 * 100 + 50 = 5050. The value is the
    // popup's background 0xE0B020 under a full alpha byte.
    EXPECT_EQ(drawn.pixels[std::size_t(50) * std::size_t(drawn.width) + 50], 0xFFE0B020u);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

} // namespace
