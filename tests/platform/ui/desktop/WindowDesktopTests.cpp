// A framework dialog on the desktop back end: opened, run modally, shown as its
// surface holds it, and closed by a click the display delivers to a pane.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/drawing/CBrush.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

// Closes its window when clicked.
struct CloseButton : CPane {
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
    // Only marks the window as closing, which lets the modal run end; the count goes up first,
    // through a pointer to the test's own variable.
    void Click(const CMouseClick&) override
    {
        ++*clicks;
        GetContext()->GetContextWindow()->SetClosing(true);
    }
    // Points outside the pane because the pane is deleted with the dialog before the count is
    // read. It must be set before the first click, as Click dereferences it unchecked.
    int* clicks = nullptr;
};

struct Opaque : CPane {
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
};

TEST(WindowsOnTheDesktop, DialogRunsShowsAsRenderedAndClosesOnAClick)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    // The bounds are left, top, right, bottom: 280 - 120 gives the width of 160 checked below, and
    // 260 - 140 the height of 120 from which the click's y is worked out.
    CWindow dialog(nullptr, kWin_Dialog, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize),
                   CWindowState(kWinState_Normal, CRectL(120, 140, 280, 260)), kID_NULL, false);
    dialog.SetBackgroundColor(CBrush(CColor(0xC03020), kDrawCopy), true);
    dialog.Open();
    ASSERT_NE(dialog.GetOSWindow(), nullptr);
    // The dialog owns its panes: they are made with new and never deleted here, and must not be
    // used after the run.
    auto* panel = new Opaque(dialog, CRectL(10, 10, 90, 70), 0, 0, kID_NULL);
    panel->SetBackgroundColor(CBrush(CColor(0x2050D0), kDrawCopy), true);
    panel->Show();
    auto* button = new CloseButton(dialog, CRectL(100, 80, 150, 110), 0, 0, kID_NULL);
    button->SetBackgroundColor(CBrush(CColor(0x30A040), kDrawCopy), true);
    int clicks = 0;
    button->clicks = &clicks;
    button->Show();
    dialog.InvalidateAll();

    Native::Picture drawn, shown;
    bool ranModally = false;
    // Run blocks until the dialog closes, so the modal state, the pictures and the click all have
    // to happen in a timer that fires inside it.
    Native::Timer look(0.5, false, [&](Native::Timer&) {
        ranModally = app.ModalWindow() == dialog.GetOSWindow();
        Native::Window& w = *dialog.GetOSWindow();
        // Both pictures are taken before the click, since closing disposes of the native window
        // they are read from.
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
        // The button's middle, in the window's base coordinates (y up).
        Native::SimulateButton(w, {125, 120 - 95}, 1, true);
        Native::SimulateButton(w, {125, 120 - 95}, 1, false);
    });
    look.Schedule(Native::kCommonRunLoopModes);
    // Ends the modal run after five seconds if the click did not close the dialog, so that the
    // test fails on its checks instead of hanging.
    Native::Timer guard(5, false, [&](Native::Timer&) { app.StopModal(0); });
    guard.Schedule(Native::kCommonRunLoopModes);
    dialog.Run();
    EXPECT_TRUE(ranModally);
    EXPECT_EQ(clicks, 1);
    // Closing disposed of the native window and the panes with it.
    EXPECT_EQ(dialog.GetOSWindow(), nullptr);
    EXPECT_EQ(dialog.ChildCount(), 0u);
    // The bounds given at the start must still be readable from the window state once the native
    // window is gone.
    EXPECT_EQ(dialog.WindowState().LastBounds(), CRectL(120, 140, 280, 260));

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/window-desktop.png", shown);
    Native::WritePNG(dir + "/window-desktop-surface.png", drawn);
    // If the first timer never ran, the picture is still empty; stopping here keeps the lookup
    // below from indexing into nothing.
    ASSERT_EQ(drawn.width, 160);
    auto at = [&](int x, int y) { return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)]; };
    EXPECT_EQ(at(2, 2), 0xFFC03020u);
    EXPECT_EQ(at(50, 40), 0xFF2050D0u);
    // The same point as the click, counted from the top: the button spans x 100 to 150 and y 80 to
    // 110, so its middle is (125, 95).
    EXPECT_EQ(at(125, 95), 0xFF30A040u);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

} // namespace
