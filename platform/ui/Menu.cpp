/*
 * Keeps menus as trees of entries and runs them in two ways. A key-down walks the tree from the
 * main menu, each menu calling its delegate's update before its entries are compared, and the
 * first match decides. A popup is updated, announced, measured and tracked in a nested event loop;
 * the choice comes back as an index, and its action runs after the delegate has heard of the
 * close. Menus own entries and entries own submenus, while the links upwards are plain pointers.
 * Measuring, drawing and hit testing repeat the same heights and margins, so they have to change
 * together.
 */
#include "platform/ui/Menu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyTable.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

// How often a tracked popup looks whether its window and the application's activity
// still hold, in seconds.
constexpr double kLookAgain = 0.25;

std::shared_ptr<Menu>& MainMenuSlot()
{
    // Allocated once and not freed, so the slot stays usable while other static objects are
    // destroyed at exit; the two slots below work alike.
    static auto* slot = new std::shared_ptr<Menu>;
    return *slot;
}
std::shared_ptr<Menu>& AppleMenuSlot()
{
    static auto* slot = new std::shared_ptr<Menu>;
    return *slot;
}
std::shared_ptr<Menu>& ServicesMenuSlot()
{
    static auto* slot = new std::shared_ptr<Menu>;
    return *slot;
}
// Empty until SetPopupChooser fills it; PopUpContextMenu tests for that and then tracks the popup
// itself.
Menu::PopupChooser& Chooser()
{
    static auto* chooser = new Menu::PopupChooser;
    return *chooser;
}

// Folds ASCII letters alone; an accented capital comes back unchanged and so differs from its
// small form.
char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// The key-equivalent mask of an event's modifier flags.
unsigned EventKeyMask(unsigned modifiers)
{
    // Events and entries use separate flag sets, so each flag is carried over by hand; event flags
    // not named here drop out of the comparison.
    unsigned mask = 0;
    if (modifiers & kShiftKey)
        mask |= kKeyEquivalentShift;
    if (modifiers & kControlKey)
        mask |= kKeyEquivalentControl;
    if (modifiers & kOptionKey)
        mask |= kKeyEquivalentOption;
    if (modifiers & kCommandKey)
        mask |= kKeyEquivalentCommand;
    return mask;
}

// The function-key bit is left out because EventKeyMask does not produce it: an entry that carries
// it can still match.
constexpr unsigned kComparedMask =
    kKeyEquivalentShift | kKeyEquivalentControl | kKeyEquivalentOption | kKeyEquivalentCommand;

// Whether the key event is the entry's key equivalent: the same modifiers, and the
// character its key types (without case), or with Shift held the character the key
// types without it, so that Shift-0, which types ")", is Command-Shift-"0".
bool MatchesKeyEquivalent(const MenuItem& item, const Event& event)
{
    // An entry with a submenu opens rather than acts, and an equivalent must be exactly one UTF-16
    // unit, so an empty one matches nothing.
    if (item.IsSeparator() || item.Submenu() || item.KeyEquivalent().size() != 1)
        return false;
    if ((item.KeyEquivalentModifierMask() & kComparedMask) != EventKeyMask(event.modifiers))
        return false;
    const char16_t key = Lower(item.KeyEquivalent()[0]);
    const std::u16string& chars =
        event.charactersIgnoringModifiers.empty() ? event.characters : event.charactersIgnoringModifiers;
    if (chars.size() == 1 && Lower(chars[0]) == key)
        return true;
    // The masks were found equal above, so with Shift held the entry itself asks for Shift.
    // Lowering ")" cannot give "0", which is why the unshifted character of the key is looked up.
    return (event.modifiers & kShiftKey) && UnshiftedCharacterForKey(event.keyCode) == key;
}

