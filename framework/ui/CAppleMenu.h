#pragma once
// The application menu: framework items a subclass adds (About, Preferences) come
// first; a placeholder of no entries stands for the system's entries after them
// (Services, Hide, Hide Others, Show All, Quit).

#include "framework/ui/CMenu.h"

namespace Kalvex {

class CAppleItems;

class CAppleMenu : public CMenu {
public:
    CAppleMenu(CMenuBar* bar, CMenuID id);
    // Removes the items without deleting them (the subclass owns them).
    ~CAppleMenu() override;

    void SetAutoEnableMenuItems(bool on);
    CAppleItems* GetAppleItems() const { return appleItems_; }

private:
    CAppleItems* appleItems_ = nullptr;
};

// Every native position from the placeholder's on belongs to the system's entries.
class CAppleItems : public CMenuItem {
public:
    CAppleItems();
    explicit CAppleItems(CAppleMenu* menu);
    unsigned int ItemCount() const override { return 0; }
    unsigned int ItemTotal() const override { return 0; }
    unsigned int InstallAt(CMenu&, unsigned int position) override { return position; }
    unsigned int UninstallAt(CMenu&, unsigned int end) override { return end; }
    CMenuItem* FindItemByPos(unsigned int position, unsigned int& counter) override
    {
        return counter <= position ? this : nullptr;
    }
    bool IsEnabled() const override { return true; }
    bool IsChecked() const override { return false; }
};

void SetSystemPrefsMenuKey(const CKeyCommand&);

} // namespace Kalvex
