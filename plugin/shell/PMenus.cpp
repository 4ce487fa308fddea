/*
 * Defines the menu and command ids and builds the menu bar, its menus and the zoom menu. Menus and
 * entries are made with new and attach themselves to the parent passed to their constructor, so
 * their pointers are mostly not kept, and the parent disposes of them in its destructor. The
 * system menu is the exception: it keeps pointers to the entries it adds and deletes them itself.
 * Constructors that fill a menu also have to clean up when an allocation fails halfway.
 */
#include "plugin/shell/PMenus.h"

#include "framework/foundation/CKeyboardMod.h"
#include "framework/ui/CKeyCommand.h"
#include "plugin/host/CMarrowickPlugin.h"

namespace Project {

using Kalvex::CItemID;
using Kalvex::CMenuID;

const CMenuID kMenu_Image("Project/Menu/Image");
const CMenuID kMenu_Layer("Project/Menu/Layer");
const CMenuID kMenu_Type("Project/Menu/Type");
const CMenuID kMenu_Select("Project/Menu/Select");
const CMenuID kMenu_Filter("Project/Menu/Filter");
const CMenuID kMenu_3D("Project/Menu/3D");
const CMenuID kMenu_Zoom("Project/Menu/Zoom");

// These ids belong to the View menu and are made from other names than the zoom menu's. Fit on
// Screen, Fit in View and Actual Pixels therefore exist under two ids each, and code that handles
// one does not thereby handle the other.
const CItemID kItem_ZoomIn("Project/Item/ZoomIn");
const CItemID kItem_ZoomOut("Project/Item/ZoomOut");
const CItemID kItem_FitOnScreen("Project/Item/FitOnScreen");
const CItemID kItem_FitInView("Project/Item/FitInView");
const CItemID kItem_ActualPixels("Project/Item/ActualPixels");

// The first use of the name reserves the block; each offset names one id of it.
const CItemID kZoomMenu_Base("Project/ZoomMenu/Base", 20, 0);
const CItemID kZoomMenu_6("Project/ZoomMenu/Base", 20, 0);
const CItemID kZoomMenu_12("Project/ZoomMenu/Base", 20, 1);
const CItemID kZoomMenu_25("Project/ZoomMenu/Base", 20, 2);
const CItemID kZoomMenu_33("Project/ZoomMenu/Base", 20, 3);
const CItemID kZoomMenu_50("Project/ZoomMenu/Base", 20, 4);
const CItemID kZoomMenu_66("Project/ZoomMenu/Base", 20, 5);
const CItemID kZoomMenu_100("Project/ZoomMenu/Base", 20, 6);
const CItemID kZoomMenu_200("Project/ZoomMenu/Base", 20, 7);
const CItemID kZoomMenu_300("Project/ZoomMenu/Base", 20, 8);
const CItemID kZoomMenu_400("Project/ZoomMenu/Base", 20, 9);
const CItemID kZoomMenu_600("Project/ZoomMenu/Base", 20, 10);
const CItemID kZoomMenu_800("Project/ZoomMenu/Base", 20, 11);
const CItemID kZoomMenu_1000("Project/ZoomMenu/Base", 20, 12);
const CItemID kZoomMenu_1200("Project/ZoomMenu/Base", 20, 13);
const CItemID kZoomMenu_1600("Project/ZoomMenu/Base", 20, 14);
const CItemID kZoomMenu_Actual("Project/ZoomMenu/Base", 20, 15);
const CItemID kZoomMenu_FitView("Project/ZoomMenu/Base", 20, 16);
const CItemID kZoomMenu_FitScreen("Project/ZoomMenu/Base", 20, 17);
// First and Last bound the used part of the block, both inclusive: offsets 0 to 17 of the 20
// reserved. A new entry can take 18 or 19, and Last must then move with it. A larger block means
// changing the 20 in each of these definitions.
const CItemID kZoomMenu_First("Project/ZoomMenu/Base", 20, 0);
const CItemID kZoomMenu_Last("Project/ZoomMenu/Base", 20, 17);

namespace {

using Kalvex::CCommandItem;
using Kalvex::CKeyboardMod;
using Kalvex::CKeyCommand;
using Kalvex::CSeparatorItem;
using Kalvex::CString;

constexpr unsigned int kCmd = CKeyboardMod::kCommand;
constexpr unsigned int kOption = CKeyboardMod::kOption;
constexpr unsigned int kShift = CKeyboardMod::kShift;

// The new entry is owned by the menu it is attached to, so the caller must not delete it.
void Item(Kalvex::CMenu* menu, const char* text, CItemID id)
{
    new CCommandItem(menu, CString(text), id, 0);
}

// The modifiers are combined with a bitwise or, and 0 means the key alone.
void Item(Kalvex::CMenu* menu, const char* text, CItemID id, int key, unsigned int mods)
{
    new CCommandItem(menu, CString(text), CKeyCommand(key, CKeyboardMod(mods)), id, 0);
}

// Without a plugin object the answer is false, so the bar gets its Help menu and the system menu
// gets no Preferences entry.
bool IsPellmark()
{
    const Kalvex::CMarrowickPlugin* plugin = Kalvex::CMarrowickPlugin::Get();
    return plugin && plugin->IsPellmarkHost();
}

} // namespace

PZoomMenu::PZoomMenu() : CMenu(kMenu_Zoom, 16)
{
    // The rows are added from top to bottom, with 100% standing alone between two separators. The
    // 18 rows with an id match offsets 0 to 17 of the block. A row holds the address of an id, not
    // a copy, which works because the ids live at namespace scope.
    const struct {
        const char* text;
        const CItemID* id; // null: a separator
    } items[] = {
        {"$$$/Orthelion/ZoomMenu/6=6%", &kZoomMenu_6},
        {"$$$/Orthelion/ZoomMenu/12=12%", &kZoomMenu_12},
        {"$$$/Orthelion/ZoomMenu/25=25%", &kZoomMenu_25},
        {"$$$/Orthelion/ZoomMenu/33=33%", &kZoomMenu_33},
        {"$$$/Orthelion/ZoomMenu/50=50%", &kZoomMenu_50},
        {"$$$/Orthelion/ZoomMenu/66=66%", &kZoomMenu_66},
        {nullptr, nullptr},
        {"$$$/Orthelion/ZoomMenu/100=100%", &kZoomMenu_100},
        {nullptr, nullptr},
        {"$$$/Orthelion/ZoomMenu/200=200%", &kZoomMenu_200},
        {"$$$/Orthelion/ZoomMenu/300=300%", &kZoomMenu_300},
        {"$$$/Orthelion/ZoomMenu/400=400%", &kZoomMenu_400},
        {"$$$/Orthelion/ZoomMenu/600=600%", &kZoomMenu_600},
        {"$$$/Orthelion/ZoomMenu/800=800%", &kZoomMenu_800},
        {"$$$/Orthelion/ZoomMenu/1000=1000%", &kZoomMenu_1000},
        {"$$$/Orthelion/ZoomMenu/1200=1200%", &kZoomMenu_1200},
        {"$$$/Orthelion/ZoomMenu/1600=1600%", &kZoomMenu_1600},
        {nullptr, nullptr},
        {"$$$/Orthelion/ZoomMenu/Actual=Actual Pixels", &kZoomMenu_Actual},
        {"$$$/Orthelion/ZoomMenu/FitView=Fit in View", &kZoomMenu_FitView},
        {"$$$/Orthelion/ZoomMenu/FitScreen=Fit on Screen", &kZoomMenu_FitScreen},
    };
    try {
        for (const auto& item : items) {
            if (item.id)
                Item(this, item.text, *item.id);
            else
                new CSeparatorItem(this);
        }
    } catch (...) {
        // A constructor that throws never reaches its own destructor, so the entries added so far
        // are released here before the exception goes on.
        DetachAndDisposeAll();
        throw;
    }
}

PZoomMenu::~PZoomMenu()
{
    DetachAndDisposeAll();
}

PMenuBar::PMenuBar()
{
    // A menu that throws while being built cleans up after itself; the handler below only has to
    // dispose of the menus finished before it.
    try {
        new PSystemMenu(this);
        new PFileMenu(this);
        new PEditMenu(this);
        new PImageMenu(this);
        new PLayerMenu(this);
        new PTypeMenu(this);
        new PSelectMenu(this);
        new PFilterMenu(this);
        new P3DMenu(this);
        new PViewMenu(this);
        new PWindowMenu(this);
        if (!IsPellmark())
            new PHelpMenu(this);
    } catch (...) {
        DetachAndDisposeAll();
        throw;
    }
}

PMenuBar::~PMenuBar()
{
    DetachAndDisposeAll();
}

PSystemMenu::PSystemMenu(PMenuBar* bar) : CAppleMenu(bar, Kalvex::kMenu_Apple)
{
    // Prepend puts an entry at the front, so the entries are made in the reverse of the order in
    // which they appear. Each pointer is stored before its Prepend call, so Dispose still finds
    // the entry if that call throws.
    try {
        // Ahead of the framework's own entries: Preferences, the separator, About.
        about_ = new CCommandItem(CString("$$$/Orthelion/SystemMenu/About=About Orthelion..."), Kalvex::kCmnd_About, 0);
        Prepend(about_);
        separator_ = new CSeparatorItem();
        Prepend(separator_);
        if (IsPellmark()) {
            preferences_ = new CCommandItem(CString("$$$/Orthelion/SystemMenu/Preferences=Preferences..."),
                                            Kalvex::kCmnd_Preferences, 0);
            Prepend(preferences_);
        }
    } catch (...) {
        Dispose();
        throw;
    }
}

PSystemMenu::~PSystemMenu()
{
    Dispose();
}

// Serves both the destructor and a failed constructor, so it must cope with entries that were not
// made: deleting a null pointer does nothing, which requires the three pointers to start out null.
// The entries leave the menu before they are deleted, since the menu would otherwise still point
// at freed objects.
void PSystemMenu::Dispose()
{
    DetachAndRemoveAll();
    delete about_;
    delete separator_;
    delete preferences_;
    about_ = nullptr;
    separator_ = nullptr;
    preferences_ = nullptr;
}

PBarMenu::PBarMenu(PMenuBar* bar, const char* title, CMenuID id) : CMenu(bar, CString(title), id, 0) {}

// Also covers a derived menu whose constructor throws while adding entries. The PBarMenu part is
// complete by then, so this destructor runs and disposes of them, which is why the Edit and View
// menus need no try block.
PBarMenu::~PBarMenu()
{
    DetachAndDisposeAll();
}

PFileMenu::PFileMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/FileMenu/Title=File", Kalvex::kMenu_File) {}

PEditMenu::PEditMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/EditMenu/Title=Edit", Kalvex::kMenu_Edit)
{
    // Undo and the two step commands share key 35 and differ only in their modifiers, so changing
    // one shortcut means checking the other two.
    Item(this, "$$$/Orthelion/EditMenu/UndoRedo=Undo", Kalvex::kCmnd_UndoRedo, 35, kCmd);
    Item(this, "$$$/Orthelion/EditMenu/StepForward=Step Forward", Kalvex::kCmnd_StepForward, 35, kCmd | kShift);
    Item(this, "$$$/Orthelion/EditMenu/StepBackward=Step Backward", Kalvex::kCmnd_StepBackward, 35, kCmd | kOption);
    new CSeparatorItem(this);
    Item(this, "$$$/Orthelion/EditMenu/Cut=Cut", Kalvex::kCmnd_Cut, 33, kCmd);
    Item(this, "$$$/Orthelion/EditMenu/Copy=Copy", Kalvex::kCmnd_Copy, 12, kCmd);
    Item(this, "$$$/Orthelion/EditMenu/Paste=Paste", Kalvex::kCmnd_Paste, 31, kCmd);
    Item(this, "$$$/Orthelion/EditMenu/Clear=Clear", Kalvex::kCmnd_Clear, 2, 0);
    new CSeparatorItem(this);
    Item(this, "$$$/Orthelion/EditMenu/SelectAll=Select All", Kalvex::kCmnd_SelectAll, 10, kCmd);
}

// This menu and the five after it add only a title to the bar, no entries.
PImageMenu::PImageMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/ImageMenu/Title=Image", kMenu_Image) {}
PLayerMenu::PLayerMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/LayerMenu/Title=Layer", kMenu_Layer) {}
PTypeMenu::PTypeMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/TypeMenu/Title=Type", kMenu_Type) {}
PSelectMenu::PSelectMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/SelectMenu/Title=Select", kMenu_Select) {}
PFilterMenu::PFilterMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/FilterMenu/Title=Filter", kMenu_Filter) {}
P3DMenu::P3DMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/3DMenu/Title=3D", kMenu_3D) {}

PViewMenu::PViewMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/ViewMenu/Title=View", Kalvex::kMenu_View)
{
    Item(this, "$$$/Orthelion/ViewMenu/ZoomIn=Zoom In", kItem_ZoomIn, 82, kCmd);
    Item(this, "$$$/Orthelion/ViewMenu/ZoomOut=Zoom Out", kItem_ZoomOut, 61, kCmd);
    new CSeparatorItem(this);
    // Shares key 49 with the next entry; Shift alone tells them apart.
    Item(this, "$$$/Orthelion/ViewMenu/FitOnScreen=Fit on Screen", kItem_FitOnScreen, 49, kCmd);
    Item(this, "$$$/Orthelion/ViewMenu/FitInView=Fit in View", kItem_FitInView, 49, kCmd | kShift);
    Item(this, "$$$/Orthelion/ViewMenu/ActualPixels=Actual Pixels", kItem_ActualPixels, 40, kCmd);
}

PWindowMenu::PWindowMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/WindowMenu/Title=Window", Kalvex::kMenu_Window)
{}
PHelpMenu::PHelpMenu(PMenuBar* bar) : PBarMenu(bar, "$$$/Orthelion/HelpMenu/Title=Help", Kalvex::kMenu_Help) {}

} // namespace Project
