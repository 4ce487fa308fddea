// The host-style menu bar: its twelve menus in order, their items and key commands,
// and the application menu's first entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/CMarrowickMenuBar.h"
#include "platform/ui/Application.h"
#include "support/TestProcess.h"

using namespace Kalvex;

namespace {

// Lets a test choose the host and process name that the application menu depends on. Both fields
// can be changed between menu bars.
class HostProcess : public TestSupport::TestProcess {
public:
    bool IsPellmarkHost() const override { return pellmark; }
    void GetProcessName(CString& n) override { n = CString(name); }
    bool pellmark = false;
    const char* name = "";
};

class MarrowickBar : public ::testing::Test {
protected:
    void SetUp() override { Native::Application::UseHeadless(); }
    // Detaches the native main menu so that no bar's menu stays installed after its test.
    void TearDown() override { Native::SetMainMenu(nullptr); }
    HostProcess process;
};

// One entry: the item's id (null for a separator), its text, key and modifiers.
struct Entry {
    // A pointer is used so that null can mark a separator.
    const CItemID* id;
    const char* text;
    unsigned int key, mods;
};

void ExpectItems(CMenu& menu, const std::vector<Entry>& entries)
{
    // The counts must agree before the loop, since it indexes the menu by the expected entries. A
    // failed ASSERT leaves this helper only, and the calling test carries on with the next menu.
    ASSERT_EQ(menu.ItemCount(), entries.size()) << menu.GetText().GetUTF8String();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CMenuItem* item = menu.GetItem(unsigned(i));
        const Entry& e = entries[i];
        // Adds the entry's text to any failure message, because the lines below are shared by all
        // entries.
        SCOPED_TRACE(e.text ? e.text : "separator");
        if (!e.id) {
            EXPECT_NE(dynamic_cast<CSeparatorItem*>(item), nullptr);
            continue;
        }
        auto* command = dynamic_cast<CCommandItem*>(item);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetID(), *e.id);
        EXPECT_EQ(command->GetText(), CString(e.text));
        EXPECT_EQ(command->GetCommand().GetKey(), e.key);
        EXPECT_EQ(command->GetCommand().GetModifiers().GetFlags(), e.mods);
        // Commands in a newly built bar start out disabled.
        EXPECT_FALSE(command->IsEnabled());
    }
}

// These are the framework's modifier bits, in which Command is 1, and not the menu's own, where
// Shift is 1.
constexpr unsigned int kCmd = 1, kShift = 8;

