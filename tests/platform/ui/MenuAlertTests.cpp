// Native menus and alerts on the headless back end: key equivalents, popups tracked
// through queued events, alert answers and the beep count.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeMenus : public ::testing::Test {
protected:
    void SetUp() override { app = &Application::UseHeadless(); }
    void TearDown() override
    {
        Menu::SetPopupChooser(nullptr);
        Alert::SetResponder(nullptr);
        SetMainMenu(nullptr);
        // Events taken straight from the queue leave their wake-ups behind: one pass
        // without waiting takes them, so the next test's first wait really waits.
        RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now());
    }
    // A menu of "a", a separator and "b", recording the chosen entries.
    std::shared_ptr<Menu> ABMenu()
    {
        auto menu = std::make_shared<Menu>(u"m");
        menu->InsertItemWithTitle(
            u"a", [this](MenuItem& i) { chosen.push_back(i.Title()); }, u"a", 0);
        menu->AddItem(MenuItem::Separator());
        menu->InsertItemWithTitle(
            u"b", [this](MenuItem& i) { chosen.push_back(i.Title()); }, u"b", 2);
        return menu;
    }
    void Mouse(EventType type, Point screen)
    {
        Event e;
        e.type = type;
        e.location = screen;
        app->ReceiveEvent(e);
    }
    void Key(unsigned short code)
    {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        app->ReceiveEvent(e);
    }
    Application* app = nullptr;
    std::vector<std::u16string> chosen;
};

struct CountingDelegate : MenuDelegate {
    void MenuNeedsUpdate(Menu&) override { ++updates; }
    void MenuWillOpen(Menu&) override { ++opens; }
    void MenuDidClose(Menu&) override { ++closes; }
    int updates = 0, opens = 0, closes = 0;
};

TEST_F(NativeMenus, KeyEquivalentsMatchCharacterAndModifiersAndSkipDisabledEntries)
{
    auto bar = std::make_shared<Menu>(u"");
    auto menu = ABMenu();
    CountingDelegate delegate;
    menu->SetDelegate(&delegate);
    MenuItem& title = bar->InsertItemWithTitle(u"File", nullptr, u"", 0);
    bar->SetSubmenu(menu, title);
    SetMainMenu(bar);
    struct Case {
        std::u16string chars;
        unsigned modifiers;
        bool performed;
    } cases[] = {
        {u"a", kCommandKey, true},
        {u"A", kCommandKey, true}, // without case
        {u"a", kCommandKey | kShiftKey, false},
        {u"a", 0, false},
        {u"c", kCommandKey, false},
    };
    for (const Case& c : cases) {
        Event e;
        e.type = EventType::KeyDown;
        e.modifiers = c.modifiers;
        e.characters = e.charactersIgnoringModifiers = c.chars;
        EXPECT_EQ(PerformMainMenuKeyEquivalent(e), c.performed);
    }
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(delegate.updates, 5); // updated before each search
    menu->ItemAtIndex(0)->SetEnabled(false);
    Event e;
    e.type = EventType::KeyDown;
    e.modifiers = kCommandKey;
    e.characters = u"a";
    EXPECT_FALSE(PerformMainMenuKeyEquivalent(e));
    menu->SetDelegate(nullptr);
}

TEST_F(NativeMenus, SubmenusFollowTheirEntries)
{
    Menu bar(u"");
    auto sub = std::make_shared<Menu>(u"sub");
    MenuItem& entry = bar.InsertItemWithTitle(u"Sub", nullptr, u"", 0);
    bar.SetSubmenu(sub, entry);
    EXPECT_EQ(sub->Supermenu(), &bar);
    sub->SetSupermenu(nullptr);
    EXPECT_EQ(entry.Submenu(), nullptr);
    bar.InsertItemWithTitle(u"end", nullptr, u"", 99);
    EXPECT_EQ(bar.ItemAtIndex(1)->Title(), u"end");
    bar.RemoveItemAtIndex(5);
    EXPECT_EQ(bar.NumberOfItems(), 2);
}

TEST_F(NativeMenus, APopupTracksTheMouseAndRunsTheChoiceAfterClosing)
{
    Window owner({{100, 100}, {200, 200}});
    auto menu = ABMenu();
    CountingDelegate delegate;
    menu->SetDelegate(&delegate);
    // Opened at (10, 150) in the window: its top left at (110, 250) on the screen; the
    // entries are 18 points high under a 4-point margin, the separator 8.
    const double top = 250;
    Mouse(EventType::MouseMoved, {160, top - 4 - 18 - 8 - 9});
    Mouse(EventType::LeftMouseUp, {160, top - 4 - 18 - 8 - 9});
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), 2);
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"b"}));
    EXPECT_EQ(delegate.opens, 1);
    EXPECT_EQ(delegate.closes, 1);

    Mouse(EventType::LeftMouseDown, {500, 500}); // outside: dismissed
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), -1);
    Key(125); // down to "a"
    Key(36);
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), 0);
    Key(125);
    Key(53); // Escape
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), -1);
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"b", u"a"}));
    EXPECT_EQ(delegate.opens, 4);
    EXPECT_EQ(delegate.closes, 4);
    menu->SetDelegate(nullptr);
}

