/*
 * Implements the tree of menu entries: solo items take one native position, groups take the run of
 * positions their children need. Walks for installing, defaults and updates receive a position and
 * return the next free one, while uninstalling runs backwards from an end position. Adding an item
 * to a group that belongs to a menu installs its native entry at once, and removing it takes the
 * entry out. An update asks the receiver about an item and then fills in defaults for what was not
 * answered. A chosen entry or a matching key leads to HandleSelect, which sends the command to the
 * receiver found through the group.
 */
#include "framework/ui/CMenuItem.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CMessenger.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CallbackGuard.h"
#include "framework/ui/NativeEvents.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/IconReferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"

namespace Kalvex {

namespace {

// The native entry of a text item: its action turns a choice into the item's
// HandleSelect. The back pointer is cleared when the item leaves the native menu.
class OrthelionCocoaMenuItem : public Native::MenuItem {
public:
    explicit OrthelionCocoaMenuItem(std::u16string title) : Native::MenuItem(std::move(title), nullptr, u"") {}

    void setKalvexMenuItem(CTextItem* item) { menuItem = item; }
    CTextItem* GetKalvexMenuItem() const { return menuItem; }

    // The cast holds because InstallAt sets this action on entries of this class alone. The item
    // is read when the choice arrives, so an entry whose item has left the menu does nothing.
    // Without a running application or a current event the modifiers keep their default value.
    static void menuEventHandler(Native::MenuItem& sender)
    {
        auto& self = static_cast<OrthelionCocoaMenuItem&>(sender);
        GuardedCall([&] {
            CTextItem* item = self.menuItem;
            if (!item)
                return;
            CKeyboardMod modifiers;
            if (Native::Application* app = Native::Application::Existing())
                if (Native::EventRef event = app->CurrentEvent())
                    modifiers = EventModifiers(*event);
            item->HandleSelect(CMenuSelection(item, modifiers, CSystemTime::Now(), false, false));
        });
    }

