#pragma once
// The application's main menu while the framework's process runs: an ordered list
// of menus, a receiver and the native bar. A desktop shows the bar: only then do the
// menus get title entries in the native bar.

#include <memory>
#include <vector>

#include "framework/foundation/CObjID.h"

namespace Native {
class Menu;
}

namespace Kalvex {

class CKeyboardMessage;
class CMenu;
class CMenuItem;
class CMessenger;

// What a bar needs of the desktop that shows it.
class CMenuBarDesktop {
public:
    virtual ~CMenuBarDesktop() = default;
    virtual void RedrawMenuBar(bool all) = 0;
    // Unlinks the bar it shows (both links are cleared).
    virtual void RemoveMenuBar() = 0;
};

class CMenuBar {
public:
    CMenuBar();
    explicit CMenuBar(CMessenger* receiver);
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;
    virtual ~CMenuBar();

    virtual CMessenger* GetReceiver() const;
    virtual CMessenger* SetReceiver(CMessenger* receiver);
    virtual void MenuTitleChanged(CMenu* menu);
    virtual void MenuEnableChanged(CMenu* menu);
    virtual void Insert(unsigned int index, CMenu* menu, bool addToList);
    virtual void Append(CMenu* menu) { Insert(MenuCount(), menu, true); }
    virtual void Prepend(CMenu* menu) { Insert(0, menu, true); }
    virtual CMenu* Remove(CMenu* menu);
    virtual CMenu* RemoveIndex(unsigned int index);
    virtual CMenu* RemoveID(CMenuID id);
    virtual void RemoveAll();
    virtual void DisposeAll();
    virtual void Detach();
    virtual void DetachAndRemoveAll();
    virtual void DetachAndDisposeAll();
    virtual CMenuItem* LocateItem(CItemID id);
    virtual CMenu* LocateMenu(CMenuID id);
    virtual void Defaults();
    virtual void Update(bool keysOnly, bool menusOnly);
    virtual bool HandleKeyCommand(const CKeyboardMessage& message);

    unsigned int MenuCount() const { return unsigned(menus_.size()); }
    CMenu* GetMenu(unsigned int index) const { return index < menus_.size() ? menus_[index] : nullptr; }
    unsigned int IndexFromMenu(const CMenu* menu) const;
    unsigned int IndexFromID(CMenuID id) const;
    CMenu* MenuFromID(CMenuID id) const;
    void CreateOSBar();
    void DisposeOSBar();
    Native::Menu* GetOSBar() const { return osBar_.get(); }

    // The desktop's side of installing and removing the bar.
    CMenuBarDesktop* GetDesktop() const { return desktop_; }
    void SetDesktop(CMenuBarDesktop* desktop) { desktop_ = desktop; }
    // Links the desktop and inserts every menu's title entry, in order.
    void InstallOn(CMenuBarDesktop* desktop);

private:
    CMessenger* receiver_ = nullptr;
    std::vector<CMenu*> menus_;
    std::shared_ptr<Native::Menu> osBar_;
    std::shared_ptr<Native::Menu> previous_;
    bool hasPrevious_ = false;
    CMenuBarDesktop* desktop_ = nullptr;
};

} // namespace Kalvex