// Widens byte by byte, which is right for 7-bit text such as the digits it is given here.
std::u16string Ascii(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The name of a key-equivalent character: letters upper-cased, the platform's
// function-key characters and the control characters by name.
std::u16string KeyName(char16_t c)
{
    // The range is contiguous, so the number follows from the offset: 0xF70F is 11 past 0xF704 and
    // reads "F12".
    if (c >= 0xF704 && c <= 0xF726) // F1 to F35
        return u"F" + Ascii(std::to_string(int(c) - 0xF704 + 1).c_str());
    switch (c) {
    case 0xF700:
        return u"Up";
    case 0xF701:
        return u"Down";
    case 0xF702:
        return u"Left";
    case 0xF703:
        return u"Right";
    case 0xF727:
        return u"Insert";
    case 0xF728:
    case 0x7F:
        return u"Delete";
    case 0xF729:
        return u"Home";
    case 0xF72B:
        return u"End";
    case 0xF72C:
        return u"Page Up";
    case 0xF72D:
        return u"Page Down";
    case 0x08:
        return u"Backspace";
    case 0x09:
        return u"Tab";
    case 0x0D:
    case 0x03:
        return u"Return";
    case 0x1B:
        return u"Escape";
    case u' ':
        return u"Space";
    default:
        break;
    }
    // What has no name stands for itself: "e" reads "E", while "," stays as it is.
    return std::u16string(1, c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c);
}

// An entry's picture stands after the mark's column, 16 points square and 4 from the title.
double ImageRoom(const MenuItem& item)
{
    return item.GetImage().width > 0 && item.GetImage().height > 0 ? 20 : 0;
}

void DrawEntryImage(GraphicsContext& g, const MenuItem::Image& picture, double x, double y, double h)
{
    const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != count)
        return;
    // Words 0xAARRGGBB become the bytes A, R, G, B of the image's layout.
    auto bytes = std::make_shared<std::vector<unsigned char>>(count * 4);
    // The shifts run 24, 16, 8, 0, so 0x80402010 is stored as 80, 40, 20, 10 whatever the byte
    // order of the machine.
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            (*bytes)[i * 4 + std::size_t(k)] = static_cast<unsigned char>(picture.pixels[i] >> (24 - 8 * k));
    // The last argument shares ownership of the vector while pointing at its bytes, so the pixels
    // live as long as the image holds on to it, not just until this function returns.
    const auto image = Image::Make(bytes->data(), bytes->size(), picture.width, picture.height, 8, 32,
                                   std::size_t(picture.width) * 4, ColorSpace::RGB, AlphaInfo::PremultipliedFirst, true,
                                   std::shared_ptr<const void>(bytes, bytes->data()));
    // The 16-point square is centred in the row: 1 point stays free above and below in a row of
    // 18.
    if (image)
        g.DrawImage({{x, y + (h - 16) / 2}, {16, 16}}, *image);
}

// Shared by PopupWidth and DrawPopup, so that a bold title is measured in the font it is drawn in.
std::shared_ptr<const Font> EntryFont(const MenuItem& item)
{
    return item.IsBoldTitle() ? Font::BoldSystemFontOfSize(Font::SystemFontSize()) : Font::MenuFontOfSize(0);
}

} // namespace

std::u16string Menu::KeyEquivalentLabel(const MenuItem& item)
{
    if (item.IsSeparator() || item.KeyEquivalent().size() != 1)
        return {};
    const unsigned mask = item.KeyEquivalentModifierMask();
    std::u16string label;
    // The order of this table is the order in the label: Shift and Command with "e" give
    // "Shift+Ctrl+E". The function-key bit has no name here and is not shown.
    const struct {
        unsigned bit;
        const char16_t* name;
    } modifiers[] = {{kKeyEquivalentShift, u"Shift+"},
                     {kKeyEquivalentCommand, u"Ctrl+"},
                     {kKeyEquivalentOption, u"Alt+"},
                     {kKeyEquivalentControl, u"Super+"}};
    for (const auto& m : modifiers)
        if (mask & m.bit)
            label += m.name;
    return label + KeyName(item.KeyEquivalent()[0]);
}

double Menu::PopupWidth() const
{
    double widest = kMinimumPopupWidth;
    for (const auto& item : items_) {
        if (item->separator_)
            continue;
        // A title 50 wide with a label 30 wide needs 18 + 50 + 24 + 30 + 12 = 134. DrawPopup
        // divides the width by the same constants.
        double w =
            kMarkColumn + ImageRoom(*item) + GraphicsContext::TextSize(ToUTF8(item->title_), *EntryFont(*item)).width;
        const std::u16string key = KeyEquivalentLabel(*item);
        if (!key.empty())
            w += kKeyGap + GraphicsContext::TextSize(ToUTF8(key), *Font::MenuFontOfSize(0)).width;
        // Rounded up, as a fraction cut off would leave the widest entry short of room.
        widest = std::max(widest, std::ceil(w + kRightMargin));
    }
    return widest;
}

std::string ToUTF8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned c = text[i];
        // A high surrogate followed by a low one makes one code point, and the index steps over
        // the second unit. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0
        // 9F 98 80.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