    bool AnswersEnableItem() const override { return true; }
    // Both the menu and the item have to be enabled: switching a menu back on leaves an item grey
    // if its own flag is off, or if the entry no longer has an item.
    void SetEnableItem(bool on) override { SetEnabled(on && menuItem && menuItem->IsEnabled()); }

private:
    CTextItem* menuItem = nullptr;
};

CString Resolved(const CString& text)
{
    CString copy(text);
    copy.ConvertTokstring();
    return copy;
}

} // namespace

// --- CMenuSelection

CMenuSelection::CMenuSelection(CMenuItem* item, const CKeyboardMod& modifiers, const CSystemTime& time,
                               bool byKeyCommand, bool autoRepeat)
    : item_(item), menu_(item ? item->GetMenu() : nullptr), modifiers_(modifiers), time_(time),
      flags_((byKeyCommand ? kByKeyCommand : 0) | (autoRepeat ? kAutoRepeat : 0))
{}

// Bit 1 of the attributes marks a choice made by key. Without an event, modifiers and time keep
// their default values.
CMenuSelection::CMenuSelection(CMenuItem* item, const Native::Event* event, unsigned int commandAttributes)
    : item_(item), menu_(item ? item->GetMenu() : nullptr), flags_(commandAttributes & 1 ? kByKeyCommand : 0)
{
    if (event) {
        modifiers_ = EventModifiers(*event);
        time_ = EventTime(*event);
    }
}

// The time is left out, so two equal choices made at different moments compare as equal.
bool CMenuSelection::Equals(const CMenuSelection& other) const
{
    return item_ == other.item_ && modifiers_.GetFlags() == other.modifiers_.GetFlags() && flags_ == other.flags_;
}

// --- CMaskIcon

CMaskIcon::CMaskIcon(IconRef reference) : width_(128), height_(128), reference_(reference)
{
    // Each CMaskIcon holds one count on its reference, taken here or on copying and given back in
    // the destructor.
    Native::AcquireIconRef(reference_);
}

CMaskIcon::CMaskIcon(const CMaskIcon& other)
    : handle_(other.handle_), width_(other.width_), height_(other.height_), reference_(other.reference_)
{
    Native::AcquireIconRef(reference_);
}

CMaskIcon& CMaskIcon::operator=(const CMaskIcon& other)
{
    // The new reference is acquired before the old one is released, so assigning an icon to itself
    // cannot drop the last count.
    Native::AcquireIconRef(other.reference_);
    Native::ReleaseIconRef(reference_);
    handle_ = other.handle_;
    width_ = other.width_;
    height_ = other.height_;
    reference_ = other.reference_;
    return *this;
}

CMaskIcon::~CMaskIcon()
{
    Native::ReleaseIconRef(reference_);
}

// Turns a size that is negative in both directions into 0 x 0 before it is reported: (-1, -1)
// becomes (0, 0), while (-1, 16) stays as it is.
void CMaskIcon::Settle()
{
    if (width_ < 0 && height_ < 0)
        width_ = height_ = 0;
}

int CMaskIcon::Width()
{
    Settle();
    return width_;
}

int CMaskIcon::Height()
{
    Settle();
    return height_;
}

CPointL CMaskIcon::Dimensions()
{
    Settle();
    return CPointL(width_, height_);
}

// --- CMenuItem

CMenuItem::~CMenuItem()
{
    // A group removes its items itself before the item's own part is gone.
    if (group_)
        group_->Remove(this);
}

unsigned int CMenuItem::GetGroupIndex() const
{
    return group_ ? group_->IndexOf(this) : 0;
}
CMessenger* CMenuItem::GetReceiver() const
{
    return group_ ? group_->GetReceiver() : nullptr;
}
CMenu* CMenuItem::GetMenu() const
{
    return group_ ? group_->GetMenu() : nullptr;
}
unsigned int CMenuItem::GetPosition() const
{
    return group_ ? group_->PositionOf(this) : 0;
}

// Climbs the groups to the enclosing menu. A false result means the item is in no menu, and the
// position is then 0 and has no meaning.
bool CMenuItem::GetMenuInfo(CMenu*& menu, unsigned int& position) const
{
    menu = GetMenu();
    position = menu ? GetPosition() : 0;
    return menu != nullptr;
}

void CMenuItem::Install()
{
    CMenu* menu;
    unsigned int position;
    if (GetMenuInfo(menu, position))
        InstallAt(*menu, position);
}

void CMenuItem::Uninstall()
{
    CMenu* menu;
    unsigned int position;
    // Passes the position just after the item's last entry, because removal runs backwards: an
    // item at 3 that takes 2 positions passes 5, and entries 4 and 3 go.
    if (GetMenuInfo(menu, position))
        UninstallAt(*menu, position + ItemTotal());
}

void CMenuItem::Detach()
{
    if (group_)
        group_->Remove(this);
}

CMenuItem* CMenuItem::LocateItemByPos(unsigned int position)
{
    // The counter starts at this item's own position, so the position searched for counts from the
    // top of the menu, not from this item.
    unsigned int counter = GetPosition();
    return FindItemByPos(position, counter);
}

void CMenuItem::Defaults()
{
    CMenu* menu;
    unsigned int position;
    if (GetMenuInfo(menu, position))
        DefaultsAt(*menu, position);
}

void CMenuItem::Update(bool keysOnly, bool menusOnly)
{
    CMessenger* receiver = GetReceiver();
    CMenu* menu;
    unsigned int position;
    if (!GetMenuInfo(menu, position))
        return;
    // Without a receiver there is nobody to ask, so the defaults are applied instead.
    if (receiver)
        UpdateAt(*receiver, *menu, position, keysOnly, menusOnly);
    else
        DefaultsAt(*menu, position);
}

// --- CSoloItem

unsigned int CSoloItem::UninstallAt(CMenu& menu, unsigned int end)
{
    // Nothing lies before position 0; going on would wrap end - 1 around to a huge unsigned
    // number.
    if (end == 0)
        return 0;
    if (Native::Menu* os = menu.GetOSMenu())
        os->RemoveItemAtIndex(int(end - 1));
    return end - 1;
}

CMenuItem* CSoloItem::FindItemByPos(unsigned int position, unsigned int& counter)
{
    CMenuItem* found = counter == position ? this : nullptr;
    // The counter moves on whether or not this item matched, so the next sibling compares against
    // its own position.
    ++counter;
    return found;
}

// --- CTextItem

CTextItem::CTextItem(CItemID id, unsigned int flags) : CSoloItem(id)
{
    InitItemFlags(flags);
}

CTextItem::CTextItem(const CString& text, CItemID id, unsigned int flags) : CSoloItem(id)
{
    InitItemFlags(flags);
    InitText(text);
}

CTextItem::CTextItem(CGroupItem* group, const CString& text, CItemID id, unsigned int flags) : CSoloItem(id)
{
    InitItemFlags(flags);
    InitText(text);
    // Comes last because Append may install the entry straight away, and InstallAt reads the flags
    // and the text.
    if (group)
        group->Append(this);
}

CTextItem::CTextItem(const CString& text, const CKeyCommand& command, CItemID id, unsigned int flags)
    : CSoloItem(id), command_(command)
{
    InitItemFlags(flags);
    InitText(text);
}

CTextItem::CTextItem(CGroupItem* group, const CString& text, const CKeyCommand& command, CItemID id, unsigned int flags)
    : CSoloItem(id), command_(command)
{
    InitItemFlags(flags);
    InitText(text);
    if (group)
        group->Append(this);
}

void CTextItem::InitItemFlags(unsigned int flags)
{
    constexpr unsigned int kPlain = kItem_NoUpdate | kItem_NoDefaults | kItem_Enabled | kItem_Checked
        | kItem_EnabledByDefault | kItem_CheckedByDefault;
    // The plain bits are copied and the accelerator option is mapped to its internal bit. The
    // remaining bits, among them the marks left by the setters, are kept.
    flags_ = (flags_ & ~(kPlain | kKeepAccel)) | (flags & kPlain)
        | (flags & kItem_KeepAccelerator ? static_cast<unsigned int>(kKeepAccel) : 0u);
}

void CTextItem::InitText(const CString& text)
{
    // Text and default text start out equal, so applying defaults changes nothing until SetText or
    // SetDefaultText makes them differ.
    defaultText_ = Resolved(text);
    text_ = defaultText_;
}

Native::MenuItem* CTextItem::GetOSItem() const
{
    return osItem_.get();
}

bool CTextItem::FindMenu(CMenu*& menu, unsigned int& position) const
{
    // A menu given by the caller comes with a valid position, which saves the climb through the
    // groups. Otherwise both are looked up, and false means that there is no native entry to
    // change.
    if (menu)
        return true;
    return GetMenuInfo(menu, position);
}

// Makes a fresh native entry from the current text, key and state. The native menu and osItem_
// share it, so the item can still cut the back pointer later.
unsigned int CTextItem::InstallAt(CMenu& menu, unsigned int position)
{
    CString title(text_);
    if (!(flags_ & kKeepAccel))
        title.RemoveAccelerator();
    auto entry = std::make_shared<OrthelionCocoaMenuItem>(ToOSString(title));
    entry->setKalvexMenuItem(this);
    entry->SetAction(&OrthelionCocoaMenuItem::menuEventHandler);
    unsigned short character = 0, virtualKey = 255;
    short glyph = 0;
    unsigned char modifiers = 0;
    if (command_.GetMenuCommand(character, virtualKey, glyph, modifiers) && character != 0) {
        // Letters are lowered because an upper-case key equivalent implies Shift in Cocoa; Shift
        // is to come from the modifiers alone.
        char16_t c = char16_t(character);
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        entry->SetKeyEquivalent(std::u16string(1, c));
        unsigned int mask = 0;
        // Bits 1, 2 and 4 add Shift, Option and Control, but bit 8 works the other way round and
        // takes Command away. So 'S' with modifiers 1 becomes "s" with Shift and Command, and with
        // 9 it becomes "s" with Shift alone.
        if (modifiers & 1)
            mask |= Native::kKeyEquivalentShift;
        if (modifiers & 4)
            mask |= Native::kKeyEquivalentControl;
        if (modifiers & 2)
            mask |= Native::kKeyEquivalentOption;
        if (!(modifiers & 8))
            mask |= Native::kKeyEquivalentCommand;
        if (character >= 0xF700 && character <= 0xF8FF)
            mask |= Native::kKeyEquivalentFunctionKey;
        entry->SetKeyEquivalentModifierMask(mask);
    } else {
        entry->SetKeyEquivalentModifierMask(0);
    }
    // An entry from an earlier installation may still be held by a native menu, so its link is cut
    // before osItem_ lets go of it; its action then finds no item.
    if (osItem_)
        static_cast<OrthelionCocoaMenuItem&>(*osItem_).setKalvexMenuItem(nullptr);
    osItem_ = entry;
    if (Native::Menu* os = menu.GetOSMenu())
        os->InsertItem(entry, int(position));
    // Has to follow InsertItem, because the menu finds the entry by its position.
    menu.SetItemEnabled(position, IsEnabled());
    entry->SetState(IsChecked() ? 1 : 0);
    return position + 1;
}

unsigned int CTextItem::UninstallAt(CMenu& menu, unsigned int end)
{
    const unsigned int start = CSoloItem::UninstallAt(menu, end);
    // Cut before the reset, since the native side may hold the entry longer than the item does.
    if (osItem_)
        static_cast<OrthelionCocoaMenuItem&>(*osItem_).setKalvexMenuItem(nullptr);
    osItem_.reset();
    return start;
}

// Changes the native entry just when the value differs and the item is in a menu; outside a menu
// the flag alone is kept and InstallAt applies it later.
void CTextItem::SetEnabled(bool on, CMenu* menu, unsigned int position)
{
    if (on != IsEnabled()) {
        SetBit(kItem_Enabled, on);
        if (FindMenu(menu, position))
            menu->SetItemEnabled(position, on);
    }
    // Marked even without a change. If the handler enables an item that is already enabled,
    // UpdateAt must still see an answer, or a default of "disabled" would override it.
    flags_ |= kSetEnabled;
}

void CTextItem::SetChecked(bool on, CMenu* menu, unsigned int position)
{
    if (on != IsChecked()) {
        SetBit(kItem_Checked, on);
        if (FindMenu(menu, position))
            menu->SetItemChecked(position, on);
    }
    flags_ |= kSetChecked;
}

void CTextItem::SetText(const CString& text, CMenu* menu, unsigned int position)
{
    const CString resolved = Resolved(text);
    if (!(resolved == text_)) {
        text_ = resolved;
        if (FindMenu(menu, position)) {
            // text_ keeps the accelerator, so it can be compared with later texts; just the copy
            // for the native entry loses it.
            CString copy(text_);
            if (!(flags_ & kKeepAccel))
                copy.RemoveAccelerator();
            menu->SetItemText(position, copy);
        }
    }
    flags_ |= kSetText;
}

void CTextItem::SetCommand(const CKeyCommand& command, CMenu* menu, unsigned int position)
{
    // HandleKeyCommand matches against command_, so a new key counts there at once, even for an
    // item outside any menu.
    if (!command_.Equals(command)) {
        command_ = command;
        if (FindMenu(menu, position))
            menu->SetItemCommand(position, command);
    }
    flags_ |= kSetCommand;
}

void CTextItem::SetDefaultText(const CString& text)
{
    // The text on show does not change here; it follows when DefaultsAt or UpdateAt next applies
    // the defaults.
    defaultText_ = Resolved(text);
}

unsigned int CTextItem::DefaultsAt(CMenu& menu, unsigned int position)
{
    // The defaults overwrite enabled state, check mark and text whatever was set before, as no
    // handler was asked.
    if (UsesDefaults()) {
        SetEnabled(IsEnabledByDefault(), &menu, position);
        SetChecked(IsCheckedByDefault(), &menu, position);
        SetText(defaultText_, &menu, position);
    }
    return position + 1;
}

unsigned int CTextItem::UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly,
                                 bool menusOnly)
{
    // A skipped item still takes up its position, so the returned value has to move on by one. In
    // a keysOnly pass items without a key are skipped, because no key press could choose them.
    if (menusOnly || !DoesUpdate() || (keysOnly && command_.GetKey() == 0))
        return position + 1;
    // The marks are cleared, the receiver is asked, and the marks then tell which setters its
    // handler called. If it set just the text, enabled state and check mark still get their
    // defaults; if it did not answer at all, an item without kItem_EnabledByDefault turns grey.
    flags_ &= ~(kSetEnabled | kSetChecked | kSetText);
    receiver.ReceiveMenu(CMenuMessage(id_, this, &menu, position, keysOnly));
    if (UsesDefaults()) {
        if (!(flags_ & kSetEnabled))
            SetEnabled(IsEnabledByDefault(), &menu, position);
        if (!(flags_ & kSetChecked))
            SetChecked(IsCheckedByDefault(), &menu, position);
        if (!(flags_ & kSetText))
            SetText(defaultText_, &menu, position);
    }
    return position + 1;
}

bool CTextItem::HandleKeyCommand(const CKeyboardMessage& message)
{
    // A disabled item does not take its key, so the search goes on to the next item.
    if (!IsEnabled() || command_.GetKey() == 0 || !command_.Matches(message, false))
        return false;
    HandleSelect(CMenuSelection(this, message.GetModifiers(), message.GetTime(), true, message.IsAutoRepeat()));
    // The key counts as handled once it matched, whatever HandleSelect returned.
    return true;
}

// --- CCommandItem

bool CCommandItem::HandleSelect(const CMenuSelection&)
{
    // The receiver is looked up at the moment of the choice, so a receiver set on the menu for a
    // pop-up gets the command.
    CMessenger* receiver = GetReceiver();
    if (!receiver)
        return false;
    return receiver->ReceiveCommand(CMenuCommand(*this));
}

// --- CIconCommandItem

CIconCommandItem::CIconCommandItem(const CMaskIcon& icon, const CString& text, CItemID id, unsigned int flags)
    : CCommandItem(text, id, flags), bold_(flags & kItem_BoldTitle)
{
    CopyMaskIcon(icon);
}

CIconCommandItem::CIconCommandItem(const CMaskIcon& icon, CGroupItem* group, const CString& text, CItemID id,
                                   unsigned int flags, bool)
    : CCommandItem(group, text, id, flags), bold_(flags & kItem_BoldTitle)
{
    // The base constructor may already have installed the entry, at a time when this class's
    // InstallAt was not yet in effect. CopyMaskIcon therefore also puts the icon on an existing
    // entry.
    CopyMaskIcon(icon);
}

CIconCommandItem::CIconCommandItem(const CMaskIcon& icon, const CString& text, const CKeyCommand& command, CItemID id,
                                   unsigned int flags)
    : CCommandItem(text, command, id, flags), bold_(flags & kItem_BoldTitle)
{
    CopyMaskIcon(icon);
}

CIconCommandItem::CIconCommandItem(const CMaskIcon& icon, CGroupItem* group, const CString& text,
                                   const CKeyCommand& command, CItemID id, unsigned int flags)
    : CCommandItem(group, text, command, id, flags), bold_(flags & kItem_BoldTitle)
{
    CopyMaskIcon(icon);
}

CIconCommandItem::~CIconCommandItem()
{
    // Leaves the group while the item is still whole, so the native entry is gone before the icon
    // is.
    Detach();
    // release() gives up the pointer without deleting, so an icon that the item does not own
    // outlives it.
    if (!ownsIcon_)
        (void)icon_.release();
}

void CIconCommandItem::CopyMaskIcon(const CMaskIcon& icon)
{
    // Builds a new icon from the reference alone: it holds its own count and has the standard size
    // of 128 x 128, not the size of the icon passed in.
    if (icon.GetIconRef())
        icon_ = std::make_unique<CMaskIcon>(icon.GetIconRef());
    else
        icon_.reset();
    UpdateMenuIcon();
}

unsigned int CIconCommandItem::InstallAt(CMenu& menu, unsigned int position)
{
    const unsigned int next = CCommandItem::InstallAt(menu, position);
    // The base method has just made a new native entry without an image, so the icon has to be set
    // again after each installation.
    UpdateMenuIcon();
    return next;
}

void CIconCommandItem::UpdateMenuIcon()
{
    CMenu* menu;
    unsigned int position;
    // Called in states where there is nothing to draw on yet, such as an item without a group; the
    // icon then waits for InstallAt.
    if (!icon_ || !GetMenuInfo(menu, position))
        return;
    Native::MenuItem* entry = menu->GetOSMenu() ? menu->GetOSMenu()->ItemAtIndex(int(position)) : nullptr;
    if (!entry)
        return;
    if (icon_->GetIconRef()) {
        // The reference drawn into a clear 16 x 16 picture, the entry's image.
        Native::MenuItem::Image image;
        image.width = image.height = 16;
        image.pixels.assign(16 * 16, 0);
        // A row takes 16 * 4 = 64 bytes and the whole picture 1024. If no context can be made, the
        // entry gets the clear picture.
        if (auto g =
                Native::GraphicsContext::MakeBitmap(image.pixels.data(), image.pixels.size() * 4, 16, 16, 8, 32, 16 * 4,
                                                    Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst)) {
            g->PlotIconRef(icon_->GetIconRef(), {{0, 0}, {16, 16}}, Native::kIconAlignNone, Native::kIconTransformNone);
            // The context is let go before the pixels are read, as it draws straight into this
            // buffer.
            g.reset();
            // The bitmap holds the bytes A, R, G, B in memory order; the entry takes words.
            for (std::uint32_t& p : image.pixels) {
                // Reading byte by byte gives the same word on any byte order: the bytes FF 80 40
                // 20 become 0xFF804020, where a plain load on a little-endian machine would give
                // 0x204080FF.
                const auto* b = reinterpret_cast<const unsigned char*>(&p);
                p = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
            }
        }
        entry->SetImage(std::move(image));
    }
    if (bold_)
        entry->SetBoldTitle(true);
}

// --- CSeparatorItem

CSeparatorItem::CSeparatorItem(CGroupItem* group)
{
    if (group)
        group->Append(this);
}

unsigned int CSeparatorItem::InstallAt(CMenu& menu, unsigned int position)
{
    // The item keeps no pointer to its native separator; CSoloItem::UninstallAt finds it again by
    // position.
    if (Native::Menu* os = menu.GetOSMenu())
        os->InsertItem(Native::MenuItem::Separator(), int(position));
    return position + 1;
}

// --- CGroupItem

CGroupItem::CGroupItem(CItemID id) : CMenuItem(id) {}

CGroupItem::CGroupItem(CGroupItem* parent, CItemID id) : CMenuItem(id)
{
    if (parent)
        parent->Append(this);
}

CGroupItem::~CGroupItem()
{
    // The group leaves its parent while items_ still exists, because removal needs the children to
    // know which entries to take out. In ~CMenuItem the list would already be gone.
    Detach();
    DisposeAll();
}

// Counts native positions, not children: children that take 1, 2 and 1 give 4.
unsigned int CGroupItem::ItemTotal() const
{
    unsigned int total = 0;
    for (const CMenuItem* item : items_)
        total += item->ItemTotal();
    return total;
}

unsigned int CGroupItem::InstallAt(CMenu& menu, unsigned int position)
{
    for (CMenuItem* item : items_)
        position = item->InstallAt(menu, position);
    return position;
}

unsigned int CGroupItem::UninstallAt(CMenu& menu, unsigned int end)
{
    // From the last child to the first, so that taking out entries does not shift the ones still
    // to be removed.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        end = (*it)->UninstallAt(menu, end);
    return end;
}

CMenu* CGroupItem::LocateMenu(CMenuID id)
{
    for (CMenuItem* item : items_)
        if (CMenu* found = item->LocateMenu(id))
            return found;
    return nullptr;
}

CMenuItem* CGroupItem::LocateItem(CItemID id)
{
    if (id.IsNull())
        return nullptr;
    // The group itself can be the match, and it comes before its children.
    if (id == id_)
        return this;
    for (CMenuItem* item : items_)
        if (CMenuItem* found = item->LocateItem(id))
            return found;
    return nullptr;
}

CMenuItem* CGroupItem::FindItemByPos(unsigned int position, unsigned int& counter)
{
    // The counter is shared by reference through nested groups, so it keeps counting native
    // positions across their borders.
    for (CMenuItem* item : items_)
        if (CMenuItem* found = item->FindItemByPos(position, counter))
            return found;
    return nullptr;
}

unsigned int CGroupItem::DefaultsAt(CMenu& menu, unsigned int position)
{
    for (CMenuItem* item : items_)
        position = item->DefaultsAt(menu, position);
    return position;
}

unsigned int CGroupItem::UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly,
                                  bool menusOnly)
{
    if (menusOnly)
        return position + ItemTotal();
    // A handler may add or remove items: walk by index against the live list.
    for (std::size_t i = 0; i < items_.size(); ++i)
        position = items_[i]->UpdateAt(receiver, menu, position, keysOnly, false);
    return position;
}

bool CGroupItem::HandleKeyCommand(const CKeyboardMessage& message)
{
    for (CMenuItem* item : items_)
        if (item->HandleKeyCommand(message))
            return true;
    return false;
}

// Adds the item to the list and installs it if the group is in a menu. The item must not belong to
// another group, since its old link is overwritten without being undone. An index past the end
// appends.
void CGroupItem::Insert(unsigned int index, CMenuItem* item)
{
    if (!item)
        return;
    index = std::min(index, ItemCount());
    items_.insert(items_.begin() + index, item);
    // List and link have to be in place before Install, which works out the position from both.
    item->SetGroup(this);
    item->Install();
}

CMenuItem* CGroupItem::Remove(CMenuItem* item)
{
    const unsigned int index = IndexOf(item);
    return index < ItemCount() ? RemoveIndex(index) : nullptr;
}

// The item is not deleted; it belongs to the caller afterwards.
CMenuItem* CGroupItem::RemoveIndex(unsigned int index)
{
    if (index >= ItemCount())
        return nullptr;
    CMenuItem* item = items_[index];
    // Uninstalling comes first, because it needs the group link and the item's place in the list
    // to find the native entries.
    item->Uninstall();
    item->SetGroup(nullptr);
    // The index is looked up anew instead of reusing the argument, so the right element goes even
    // if the list changed during Uninstall.
    items_.erase(items_.begin() + IndexOf(item));
    return item;
}

void CGroupItem::RemoveAll()
{
    while (!items_.empty())
        RemoveIndex(ItemCount() - 1);
}

void CGroupItem::DisposeItem(CMenuItem* item)
{
    // For an item that is not in this group Remove returns null, so nothing is deleted.
    delete Remove(item);
}
void CGroupItem::DisposeIndex(unsigned int index)
{
    delete RemoveIndex(index);
}

void CGroupItem::DisposeAll()
{
    // RemoveIndex clears the group link before the delete, so the child's destructor does not call
    // Remove on this group again.
    while (!items_.empty())
        delete RemoveIndex(ItemCount() - 1);
}

// An unknown or null item gives ItemCount(), which RemoveIndex and Remove take as "not found".
unsigned int CGroupItem::IndexOf(const CMenuItem* item) const
{
    if (!item)
        return ItemCount();
    const auto it = std::find(items_.begin(), items_.end(), item);
    return unsigned(it - items_.begin());
}

// Sums the positions taken by the children before the item: with totals of 1, 3 and 1, the third
// child starts at offset 4. For an item that is not in the group the result is the whole total.
unsigned int CGroupItem::OffsetTo(const CMenuItem* item) const
{
    unsigned int offset = 0;
    for (const CMenuItem* each : items_) {
        if (each == item)
            break;
        offset += each->ItemTotal();
    }
    return offset;
}

unsigned int CGroupItem::PositionOf(const CMenuItem* item) const
{
    // GetPosition climbs through the parent groups up to the menu, which reports 0. A group at
    // position 2 thus places a child with offset 3 at position 5.
    return GetPosition() + OffsetTo(item);
}

void CGroupItem::DetachAndRemoveAll()
{
    Detach();
    RemoveAll();
}

void CGroupItem::DetachAndDisposeAll()
{
    // Detaching first takes the group's entries out of the native menu in one pass; the children
    // are then deleted without a menu to update.
    Detach();
    DisposeAll();
}

} // namespace Kalvex
