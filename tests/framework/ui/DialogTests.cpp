// A dialog keeps the application menu usable; while a native file panel is open over
// it, the edit commands are enabled and go to the panel's name field.
#include <gtest/gtest.h>

#include <string>

#include "ViewFixture.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuItem.h"
#include "framework/ui/CSaveFile.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SavePanel.h"

using namespace Kalvex;

namespace {

class DialogTest : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        Native::SavePanel::SetResponder({});
        CNavigator::sNavIsOpen = false;
        viewtest::ViewTest::TearDown();
    }
    // Whether the dialog handled the menu update (of an item or a menu, by its id's
    // value) and left the item enabled.
    bool Enables(CDialog& dialog, unsigned int id)
    {
        CTextItem item(CString("Item"), CItemID::FromValue(id), kItem_NoDefaults);
        item.SetEnabled(false);
        return dialog.HandleMenu(CMenuMessage(CItemID::FromValue(id), &item, false)) && item.IsEnabled();
    }
    static CCommandMessage Command(const CItemID& id) { return CCommandMessage(CObjID::FromValue(id.GetValue())); }

    CDialog dialog{nullptr, 0u, CWindowState(kWinState_Normal, CRectL(200, 200, 400, 300)), kID_NULL};
};

TEST_F(DialogTest, EditMenusAreTheDialogsOnlyWhileAFilePanelIsOpen)
{
    const struct {
        unsigned int id;
        bool closed, open;
    } cases[] = {
        {kMenu_Apple.GetValue(), true, true},      {kMenu_Edit.GetValue(), false, true},
        {kCmnd_Cut.GetValue(), false, true},       {kCmnd_Copy.GetValue(), false, true},
        {kCmnd_Paste.GetValue(), false, true},     {kCmnd_Clear.GetValue(), false, true},
        {kCmnd_SelectAll.GetValue(), false, true}, {kCmnd_Undo.GetValue(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CNavigator::sNavIsOpen = false;
        EXPECT_EQ(Enables(dialog, c.id), c.closed);
        CExternalNavigator panel;
        EXPECT_EQ(Enables(dialog, c.id), c.open);
    }
}

TEST_F(DialogTest, EditCommandsReachTheSavePanelsNameWhileItRuns)
{
    std::vector<std::u16string> names;
    std::size_t selected = 0;
    Native::SavePanel::SetResponder([&](Native::SavePanel& p) {
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_SelectAll)));
        selected = p.NameFieldSelection();
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_Copy)));
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_Clear)));
        names.push_back(p.NameFieldStringValue());
        Native::Pasteboard::SetString("plan");
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_Paste)));
        names.push_back(p.NameFieldStringValue());
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_SelectAll)));
        EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_Cut)));
        names.push_back(p.NameFieldStringValue());
        return Native::kSavePanelCancel;
    });
    CSaveFile save(nullptr, 0u, 0);
    CDirectory folder;
    CString name("Untitled.dxf");
    bool exists = false;
    EXPECT_FALSE(save.SaveFile(CFileType(), folder, name, exists, nullptr, nullptr));
    EXPECT_EQ(selected, 12u);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"plan", u""}));
    std::string cut;
    Native::Pasteboard::GetString(cut);
    EXPECT_EQ(cut, "plan");
    // With the panel gone the command is the window's again, which does not take it.
    EXPECT_FALSE(dialog.HandleCommand(Command(kCmnd_SelectAll)));
}

// A panel the framework does not run (an external one) still takes the commands: they
// count as handled even when no field of ours responds.
TEST_F(DialogTest, AnExternalPanelsCommandsAreHandledEvenWhenNothingResponds)
{
    CExternalNavigator external;
    EXPECT_TRUE(dialog.HandleCommand(Command(kCmnd_Paste)));
    EXPECT_FALSE(dialog.HandleCommand(Command(kCmnd_Undo)));
}

} // namespace
