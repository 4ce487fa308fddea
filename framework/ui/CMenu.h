#pragma once
// A menu: a group of items that owns a native menu, a title, flags and an optional
// receiver. It updates its items through the receiver chain before it shows, before
// a key equivalent is matched and before it pops up at a click; a choice travels to
// its explicit receiver, else its bar's, else the keyboard focus.

#include <memory>

#include "framework/foundation/CFlags.h"
#include "framework/ui/CMenuItem.h"
#include "platform/ui/Menu.h"

namespace Kalvex {

class CMenuBar;
class CMouseClick;

extern const CMenuID kMenu_Apple;
extern const CMenuID kMenu_File;
extern const CMenuID kMenu_Edit;
extern const CMenuID kMenu_View;
extern const CMenuID kMenu_Window;
extern const CMenuID kMenu_Help;
extern const CItemID kItem_AppleItems;
extern const CItemID kCmnd_About;
extern const CItemID kCmnd_Help;
extern const CItemID kCmnd_New;
extern const CItemID kCmnd_Open;
extern const CItemID kCmnd_Close;
extern const CItemID kCmnd_Save;
extern const CItemID kCmnd_SaveAs;
extern const CItemID kCmnd_SaveCopyAs;
extern const CItemID kCmnd_Revert;
extern const CItemID kCmnd_Print;
extern const CItemID kCmnd_PageSetup;
extern const CItemID kCmnd_Quit;
extern const CItemID kCmnd_Undo;
extern const CItemID kCmnd_Redo;
extern const CItemID kCmnd_UndoRedo;
extern const CItemID kCmnd_StepBackward;
extern const CItemID kCmnd_StepForward;
extern const CItemID kCmnd_Cut;
extern const CItemID kCmnd_Copy;
extern const CItemID kCmnd_Paste;
extern const CItemID kCmnd_Clear;
extern const CItemID kCmnd_SelectAll;
extern const CItemID kCmnd_SelectNone;
extern const CItemID kCmnd_Preferences;

class OrthelionCocoaMenu;

class CMenu : public CGroupItem {
public:
    // Menu flags.
    enum : unsigned int {
        kNoUpdate = 1,
        kNoDefaults = 2,
        kEnabled = 4,
        kEnabledByDefault = 8,
        kSetDuringUpdate = 16,
        kKeepAccelerator = 32,
    };

    CMenu(CMenuID id, unsigned int flags);
    CMenu(CMessenger* receiver, CMenuID id, unsigned int flags);
    CMenu(const CString& title, CMenuID id, unsigned int flags);
    CMenu(CMessenger* receiver, const CString& title, CMenuID id, unsigned int flags);
    CMenu(CMenuBar* bar, const CString& title, CMenuID id, unsigned int flags);
    ~CMenu() override;

    CMenuID GetMenuID() const { return menuID_; }
    void InitItemFlags(unsigned int flags);
    unsigned int GetFlags() const { return flags_.Value(); }
    CMenuBar* GetMenuBar() const { return bar_; }
    void SetMenuBar(CMenuBar* bar) { bar_ = bar; }
    Native::Menu* GetOSMenu() const;
    std::shared_ptr<Native::Menu> GetSharedOSMenu() const;

    CMessenger* GetReceiver() const override;
    CMenu* GetMenu() const override { return const_cast<CMenu*>(this); }
    unsigned int GetPosition() const override { return 0; }
    void Detach() override;
    CMenu* LocateMenu(CMenuID id) override;
    bool IsEnabled() const override { return flags_.IsSet(kEnabled); }
    void SetEnabled(bool on, CMenu* menu = nullptr, unsigned int position = 0) override;
    bool IsChecked() const override { return false; }
    CString GetText() const override { return title_; }
    void SetText(const CString& text, CMenu* menu = nullptr, unsigned int position = 0) override;
    unsigned int DefaultsAt(CMenu& menu, unsigned int position) override;
    void Update(bool keysOnly, bool menusOnly) override;
    unsigned int UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly,
                          bool menusOnly) override;

    virtual CMessenger* SetReceiver(CMessenger* receiver);
    virtual bool DoesUpdate() const { return !flags_.IsSet(kNoUpdate); }
    virtual bool UsesDefaults() const { return !flags_.IsSet(kNoDefaults); }
    virtual bool IsEnabledByDefault() const { return flags_.IsSet(kEnabledByDefault); }
    virtual void SetDoesUpdate(bool on) { flags_.Set(kNoUpdate, !on); }
    virtual void SetUsesDefaults(bool on) { flags_.Set(kNoDefaults, !on); }
    virtual void SetEnabledByDefault(bool on) { flags_.Set(kEnabledByDefault, on); }
    virtual void SetItemEnabled(unsigned int position, bool on);
    virtual void SetItemChecked(unsigned int position, bool on);
    virtual void SetItemText(unsigned int position, const CString& text);
    virtual void SetItemCommand(unsigned int, const CKeyCommand&) {}
    // Pops the menu up under the click over the receiver's window and answers once it
    // has closed, after a chosen entry's command; the numbers have no effect.
    virtual void Popup(CMessenger* receiver, const CMouseClick& click, double = 0, double = 0,
                       double (*)(double) = nullptr);
    virtual bool BeforeClosed(const CSystemTime&) { return false; }
    // The older platform menu interface: not handled here.
    static constexpr int kEventNotHandled = -9874;
    virtual int HandleMenuEnableItems()
    {
        Update(false, false);
        return 0;
    }
    virtual int HandleDefaultEvent() { return kEventNotHandled; }
    virtual int HandleMenuEvent() { return kEventNotHandled; }

    void InstallTitle();

    // The menu being popped up; the count of native menus open.
    static inline CMenu* gPopup = nullptr;
    static inline int gOpenedMenuCount = 0;

    // The entry a menu is popped up at when there is a click: its global point moved
    // this far down.
    static constexpr double kPopupDrop = 4.0;

protected:
    void CreateOSMenu();
    void DisposeOSMenu();

private:
    CMenuBar* bar_ = nullptr;
    CMessenger* receiver_ = nullptr;
    std::shared_ptr<OrthelionCocoaMenu> osMenu_;
    CFlags<unsigned int> flags_;
    CString title_;
    CMenuID menuID_;
};

// The native partner: a native menu that is its own delegate and asks its framework
// menu to update. Every callback checks the back pointer, which the menu clears
// before it goes, since a bar's entry may still hold the native menu.
class OrthelionCocoaMenu : public Native::Menu, public Native::MenuDelegate {
public:
    explicit OrthelionCocoaMenu(std::u16string title) : Native::Menu(std::move(title)) {}
    void setMenu(CMenu* menu) { menu_ = menu; }
    CMenu* GetMenu() const { return menu_; }

    // The key-equivalent search updates through MenuNeedsUpdate before it matches.
    bool PerformActionForItemAtIndex(int index) override;
    void MenuNeedsUpdate(Native::Menu& menu) override;
    void MenuWillOpen(Native::Menu& menu) override;
    void MenuDidClose(Native::Menu& menu) override;

private:
    CMenu* menu_ = nullptr;
};

std::u16string ToOSString(const CString& text);

} // namespace Kalvex
