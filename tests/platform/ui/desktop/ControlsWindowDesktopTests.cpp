// A window of the framework's controls on the desktop back end: a push button, a
// check box, a popup list, a scroll bar, the zoom and progress strip and framed,
// password and multi-line fields, given the same steps as on the headless back end.
// The display shows the window's surface as it holds it, and that surface is the
// headless render of the same window, made by this program run on the headless
// back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

const CFlags<unsigned int> kNone;

// Builds the window, gives it its steps and answers its surface once drawn.
Native::Picture RenderControlsWindow(Native::Application& app, Native::Picture* shown)
{
    support::RecordingAlertUI alerts;
    CProcess process(false);
    support::ProgramResources resources;
    Native::Picture drawn;
    {
        CWindow window(nullptr, kWin_Dialog, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize),
                       CWindowState(kWinState_Normal, CRectL(100, 100, 420, 340)), kID_NULL, false);
        window.Open();
        const CFont font = window.ControlFont();
        new CPushButton(window, CRectL(10, 10, 100, 32), kNone, kNone, CObjID("t/ok"), font, CString("OK"), true,
                        false);
        auto* check = new CCheckButton(window, CRectL(10, 40, 120, 58), kNone, kNone, CObjID("t/check"), font,
                                       CString("Check"), kOff, false);
        auto* popup = new CRadioPopup(window, CRectL(130, 10, 250, 34), kNone, kNone, CObjID("t/popup"), font);
        popup->AppendItem(CString("Nearest"), false, false);
        popup->AppendItem(CString("Bilinear"), false, false);
        popup->AppendItem(CString("Bicubic"), true, false);
        auto* framed =
            new CEditString(window, CRectL(10, 70, 150, 92), CRectL(2, 2, 2, 2), kNone, kNone, CObjID("t/framed"),
                            CFlags<unsigned int>(kEdit_NoOptions), font, kAlign_Left, 64);
        auto* secret = new CEditString(window, CRectL(10, 100, 150, 122), CRectL(2, 2, 2, 2), kNone, kNone,
                                       CObjID("t/secret"), CFlags<unsigned int>(kEdit_Password), font, kAlign_Left, 64);
        auto* notes = new CEditString(window, CRectL(160, 70, 310, 150), CRectL(2, 2, 2, 2), kNone, kNone,
                                      CObjID("t/notes"), CFlags<unsigned int>(kEdit_MultiLine), font, kAlign_Left, 256);
        auto* bar = new CScrollBar(window, CRectL(10, 170, 310, 185), kNone, kNone, CObjID("t/scroll"),
                                   kSlider_Horizontal, CNumber(30), CNumber(0), CNumber(100), CNumber(20));
        auto* combo = new CZoomProgressCombo(window, CRectL(10, 200, 310, 218), kNone, kNone, CObjID("t/combo"), false);
        // The same steps on both back ends.
        check->SetValue(kOn);
        popup->SetStation(2, false);
        framed->SetString(CString("Framed"), false, false);
        secret->SetString(CString("secret"), false, false);
        notes->SetString(CString("Two lines\nof notes"), false, false);
        bar->SetValue(CNumber(60));
        combo->GetZoomPanel()->SetZoom(0.5);
        combo->GetProgressBar()->SetProgress(0.4, false);
        window.InvalidateAll();
        Native::Window& os = *window.GetOSWindow();
        os.Display();
        support::Settle(app);
        os.Display();
        support::Settle(app);
        drawn = Native::WindowPicture(os);
        if (shown)
            *shown = Native::CaptureScreen(os.Frame());
        window.Close();
    }
    return drawn;
}

const char* const kRenderTo = "ORTH_CONTROLS_HEADLESS_RENDER";

// Run by the desktop test in a child on the headless back end; nothing otherwise.
TEST(ControlsWindow, HeadlessRenderForTheDesktopTest)
{
    const char* to = std::getenv(kRenderTo);
    Native::Application& app = Native::Application::Shared();
    if (!to || !app.IsHeadless())
        GTEST_SKIP() << "only as the desktop test's child";
    const Native::Picture drawn = RenderControlsWindow(app, nullptr);
    ASSERT_GT(drawn.width, 0);
    std::ofstream out(to, std::ios::binary);
    ASSERT_TRUE(support::WriteRaw(out, drawn));
}

TEST(ControlsWindow, TheDisplayShowsTheSurfaceAndTheSurfaceIsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    const std::string dir = ORTH_BUILD_DIR;
    const std::string raw = dir + "/controls-window-headless.raw";
    ASSERT_TRUE(support::RenderInHeadlessChild(kRenderTo, raw, "ControlsWindow.HeadlessRenderForTheDesktopTest"));
    std::ifstream in(raw, std::ios::binary);
    const Native::Picture headless = support::ReadRaw(in);
    ASSERT_GT(headless.width, 0);

    Native::Picture shown;
    const Native::Picture drawn = RenderControlsWindow(app, &shown);
    Native::WritePNG(dir + "/controls-window-desktop.png", shown);
    Native::WritePNG(dir + "/controls-window-surface.png", drawn);
    Native::WritePNG(dir + "/controls-window-headless.png", headless);
    EXPECT_EQ(0, support::DifferingPixels(support::OverBlack(drawn), shown));
    EXPECT_EQ(0, support::DifferingPixels(drawn, headless));
    // The native progress bar paints where its pane is: 40 % of its inner width done.
    ASSERT_EQ(drawn.width, 320);
    EXPECT_EQ(drawn.pixels[208 * 320 + 160] & 0xFFFFFFu, CDrawTools::Get()->Color_3DSelect().Value() & 0xFFFFFFu);
    EXPECT_EQ(drawn.pixels[208 * 320 + 250] & 0xFFFFFFu, CDrawTools::Get()->Color_3DContent().Value() & 0xFFFFFFu);
}

} // namespace
