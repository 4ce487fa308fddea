// A framework window behind a modal dialog under the window manager, clicked by the
// display's own input: while a popup of the dialog is open the click closes it and
// reaches the window behind; with none open the window behind ignores it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/drawing/CBrush.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CPopup.h"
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

// Plays two clicks at the same point of a window behind a modal dialog, the first with a popup of
// the dialog open and the second without. A repeating timer works as a small state machine: it
// opens the popup, then presses, releases and records, twice over. The pane behind counts its
// clicks and changes colour, so the first click shows both in a number and in pixels. The findings
// stay in locals and are checked after the dialog's Run returns.
constexpr std::uint32_t kIdle = 0xFF2050D0u, kClicked = 0xFF30A040u;

// Turns green when a click reaches it.
struct Tally : CPane {
    using CPane::CPane;
    // Goes straight to CView's drawing and passes over CPane's own.
    void Draw(const CViewState& s) override { CView::Draw(s); }
    void Click(const CMouseClick&) override
    {
        ++clicks;
        // The mask drops the alpha byte: 0xFF30A040 becomes 0x30A040.
        SetBackgroundColor(CBrush(CColor(kClicked & 0xFFFFFFu), kDrawCopy), true);
        InvalidateAll();
    }
    int clicks = 0;
};

// A pane drawn as a bare CView, used as the dialog's view that owns the popup.
struct Opaque : CPane {
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
};

TEST(ModalGateOnTheDesktop, AClickBehindTheModalDialogClosesItsOpenPopupAndIsIgnoredWithoutOne)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    // The variable is the only sign of a window manager the test looks for; unset, the test is
    // skipped.
    if (!std::getenv("ORTH_WINDOW_MANAGER"))
        GTEST_SKIP() << "no window manager";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    CWindow behind(nullptr, kWin_Document, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize | kWin_CanTarget),
                   CWindowState(kWinState_Normal, CRectL(100, 120, 340, 280)), kID_NULL, false);
    behind.SetBackgroundColor(CBrush(CColor(0xC03020), kDrawCopy), true);
    behind.Open();
    ASSERT_NE(behind.GetOSWindow(), nullptr);
    auto* tally = new Tally(behind, CRectL(20, 20, 120, 100), 0, 0, kID_NULL);
    tally->SetBackgroundColor(CBrush(CColor(kIdle & 0xFFFFFFu), kDrawCopy), true);
    tally->Show();
    behind.InvalidateAll();

    CDialog dialog(nullptr, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize | kWin_CanTarget),
                   CWindowState(kWinState_Normal, CRectL(520, 120, 720, 260)), kID_NULL);
    dialog.SetBackgroundColor(CBrush(CColor(0xE0E0E0), kDrawCopy), true);
    dialog.Open();
    auto* field = new Opaque(dialog, CRectL(10, 10, 110, 40), CFlags<unsigned int>(kView_Target), 0, kID_NULL);
    field->Show();
    std::unique_ptr<CPopup> list;

    Native::Window& w = *behind.GetOSWindow();
    // The tally's middle, in the window's base coordinates (y up).
    const Native::Point at{70, w.ContentRect().size.height - 60};
    bool ranModally = false, openBefore = false, openAfter = true;
    // Minus one means never recorded, which keeps a run that stopped early apart from a true count
    // of zero.
    int clicksWithPopup = -1, clicksWithout = -1;
    Native::Picture drawn, shown;
    // One step a pass of a short timer: each waits for the display to have delivered
    // what the step before played (or for a while, under a loaded machine).
    int stage = 0;
    Native::RunLoop& loop = Native::RunLoop::Main();
    double since = loop.Now();
    // Restarts the clock with each stage, so waited measures from the start of the current one.
    const auto next = [&] {
        ++stage;
        since = loop.Now();
    };
    const auto waited = [&](double seconds) { return loop.Now() - since >= seconds; };
    const auto held = [&] { return (app.PressedMouseButtons() & 1u) != 0; };
    Native::Timer steps(0.05, true, [&](Native::Timer&) {
        switch (stage) {
        case 0:
            // Gives the dialog half a second to start running modally before that is checked.
            if (!waited(0.5))
                return;
            ranModally = app.ModalWindow() == dialog.GetOSWindow();
            list = std::make_unique<CPopup>(*field, 0u, CWindowState(), kID_NULL);
            list->SetBackgroundColor(CBrush(CColor(0xF0F0A0), kDrawCopy), true);
            list->Popup(CPointL(530, 300), 0, 0, [](double v) { return v; });
            openBefore = CPopup::PopupsAreOpen();
            next();
            return;
        // Both clicks share the press and release stages; 4 and 5 are the second click, after the
        // pane is blue again.
        case 1:
        case 4:
            if (!waited(0.3))
                return;
            // The pointer goes first because PlayButton takes no position.
            Native::PlayPointer(w, at);
            Native::PlayButton(1, true);
            next();
            return;
        case 2:
        case 5:
            // The button is let go only once the application has seen it pressed, or after three
            // seconds without that.
            if (!held() && !waited(3))
                return;
            Native::PlayButton(1, false);
            next();
            return;
        case 3:
            if ((held() || tally->clicks == 0) && !waited(3))
                return;
            // The clock has not restarted, so this makes the stage last at least 0.3 seconds even
            // if the click came at once, leaving time for the green to be painted.
            if (!waited(0.3))
                return;
            openAfter = CPopup::PopupsAreOpen();
            clicksWithPopup = tally->clicks;
            drawn = Native::WindowPicture(w);
            shown = Native::CaptureScreen(w.ContentRect());
            // Back to blue, for a click with no popup open.
            tally->SetBackgroundColor(CBrush(CColor(kIdle & 0xFFFFFFu), kDrawCopy), true);
            tally->InvalidateAll();
            next();
            return;
        case 6:
            // A click that should not arrive cannot be waited for, so the count is read half a
            // second into the stage, with the button up.
            if ((held() || !waited(0.5)) && !waited(3))
                return;
            // The counter is never set back, so the first click is taken off: 1 - 1 = 0 when the
            // second is ignored.
            clicksWithout = tally->clicks - clicksWithPopup;
            dialog.SetClosing(true);
            next();
            return;
        default:
            return;
        }
    });
    steps.Schedule(Native::kCommonRunLoopModes);
    // The stages' own limits add up to 0.5 + 0.3 + 3 + 3 + 0.3 + 3 + 3 = 13.1 seconds, so 15
    // leaves room for a slow run to finish by itself.
    Native::Timer guard(15, false, [&](Native::Timer&) { app.StopModal(0); });
    guard.Schedule(Native::kCommonRunLoopModes);
    dialog.Run();
    EXPECT_TRUE(ranModally);
    EXPECT_TRUE(openBefore);
    EXPECT_FALSE(openAfter) << "the click closed the dialog's popup";
    EXPECT_EQ(clicksWithPopup, 1) << "and went on to the window behind";
    EXPECT_EQ(clicksWithout, 0) << "with no popup open the window behind ignores it";

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/modal-gate-desktop.png", shown);
    Native::WritePNG(dir + "/modal-gate-desktop-surface.png", drawn);
    // The window was asked for from 100 to 340 across, which is 240.
    ASSERT_EQ(drawn.width, 240);
    // The pane covers 20 to 120 across and 20 to 100 down, so (70, 60) from the top left is its
    // middle, where the click went. The picture dates from before the return to blue.
    EXPECT_EQ(support::ColourAt(drawn, 70, 60), kClicked & 0xFFFFFFu);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingColours(drawn, shown), 0);
    list.reset();
}

} // namespace
