/*
 * Declares the classes of a menu tree, in which single entries are leaves and groups hold child
 * pointers and pass calls on to them. Calls that walk the tree are given a native position and
 * return one, so siblings can be chained without any item storing where it stands. The base class
 * answers each call for an item with no entry at all, and derived classes override what they
 * support. A text item keeps behaviour, defaults and current state in one flag word. Setters take
 * an optional menu and position, for callers that already know where the item is.
 */
#pragma once
// Menu items: trees of item objects mirroring native menus. Every item occupies
// ItemTotal() consecutive entries of its menu's native menu, from its position: its
// group's position plus the totals of the items before it. Text items ask the
// receiver chain for their state before a menu shows and fall back to their defaults
// where no handler answers; a choice becomes a CMenuCommand to the receiver.

#include <memory>
#include <vector>

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CObjID.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CString.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CKeyCommand.h"

namespace Native {
struct Event;
class MenuItem;
} // namespace Native

namespace Kalvex {

class CGroupItem;
class CKeyboardMessage;
class CMenu;
class CMenuItem;
class CMessenger;
class CRegion;
class CTextItem;

// Item constructor flags.
enum : unsigned int {
    // The first two bits are negatives, so a flag word of 0 means an item that is updated and uses
    // its defaults. The Enabled and Checked bits hold the current state and the ByDefault bits the
    // fallback: 4 + 16 = 20 is an item enabled now and by default.
    kItem_NoUpdate = 1,
    kItem_NoDefaults = 2,
    kItem_Enabled = 4,
    kItem_Checked = 8,
    kItem_EnabledByDefault = 16,
    kItem_CheckedByDefault = 32,
    kItem_KeepAccelerator = 64,
    // This top bit does not fit a signed int, which is why the enum is fixed to unsigned int.
    kItem_BoldTitle = 0x80000000u,
};

// The platform's icon reference; null for none.
using IconRef = const void*;

// A chosen item.
class CMenuSelection {
public:
    // These are bits of one word and can be combined: GetFlags() returns 3 for a repeated key
    // command.
    static constexpr unsigned int kByKeyCommand = 1, kAutoRepeat = 2;

    CMenuSelection() = default;
    CMenuSelection(CMenuItem* item, const CKeyboardMod& modifiers, const CSystemTime& time, bool byKeyCommand,
                   bool autoRepeat);
    // From an older platform menu interface: modifiers and time from the event, flag 1
    // from bit 0 of the command's attributes.
    CMenuSelection(CMenuItem* item, const Native::Event* event, unsigned int commandAttributes);

    CMenuItem* GetItem() const { return item_; }
    CMenu* GetMenu() const { return menu_; }
    const CKeyboardMod& GetModifiers() const { return modifiers_; }
    const CSystemTime& GetTime() const { return time_; }
    unsigned int GetFlags() const { return flags_; }
    bool ByKeyCommand() const { return flags_ & kByKeyCommand; }
    bool IsAutoRepeat() const { return flags_ & kAutoRepeat; }
    // Item, modifiers and flags; not menu and time.
    bool Equals(const CMenuSelection& other) const;

private:
    // Plain pointers the selection does not delete, so it must not be used after its item or menu
    // has gone. Both are null in a default selection.
    CMenuItem* item_ = nullptr;
    CMenu* menu_ = nullptr;
    CKeyboardMod modifiers_;
    CSystemTime time_;
    unsigned int flags_ = 0;
};

// An icon reference for icon items.
class CMaskIcon {
public:
    CMaskIcon() = default;
    // Ignores its three numbers and gives the same result as the default constructor: no handle,
    // no reference and dimensions not yet known.
    CMaskIcon(int, int, int) {}
    explicit CMaskIcon(void* handle) : handle_(handle) {}
    // Holds the reference (acquired) for as long as it lives; copies hold it too.
    explicit CMaskIcon(IconRef reference);
    // A member-by-member copy would duplicate reference_ without a hold of its own, so copying,
    // assignment and destruction have to be defined together.
    CMaskIcon(const CMaskIcon& other);
    CMaskIcon& operator=(const CMaskIcon& other);
    ~CMaskIcon();

    void* GetHandle() const { return handle_; }
    IconRef GetIconRef() const { return reference_; }
    // Unknown dimensions become 0 once asked.
    int Width();
    int Height();
    CPointL Dimensions();
    void ExtractDimensions(int& width, int& height) const { width = height = 0; }
    void GetMaskRegion(CRegion&) const {}

private:
    void Settle();

