#pragma once
// Native menus as models: entries with titles, key equivalents, states, actions and
// submenus, a delegate told before a menu shows and when it opens and closes, the
// application's main menu (Linux shows no global bar, so it only matches key
// equivalents), and contextual popups drawn in a plain look and tracked with the
// mouse and keys. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Native {

class GraphicsContext;
class Menu;
class Window;

// Key-equivalent modifier mask bits.
enum KeyEquivalentModifier : unsigned {
    kKeyEquivalentShift = 1u << 17,
    kKeyEquivalentControl = 1u << 18,
    kKeyEquivalentOption = 1u << 19,
    kKeyEquivalentCommand = 1u << 20,
    kKeyEquivalentFunctionKey = 1u << 23,
};

class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    using Action = std::function<void(MenuItem&)>;

    MenuItem(std::u16string title, Action action, std::u16string keyEquivalent);
    virtual ~MenuItem();
    static std::shared_ptr<MenuItem> Separator();

    bool IsSeparator() const { return separator_; }
    const std::u16string& Title() const { return title_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    bool IsBoldTitle() const { return bold_; }
    void SetBoldTitle(bool on) { bold_ = on; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // 1 on, 0 off.
    int State() const { return state_; }
    void SetState(int state) { state_ = state; }
    const std::u16string& KeyEquivalent() const { return key_; }
    void SetKeyEquivalent(std::u16string key) { key_ = std::move(key); }
    unsigned KeyEquivalentModifierMask() const { return keyMask_; }
    void SetKeyEquivalentModifierMask(unsigned mask) { keyMask_ = mask; }
    const Action& GetAction() const { return action_; }
    void SetAction(Action action) { action_ = std::move(action); }
    // Premultiplied 0xAARRGGBB pixels, the top row first; empty for none.
    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };
    const Image& GetImage() const { return image_; }
    void SetImage(Image image) { image_ = std::move(image); }
    // Entries that answer the framework's enable message (its text items) override it.
    virtual bool AnswersEnableItem() const { return false; }
    virtual void SetEnableItem(bool) {}

    const std::shared_ptr<Menu>& Submenu() const { return submenu_; }
    Menu* ParentMenu() const { return parent_; }

private:
    friend class Menu;
    std::u16string title_;
    Action action_;
    std::u16string key_;
    unsigned keyMask_ = kKeyEquivalentCommand;
    bool separator_ = false;
    bool enabled_ = true;
    bool bold_ = false;
    int state_ = 0;
    Image image_;
    std::shared_ptr<Menu> submenu_;
    Menu* parent_ = nullptr;
};

class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void MenuNeedsUpdate(Menu&) {}
    virtual void MenuWillOpen(Menu&) {}
    virtual void MenuDidClose(Menu&) {}
};

class Menu : public std::enable_shared_from_this<Menu> {
public:
    explicit Menu(std::u16string title);
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::u16string& Title() const { return title_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }

    int NumberOfItems() const { return int(items_.size()); }
    // Null out of range.
    MenuItem* ItemAtIndex(int index) const;
    std::shared_ptr<MenuItem> SharedItemAtIndex(int index) const;
    int IndexOfItem(const MenuItem* item) const;
    // An index past the end appends; a negative one inserts first. An entry already in
    // a menu is not inserted again.
    void InsertItem(std::shared_ptr<MenuItem> item, int index);
    void AddItem(std::shared_ptr<MenuItem> item) { InsertItem(std::move(item), NumberOfItems()); }
    MenuItem& InsertItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string key, int index);
    void RemoveItemAtIndex(int index);
    void RemoveAllItems();
    // The menu leaves the entry that showed it, if any; a null menu clears the entry's.
    void SetSubmenu(std::shared_ptr<Menu> submenu, MenuItem& item);
    void SetSupermenu(Menu* menu);
    Menu* Supermenu() const { return supermenu_; }

    bool AutoenablesItems() const { return autoenables_; }
    void SetAutoenablesItems(bool on) { autoenables_ = on; }
    bool AllowsContextMenuPlugIns() const { return plugIns_; }
    void SetAllowsContextMenuPlugIns(bool on) { plugIns_ = on; }
    // Not retained: the delegate clears itself before it goes.
    MenuDelegate* Delegate() const { return delegate_; }
    void SetDelegate(MenuDelegate* delegate) { delegate_ = delegate; }

    // Tells the delegate the menu is about to be shown or searched.
    void Update();
    // Updates, then finds an enabled entry whose key equivalent (compared without case)
    // and modifier mask match the key event, here or in a submenu, and performs it. With
    // Shift held the character the key types without Shift matches too.
    virtual bool PerformKeyEquivalent(const Event& event);
    // Runs the entry's action; false when it has none.
    virtual bool PerformActionForItemAtIndex(int index);
    // The entry whose key equivalent the event matches, without updating or performing.
    MenuItem* ItemMatchingKeyEquivalent(const Event& event) const;

    // Shows the menu at the point (the window's base coordinates) over the window and
    // tracks it until an entry is chosen or it is dismissed; the chosen entry's action
    // runs after the menu has closed. Answers the chosen index, -1 when dismissed.
    int PopUpContextMenu(Window& window, Point where);

    // The test's stand-in for the user while a popup is up: answers the index to
    // choose, or -1 to dismiss. Set, it replaces tracking on both back ends.
    using PopupChooser = std::function<int(Menu& menu, Window& window, Point where)>;
    static void SetPopupChooser(PopupChooser chooser);

    // Entry geometry of a popup in a plain look: the mark's column on the left, then
    // the title, a gap and the key equivalent's label flush right.
    static constexpr double kItemHeight = 18, kSeparatorHeight = 8;
    static constexpr double kMarkColumn = 18, kKeyGap = 24, kRightMargin = 12, kMinimumPopupWidth = 40;
    // As wide as the widest entry's mark column, title, gap, key label and margin; as
    // high as the entries with a border of 4 above and below.
    double PopupWidth() const;
    double PopupHeight() const;
    // The popup's picture in its base coordinates (y up), the entry at the index lit.
    void DrawPopup(GraphicsContext& context, int highlighted) const;
    // How an entry's key equivalent reads here: the modifiers as this platform names
    // them (Ctrl for Command, Alt for Option, Super for Control), then the key, as
    // "Shift+Ctrl+E"; empty for an entry without one.
    static std::u16string KeyEquivalentLabel(const MenuItem& item);

private:
    friend class MenuItem;
    void WillOpen();
    void DidClose();
    int TrackPopup(Window& window, Point where);

    std::u16string title_;
    std::vector<std::shared_ptr<MenuItem>> items_;
    Menu* supermenu_ = nullptr;
    MenuDelegate* delegate_ = nullptr;
    bool autoenables_ = true;
    bool plugIns_ = true;
};

// UTF-16 text as UTF-8; unpaired surrogates become U+FFFD.
std::string ToUTF8(const std::u16string& text);

// The application's main menu and application menu (models on this platform).
std::shared_ptr<Menu> MainMenu();
void SetMainMenu(std::shared_ptr<Menu> menu);
std::shared_ptr<Menu> AppleMenu();
void SetAppleMenu(std::shared_ptr<Menu> menu);
std::shared_ptr<Menu> ServicesMenu();
void SetServicesMenu(std::shared_ptr<Menu> menu);
// Where a key-down that the key window leaves unhandled goes: the main menu's key
// equivalents; false when there is no main menu or nothing matched.
bool PerformMainMenuKeyEquivalent(const Event& event);

// The application-level actions that the application menu's entries send.
struct ApplicationActions {
    std::function<void()> quit; // "Quit": the process's own quit handling
};
ApplicationActions& GetApplicationActions();
// Services, Hide, Hide Others and Show All: inert here.
void HideApplication();
void HideOtherApplications();
void UnhideAllApplications();

} // namespace Native