MenuItem::MenuItem(std::u16string title, Action action, std::u16string keyEquivalent)
    : title_(std::move(title)), action_(std::move(action)), key_(std::move(keyEquivalent))
{}

MenuItem::~MenuItem() = default;

// Disabled as well as marked, so code that looks at the enabled flag alone passes it over too.
std::shared_ptr<MenuItem> MenuItem::Separator()
{
    auto item = std::make_shared<MenuItem>(u"", nullptr, u"");
    item->separator_ = true;
    item->enabled_ = false;
    return item;
}

Menu::Menu(std::u16string title) : title_(std::move(title)) {}

Menu::~Menu()
{
    // Entries and submenus may outlive the menu through other owners, so their plain pointers to
    // it are cleared. A submenu that has since been given another supermenu keeps that one.
    for (auto& item : items_) {
        item->parent_ = nullptr;
        if (item->submenu_ && item->submenu_->supermenu_ == this)
            item->submenu_->supermenu_ = nullptr;
    }
}

// The pointer is borrowed: it holds while the menu or another owner keeps the entry. Code that
// runs actions takes the shared one instead.
MenuItem* Menu::ItemAtIndex(int index) const
{
    return SharedItemAtIndex(index).get();
}

std::shared_ptr<MenuItem> Menu::SharedItemAtIndex(int index) const
{
    return index >= 0 && index < NumberOfItems() ? items_[std::size_t(index)] : nullptr;
}

int Menu::IndexOfItem(const MenuItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

void Menu::InsertItem(std::shared_ptr<MenuItem> item, int index)
{
    // parent_ names a single menu, so an entry has to be removed from its menu before it can go
    // into another; until then the call does nothing.
    if (!item || item->parent_)
        return;
    index = std::clamp(index, 0, NumberOfItems());
    item->parent_ = this;
    items_.insert(items_.begin() + index, std::move(item));
}

MenuItem& Menu::InsertItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string key, int index)
{
    auto item = std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(key));
    // Taken before the move empties the pointer. The entry is new and has no parent, so the
    // insertion goes through and the menu keeps the reference valid until the entry is removed.
    MenuItem& ref = *item;
    InsertItem(std::move(item), index);
    return ref;
}

void Menu::RemoveItemAtIndex(int index)
{
    if (index < 0 || index >= NumberOfItems())
        return;
    // Cleared before the erase, which may destroy the entry; an entry someone else still holds can
    // then be inserted again.
    items_[std::size_t(index)]->parent_ = nullptr;
    items_.erase(items_.begin() + index);
}

void Menu::RemoveAllItems()
{
    while (!items_.empty())
        RemoveItemAtIndex(NumberOfItems() - 1);
}

void Menu::SetSubmenu(std::shared_ptr<Menu> submenu, MenuItem& item)
{
    // The old submenu is let go before the new one is set, so giving an entry the submenu it
    // already has ends with the link in place.
    if (item.submenu_ && item.submenu_->supermenu_ == this)
        item.submenu_->supermenu_ = nullptr;
    item.submenu_ = std::move(submenu);
    if (item.submenu_)
        item.submenu_->supermenu_ = this;
}

void Menu::SetSupermenu(Menu* menu)
{
    if (supermenu_ && !menu)
        for (auto& item : supermenu_->items_)
            if (item->submenu_.get() == this) {
                item->submenu_.reset();
                break;
            }
    supermenu_ = menu;
}

void Menu::Update()
{
    if (delegate_)
        delegate_->MenuNeedsUpdate(*this);
}

// Searches depth first in the order of the entries. Unlike PerformKeyEquivalent it also answers a
// disabled entry or one without an action.
MenuItem* Menu::ItemMatchingKeyEquivalent(const Event& event) const
{
    if (event.type != EventType::KeyDown)
        return nullptr;
    for (const auto& item : items_) {
        if (item->submenu_) {
            if (MenuItem* found = item->submenu_->ItemMatchingKeyEquivalent(event))
                return found;
            continue;
        }
        if (MatchesKeyEquivalent(*item, event))
            return item.get();
    }
    return nullptr;
}

