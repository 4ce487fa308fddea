// A window of the framework's controls on the desktop back end: a push button, a
// check box, a popup list, a scroll bar, the zoom and progress strip and framed,
// password and multi-line fields, given the same steps as on the headless back end.
// The display shows the window's surface as it holds it, and that surface is the
// headless render of the same window, made by this program run on the headless
// back end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/controls/native/CScrollBar.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

const CFlags<unsigned int> kNone;

void Settle(Native::Application& app)
{
    for (int i = 0; i < 20; ++i)
        if (Native::EventRef e = app.NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now() + 0.05,
                                               Native::kDefaultRunLoopMode, true))
            app.SendEvent(e);
}

// Builds the window, gives it its steps and answers its surface once drawn.
Native::Picture RenderControlsWindow(Native::Application& app, Native::Picture* shown)
{
    support::RecordingAlertUI alerts;
    CProcess process(false);
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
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
        Settle(app);
        os.Display();
        Settle(app);
        drawn = Native::WindowPicture(os);
        if (shown)
            *shown = Native::CaptureScreen(os.Frame());
        window.Close();
    }
    if (file > 0)
        Native::ResourceManager::Get().CloseFile(file);
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
    return drawn;
}

bool WriteRaw(const std::string& path, const Native::Picture& p)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&p.width), sizeof p.width);
    out.write(reinterpret_cast<const char*>(&p.height), sizeof p.height);
    out.write(reinterpret_cast<const char*>(p.pixels.data()), std::streamsize(p.pixels.size() * 4));
    return bool(out);
}

Native::Picture ReadRaw(const std::string& path)
{
    Native::Picture p;
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(&p.width), sizeof p.width);
    in.read(reinterpret_cast<char*>(&p.height), sizeof p.height);
    if (!in || p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096)
        return Native::Picture();
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    in.read(reinterpret_cast<char*>(p.pixels.data()), std::streamsize(p.pixels.size() * 4));
    return in ? p : Native::Picture();
}

int Differing(const Native::Picture& a, const Native::Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// The surface as the display shows it: over black, where nothing was drawn.
Native::Picture OverBlack(Native::Picture p)
{
    for (std::uint32_t& px : p.pixels)
        px |= 0xFF000000u;
    return p;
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
    ASSERT_TRUE(WriteRaw(to, drawn));
}

TEST(ControlsWindow, TheDisplayShowsTheSurfaceAndTheSurfaceIsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    const std::string dir = ORTH_BUILD_DIR;
    const std::string raw = dir + "/controls-window-headless.raw";
    std::remove(raw.c_str());
    const pid_t child = fork();
    if (child == 0) {
        setenv("ORTHELION_DISPLAY", "headless", 1);
        setenv(kRenderTo, raw.c_str(), 1);
        const std::string self = "/proc/self/exe";
        execl(self.c_str(), self.c_str(), "--gtest_filter=ControlsWindow.HeadlessRenderForTheDesktopTest",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Native::Picture headless = ReadRaw(raw);
    ASSERT_GT(headless.width, 0);

    Native::Picture shown;
    const Native::Picture drawn = RenderControlsWindow(app, &shown);
    Native::WritePNG(dir + "/controls-window-desktop.png", shown);
    Native::WritePNG(dir + "/controls-window-surface.png", drawn);
    Native::WritePNG(dir + "/controls-window-headless.png", headless);
    EXPECT_EQ(0, Differing(OverBlack(drawn), shown));
    EXPECT_EQ(0, Differing(drawn, headless));
    // The native progress bar paints where its pane is: 40 % of its inner width done.
    ASSERT_EQ(drawn.width, 320);
    EXPECT_EQ(drawn.pixels[208 * 320 + 160] & 0xFFFFFFu, CDrawTools::Get()->Color_3DSelect().Value() & 0xFFFFFFu);
    EXPECT_EQ(drawn.pixels[208 * 320 + 250] & 0xFFFFFFu, CDrawTools::Get()->Color_3DContent().Value() & 0xFFFFFFu);
}

} // namespace