    void* handle_ = nullptr;
    // -1 marks a dimension nobody has asked for yet, as distinct from a settled 0. Asking may
    // replace it, so Width(), Height() and Dimensions() are not const.
    int width_ = -1, height_ = -1;
    IconRef reference_ = nullptr;
};

// The defaults describe an item that takes no native entry: counts of 0, no children, and
// positions handed back unchanged. A subclass that does occupy entries has to override the counts
// and the walking calls together, or the items after it are addressed at the wrong positions.
class CMenuItem {
public:
    explicit CMenuItem(CItemID id = CItemID()) : id_(id) {}
    // Not copyable, because a copy would carry a group_ pointer to a group whose list does not
    // contain it.
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;
    // Detaches first.
    virtual ~CMenuItem();

    CItemID GetID() const { return id_; }
    CGroupItem* GetGroup() const { return group_; }

    // Records only the link from item to group. It does not put the item into the group's list, so
    // calling it alone leaves the two sides disagreeing.
    virtual void SetGroup(CGroupItem* group) { group_ = group; }
    virtual unsigned int GetGroupIndex() const;
    virtual CMessenger* GetReceiver() const;
    virtual CMenu* GetMenu() const;
    virtual unsigned int GetPosition() const;
    virtual bool GetMenuInfo(CMenu*& menu, unsigned int& position) const;
    virtual unsigned int ItemCount() const { return 0; }
    virtual unsigned int ItemTotal() const { return 0; }
    virtual CMenuItem* GetItem(unsigned int) const { return nullptr; }
    virtual void Install();
    // Given the position where the item starts, returns the position where the next one starts. An
    // unchanged value means that nothing was installed.
    virtual unsigned int InstallAt(CMenu&, unsigned int position) { return position; }
    virtual void Uninstall();
    // Is given an end where the other walking calls are given a start.
    virtual unsigned int UninstallAt(CMenu&, unsigned int end) { return end; }
    virtual void Detach();
    virtual CMenu* LocateMenu(CMenuID) { return nullptr; }
    // An item built without an ID holds CItemID() and therefore matches a search for that value.
    virtual CMenuItem* LocateItem(CItemID id) { return id == id_ ? this : nullptr; }
    virtual CMenuItem* LocateItemByPos(unsigned int position);
    // The counter is a reference so that it can be carried from one sibling to the next during a
    // search. The base neither matches nor changes it.
    virtual CMenuItem* FindItemByPos(unsigned int, unsigned int&) { return nullptr; }
    // From here on the base reports an enabled, unchecked item without text and ignores the
    // setters, so callers can treat any item alike without knowing its type.
    virtual bool IsEnabled() const { return true; }
    virtual void SetEnabled(bool, CMenu* = nullptr, unsigned int = 0) {}
    virtual bool IsChecked() const { return false; }
    virtual void SetChecked(bool, CMenu* = nullptr, unsigned int = 0) {}
    virtual CString GetText() const { return CString(); }
    virtual void SetText(const CString&, CMenu* = nullptr, unsigned int = 0) {}
    virtual CItemID GetRadio() const { return CItemID(); }
    virtual void SetRadio(CItemID, CMenu* = nullptr, unsigned int = 0) {}
    virtual void Defaults();
    virtual unsigned int DefaultsAt(CMenu&, unsigned int position) { return position; }
    virtual void Update(bool keysOnly, bool menusOnly);
    virtual unsigned int UpdateAt(CMessenger&, CMenu&, unsigned int position, bool, bool) { return position; }
    virtual bool HandleKeyCommand(const CKeyboardMessage&) { return false; }
    virtual bool HandleSelect(const CMenuSelection&) { return false; }
    virtual int DispatchItemSelect(const void*, const void*) { return 0; }

protected:
    CItemID id_;

private:
    // Null while the item belongs to no group. The link does not own the group; ownership runs the
    // other way, from group to items.
    CGroupItem* group_ = nullptr;
};

// An item that occupies exactly one native entry.
class CSoloItem : public CMenuItem {
public:
    using CMenuItem::CMenuItem;
    // Each level detaches while its own uninstall still applies.
    ~CSoloItem() override { Detach(); }
    unsigned int ItemCount() const override { return 1; }
    unsigned int ItemTotal() const override { return 1; }
    // A solo item is its own only member, so a loop from 0 to ItemCount() - 1 works on it just as
    // on a group. The index is ignored. The cast is needed because the call is const but returns
    // an item that can be changed.
    CMenuItem* GetItem(unsigned int) const override { return const_cast<CSoloItem*>(this); }
    unsigned int UninstallAt(CMenu& menu, unsigned int end) override;
    CMenuItem* FindItemByPos(unsigned int position, unsigned int& counter) override;
    // Steps over the entry without touching the menu. A separator at position 4 returns 5, which
    // keeps the items after it aligned although it has no state to reset.
    unsigned int DefaultsAt(CMenu&, unsigned int position) override { return position + 1; }
    unsigned int UpdateAt(CMessenger&, CMenu&, unsigned int position, bool, bool) override { return position + 1; }
};

// Keeps a default text beside the current one, and default bits beside the current bits, so state
// set for one showing of the menu can be replaced by the fallback at the next.
class CTextItem : public CSoloItem {
public:
    // State bits beyond the constructor's.
    enum : unsigned int {
        // Bit 0x40 has two meanings: kItem_KeepAccelerator among the constructor flags,
        // kSetEnabled among these. A constructor word therefore cannot be stored as state
        // unchanged.
        kSetEnabled = 0x40,
        kSetChecked = 0x80,
        kSetText = 0x100,
        kSetCommand = 0x200,
        kKeepAccel = 0x400,
    };