bool Menu::PerformKeyEquivalent(const Event& event)
{
    if (event.type != EventType::KeyDown)
        return false;
    // Comes before the copy below, so that entries the delegate adds or changes now take part in
    // this search.
    Update();
    // A copy, as an action or an update may change the entries.
    const std::vector<std::shared_ptr<MenuItem>> items = items_;
    for (const auto& item : items) {
        if (item->submenu_) {
            // The submenu updates itself (through its own override) before it is searched.
            const std::shared_ptr<Menu> sub = item->submenu_;
            // The local pointer keeps the submenu alive should an action inside it take it off its
            // entry. A false answer moves on to the next entry of this menu.
            if (sub->PerformKeyEquivalent(event))
                return true;
            continue;
        }
        if (!MatchesKeyEquivalent(*item, event))
            continue;
        // The first match settles this menu: a disabled entry hides a later one with the same
        // keys. A menu above this one still goes on with its own remaining entries.
        if (!item->enabled_ || !item->action_)
            return false;
        // Copied because the action may replace itself through SetAction, which would destroy the
        // function while it runs.
        const MenuItem::Action action = item->action_;
        action(*item);
        return true;
    }
    return false;
}

// Does not look at the enabled flag; PopUpContextMenu does so before it calls. The shared pointer
// keeps the entry alive if its action removes it from the menu.
bool Menu::PerformActionForItemAtIndex(int index)
{
    const std::shared_ptr<MenuItem> item = SharedItemAtIndex(index);
    if (!item || !item->action_)
        return false;
    const MenuItem::Action action = item->action_;
    action(*item);
    return true;
}

void Menu::WillOpen()
{
    if (delegate_)
        delegate_->MenuWillOpen(*this);
}

void Menu::DidClose()
{
    if (delegate_)
        delegate_->MenuDidClose(*this);
}

void Menu::SetPopupChooser(PopupChooser chooser)
{
    Chooser() = std::move(chooser);
}

int Menu::PopUpContextMenu(Window& window, Point where)
{
    // The delegate or the action may drop the last other reference, so the menu holds itself until
    // the end. This needs a menu already owned by a shared pointer; on any other, shared_from_this
    // throws.
    const std::shared_ptr<Menu> keep = shared_from_this();
    // The delegate may change entries here and in WillOpen, so both come before the popup is
    // measured.
    Update();
    WillOpen();
    int chosen = -1;
    try {
        chosen = Chooser() ? Chooser()(*this, window, where) : TrackPopup(window, where);
    } catch (...) {
        // A delegate told of the opening also hears of the close when tracking throws.
        DidClose();
        throw;
    }
    DidClose();
    // Looked up afresh, since a chooser may answer any number and the delegate may have changed
    // the entries on closing. An index out of range gives null and counts as dismissed.
    const MenuItem* item = ItemAtIndex(chosen);
    if (!item || item->separator_ || !item->enabled_)
        return -1;
    // The result is dropped: an enabled entry without an action still counts as chosen.
    PerformActionForItemAtIndex(chosen);
    return chosen;
}

double Menu::PopupHeight() const
{
    // The 8 is the border of 4 above and below; two entries and a separator make 8 + 18 + 18 + 8 =
    // 52.
    double height = 8;
    for (const auto& item : items_)
        height += item->separator_ ? kSeparatorHeight : kItemHeight;
    return height;
}

