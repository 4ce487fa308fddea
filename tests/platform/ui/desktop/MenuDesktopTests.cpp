// Menus on the desktop back end under a private X server: Ctrl+Z typed in a window
// goes to the main menu, which updates through the receiver chain and delivers Undo
// to the focus; a contextual popup shown on the display as drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CMarrowickMenuBar.h"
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

} // namespace