    CTextItem(CItemID id, unsigned int flags);
    CTextItem(const CString& text, CItemID id, unsigned int flags);
    CTextItem(CGroupItem* group, const CString& text, CItemID id, unsigned int flags);
    CTextItem(const CString& text, const CKeyCommand& command, CItemID id, unsigned int flags);
    CTextItem(CGroupItem* group, const CString& text, const CKeyCommand& command, CItemID id, unsigned int flags);

    // osItem_ still exists while this body runs, and virtual calls still reach this class's
    // UninstallAt. The base destructors detach again, so Detach() has to accept an item that is
    // already detached.
    ~CTextItem() override { Detach(); }

    void InitItemFlags(unsigned int flags);
    unsigned int GetFlags() const { return flags_; }

    unsigned int InstallAt(CMenu& menu, unsigned int position) override;
    unsigned int UninstallAt(CMenu& menu, unsigned int end) override;
    bool IsEnabled() const override { return flags_ & kItem_Enabled; }
    // A null menu means the caller does not know where the item is installed; the position then
    // has no meaning either.
    void SetEnabled(bool on, CMenu* menu = nullptr, unsigned int position = 0) override;
    bool IsChecked() const override { return flags_ & kItem_Checked; }
    void SetChecked(bool on, CMenu* menu = nullptr, unsigned int position = 0) override;
    CString GetText() const override { return text_; }
    void SetText(const CString& text, CMenu* menu = nullptr, unsigned int position = 0) override;
    unsigned int DefaultsAt(CMenu& menu, unsigned int position) override;
    unsigned int UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly,
                          bool menusOnly) override;
    bool HandleKeyCommand(const CKeyboardMessage& message) override;

    virtual bool DoesUpdate() const { return !(flags_ & kItem_NoUpdate); }
    virtual bool UsesDefaults() const { return !(flags_ & kItem_NoDefaults); }
    virtual bool IsEnabledByDefault() const { return flags_ & kItem_EnabledByDefault; }
    virtual bool IsCheckedByDefault() const { return flags_ & kItem_CheckedByDefault; }
    // The stored bit is the opposite of the argument: SetDoesUpdate(true) clears kItem_NoUpdate.
    // SetUsesDefaults works the same way.
    virtual void SetDoesUpdate(bool on) { SetBit(kItem_NoUpdate, !on); }
    virtual void SetUsesDefaults(bool on) { SetBit(kItem_NoDefaults, !on); }
    // Changes the fallback only. IsEnabled() reads kItem_Enabled, which stays as it was.
    virtual void SetEnabledByDefault(bool on) { SetBit(kItem_EnabledByDefault, on); }
    virtual void SetCheckedByDefault(bool on) { SetBit(kItem_CheckedByDefault, on); }
    virtual CKeyCommand GetCommand() const { return command_; }
    virtual void SetCommand(const CKeyCommand& command, CMenu* menu = nullptr, unsigned int position = 0);
    virtual CString GetDefaultText() const { return defaultText_; }
    virtual void SetDefaultText(const CString& text);

    // The native entry showing the item; null while it is not installed.
    Native::MenuItem* GetOSItem() const;

protected:
    // The menu and position to tell: the given ones, else those GetMenuInfo finds.
    bool FindMenu(CMenu*& menu, unsigned int& position) const;

private:
    // Changes the given bit and leaves the others: with flags_ at 20, SetBit(16, false) leaves 4.
    void SetBit(unsigned int bit, bool on) { flags_ = on ? flags_ | bit : flags_ & ~bit; }
    void InitText(const CString& text);

    unsigned int flags_ = 0;
    CString defaultText_;
    CString text_;
    CKeyCommand command_;
    // A shared_ptr can be destroyed where Native::MenuItem is only forward-declared, as it is for
    // the inline destructor above. A unique_ptr with its default deleter could not.
    std::shared_ptr<Native::MenuItem> osItem_;
};