void Menu::DrawPopup(GraphicsContext& g, int highlighted) const
{
    const double width = PopupWidth(), height = PopupHeight();
    // The grey covers the whole popup and the white leaves out one point on each side, which makes
    // the frame line. Highlights keep clear of it in the same way.
    g.SetFillColor({0.55, 0.55, 0.55, 1});
    g.FillRect({{0, 0}, {width, height}});
    g.SetFillColor(Color::White());
    g.FillRect({{1, 1}, {width - 2, height - 2}});
    double top = 4;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = *items_[i];
        const double h = item.separator_ ? kSeparatorHeight : kItemHeight;
        // Entries are counted from the top but y runs upwards. With two entries the height is 44,
        // so the first stands at 44 - 4 - 18 = 22 and the second at 4.
        const double y = height - top - h;
        top += h;
        if (item.separator_) {
            g.SetFillColor({0.8, 0.8, 0.8, 1});
            g.FillRect({{6, y + h / 2}, {width - 12, 1}});
            continue;
        }
        if (int(i) == highlighted) {
            g.SetFillColor({0.2, 0.4, 0.85, 1});
            g.FillRect({{1, y}, {width - 2, h}});
        }
        GraphicsContext::TextStyle style;
        style.font = EntryFont(item);
        // Disabled is tested first, so such an entry stays grey even if its index is the lit one.
        style.color = !item.enabled_ ? Color{0.6, 0.6, 0.6, 1}
            : int(i) == highlighted  ? Color::White()
                                     : Color::Black();
        double titleRoom = width - kRightMargin / 2 - kMarkColumn;
        const std::u16string key = KeyEquivalentLabel(item);
        if (!key.empty()) {
            GraphicsContext::TextStyle keyStyle = style;
            keyStyle.font = Font::MenuFontOfSize(0);
            const std::string text = ToUTF8(key);
            const double keyWidth = std::ceil(GraphicsContext::TextSize(text, *keyStyle.font).width);
            const double keyLeft = width - kRightMargin - keyWidth;
            g.DrawText(text, keyStyle, {{keyLeft, y}, {keyWidth + kRightMargin / 2, h}});
            // In the popup 134 wide, a label 30 wide starts at 134 - 12 - 30 = 92, leaving the
            // title 92 - 12 - 18 = 62.
            titleRoom = keyLeft - kKeyGap / 2 - kMarkColumn;
        }
        const double image = ImageRoom(item);
        if (image > 0)
            DrawEntryImage(g, item.GetImage(), kMarkColumn, y, h);
        g.DrawText(ToUTF8(item.title_), style, {{kMarkColumn + image, y}, {titleRoom - image, h}});
        // Any state but 0 shows the mark, which spans 5 to 17 and so stays inside the column of
        // 18.
        if (item.state_)
            g.DrawText("\u2713", style, {{5, y}, {12, h}});
    }
}