TEST_F(NativeMenus, APopupChooserStandsInForTheUser)
{
    Window owner({{0, 0}, {50, 50}});
    auto menu = ABMenu();
    Menu::SetPopupChooser([](Menu&, Window&, Point) { return 1; }); // the separator
    EXPECT_EQ(menu->PopUpContextMenu(owner, {1, 1}), -1);
    Menu::SetPopupChooser([](Menu&, Window&, Point) { return 0; });
    EXPECT_EQ(menu->PopUpContextMenu(owner, {1, 1}), 0);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(NativeMenus, AlertsAnswerTheButtonAndBeepsAreCounted)
{
    Alert alert;
    alert.SetMessageText(u"Save?");
    alert.AddButtonWithTitle(u"Save");
    alert.AddButtonWithTitle(u"Cancel");
    alert.AddButtonWithTitle(u"No");
    alert.SetAlertStyle(kCriticalAlertStyle);
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn); // headless: the default
    std::vector<std::u16string> seen;
    Alert::SetResponder([&](const Alert& a) {
        seen = a.Buttons();
        return kAlertThirdButtonReturn;
    });
    EXPECT_EQ(alert.RunModal(), kAlertThirdButtonReturn);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Save", u"Cancel", u"No"}));
    const unsigned long before = BeepCount();
    Beep();
    Beep();
    EXPECT_EQ(BeepCount(), before + 2);
}

// Headless, an alert nobody answers is kept and printed for whoever runs the program:
// its title, message and informative text on one line.
TEST_F(NativeMenus, AnAlertAnsweredHeadlessIsRecordedAndPrinted)
{
    Alert::ForgetAnswered();
    Alert alert;
    alert.SetWindowTitle(u"Error");
    alert.SetMessageText(u"Cannot Export");
    alert.SetInformativeText(u"Ensure the planes are valid.");
    Alert bare;
    bare.SetMessageText(u"Done.");
    testing::internal::CaptureStderr();
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(bare.RunModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Cannot Export Ensure the planes are valid.\nDone.\n");
    ASSERT_EQ(Alert::Answered().size(), 2u);
    EXPECT_EQ(Alert::Answered()[0].WindowTitle(), u"Error");
    EXPECT_EQ(Alert::Answered()[0].MessageText(), u"Cannot Export");
    EXPECT_EQ(Alert::Answered()[0].InformativeText(), u"Ensure the planes are valid.");
    EXPECT_EQ(Alert::Answered()[1].Buttons(), (std::vector<std::u16string>{u"OK"}));
    // One the test answers is the test's.
    Alert::SetResponder([](const Alert&) { return kAlertFirstButtonReturn; });
    testing::internal::CaptureStderr();
    bare.RunModal();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Alert::Answered().size(), 2u);
    Alert::ForgetAnswered();
    EXPECT_TRUE(Alert::Answered().empty());
}

struct ActivationDelegate : ApplicationDelegate {
    void ApplicationDidBecomeActive() override { log.push_back(1); }
    void ApplicationDidResignActive() override { log.push_back(0); }
    void ApplicationDidChangeScreenParameters() override { log.push_back(2); }
    std::vector<int> log;
};

TEST_F(NativeMenus, ActivationSwitchesTellTheDelegate)
{
    ActivationDelegate delegate;
    SetApplicationDelegate(&delegate);
    SetApplicationActive(false);
    SetApplicationActive(false);
    SetApplicationActive(true);
    NotifyScreenParametersChanged();
    ScreenInfo screen;
    screen.frame = screen.visibleFrame = {{0, 0}, {800, 600}};
    Headless::SetScreens({screen});
    SetApplicationDelegate(nullptr);
    EXPECT_EQ(delegate.log, (std::vector<int>{0, 1, 2, 2})); // told by hand, then by the screens
    EXPECT_TRUE(app->IsActive());
    Application::UseHeadless(); // the default screens again
    EXPECT_FALSE(CodeBundlePath().empty());
    EXPECT_EQ(CodeBundleResourcesPath(), CodeBundlePath() + "/Resources");
}

} // namespace
