// Menus on the desktop back end under a private X server: Ctrl+Z typed in a window
// goes to the main menu, which updates through the receiver chain and delivers Undo
// to the focus; a contextual popup shown on the display as drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CMarrowickMenuBar.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"
#include "support/TestProcess.h"

namespace {

using namespace Native;

class Focus : public Kalvex::CMessenger {
public:
    explicit Focus(Kalvex::CMessenger* supervisor)
    {
        SetSupervisor(supervisor);
        InitCanFlags(true, true);
    }
    bool HandleMenu(const Kalvex::CMenuMessage& m) override
    {
        ++menuMessages;
        if (m.ID().GetValue() != Kalvex::kCmnd_Undo.GetValue())
            return false;
        m.SetEnabled(true);
        return true;
    }
    bool HandleCommand(const Kalvex::CCommandMessage& m) override
    {
        commands.push_back(m.ID().GetValue());
        if (const auto* mc = dynamic_cast<const Kalvex::CMenuCommand*>(&m))
            item = mc->GetItem();
        return true;
    }
    int menuMessages = 0;
    std::vector<unsigned> commands;
    Kalvex::CMenuItem* item = nullptr;
};

class Shown : public Kalvex::CMenuBarDesktop {
public:
    void RedrawMenuBar(bool) override {}
    void RemoveMenuBar() override
    {
        if (bar)
            bar->SetDesktop(nullptr);
        bar = nullptr;
    }
    Kalvex::CMenuBar* bar = nullptr;
};

class DesktopMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
    }
    // The display's own work for the windows that went (their pending paints) runs
    // before the next test.
    void TearDown() override
    {
        if (!app.IsHeadless())
            app.NextEvent(0, RunLoop::Main().Now() + 0.2, kDefaultRunLoopMode, false);
    }
    Application& app = Application::Shared();
};

TEST_F(DesktopMenus, CtrlZInAWindowUpdatesTheMenusAndDeliversUndoToTheFocus)
{
    support::RecordingAlertUI alerts;
    TestSupport::TestProcess process;
    Focus focus(&process);
    ASSERT_TRUE(focus.BecomeBullseye(true));
    {
        Shown shown;
        Kalvex::CMarrowickMenuBar bar;
        shown.bar = &bar;
        bar.InstallOn(&shown);

        // The window takes no keys itself: those it leaves go to the main menu.
        Window w({{300, 300}, {120, 90}});
        bool matched = false;
        w.SetEventHandler([&](const Event& e) {
            if (e.type == EventType::KeyDown)
                matched = PerformMainMenuKeyEquivalent(e);
        });
        w.OrderFront();
        // A click first, so that the window is shown and holds the keyboard.
        ASSERT_TRUE(SimulateButton(w, {30, 20}, 1, true));
        ASSERT_TRUE(
            app.NextEvent(MaskOf(EventType::LeftMouseDown), RunLoop::Main().Now() + 2, kDefaultRunLoopMode, true));
        ASSERT_TRUE(SimulateButton(w, {30, 20}, 1, false));
        ASSERT_TRUE(
            app.NextEvent(MaskOf(EventType::LeftMouseUp), RunLoop::Main().Now() + 2, kDefaultRunLoopMode, true));
        app.DiscardEvents(kAnyEvent);
        const unsigned kControlMask = 1u << 2, kKeyZ = 0x7a;
        ASSERT_TRUE(SimulateKey(w, kKeyZ, true, kControlMask));
        EventRef key = app.NextEvent(MaskOf(EventType::KeyDown), RunLoop::Main().Now() + 2, kDefaultRunLoopMode, true);
        ASSERT_TRUE(key);
        app.SendEvent(key);
        ASSERT_TRUE(SimulateKey(w, kKeyZ, false, kControlMask));
        EXPECT_TRUE(matched);
        EXPECT_GT(focus.menuMessages, 0);
        EXPECT_EQ(focus.commands, (std::vector<unsigned>{Kalvex::kCmnd_Undo.GetValue()}));
        EXPECT_EQ(focus.item, bar.LocateItem(Kalvex::kCmnd_Undo));
        SetMainMenu(nullptr);
    }
    focus.RetireBullseye(true);
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(DesktopMenus, APopupIsShownAsDrawnAndEscapeDismissesIt)
{
    Window owner({{200, 200}, {300, 240}});
    owner.OrderFront();
    auto menu = std::make_shared<Menu>(u"popup");
    int runs = 0;
    menu->InsertItemWithTitle(
        u"one", [&](MenuItem&) { ++runs; }, u"", 0);
    menu->AddItem(MenuItem::Separator());
    menu->InsertItemWithTitle(
        u"two", [&](MenuItem&) { ++runs; }, u"", 2);
    Picture drawn, shown;
    const std::string dir = ORTH_BUILD_DIR;
    // While the popup tracks, look at it, then press Escape on it.
    Timer look(0.5, false, [&](Timer&) {
        Window* popup = nullptr;
        for (Window* w : app.Windows())
            if (w != &owner && w->IsVisible())
                popup = w;
        ASSERT_NE(popup, nullptr);
        popup->DisplayIfNeeded();
        drawn = WindowPicture(*popup);
        shown = CaptureScreen(popup->Frame());
        WritePNG(dir + "/popup-desktop.png", shown);
        WritePNG(dir + "/popup-desktop-surface.png", drawn);
        SimulateKey(*popup, 0xff1b, true); // Escape
    });
    look.Schedule(kEventTrackingRunLoopMode);
    EXPECT_EQ(menu->PopUpContextMenu(owner, {20, 200}), -1);
    EXPECT_EQ(runs, 0);
    ASSERT_GT(drawn.width, 0);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

TEST_F(DesktopMenus, AnAlertIsShownAsDrawnAndReturnPressesTheDefault)
{
    Alert alert;
    alert.SetMessageText(u"Keep the changes?");
    alert.SetInformativeText(u"The planes were edited.");
    alert.AddButtonWithTitle(u"Save");
    alert.AddButtonWithTitle(u"Cancel");
    Picture drawn, shown;
    const std::string dir = ORTH_BUILD_DIR;
    Timer look(0.5, false, [&](Timer&) {
        Window* window = app.ModalWindow();
        ASSERT_NE(window, nullptr);
        window->DisplayIfNeeded();
        drawn = WindowPicture(*window);
        shown = CaptureScreen(window->Frame());
        WritePNG(dir + "/alert-desktop.png", shown);
        SimulateKey(*window, 0xff0d, true); // Return
    });
    look.Schedule(kModalPanelRunLoopMode);
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn);
    ASSERT_GT(drawn.width, 0);
    ASSERT_EQ(shown.width, drawn.width);
    int differing = 0;
    for (std::size_t i = 0; i < drawn.pixels.size() && i < shown.pixels.size(); ++i)
        if (drawn.pixels[i] != shown.pixels[i])
            ++differing;
    EXPECT_EQ(differing, 0);
}

// A message that breaks into lines (the framework's range alert marks the break with a
// carriage return) shows every line: the alert's text reaches as far down as the
// message's wrapped height, not one line's.
TEST_F(DesktopMenus, AnAlertShowsEveryLineOfItsMessage)
{
    const std::string message = "A value between 1 and 1000 is\rrequired. Closest value inserted.";
    Alert alert;
    alert.SetMessageText(u"A value between 1 and 1000 is\rrequired. Closest value inserted.");
    Picture drawn;
    Timer look(0.5, false, [&](Timer&) {
        Window* window = app.ModalWindow();
        ASSERT_NE(window, nullptr);
        window->DisplayIfNeeded();
        drawn = WindowPicture(*window);
        SimulateKey(*window, 0xff0d, true); // Return
    });
    look.Schedule(kModalPanelRunLoopMode);
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn);
    ASSERT_GT(drawn.height, 0);
    // The text column, from the alert's top down to its buttons: the lowest row with ink.
    const double lines =
        GraphicsContext::TextBoundingSize(message, *Font::BoldSystemFontOfSize(Font::SystemFontSize()), 320).height;
    ASSERT_GT(lines, 1.5 * GraphicsContext::TextSize("A", *Font::BoldSystemFontOfSize(Font::SystemFontSize())).height)
        << "two lines";
    int lowest = -1;
    for (int y = 0; y < drawn.height - 48; ++y)
        for (int x = 84; x < 404 && x < drawn.width; ++x) {
            const std::uint32_t p = drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)];
            if (((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100)
                lowest = y;
        }
    const double scale = double(drawn.width) / 420;
    EXPECT_GE(lowest, int((20 + lines - 6) * scale)) << "the message's last line shows";
}