// Runs its own event loop until there is an answer. The popup window and the handlers that refer
// to these locals end with the call, and the owner has to last that long.
int Menu::TrackPopup(Window& owner, Point where)
{
    // Entry rectangles from the top of the popup, in its base coordinates.
    std::vector<double> tops;
    double height = 4;
    for (const auto& item : items_) {
        tops.push_back(height);
        height += item->separator_ ? kSeparatorHeight : kItemHeight;
    }
    height += 4;
    const double width = PopupWidth();
    const Point screen = owner.ConvertBaseToScreen(where);
    // Kept on the screen it opens on, as the system keeps its menus: opened near the
    // bottom edge (the zoom strip's) it rises, near the right edge it moves left, so
    // that every entry can be reached.
    Rect frame{{screen.x, screen.y - height}, {width, height}};
    ScreenInfo on;
    // Asks for the screen just below the point, where the popup would hang. If none is found the
    // frame stays as it was.
    if (Screens::ForFrame({{screen.x, screen.y - 1}, {1, 1}}, on)) {
        const Rect& v = on.visibleFrame;
        // The order decides what wins when the popup does not fit: the left edge here, the top
        // edge on the next line. With a visible area from 0 to 1000, a popup 52 high opened at y
        // 30 would start at -22 and is raised to 0.
        frame.origin.x = std::max(v.origin.x, std::min(frame.origin.x, v.origin.x + v.size.width - width));
        frame.origin.y = std::min(std::max(frame.origin.y, v.origin.y), v.origin.y + v.size.height - height);
    }
    Window popup(frame);
    popup.SetLevel(kStatusWindowLevel);
    int highlighted = -1;
    auto entryAt = [&](Point base) {
        if (base.x < 0 || base.x >= width)
            return -1;
        const double fromTop = height - base.y;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const double h = items_[i]->separator_ ? kSeparatorHeight : kItemHeight;
            // Each row owns its top edge and not its bottom one, so no point belongs to two. For
            // two entries and a separator the tops are 4, 22 and 40 and the height is 52: y 30 is
            // 22 from the top, the second entry.
            if (fromTop >= tops[i] && fromTop < tops[i] + h)
                return int(i);
        }
        return -1;
    };
    auto selectable = [&](int i) {
        // Index -1 gives a null entry, so "nothing lit" needs no test of its own.
        const MenuItem* item = ItemAtIndex(i);
        return item && !item->separator_ && item->enabled_;
    };
    // Reads the highlight when it draws, so a change of it shows after the next SetNeedsDisplay.
    popup.SetDrawHandler([&](GraphicsContext& g, const Rect&) { DrawPopup(g, highlighted); });
    popup.OrderFront();
    popup.SetNeedsDisplay();
    Application& app = Application::Shared();
    const EventMask mask = MaskOf(EventType::LeftMouseDown) | MaskOf(EventType::LeftMouseUp)
        | MaskOf(EventType::RightMouseDown) | MaskOf(EventType::RightMouseUp) | MaskOf(EventType::MouseMoved)
        | MaskOf(EventType::LeftMouseDragged) | MaskOf(EventType::RightMouseDragged) | MaskOf(EventType::KeyDown);
    // A release chooses after a move, for a press held and dragged to an entry, or after a press
    // while the popup is up, for a second click.
    bool pressed = false, moved = false;
    // The whole tracking is limited to 3600 seconds, after which it counts as dismissed.
    const double until = RunLoop::Main().Now() + 3600;
    for (;;) {
        // Clicks outside the application's windows never come: the popup also goes when
        // its window does (the window manager closed it) or the user turns to another
        // application, as the system's menus do; a stopped run ends it too.
        const double lookAgain = std::min(until, RunLoop::Main().Now() + kLookAgain);
        EventRef event = app.NextEvent(mask, lookAgain, kEventTrackingRunLoopMode, true);
        if (!event) {
            // No event before the time was up means that the run was stopped, not that the wait
            // ran out. After a full wait the popup stays while its window is visible and the
            // application active.
            if (RunLoop::Main().Now() < lookAgain || lookAgain >= until || !owner.IsVisible() || !app.IsActive())
                return -1;
            continue;
        }
        const Event& e = *event;
        if (e.type == EventType::KeyDown) {
            if (IsCancelKeyDown(e))
                return -1;
            if (e.keyCode == 36 || e.keyCode == 76)
                return selectable(highlighted) ? highlighted : -1; // Return, Enter
            if (e.keyCode == 125 || e.keyCode == 126) { // down, up
                const int step = e.keyCode == 125 ? 1 : -1;
                // Steps over separators and disabled entries and does not wrap round; when none is
                // left that way the highlight stays. From -1, Down begins at the first entry.
                for (int i = highlighted + step; i >= 0 && i < NumberOfItems(); i += step)
                    if (selectable(i)) {
                        highlighted = i;
                        break;
                    }
                popup.SetNeedsDisplay();
            }
            continue;
        }
        Point base = e.location;
        // The mouse may be over another window of the application, whose events use that window's
        // coordinates; they go through the screen into the popup's. Window number 0 is taken as
        // screen coordinates already.
        if (e.windowNumber != popup.Number()) {
            const Window* from = e.windowNumber ? app.WindowWithNumber(e.windowNumber) : nullptr;
            base = popup.ConvertScreenToBase(from ? from->ConvertBaseToScreen(e.location) : e.location);
        }
        const int at = entryAt(base);
        if (at != highlighted) {
            // Over a separator, a disabled entry or the outside nothing is lit, and this also
            // replaces a highlight set with the arrow keys.
            highlighted = selectable(at) ? at : -1;
            popup.SetNeedsDisplay();
        }
        if (IsButtonDownType(e.type)) {
            // A press off the entries dismisses; one on a separator or disabled entry leaves the
            // popup up until the release.
            if (at < 0)
                return -1;
            pressed = true;
            continue;
        }
        if (!IsButtonUpType(e.type)) {
            moved = true;
            continue;
        }
        // The release of the click that opened the popup chooses only after a move.
        if (at >= 0 && (pressed || moved))
            return selectable(at) ? at : -1;
    }
}

std::shared_ptr<Menu> MainMenu()
{
    return MainMenuSlot();
}
void SetMainMenu(std::shared_ptr<Menu> menu)
{
    MainMenuSlot() = std::move(menu);
}
std::shared_ptr<Menu> AppleMenu()
{
    return AppleMenuSlot();
}
void SetAppleMenu(std::shared_ptr<Menu> menu)
{
    AppleMenuSlot() = std::move(menu);
}
std::shared_ptr<Menu> ServicesMenu()
{
    return ServicesMenuSlot();
}
void SetServicesMenu(std::shared_ptr<Menu> menu)
{
    ServicesMenuSlot() = std::move(menu);
}

bool PerformMainMenuKeyEquivalent(const Event& event)
{
    // Held locally, as the action may set another main menu while this one is still being
    // searched.
    const std::shared_ptr<Menu> menu = MainMenuSlot();
    return menu && menu->PerformKeyEquivalent(event);
}

// The quit function is empty until someone assigns it, so a caller has to test it before calling.
ApplicationActions& GetApplicationActions()
{
    static auto* actions = new ApplicationActions;
    return *actions;
}

void HideApplication() {}
void HideOtherApplications() {}
void UnhideAllApplications() {}

} // namespace Native