class CCommandItem : public CTextItem {
public:
    using CTextItem::CTextItem;
    // The inherited version returns false, so this override is what lets a choice of the item be
    // handled.
    bool HandleSelect(const CMenuSelection& selection) override;
};

class CIconCommandItem : public CCommandItem {
public:
    CIconCommandItem(const CMaskIcon& icon, const CString& text, CItemID id, unsigned int flags);
    CIconCommandItem(const CMaskIcon& icon, CGroupItem* group, const CString& text, CItemID id, unsigned int flags,
                     bool);
    CIconCommandItem(const CMaskIcon& icon, const CString& text, const CKeyCommand& command, CItemID id,
                     unsigned int flags);
    CIconCommandItem(const CMaskIcon& icon, CGroupItem* group, const CString& text, const CKeyCommand& command,
                     CItemID id, unsigned int flags);
    ~CIconCommandItem() override;

    void CopyMaskIcon(const CMaskIcon& icon);
    void UpdateMenuIcon();
    // The icon stays the item's own: the pointer is null without an icon and stops being valid
    // when icon_ is replaced or the item is destroyed.
    const CMaskIcon* GetMaskIcon() const { return icon_.get(); }
    bool IsBoldTitle() const { return bold_; }
    unsigned int InstallAt(CMenu& menu, unsigned int position) override;

private:
    std::unique_ptr<CMaskIcon> icon_;
    bool ownsIcon_ = true;
    bool bold_ = false;
};

class CSeparatorItem : public CSoloItem {
public:
    CSeparatorItem() = default;
    explicit CSeparatorItem(CGroupItem* group);
    unsigned int InstallAt(CMenu& menu, unsigned int position) override;
    // Separators normally carry the blank ID, so the inherited comparison would let one answer a
    // search for CItemID().
    CMenuItem* LocateItem(CItemID) override { return nullptr; }
    // The base would report true, which would make a separator look like an item that can be
    // chosen.
    bool IsEnabled() const override { return false; }
    bool IsChecked() const override { return false; }
};

// Owns its items through plain pointers and forwards the walking calls to them in list order. A
// group can itself be an item of another group.
class CGroupItem : public CMenuItem {
public:
    explicit CGroupItem(CItemID id = CItemID());
    CGroupItem(CGroupItem* parent, CItemID id);
    // Detaches, then removes and deletes every item.
    ~CGroupItem() override;

    unsigned int ItemCount() const override { return unsigned(items_.size()); }
    // Counts native entries, where ItemCount() counts direct items. Two text items and a nested
    // group of three give a count of 3 but a total of 5.
    unsigned int ItemTotal() const override;
    // The index must be below ItemCount(), since the vector subscript does no range check.
    CMenuItem* GetItem(unsigned int index) const override { return items_[index]; }
    unsigned int InstallAt(CMenu& menu, unsigned int position) override;
    unsigned int UninstallAt(CMenu& menu, unsigned int end) override;
    CMenu* LocateMenu(CMenuID id) override;
    CMenuItem* LocateItem(CItemID id) override;
    CMenuItem* FindItemByPos(unsigned int position, unsigned int& counter) override;
    unsigned int DefaultsAt(CMenu& menu, unsigned int position) override;
    unsigned int UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly,
                          bool menusOnly) override;
    bool HandleKeyCommand(const CKeyboardMessage& message) override;

    virtual void Insert(unsigned int index, CMenuItem* item);
    // Append and Prepend both go through Insert, so a subclass that overrides Insert sees these
    // additions too. Insert has to accept an index equal to ItemCount().
    virtual void Append(CMenuItem* item) { Insert(ItemCount(), item); }
    virtual void Prepend(CMenuItem* item) { Insert(0, item); }
    // Hands the item back, and the group's destructor no longer deletes it once it is out of the
    // list.
    virtual CMenuItem* Remove(CMenuItem* item);
    virtual CMenuItem* RemoveIndex(unsigned int index);
    virtual void RemoveAll();
    virtual void DisposeItem(CMenuItem* item);
    virtual void DisposeIndex(unsigned int index);
    virtual void DisposeAll();
    virtual unsigned int IndexOf(const CMenuItem* item) const;
    virtual unsigned int OffsetTo(const CMenuItem* item) const;
    virtual unsigned int PositionOf(const CMenuItem* item) const;
    virtual void DetachAndRemoveAll();
    virtual void DetachAndDisposeAll();

private:
    // Listed in menu order. Since the group deletes what is listed here, an item must not be in
    // two groups or twice in one.
    std::vector<CMenuItem*> items_;
};

} // namespace Kalvex