// The order matters, since the menus are fetched by index below. The Apple menu has no expected
// title here, and its contents are checked in the next test.
TEST_F(MarrowickBar, ListsTheTwelveMenusWithTheirItemsAndKeys)
{
    CMarrowickMenuBar bar;
    const struct {
        const CMenuID* id;
        const char* title;
    } menus[] = {{&kMenu_Apple, nullptr},     {&kMenu_File, "File"},       {&kMenu_Edit, "Edit"},
                 {&kMenu_QxImage, "Image"},   {&kMenu_QxLayer, "Layer"},   {&kMenu_QxType, "Type"},
                 {&kMenu_QxSelect, "Select"}, {&kMenu_QxFilter, "Filter"}, {&kMenu_Qx3D, "3D"},
                 {&kMenu_View, "View"},       {&kMenu_Window, "Window"},   {&kMenu_Help, "Help"}};
    ASSERT_EQ(bar.MenuCount(), 12u);
    for (unsigned int i = 0; i < 12; ++i) {
        EXPECT_EQ(bar.GetMenu(i)->GetMenuID(), *menus[i].id) << i;
        if (menus[i].title) {
            EXPECT_EQ(bar.GetMenu(i)->GetText(), CString(menus[i].title)) << i;
        }
    }
    // These eight menus are created without items. File, Edit and View, at 1, 2 and 9, are checked
    // entry by entry.
    for (unsigned int i : {3u, 4u, 5u, 6u, 7u, 8u, 10u, 11u})
        EXPECT_EQ(bar.GetMenu(i)->ItemCount(), 0u) << i;

    // Letter keys are 10 plus the position in the alphabet counted from 0, so New is N, 10 + 13 =
    // 23, and Close is W, 10 + 22 = 32. A key of 0 means no shortcut.
    ExpectItems(*bar.GetMenu(1),
                {{&kCmnd_New, "New...", 23, kCmd},
                 {&kCmnd_Open, "Open...", 24, kCmd},
                 {&kCmnd_Close, "Close", 32, kCmd},
                 {nullptr, nullptr, 0, 0},
                 {&kCmnd_Save, "Save", 28, kCmd},
                 {&kCmnd_SaveAs, "Save As...", 0, 0},
                 {&kCmnd_Revert, "Revert...", 0, 0},
                 {nullptr, nullptr, 0, 0},
                 {&kCmnd_Print, "Print...", 25, kCmd},
                 {&kCmnd_PageSetup, "Page Setup...", 0, 0}});
    // Undo and Redo share Z, 35, and differ only by Shift. Clear is the backspace key, 2, without
    // a modifier.
    ExpectItems(*bar.GetMenu(2),
                {{&kCmnd_Undo, "Undo", 35, kCmd},
                 {&kCmnd_Redo, "Redo", 35, kCmd | kShift},
                 {nullptr, nullptr, 0, 0},
                 {&kCmnd_Cut, "Cut", 33, kCmd},
                 {&kCmnd_Copy, "Copy", 12, kCmd},
                 {&kCmnd_Paste, "Paste", 31, kCmd},
                 {&kCmnd_Clear, "Clear", 2, 0},
                 {nullptr, nullptr, 0, 0},
                 {&kCmnd_SelectAll, "Select All", 10, kCmd}});
    // The keys are plus, minus, 0 and 1, in that order.
    ExpectItems(*bar.GetMenu(9),
                {{&kCmnd_QxZoomIn, "Zoom In", 82, kCmd},
                 {&kCmnd_QxZoomOut, "Zoom Out", 61, kCmd},
                 {&kCmnd_QxFitOnScreen, "Fit on Screen", 49, kCmd},
                 {&kCmnd_QxActualPixels, "Actual Pixels", 40, kCmd}});
    EXPECT_EQ(bar.LocateItem(kCmnd_QxPrintSize), nullptr); // no menu uses it
}

// Preferences appears only when the process is the Pellmark host, while the name affects the
// titles in either case. An empty name must not leave a stray space, so the title is "About..."
// and not "About ...".
TEST_F(MarrowickBar, TheApplicationMenuStartsWithAboutAndPreferencesOnlyForThatHost)
{
    struct Case {
        bool pellmark;
        const char* name;
        std::u16string about, second;
    } cases[] = {
        {false, "", u"About...", u""},
        {false, "Orthelion", u"About Orthelion...", u""},
        {true, "Orthelion", u"About Orthelion...", u"Orthelion Preferences..."},
        {true, "", u"About...", u"Preferences..."},
    };
    for (const Case& c : cases) {
        // The process is set up before the bar is constructed, and each case builds its own bar,
        // so no title carries over from the previous case.
        process.pellmark = c.pellmark;
        process.name = c.name;
        CMarrowickMenuBar bar;
        Native::Menu& os = *bar.GetMenu(0)->GetOSMenu();
        EXPECT_EQ(os.ItemAtIndex(0)->Title(), c.about) << c.name;
        EXPECT_TRUE(os.ItemAtIndex(1)->IsSeparator());
        // Without Preferences a second separator follows directly at index 2, and Services moves
        // up to index 3.
        if (c.second.empty()) {
            EXPECT_TRUE(os.ItemAtIndex(2)->IsSeparator()); // the system entries begin
            EXPECT_EQ(os.ItemAtIndex(3)->Title(), u"Services");
        } else {
            EXPECT_EQ(os.ItemAtIndex(2)->Title(), c.second);
        }
    }
}

} // namespace
