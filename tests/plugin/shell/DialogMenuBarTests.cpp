// The filter's menu bar while the dialog runs: ours in place of the host's, its About
// consumed without a window, the system, Edit and View menus and the five View items
// enabled; gone again when the dialog has closed.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "plugin/shell/PMenus.h"

using namespace ShellTest;
using namespace Kalvex;

namespace {

class DialogMenuBar : public ShellFixture {};

// The bar the desktop shows; none without a desktop.
CMenuBar* InstalledMenuBar()
{
    CDesktop* desktop = CDesktop::Get(false);
    return desktop ? desktop->GetMenuBar() : nullptr;
}

TEST_F(DialogMenuBar, WhileTheDialogRunsTheBarIsOursAboutIsConsumedAndTheViewItemsAreEnabled)
{
    script.window = true;
    bool ran = false;
    script.run = [&](Project::PFilter& filter) {
        auto* bar = dynamic_cast<Project::PMenuBar*>(InstalledMenuBar());
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(filter.HandleCommand(CCommandMessage(CObjID::FromValue(kCmnd_About.GetValue()))));
        EXPECT_TRUE(filter.IsOpen());
        for (const CItemID* id : {&Project::kItem_ZoomIn, &Project::kItem_ZoomOut, &Project::kItem_FitOnScreen,
                                  &Project::kItem_FitInView, &Project::kItem_ActualPixels, &kCmnd_About}) {
            CMenuItem* item = bar->LocateItem(*id);
            ASSERT_NE(item, nullptr) << id->GetValue();
            item->SetEnabled(false);
            EXPECT_TRUE(filter.HandleMenu(CMenuMessage(*id, item, false))) << id->GetValue();
            EXPECT_TRUE(item->IsEnabled()) << id->GetValue();
        }
        // The host's other menus stay with the framework's defaults.
        CMenuItem* cut = bar->LocateItem(kCmnd_Cut);
        ASSERT_NE(cut, nullptr);
        cut->SetEnabled(false);
        filter.HandleMenu(CMenuMessage(kCmnd_Cut, cut, false));
        EXPECT_FALSE(cut->IsEnabled());
        ran = true;
    };
    ASSERT_EQ(Call(kSelectorParameters), 0);
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    EXPECT_EQ(Call(kSelectorStart), 1); // cancelled: nothing applied
    EXPECT_TRUE(ran);
    EXPECT_EQ(InstalledMenuBar(), nullptr);
}

// The desktop shows the process's own bar while the dialog runs, and the bar follows the
// dialog's activation as the display's focus moves: the system, Edit and View menus are
// enabled while the dialog's window has the keyboard, and not once the user has turned
// to another application.
TEST_F(DialogMenuBar, TheDesktopShowsTheProcesssBarAndTheDialogsActivationUpdatesIt)
{
    script.window = true;
    bool ran = false;
    script.run = [&](Project::PFilter& filter) {
        CMenuBar* bar = InstalledMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar, filter.GetMainMenuBar());
        EXPECT_NE(dynamic_cast<Project::PMenuBar*>(bar), nullptr);
        CWindow* dialog = filter.GetRunningDialog()->Window();
        ASSERT_NE(dialog, nullptr);
        auto* native = static_cast<Native::Window*>(dialog->GetOSWindow());
        ASSERT_NE(native, nullptr);
        auto menus = [&](bool expected, const char* when) {
            for (const CMenuID* id : {&kMenu_Apple, &kMenu_Edit, &kMenu_View}) {
                CMenu* menu = bar->MenuFromID(*id);
                ASSERT_NE(menu, nullptr) << id->GetValue();
                EXPECT_EQ(menu->IsEnabled(), expected) << when << " " << id->GetValue();
            }
        };
        menus(true, "opened");
        native->MakeKeyWindow();
        menus(true, "key");
        native->ResignKeyWindow();
        menus(false, "another application");
        native->MakeKeyWindow();
        menus(true, "key again");
        ran = true;
    };
    ASSERT_EQ(Call(kSelectorParameters), 0);
    ASSERT_EQ(Call(kSelectorPrepare), 0);
    EXPECT_EQ(Call(kSelectorStart), 1);
    EXPECT_TRUE(ran);
}

// The about box and then the dialog, twice in one process as a host serves them: the
// about box leaves the host's main menu alone, each opening of the filter shows the
// process's bar in its place, the dialog's activation updates that bar, and each closing
// takes it down and puts the host's menu back.
TEST_F(DialogMenuBar, AboutThenTheDialogTwiceInOneRunInstallsAndTakesDownTheBarEachTime)
{
    const std::shared_ptr<Native::Menu> before = Native::MainMenu();
    const auto hostMenu = std::make_shared<Native::Menu>(u"host");
    Native::SetMainMenu(hostMenu);
    // Return typed into the about box once its modal run waits for it.
    Native::Timer answer(0.05, true, [](Native::Timer& timer) {
        Native::Window* box = Native::Application::Shared().ModalWindow();
        if (!box)
            return;
        Native::Event e;
        e.type = Native::EventType::KeyDown;
        e.windowNumber = box->Number();
        e.keyCode = 36;
        e.characters = e.charactersIgnoringModifiers = u"\r";
        e.timestamp = Native::RunLoop::Main().Now();
        timer.Invalidate();
        Native::Application::Shared().ReceiveEvent(e);
    });
    script.window = true;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        answer.Schedule(Native::kCommonRunLoopModes);
        EXPECT_EQ(Call(kSelectorAbout), 0);
        EXPECT_FALSE(answer.IsValid()) << "the about box was shown and answered";
        EXPECT_EQ(InstalledMenuBar(), nullptr) << "after the about box";
        EXPECT_EQ(Native::MainMenu(), hostMenu) << "after the about box";
        bool ran = false;
        script.run = [&](Project::PFilter& filter) {
            CMenuBar* bar = InstalledMenuBar();
            ASSERT_NE(dynamic_cast<Project::PMenuBar*>(bar), nullptr);
            EXPECT_EQ(bar, filter.GetMainMenuBar());
            EXPECT_EQ(Native::MainMenu().get(), bar->GetOSBar()) << "in place of the host's";
            auto* native = static_cast<Native::Window*>(filter.GetRunningDialog()->Window()->GetOSWindow());
            ASSERT_NE(native, nullptr);
            CMenu* edit = bar->MenuFromID(kMenu_Edit);
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->IsEnabled());
            native->MakeKeyWindow();
            native->ResignKeyWindow();
            EXPECT_FALSE(edit->IsEnabled());
            native->MakeKeyWindow();
            EXPECT_TRUE(edit->IsEnabled());
            ran = true;
        };
        ASSERT_EQ(Call(kSelectorParameters), 0);
        ASSERT_EQ(Call(kSelectorPrepare), 0);
        EXPECT_EQ(Call(kSelectorStart), 1);
        EXPECT_TRUE(ran);
        EXPECT_EQ(InstalledMenuBar(), nullptr) << "after the dialog";
        EXPECT_EQ(Native::MainMenu(), hostMenu) << "after the dialog";
        Call(kSelectorFinish);
    }
    Native::SetMainMenu(before);
}

} // namespace
