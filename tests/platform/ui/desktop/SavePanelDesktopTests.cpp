// The save panel on the desktop back end: shown as its surface holds it, typing into
// the name field over the selected base, Return confirming.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

TEST(SavePanelOnTheDesktop, ShowsAsRenderedAndTakesTheTypedName)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    Native::SavePanel panel;
    panel.SetTitle(u"Export DXF");
    panel.SetMessage(u"The planes and measurements as DXF text");
    panel.SetDirectory("/tmp");
    panel.SetNameFieldStringValue(u"Untitled.dxf");
    panel.SelectNameFieldPrefix(8);

    Native::Picture drawn, shown;
    bool modal = false;
    Native::Timer look(0.5, false, [&](Native::Timer&) {
        Native::Window* w = app.ModalWindow();
        modal = w != nullptr;
        if (!w)
            return;
        drawn = Native::WindowPicture(*w);
        shown = Native::CaptureScreen(w->ContentRect());
        // "p" replaces the selected base, Return confirms (X key symbols).
        Native::SimulateKey(*w, 'p', true);
        Native::SimulateKey(*w, 'p', false);
        Native::SimulateKey(*w, 0xFF0D, true);
        Native::SimulateKey(*w, 0xFF0D, false);
    });
    look.Schedule(Native::kCommonRunLoopModes);
    Native::Timer guard(5, false, [&](Native::Timer&) { app.StopModal(Native::kSavePanelCancel); });
    guard.Schedule(Native::kCommonRunLoopModes);
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_TRUE(modal);
    EXPECT_EQ(panel.NameFieldStringValue(), u"p.dxf");

    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/savepanel-desktop.png", shown);
    Native::WritePNG(dir + "/savepanel-desktop-surface.png", drawn);
    ASSERT_EQ(drawn.width, 460);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

} // namespace
