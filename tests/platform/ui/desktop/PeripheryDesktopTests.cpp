// A tabbed frame, a menu-bar pane, a well popup and a zoom pane in a document window
// on the desktop back end: what the display shows is what the window's surface
// holds, and a click the display delivers to the second tab selects it.
#include <gtest/gtest.h>

#include <string>

#include "framework/controls/drawn/CMenuBarPane.h"
#include "framework/controls/drawn/CTabbedFrame.h"
#include "framework/controls/drawn/CWellPopup.h"
#include "framework/controls/drawn/CZoomPane.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

// Builds the whole scene first, then queues timed steps that capture pictures, play a click and
// read the selection while the window's own loop runs. The steps pass their results out through
// locals captured by reference, and those are checked only once the loop has ended. The pictures
// are taken before the click, so they show the first tab selected.
TEST(PeripheryOnTheDesktop, TabsMenuBarWellAndZoomPaneShowAsRenderedAndATabClickSelects)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::GreyWindow scene(CRectL(80, 100, 480, 400));
    CDocumentWindow& window = scene.window;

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
    // Indexes count from one. Starting on the first tab means the 2 expected at the end has to
    // come from the played click.
    tabs->SelectIndex(1);
    new CWellPopup(window, CRectL(270, 40, 330, 60), CFlags<unsigned int>(), CFlags<unsigned int>(),
                   CObjID("test/well"), nullptr);
    new CZoomPane(window, CRectL(270, 80, 390, 200), CFlags<unsigned int>(kView_DrawParts),
                  CFlags<unsigned int>(kBind_XScrollable | kBind_YScrollable), 60, 40, CObjID("test/zoom"),
                  CPointD(72, 72), 1.0, 0.0625, 16.0);
    window.InvalidateAll();

    // The click point below is worked out from the tab's rectangle, which is read only after this
    // update.
    tabs->UpdateTabGraphics(true);
    const CRectL tab2 = second->TabRect();
    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& w = *window.GetOSWindow();
    const double height = w.ContentRect().size.height;

    Native::Picture shown, drawn;
    unsigned int selected = 0;
    // Declared after the locals its steps write to, so it is destroyed before them.
    support::TimedSteps at;
    at(0.5, [&] {
        drawn = Native::WindowPicture(w);
        shown = Native::CaptureScreen(w.ContentRect());
    });
    // The second tab lies in the frame's strip, the frame 10, 30 into the window.
    const double tx = 10 + tab2.left + 5, ty = 30 + tab2.top + 8;
    // The tab's position is measured downward from the top, while the pointer's y runs upward from
    // the bottom. With a content height of 300 and a tab top of 0, ty is 38 and the pointer goes
    // to 262.
    at(0.7, [&] { Native::PlayPointer(w, {tx, height - ty}); });
    at(0.8, [&] { Native::PlayButton(1, true); });
    at(0.9, [&] { Native::PlayButton(1, false); });
    at(1.3, [&] {
        selected = tabs->GetSelectedIndex();
        window.SetClosing(true);
    });
    // A time limit, should the loop still be running after the step above.
    at(6, [&] { window.SetClosing(true); });
    window.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    // Written before the checks, so a mismatch still leaves both pictures to look at.
    Native::WritePNG(dir + "/periphery-desktop.png", shown);
    Native::WritePNG(dir + "/periphery-surface.png", drawn);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(0, support::DifferingColours(shown, drawn));
    EXPECT_EQ(2u, selected);
    // The frame's border in the theme's colour, the well white.
    auto pixel = [&](int x, int y) { return support::ColourAt(drawn, x, y); };
    // The mask drops the byte above the 24 colour bits. The point lies on the frame's left edge, x
    // 10, between its top at 30 and bottom at 150.
    EXPECT_EQ(CDrawTools::Get()->Color_TabBorderFront().Value() & 0xFFFFFF, pixel(10, 90));
    EXPECT_EQ(0xFFFFFFu, pixel(275, 50));
    // The bar was given the addresses of menus local to this test, and is emptied before they are
    // destroyed.
    bar.RemoveAll();
}

} // namespace
