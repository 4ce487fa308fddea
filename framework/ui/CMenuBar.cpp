/*
 * Keeps an ordered list of menus and mirrors it as title entries in a native main menu while a
 * desktop is linked. Creating a bar saves the current main menu and puts its own in place;
 * destroying it restores the saved one. Menus added before a desktop exists just join the list,
 * and InstallOn later makes their entries through the same Insert. The bar deletes the menus it
 * still holds, while the removing methods hand them back to the caller. Updates, key commands and
 * searches go through the menus in list order.
 */
#include "framework/ui/CMenuBar.h"

#include "framework/foundation/CMessenger.h"
#include "framework/ui/CMenu.h"
#include "platform/ui/Menu.h"

namespace Kalvex {

CMenuBar::CMenuBar()
{
    CreateOSBar();
}

CMenuBar::CMenuBar(CMessenger* receiver) : receiver_(receiver)
{
    CreateOSBar();
}

CMenuBar::~CMenuBar()
{
    // The desktop is unlinked first, so deleting the menus causes no redraws, and the former main
    // menu comes back last.
    Detach();
    DisposeAll();
    DisposeOSBar();
}

void CMenuBar::CreateOSBar()
{
    // Saved before it is replaced, as DisposeOSBar needs it. A second call without DisposeOSBar in
    // between would save this bar's own menu instead.
    previous_ = Native::MainMenu();
    hasPrevious_ = true;
    if (!osBar_)
        osBar_ = std::make_shared<Native::Menu>(u"");
    Native::SetMainMenu(osBar_);
}

void CMenuBar::DisposeOSBar()
{
    // hasPrevious_ is kept apart from previous_ because the saved main menu may itself be null,
    // which is then a value to restore. It also makes a second call do nothing.
    if (!hasPrevious_)
        return;
    Native::SetMainMenu(previous_);
    previous_.reset();
    hasPrevious_ = false;
}

CMessenger* CMenuBar::GetReceiver() const
{
    return receiver_ ? receiver_ : CMessenger::Bullseye();
}

CMessenger* CMenuBar::SetReceiver(CMessenger* receiver)
{
    CMessenger* previous = receiver_;
    receiver_ = receiver;
    return previous;
}

// MenuCount() stands for "not found", one past the last valid index; GetMenu turns it into null
// and the removers test for it.
unsigned int CMenuBar::IndexFromMenu(const CMenu* menu) const
{
    for (unsigned int i = 0; i < MenuCount(); ++i)
        if (menus_[i] == menu)
            return i;
    return MenuCount();
}

unsigned int CMenuBar::IndexFromID(CMenuID id) const
{
    for (unsigned int i = 0; i < MenuCount(); ++i)
        if (menus_[i]->GetMenuID() == id)
            return i;
    return MenuCount();
}

CMenu* CMenuBar::MenuFromID(CMenuID id) const
{
    // Without this test a null ID would match a menu that has no ID of its own.
    return id.IsNull() ? nullptr : GetMenu(IndexFromID(id));
}

// With addToList false the menu is already in the list at this index and gets just its title
// entry, which is how InstallOn uses it. When adding, a large index is cut back: 9 in a list of 3
// becomes 3.
void CMenuBar::Insert(unsigned int index, CMenu* menu, bool addToList)
{
    if (!menu)
        return;
    if (addToList) {
        if (index > MenuCount())
            index = MenuCount();
        menus_.insert(menus_.begin() + index, menu);
    }
    menu->SetMenuBar(this);
    if (!desktop_ || !osBar_)
        return;
    CString title = menu->GetText();
    title.RemoveAccelerator();
    Native::MenuItem& entry = osBar_->InsertItemWithTitle(ToOSString(title), nullptr, u"", int(index));
    // A native menu may still hang from an entry left behind by an earlier removal, so its old
    // parent link is cut before it becomes this entry's submenu.
    const std::shared_ptr<Native::Menu> os = menu->GetSharedOSMenu();
    if (os)
        os->SetSupermenu(nullptr);
    osBar_->SetSubmenu(os, entry);
    Native::SetMainMenu(osBar_);
    desktop_->RedrawMenuBar(false);
}

// Ownership passes to the caller: the bar forgets the menu but does not delete it.
CMenu* CMenuBar::RemoveIndex(unsigned int index)
{
    if (index >= MenuCount())
        return nullptr;
    CMenu* menu = menus_[index];
    menus_.erase(menus_.begin() + index);
    // The title entry stays in the native bar.
    menu->SetMenuBar(nullptr);
    return menu;
}

CMenu* CMenuBar::Remove(CMenu* menu)
{
    const unsigned int index = IndexFromMenu(menu);
    return index < MenuCount() ? RemoveIndex(index) : nullptr;
}

CMenu* CMenuBar::RemoveID(CMenuID id)
{
    const unsigned int index = IndexFromID(id);
    return index < MenuCount() ? RemoveIndex(index) : nullptr;
}

void CMenuBar::RemoveAll()
{
    while (MenuCount())
        RemoveIndex(MenuCount() - 1);
}

void CMenuBar::DisposeAll()
{
    // RemoveIndex has cleared the menu's link to the bar by the time it is deleted, so the menu's
    // destructor does not call back into this list.
    while (MenuCount())
        delete RemoveIndex(MenuCount() - 1);
}

void CMenuBar::MenuTitleChanged(CMenu*)
{
    if (desktop_)
        desktop_->RedrawMenuBar(false);
}

void CMenuBar::MenuEnableChanged(CMenu*)
{
    if (desktop_)
        desktop_->RedrawMenuBar(false);
}

void CMenuBar::Detach()
{
    if (!desktop_)
        return;
    CMenuBarDesktop* desktop = desktop_;
    desktop->RemoveMenuBar();
    desktop_ = nullptr;
}

void CMenuBar::DetachAndRemoveAll()
{
    Detach();
    RemoveAll();
}

void CMenuBar::DetachAndDisposeAll()
{
    Detach();
    DisposeAll();
}

CMenuItem* CMenuBar::LocateItem(CItemID id)
{
    if (id.IsNull())
        return nullptr;
    for (CMenu* menu : menus_)
        if (CMenuItem* found = menu->LocateItem(id))
            return found;
    return nullptr;
}

CMenu* CMenuBar::LocateMenu(CMenuID id)
{
    if (id.IsNull())
        return nullptr;
    // LocateMenu on a menu tests the menu's own ID before its nested ones, so the first match in
    // bar order wins.
    for (CMenu* menu : menus_)
        if (CMenu* found = menu->LocateMenu(id))
            return found;
    return nullptr;
}

void CMenuBar::Defaults()
{
    for (CMenu* menu : menus_)
        menu->Defaults();
}

void CMenuBar::Update(bool keysOnly, bool menusOnly)
{
    // Prepares once for the bar as a whole, with a null menu; the menus then prepare for
    // themselves in their own Update.
    if (!menusOnly)
        if (CMessenger* receiver = GetReceiver())
            receiver->PropagateMenuPrepare(nullptr, keysOnly);
    for (std::size_t i = 0; i < menus_.size(); ++i)
        menus_[i]->Update(keysOnly, menusOnly);
}

bool CMenuBar::HandleKeyCommand(const CKeyboardMessage& message)
{
    // The first menu that takes the key ends the search, so of two enabled items with the same key
    // the one further left answers.
    for (CMenu* menu : menus_)
        if (menu->HandleKeyCommand(message))
            return true;
    return false;
}

void CMenuBar::InstallOn(CMenuBarDesktop* desktop)
{
    // The desktop has to be linked before the loop, because Insert makes no title entry without
    // one.
    desktop_ = desktop;
    for (unsigned int i = 0; i < MenuCount(); ++i)
        Insert(i, menus_[i], false);
}

} // namespace Kalvex
