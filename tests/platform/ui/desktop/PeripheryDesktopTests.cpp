// A tabbed frame, a menu-bar pane, a well popup and a zoom pane in a document window
// on the desktop back end: what the display shows is what the window's surface
// holds, and a click the display delivers to the second tab selects it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/drawn/CMenuBarPane.h"
#include "framework/controls/drawn/CTabbedFrame.h"
#include "framework/controls/drawn/CWellPopup.h"
#include "framework/controls/drawn/CZoomPane.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowState.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

TEST(PeripheryOnTheDesktop, TabsMenuBarWellAndZoomPaneShowAsRenderedAndATabClickSelects)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
    CProcess process(false);
    CDocumentWindow window(&process, 0u, CWindowState(kWinState_Normal, CRectL(80, 100, 480, 400)), kID_NULL, false);
    window.SetBackgroundColor(CBrush(CColor(0xE8E8E8), kDrawCopy), true);
    window.Open();

    CMenu fileMenu(CString("File"), CMenuID("test/file"), 0);
    CMenu editMenu(CString("Edit"), CMenuID("test/edit"), 0);
    CMenu flyout(CString("Options"), CMenuID("test/flyout"), 0);
    CMenuBar bar;
    bar.Append(&fileMenu);
    bar.Append(&editMenu);
    new CMenuBarPane(window, CRectL(0, 0, 400, 23), CFlags<unsigned int>(), CFlags<unsigned int>(),
                     CObjID("test/menubar"), CDrawTools::Get()->Font_UI(), CDrawTools::Get()->Font_UI(), &bar);
    auto* tabs =
        new CTabbedFrame(window, CRectL(10, 30, 250, 150), CFlags<unsigned int>(), CFlags<unsigned int>(),
                         CObjID("test/tabs"), CDrawTools::Get()->Font_UI(), CDrawTools::Get()->Font_UIBold(), kID_NULL);
    auto* first = new CTabbedPane(*tabs, CRectL(2, 20, 238, 118), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                  CObjID("test/tab/general"), CString("General"), true);
    auto* second = new CTabbedPane(*tabs, CRectL(2, 20, 238, 118), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                   CObjID("test/tab/advanced"), CString("Advanced"), true);
    first->SetFlyoutMenu(&flyout);
    tabs->SelectIndex(1);
    new CWellPopup(window, CRectL(270, 40, 330, 60), CFlags<unsigned int>(), CFlags<unsigned int>(),
                   CObjID("test/well"), nullptr);
    new CZoomPane(window, CRectL(270, 80, 390, 200), CFlags<unsigned int>(kView_DrawParts),
                  CFlags<unsigned int>(kBind_XScrollable | kBind_YScrollable), 60, 40, CObjID("test/zoom"),
                  CPointD(72, 72), 1.0, 0.0625, 16.0);
    window.InvalidateAll();

    tabs->UpdateTabGraphics(true);
    const CRectL tab2 = second->TabRect();
    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& w = *window.GetOSWindow();
    const double height = w.ContentRect().size.height;

    Native::Picture shown, drawn;
    unsigned int selected = 0;
    std::vector<std::unique_ptr<Native::Timer>> steps;
    auto at = [&](double t, std::function<void()> f) {
        steps.push_back(std::make_unique<Native::Timer>(t, false, [f](Native::Timer&) { f(); }));
        steps.back()->Schedule(Native::kCommonRunLoopModes);
    };
    at(0.5, [&] {
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
    });
    // The second tab lies in the frame's strip, the frame 10, 30 into the window.
    const double tx = 10 + tab2.left + 5, ty = 30 + tab2.top + 8;
    at(0.7, [&] { Native::PlayPointer(w, {tx, height - ty}); });
    at(0.8, [&] { Native::PlayButton(1, true); });
    at(0.9, [&] { Native::PlayButton(1, false); });
    at(1.3, [&] {
        selected = tabs->GetSelectedIndex();
        window.SetClosing(true);
    });
    at(6, [&] { window.SetClosing(true); });
    window.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/periphery-desktop.png", shown);
    Native::WritePNG(dir + "/periphery-surface.png", drawn);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    int differing = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        differing += (shown.pixels[i] & 0xFFFFFF) != (drawn.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(0, differing);
    EXPECT_EQ(2u, selected);
    // The frame's border in the theme's colour, the well white.
    auto pixel = [&](int x, int y) {
        return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)] & 0xFFFFFF;
    };
    EXPECT_EQ(CDrawTools::Get()->Color_TabBorderFront().Value() & 0xFFFFFF, pixel(10, 90));
    EXPECT_EQ(0xFFFFFFu, pixel(275, 50));
    bar.RemoveAll();
    if (file > 0)
        Native::ResourceManager::Get().CloseFile(file);
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
}

} // namespace