// An alert about a window running modally (the dialog whose OK failed) stands over that
// window, tall enough for all of its informative text; the screen there shows both.
TEST_F(DesktopMenus, AnAlertOverAModalWindowStandsOverItWithAllItsText)
{
    Window dialog({{80, 60}, {900, 600}});
    dialog.SetDrawHandler([](GraphicsContext& g, const Rect&) {
        g.SetFillColor({0.35, 0.35, 0.35, 1});
        g.FillRect({{0, 0}, {900, 600}});
    });
    Alert alert;
    alert.SetWindowTitle(u"Error");
    alert.SetMessageText(u"Cannot Export a Marrowick 3D Layer");
    alert.SetInformativeText(u"Planes could not be exported as 3D geometry. Ensure all your planes are 3D-valid "
                             u"(colored blue) before exporting a 3D layer.");
    Rect alertFrame;
    Picture drawn, screen;
    int answer = 0;
    const std::string dir = ORTH_BUILD_DIR;
    Timer look(0.5, false, [&](Timer&) {
        Window* shown = app.ModalWindow();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown, &dialog);
        alertFrame = shown->Frame();
        shown->DisplayIfNeeded();
        drawn = WindowPicture(*shown);
        screen = CaptureScreen(dialog.Frame());
        WritePNG(dir + "/alert-over-dialog-desktop.png", screen);
        SimulateKey(*shown, 0xff0d, true); // Return
    });
    Timer fail(0.3, false, [&](Timer&) {
        look.Schedule(kModalPanelRunLoopMode);
        answer = alert.RunModal();
        app.StopModal(0);
    });
    fail.Schedule(kModalPanelRunLoopMode);
    app.RunModal(dialog);
    dialog.OrderOut();
    EXPECT_EQ(answer, kAlertFirstButtonReturn);
    const Rect d = dialog.Frame();
    EXPECT_GE(alertFrame.origin.x, d.origin.x);
    EXPECT_GE(alertFrame.origin.y, d.origin.y);
    EXPECT_LE(alertFrame.origin.x + alertFrame.size.width, d.origin.x + d.size.width);
    EXPECT_LE(alertFrame.origin.y + alertFrame.size.height, d.origin.y + d.size.height);
    // Three lines of informative text do not fit the smallest alert.
    EXPECT_GT(alertFrame.size.height, 130);
    // The screen over the dialog shows the alert as it is drawn.
    ASSERT_EQ(screen.width, 900);
    ASSERT_EQ(drawn.width, 420);
    const int left = int(alertFrame.origin.x - d.origin.x);
    const int top = int((d.origin.y + d.size.height) - (alertFrame.origin.y + alertFrame.size.height));
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)]
                != screen.pixels[std::size_t(top + y) * std::size_t(screen.width) + std::size_t(left + x)])
                ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace
