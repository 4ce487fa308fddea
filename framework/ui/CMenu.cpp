/*
 * Gives a framework menu its native partner and keeps title, enabled state and entries of the two
 * in step. The constructors store their state first and then call CreateOSMenu, which links the
 * pair through a raw back pointer that has to be cleared before the framework menu goes. When the
 * native menu is about to show, MenuNeedsUpdate runs Update: the receiver prepares, UpdateAt asks
 * it about the menu and its items, and defaults fill in what it left unanswered. Popup does the
 * same under a temporary receiver. The count of open menus and the current pop-up are static and
 * so shared by all menus.
 */
#include "framework/ui/CMenu.h"

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessenger.h"
#include "framework/foundation/CSystemError.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/system/MainScreen.h"
#include "platform/ui/Window.h"

namespace Kalvex {

// Given in this order when the framework is loaded.
const CMenuID kMenu_Apple("kalvex/menu/apple");
const CMenuID kMenu_File("kalvex/menu/file");
const CMenuID kMenu_Edit("kalvex/menu/edit");
const CMenuID kMenu_View("kalvex/menu/view");
const CMenuID kMenu_Window("kalvex/menu/window");
const CMenuID kMenu_Help("kalvex/menu/help");
const CItemID kItem_AppleItems("kalvex/item/appleItems");
const CItemID kCmnd_About("kalvex/command/about");
const CItemID kCmnd_Help("kalvex/command/help");
const CItemID kCmnd_New("kalvex/command/new");
const CItemID kCmnd_Open("kalvex/command/open");
const CItemID kCmnd_Close("kalvex/command/close");
const CItemID kCmnd_Save("kalvex/command/save");
const CItemID kCmnd_SaveAs("kalvex/command/saveAs");
const CItemID kCmnd_SaveCopyAs("kalvex/command/saveCopyAs");
const CItemID kCmnd_Revert("kalvex/command/revert");
const CItemID kCmnd_Print("kalvex/command/print");
const CItemID kCmnd_PageSetup("kalvex/command/pageSetup");
const CItemID kCmnd_Quit("kalvex/command/quit");
const CItemID kCmnd_Undo("kalvex/command/undo");
const CItemID kCmnd_Redo("kalvex/command/redo");
const CItemID kCmnd_UndoRedo("kalvex/command/undoRedo");
const CItemID kCmnd_StepBackward("kalvex/command/stepBackward");
const CItemID kCmnd_StepForward("kalvex/command/stepForward");
const CItemID kCmnd_Cut("kalvex/command/cut");
const CItemID kCmnd_Copy("kalvex/command/copy");
const CItemID kCmnd_Paste("kalvex/command/paste");
const CItemID kCmnd_Clear("kalvex/command/clear");
const CItemID kCmnd_SelectAll("kalvex/command/selectAll");
const CItemID kCmnd_SelectNone("kalvex/command/selectNone");
const CItemID kCmnd_Preferences("kalvex/command/preferences");

namespace {

// Translates the flags a caller passes into the menu's own bits: 1, 2 and 4 keep their value, 16
// becomes kEnabledByDefault (8) and 64 becomes kKeepAccelerator (32). Passing 4 | 16 = 20
// therefore stores 4 | 8 = 12. Other bits are dropped, so kSetDuringUpdate cannot be set from
// outside this way.
unsigned int MenuFlags(unsigned int flags)
{
    unsigned int out = flags & (1 | 2 | 4);
    if (flags & 16)
        out |= CMenu::kEnabledByDefault;
    if (flags & 64)
        out |= CMenu::kKeepAccelerator;
    return out;
}

// Converts tokens in a copy, so the caller's string stays as it was.
CString Resolved(const CString& text)
{
    CString copy(text);
    copy.ConvertTokstring();
    return copy;
}

} // namespace

std::u16string ToOSString(const CString& text)
{
    if (text.IsEmpty())
        return std::u16string();
    // One unit per byte of the text plus a spare: 5 bytes give a buffer of 6 units. The returned
    // count, not the buffer's size, decides the length of the result.
    std::vector<unsigned short> buffer(text.Bytes() + 1);
    const unsigned int n = text.GetUTF16(buffer.data(), int(buffer.size()));
    // This count marks a failed conversion and yields an empty string; used as a length it would
    // run far past the buffer.
    if (n == 0xFFFFFFFFu)
        return std::u16string();
    return std::u16string(buffer.begin(), buffer.begin() + n);
}

// --- OrthelionCocoaMenu

bool OrthelionCocoaMenu::PerformActionForItemAtIndex(int index)
{
    return Native::Menu::PerformActionForItemAtIndex(index);
}

void OrthelionCocoaMenu::MenuNeedsUpdate(Native::Menu& menu)
{
    if (&menu != this || !menu_)
        return;
    GuardedCall([&] {
        if (menu_)
            menu_->Update(false, false);
    });
}

void OrthelionCocoaMenu::MenuWillOpen(Native::Menu&)
{
    // MenuDidClose has to balance this, because the menuOpen hook set in CreateOSMenu takes a
    // count above 0 to mean that a menu is open.
    ++CMenu::gOpenedMenuCount;
}
void OrthelionCocoaMenu::MenuDidClose(Native::Menu&)
{
    --CMenu::gOpenedMenuCount;
}

// --- CMenu

CMenu::CMenu(CMenuID id, unsigned int flags) : flags_(MenuFlags(flags)), menuID_(id)
{
    CreateOSMenu();
}

CMenu::CMenu(CMessenger* receiver, CMenuID id, unsigned int flags)
    : receiver_(receiver), flags_(MenuFlags(flags)), menuID_(id)
{
    CreateOSMenu();
}

CMenu::CMenu(const CString& title, CMenuID id, unsigned int flags)
    : flags_(MenuFlags(flags)), title_(Resolved(title)), menuID_(id)
{
    CreateOSMenu();
}

CMenu::CMenu(CMessenger* receiver, const CString& title, CMenuID id, unsigned int flags)
    : receiver_(receiver), flags_(MenuFlags(flags)), title_(Resolved(title)), menuID_(id)
{
    CreateOSMenu();
}

CMenu::CMenu(CMenuBar* bar, const CString& title, CMenuID id, unsigned int flags)
    : flags_(MenuFlags(flags)), title_(Resolved(title)), menuID_(id)
{
    CreateOSMenu();
    if (!bar)
        return;
    try {
        bar->Append(this);
    } catch (...) {
        // A constructor that throws never reaches ~CMenu, so the back pointer is cleared here in
        // case a title entry already holds the native menu.
        DisposeOSMenu();
        throw;
    }
}

CMenu::~CMenu()
{
    // A bar's title entry may still hold the native menu: it must not reach this one.
    if (osMenu_) {
        osMenu_->setMenu(nullptr);
        osMenu_->SetDelegate(nullptr);
    }
    // The items go while this object is still a CMenu and osMenu_ still exists, since their
    // removal finds the native menu through GetMenu. In ~CGroupItem virtual calls no longer reach
    // this class.
    DetachAndDisposeAll();
    DisposeOSMenu();
}

void CMenu::InitItemFlags(unsigned int flags)
{
    constexpr unsigned int kMapped = kNoUpdate | kNoDefaults | kEnabled | kEnabledByDefault | kKeepAccelerator;
    // The mapped bits are replaced as a set: a flag missing from the argument is switched off.
    // kSetDuringUpdate lies outside the mask and survives.
    flags_ = CFlags<unsigned int>((flags_.Value() & ~kMapped) | MenuFlags(flags));
}

void CMenu::CreateOSMenu()
{
    CString title(title_);
    if (!flags_.IsSet(kKeepAccelerator))
        title.RemoveAccelerator();
    osMenu_ = std::make_shared<OrthelionCocoaMenu>(ToOSString(title));
    RSThrowNull(osMenu_.get());
    osMenu_->setMenu(this);
    osMenu_->SetDelegate(osMenu_.get());
    // The framework decides the enabled states through SetItemEnabled and SetEnabled, so the
    // native menu must not work them out itself.
    osMenu_->SetAutoenablesItems(false);
    CProcess::Hooks& hooks = CProcess::GetHooks();
    // The first menu installs the hook; it reads the static count, so it answers for later menus
    // too.
    if (!hooks.menuOpen)
        hooks.menuOpen = [] { return CMenu::gOpenedMenuCount > 0; };
    SetEnabled(IsEnabled());
}

void CMenu::DisposeOSMenu()
{
    if (osMenu_) {
        osMenu_->setMenu(nullptr);
        osMenu_->SetDelegate(nullptr);
    }
    osMenu_.reset();
}

Native::Menu* CMenu::GetOSMenu() const
{
    return osMenu_.get();
}
std::shared_ptr<Native::Menu> CMenu::GetSharedOSMenu() const
{
    return osMenu_;
}

CMessenger* CMenu::GetReceiver() const
{
    if (receiver_)
        return receiver_;
    if (bar_)
        if (CMessenger* receiver = bar_->GetReceiver())
            return receiver;
    return CMessenger::Bullseye();
}

CMessenger* CMenu::SetReceiver(CMessenger* receiver)
{
    CMessenger* previous = receiver_;
    receiver_ = receiver;
    return previous;
}

void CMenu::Detach()
{
    if (bar_) {
        CMenuBar* bar = bar_;
        // The link is cleared before the call, so the menu no longer points to the bar while the
        // bar drops it from its list.
        bar_ = nullptr;
        bar->Remove(this);
    }
    CMenuItem::Detach();
}

CMenu* CMenu::LocateMenu(CMenuID id)
{
    if (id == menuID_)
        return this;
    return CGroupItem::LocateMenu(id);
}

// Passes a change on to the native entries. Separators stay disabled, and entries that answer
// SetEnableItem combine the new value with their item's own state, so enabling the menu does not
// enable an item that is itself disabled.
void CMenu::SetEnabled(bool on, CMenu*, unsigned int)
{
    if (on != IsEnabled()) {
        flags_.Set(kEnabled, on);
        if (osMenu_)
            for (int i = 0; i < osMenu_->NumberOfItems(); ++i) {
                Native::MenuItem* entry = osMenu_->ItemAtIndex(i);
                if (entry->IsSeparator())
                    entry->SetEnabled(false);
                else if (entry->AnswersEnableItem())
                    entry->SetEnableItem(on);
            }
        if (bar_)
            bar_->MenuEnableChanged(this);
    }
    // Set even when the value did not change: UpdateAt needs to know that a handler answered, not
    // that it altered something.
    flags_.Set(kSetDuringUpdate);
}

void CMenu::SetText(const CString& text, CMenu*, unsigned int)
{
    // Tokens are converted before the comparison, because title_ holds converted text; comparing
    // the raw text could report a change where there is none.
    const CString resolved = Resolved(text);
    if (resolved == title_)
        return;
    title_ = resolved;
    InstallTitle();
}

void CMenu::InstallTitle()
{
    if (osMenu_) {
        // An empty title becomes a single space in the native menu. A title made of the single
        // character with code 20 leaves the native title alone, and the bar is still told about
        // the change.
        if (title_.IsEmpty()) {
            osMenu_->SetTitle(u" ");
        } else if (!(title_.Count() == 1 && ToOSString(title_) == std::u16string(1, char16_t(20)))) {
            CString copy(title_);
            if (!flags_.IsSet(kKeepAccelerator))
                copy.RemoveAccelerator();
            osMenu_->SetTitle(ToOSString(copy));
        }
    }
    if (bar_)
        bar_->MenuTitleChanged(this);
}

// The position counts native entries from the top of this menu, as handed down by the item walks.
// A position without an entry changes nothing here, but the bar is redrawn all the same.
void CMenu::SetItemEnabled(unsigned int position, bool on)
{
    if (osMenu_)
        if (Native::MenuItem* entry = osMenu_->ItemAtIndex(int(position)))
            entry->SetEnabled(on);
    if (bar_)
        bar_->MenuEnableChanged(this);
}

void CMenu::SetItemChecked(unsigned int position, bool on)
{
    if (osMenu_)
        if (Native::MenuItem* entry = osMenu_->ItemAtIndex(int(position)))
            entry->SetState(on ? 1 : 0);
}

void CMenu::SetItemText(unsigned int position, const CString& text)
{
    if (osMenu_)
        if (Native::MenuItem* entry = osMenu_->ItemAtIndex(int(position)))
            entry->SetTitle(ToOSString(text));
}

// Unlike UpdateAt, this applies the default without looking at kSetDuringUpdate, since no receiver
// has been asked.
unsigned int CMenu::DefaultsAt(CMenu& menu, unsigned int position)
{
    if (UsesDefaults())
        SetEnabled(IsEnabledByDefault(), &menu, position);
    return CGroupItem::DefaultsAt(menu, position);
}

void CMenu::Update(bool keysOnly, bool menusOnly)
{
    CMessenger* receiver = GetReceiver();
    if (!menusOnly && receiver)
        receiver->PropagateMenuPrepare(this, keysOnly);
    // Looked up a second time because PropagateMenuPrepare may have changed the receiver; the
    // items are then asked through the current one.
    receiver = GetReceiver();
    if (receiver)
        UpdateAt(*receiver, *this, 0, keysOnly, menusOnly);
    else
        DefaultsAt(*this, 0);
}

unsigned int CMenu::UpdateAt(CMessenger& receiver, CMenu& menu, unsigned int position, bool keysOnly, bool menusOnly)
{
    if (DoesUpdate()) {
        // The mark is cleared just before the receiver is asked, so that afterwards it tells
        // whether the handler called SetEnabled. If not, the default applies: without
        // kEnabledByDefault, an unanswered menu becomes disabled. The items follow through
        // CGroupItem, which skips them when menusOnly is set.
        flags_.Clear(kSetDuringUpdate);
        receiver.ReceiveMenu(CMenuMessage(CItemID::FromValue(menuID_.GetValue()), this, &menu, position, keysOnly));
    }
    if (UsesDefaults() && !flags_.IsSet(kSetDuringUpdate))
        SetEnabled(IsEnabledByDefault(), &menu, position);
    return CGroupItem::UpdateAt(receiver, menu, position, keysOnly, menusOnly);
}

void CMenu::Popup(CMessenger* receiver, const CMouseClick& click, double, double, double (*)(double))
{
    if (!receiver)
        receiver = CMessenger::Bullseye();
    CMessenger* previous = SetReceiver(receiver);
    CMenu* previousPopup = gPopup;
    gPopup = this;
    // Puts the former receiver and pop-up back on each way out, including the early return and an
    // exception. Saving the former values also lets one pop-up run inside another.
    struct Restore {
        CMenu& menu;
        CMessenger* receiver;
        CMenu* popup;
        ~Restore()
        {
            menu.SetReceiver(receiver);
            gPopup = popup;
        }
    } restore{*this, previous, previousPopup};

    auto* window = static_cast<Native::Window*>(receiver ? receiver->OSWindowTarget() : nullptr);
    const CPointD& global = click.GetPosition();
    // The click's vertical value grows downwards and the native one upwards, so it is subtracted
    // from the screen height: with a height of 1000 and a click at 300, the menu opens at 1000 -
    // (300 + 4) = 696.
    const Native::Point screen{global.h, Native::MainScreenHeight() - (global.v + kPopupDrop)};
    // Without a window the menu pops up over a hidden one at the screen's origin.
    std::unique_ptr<Native::Window> stand;
    if (!window) {
        stand = std::make_unique<Native::Window>(Native::Rect{{0, 0}, {1, 1}});
        window = stand.get();
    }
    const Native::Point base = window->ConvertScreenToBase(screen);
    Update(false, false);
    // This local reference is taken after the update and keeps the native menu alive for as long
    // as it is open.
    const std::shared_ptr<OrthelionCocoaMenu> os = osMenu_;
    if (!os)
        return;
    os->SetAllowsContextMenuPlugIns(false);
    os->PopUpContextMenu(*window, base);
}

} // namespace Kalvex
