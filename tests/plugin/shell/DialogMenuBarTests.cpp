// The filter's menu bar while the dialog runs: ours in place of the host's, its About
// consumed without a window, the system, Edit and View menus and the five View items
// enabled; gone again when the dialog has closed.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CMenu.h"
#include "plugin/host/PluginDesktop.h"
#include "plugin/shell/PMenus.h"

using namespace ShellTest;
using namespace Kalvex;

namespace {

class DialogMenuBar : public ShellFixture {};

TEST_F(DialogMenuBar, WhileTheDialogRunsTheBarIsOursAboutIsConsumedAndTheViewItemsAreEnabled)
{
    script.window = true;
    bool ran = false;
    script.run = [&](Project::PFilter& filter) {
        auto* bar = dynamic_cast<Project::PMenuBar*>(PluginDesktop::InstalledMenuBar());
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
    EXPECT_EQ(PluginDesktop::InstalledMenuBar(), nullptr);
}

} // namespace
