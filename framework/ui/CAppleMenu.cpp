/*
 * Builds the application menu, with Services, the hide and show items and Quit added straight to
 * the native menu. Their clicks go to the platform or the application delegate through callbacks.
 * A CAppleItems entry is appended first and belongs to the menu.
 */
#include "framework/ui/CAppleMenu.h"

#include "platform/ui/ApplicationDelegate.h"

namespace Kalvex {

namespace {

std::u16string SystemText(const char* key, const CString& name)
{
    // Converted before the name goes in, because the ^0 is part of the text being looked up. A
    // text without ^0 comes out unchanged.
    CString text(key);
    text.ConvertTokstring();
    text.ReplaceHatParam(0, name);
    return ToOSString(text);
}

// Prefers the delegate, falls back to the registered action, and does nothing if neither exists.
void Quit(Native::MenuItem&)
{
    if (Native::ApplicationDelegate* delegate = Native::GetApplicationDelegate())
        delegate->HandleApplicationQuit();
    else if (Native::GetApplicationActions().quit)
        Native::GetApplicationActions().quit();
}

} // namespace

CAppleMenu::CAppleMenu(CMenuBar* bar, CMenuID id) : CMenu(bar, CString(20u), id, 0)
{
    // The item appends itself to this menu in its constructor.
    appleItems_ = new CAppleItems(this);
    CString name;
    const std::string executable = Native::MainBundleExecutableName();
    name.AssignUTF8(reinterpret_cast<const unsigned char*>(executable.data()), unsigned(executable.size()));
    Native::Menu& os = *GetOSMenu();
    os.SetAutoenablesItems(true);
    Native::SetAppleMenu(GetSharedOSMenu());

    os.AddItem(Native::MenuItem::Separator());
    Native::MenuItem& services = os.InsertItemWithTitle(SystemText("$$$/Kalvex/Menu/System/Services=Services", name),
                                                        nullptr, u"", os.NumberOfItems());
    auto servicesMenu = std::make_shared<Native::Menu>(services.Title());
    os.SetSubmenu(servicesMenu, services);
    // The system fills this submenu with the services it offers.
    Native::SetServicesMenu(servicesMenu);
    os.AddItem(Native::MenuItem::Separator());
    os.InsertItemWithTitle(
        SystemText("$$$/Kalvex/Menu/System/HideProductName=Hide ^0", name),
        [](Native::MenuItem&) { Native::HideApplication(); }, u"h", os.NumberOfItems());
    Native::MenuItem& others = os.InsertItemWithTitle(
        SystemText("$$$/Kalvex/Menu/System/HideOthers=Hide Others", name),
        [](Native::MenuItem&) { Native::HideOtherApplications(); }, u"h", os.NumberOfItems());
    // Hide already uses the same letter with the default modifier; Option tells the two apart.
    others.SetKeyEquivalentModifierMask(Native::kKeyEquivalentCommand | Native::kKeyEquivalentOption);
    Native::MenuItem& showAll = os.InsertItemWithTitle(
        SystemText("$$$/Kalvex/Menu/System/ShowAll=Show All", name),
        [](Native::MenuItem&) { Native::UnhideAllApplications(); }, u"", os.NumberOfItems());
    showAll.SetKeyEquivalentModifierMask(0);
    os.AddItem(Native::MenuItem::Separator());
    os.InsertItemWithTitle(SystemText("$$$/Kalvex/Menu/System/QuitProductName=Quit ^0", name), &Quit, u"q",
                           os.NumberOfItems());
}

CAppleMenu::~CAppleMenu()
{
    // Detached first, so the menu no longer lists the item when it is deleted.
    DetachAndRemoveAll();
    delete appleItems_;
    appleItems_ = nullptr;
}

void CAppleMenu::SetAutoEnableMenuItems(bool on)
{
    if (Native::Menu* os = GetOSMenu())
        os->SetAutoenablesItems(on);
}

CAppleItems::CAppleItems() : CMenuItem(kItem_AppleItems) {}

CAppleItems::CAppleItems(CAppleMenu* menu) : CMenuItem(kItem_AppleItems)
{
    if (menu)
        menu->Append(this);
}

void SetSystemPrefsMenuKey(const CKeyCommand&) {}

} // namespace Kalvex
