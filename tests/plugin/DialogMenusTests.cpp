// The dialog's menus: the menu bar with the host's titles for an ordinary and a
// web-graphics host, the items and key commands of its Edit and View menus, and the
// zoom menu's eighteen items on consecutive ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"
#include "plugin/shell/PMenus.h"

using namespace PluginTest;
using namespace Kalvex;

namespace {

class DialogMenus : public PluginFixture {
protected:
    // The filter was attached without the entry point, so its end is played by hand: the filter
    // while the framework still runs, then the framework, the allocator pointer and the base
    // class.
    void TearDown() override
    {
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    // A plug-in attached to a host of the given kind.
    void Attach(const char* kind)
    {
        filter = std::make_unique<TestFilter>();
        // The signature must be in the record before the dispatch, which is where the filter is
        // first handed the record.
        Record().hostSignature = HOST_FOURCC(kind[0], kind[1], kind[2], kind[3]);
        // A failed ASSERT leaves this helper alone; the calling test still goes on.
        ASSERT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
    }
    std::unique_ptr<TestFilter> filter;
};

// Separators are listed as "-", so one comparison checks the texts, their order and the grouping.
std::vector<std::string> ItemTexts(CMenu& menu)
{
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < menu.ItemCount(); ++i) {
        CMenuItem* item = menu.GetItem(i);
        texts.push_back(dynamic_cast<CSeparatorItem*>(item) ? "-" : item->GetText().GetUTF8String());
    }
    return texts;
}

TEST_F(DialogMenus, TheBarHasTheHostsMenusAndHelpOnlyOutsideTheWebGraphicsHost)
{
    const struct {
        const char* kind;
        std::vector<std::string> system;
        bool help;
    } cases[] = {
        {"ZKVR", {"-", "About Orthelion..."}, true},
        {"ZQPd", {"Preferences...", "-", "About Orthelion..."}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Attach(c.kind);
        Project::PMenuBar bar;
        std::vector<const CMenuID*> ids = {&kMenu_Apple,
                                           &kMenu_File,
                                           &kMenu_Edit,
                                           &Project::kMenu_Image,
                                           &Project::kMenu_Layer,
                                           &Project::kMenu_Type,
                                           &Project::kMenu_Select,
                                           &Project::kMenu_Filter,
                                           &Project::kMenu_3D,
                                           &kMenu_View,
                                           &kMenu_Window};
        const std::vector<std::string> titles = {"",       "File",   "Edit", "Image", "Layer", "Type",
                                                 "Select", "Filter", "3D",   "View",  "Window"};
        if (c.help)
            ids.push_back(&kMenu_Help);
        // Stops the test on a wrong count, since the loops below index the bar by position.
        ASSERT_EQ(bar.MenuCount(), ids.size());
        for (unsigned int i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(bar.GetMenu(i)->GetMenuID(), *ids[i]) << i;
            // The application menu's title is not compared, which is why its entry is empty. Help,
            // at index 11, lies past the end of the titles and is checked by its id alone.
            if (i > 0 && i < titles.size()) {
                EXPECT_EQ(bar.GetMenu(i)->GetText().GetUTF8String(), titles[i]) << i;
            }
        }
        // Menus 2 and 9, Edit and View, are left out because they have items of their own, and
        // menu 0 is compared below.
        for (unsigned int i : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 10u})
            EXPECT_EQ(bar.GetMenu(i)->ItemCount(), 0u) << i;
        // The application menu: ours first, then the framework's own entries.
        std::vector<std::string> system = ItemTexts(*bar.GetMenu(0));
        // Cut to the expected length, so the framework's entries after ours are ignored. The
        // minimum keeps a list that is too short from being padded with empty texts.
        system.resize(std::min(system.size(), c.system.size()));
        EXPECT_EQ(system, c.system);
        // Without this the next Attach would build its new filter before the assignment deleted
        // the old one, and two filters would live at once.
        filter.reset();
    }
}

TEST_F(DialogMenus, EditAndViewItemsCarryTheirKeysAndCommands)
{
    Attach("ZKVR");
    Project::PMenuBar bar;
    // The modifiers are single bits that add up: Step Forward expects 1 | 8 = 9 and Step Backward
    // 1 | 2 = 3.
    constexpr unsigned int kCmd = 1, kOpt = 2, kShift = 8;
    const struct {
        // The menu's position in the bar: 2 is Edit and 9 is View.
        unsigned int menu;
        const CItemID* id;
        const char* text;
        unsigned int key, mods;
    } items[] = {
        {2, &kCmnd_UndoRedo, "Undo", 35, kCmd},
        {2, &kCmnd_StepForward, "Step Forward", 35, kCmd | kShift},
        {2, &kCmnd_StepBackward, "Step Backward", 35, kCmd | kOpt},
        {2, &kCmnd_Cut, "Cut", 33, kCmd},
        {2, &kCmnd_Copy, "Copy", 12, kCmd},
        {2, &kCmnd_Paste, "Paste", 31, kCmd},
        {2, &kCmnd_Clear, "Clear", 2, 0},
        {2, &kCmnd_SelectAll, "Select All", 10, kCmd},
        {9, &Project::kItem_ZoomIn, "Zoom In", 82, kCmd},
        {9, &Project::kItem_ZoomOut, "Zoom Out", 61, kCmd},
        {9, &Project::kItem_FitOnScreen, "Fit on Screen", 49, kCmd},
        {9, &Project::kItem_FitInView, "Fit in View", 49, kCmd | kShift},
        {9, &Project::kItem_ActualPixels, "Actual Pixels", 40, kCmd},
    };
    for (const auto& e : items) {
        SCOPED_TRACE(e.text);
        // The cast gives null both for an id that is not in the menu and for an item that carries
        // no command, so one check covers both.
        auto* item = dynamic_cast<CCommandItem*>(bar.GetMenu(e.menu)->LocateItem(*e.id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetText().GetUTF8String(), e.text);
        EXPECT_EQ(item->GetCommand().GetKey(), e.key);
        EXPECT_EQ(item->GetCommand().GetModifiers().GetFlags(), e.mods);
    }
    // The table finds its items by id and would pass in any order; the whole lists pin the order
    // and the separators.
    EXPECT_EQ(ItemTexts(*bar.GetMenu(2)),
              (std::vector<std::string>{"Undo", "Step Forward", "Step Backward", "-", "Cut", "Copy", "Paste", "Clear",
                                        "-", "Select All"}));
    EXPECT_EQ(ItemTexts(*bar.GetMenu(9)),
              (std::vector<std::string>{"Zoom In", "Zoom Out", "-", "Fit on Screen", "Fit in View", "Actual Pixels"}));
}

TEST_F(DialogMenus, TheZoomMenuListsEighteenItemsOnConsecutiveIds)
{
    Project::PZoomMenu menu;
    EXPECT_EQ(menu.GetMenuID(), Project::kMenu_Zoom);
    // Twenty-one entries: eighteen items and three separators.
    EXPECT_EQ(
        ItemTexts(menu),
        (std::vector<std::string>{"6%",    "12%",   "25%",   "33%",  "50%",           "66%",         "-",
                                  "100%",  "-",     "200%",  "300%", "400%",          "600%",        "800%",
                                  "1000%", "1200%", "1600%", "-",    "Actual Pixels", "Fit in View", "Fit on Screen"}));
    // Counts command items alone, so a separator uses up no id: "100%" stands at position 7, after
    // one separator, and has the base id plus 6.
    unsigned int n = 0;
    for (unsigned int i = 0; i < menu.ItemCount(); ++i) {
        auto* item = dynamic_cast<CCommandItem*>(menu.GetItem(i));
        if (!item)
            continue;
        EXPECT_EQ(item->GetID().GetValue(), Project::kZoomMenu_Base.GetValue() + n) << i;
        ++n;
    }
    EXPECT_EQ(n, 18u);
    EXPECT_EQ(Project::kZoomMenu_First, Project::kZoomMenu_Base);
    // Both ends belong to the range: eighteen ids from the base end at the base plus 17.
    EXPECT_EQ(Project::kZoomMenu_Last.GetValue(), Project::kZoomMenu_Base.GetValue() + 17);
    // The block's last two ids name no item.
    EXPECT_EQ(menu.LocateItem(CItemID::FromValue(Project::kZoomMenu_Base.GetValue() + 18)), nullptr);
}

} // namespace
