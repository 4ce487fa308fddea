// Native menus and alerts on the headless back end: key equivalents, popups tracked
// through queued events, alert answers and the beep count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeMenus : public ::testing::Test {
protected:
    void SetUp() override { app = &Application::UseHeadless(); }
    void TearDown() override
    {
        Menu::SetPopupChooser(nullptr);
        Alert::SetResponder(nullptr);
        SetMainMenu(nullptr);
        // Events taken straight from the queue leave their wake-ups behind: one pass
        // without waiting takes them, so the next test's first wait really waits.
        RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now());
    }
    // A menu of "a", a separator and "b", recording the chosen entries.
    std::shared_ptr<Menu> ABMenu()
    {
        auto menu = std::make_shared<Menu>(u"m");
        menu->InsertItemWithTitle(
            u"a", [this](MenuItem& i) { chosen.push_back(i.Title()); }, u"a", 0);
        menu->AddItem(MenuItem::Separator());
        menu->InsertItemWithTitle(
            u"b", [this](MenuItem& i) { chosen.push_back(i.Title()); }, u"b", 2);
        return menu;
    }
    void Mouse(EventType type, Point screen)
    {
        Event e;
        e.type = type;
        e.location = screen;
        app->ReceiveEvent(e);
    }
    void Key(unsigned short code, char16_t c = 0, unsigned modifiers = 0)
    {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        e.modifiers = modifiers;
        if (c)
            e.characters = e.charactersIgnoringModifiers = std::u16string(1, c);
        app->ReceiveEvent(e);
    }
    Application* app = nullptr;
    std::vector<std::u16string> chosen;
};

struct CountingDelegate : MenuDelegate {
    void MenuNeedsUpdate(Menu&) override { ++updates; }
    void MenuWillOpen(Menu&) override { ++opens; }
    void MenuDidClose(Menu&) override { ++closes; }
    int updates = 0, opens = 0, closes = 0;
};

TEST_F(NativeMenus, KeyEquivalentsMatchCharacterAndModifiersAndSkipDisabledEntries)
{
    auto bar = std::make_shared<Menu>(u"");
    auto menu = ABMenu();
    CountingDelegate delegate;
    menu->SetDelegate(&delegate);
    MenuItem& title = bar->InsertItemWithTitle(u"File", nullptr, u"", 0);
    bar->SetSubmenu(menu, title);
    SetMainMenu(bar);
    struct Case {
        std::u16string chars;
        unsigned modifiers;
        bool performed;
    } cases[] = {
        {u"a", kCommandKey, true},
        {u"A", kCommandKey, true}, // without case
        {u"a", kCommandKey | kShiftKey, false},
        {u"a", 0, false},
        {u"c", kCommandKey, false},
    };
    for (const Case& c : cases) {
        Event e;
        e.type = EventType::KeyDown;
        e.modifiers = c.modifiers;
        e.characters = e.charactersIgnoringModifiers = c.chars;
        EXPECT_EQ(PerformMainMenuKeyEquivalent(e), c.performed);
    }
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(delegate.updates, 5); // updated before each search
    menu->ItemAtIndex(0)->SetEnabled(false);
    Event e;
    e.type = EventType::KeyDown;
    e.modifiers = kCommandKey;
    e.characters = u"a";
    EXPECT_FALSE(PerformMainMenuKeyEquivalent(e));
    menu->SetDelegate(nullptr);
}

// With Shift held a key matches by the character its key types without Shift too: the
// key of "0" held with Shift types ")" and is Command-Shift-"0", not Command-")".
TEST_F(NativeMenus, AShiftedKeyAlsoMatchesTheCharacterOfItsKey)
{
    auto menu = std::make_shared<Menu>(u"View");
    const struct {
        const char16_t* key;
        unsigned mask;
    } entries[] = {{u"0", kKeyEquivalentCommand},
                   {u"0", kKeyEquivalentCommand | kKeyEquivalentShift},
                   {u")", kKeyEquivalentCommand},
                   {u"+", kKeyEquivalentCommand}};
    for (const auto& entry : entries) {
        MenuItem& item = menu->InsertItemWithTitle(
            std::u16string(entry.key) + (entry.mask & kKeyEquivalentShift ? u" shifted" : u""),
            [this](MenuItem& i) { chosen.push_back(i.Title()); }, entry.key, menu->NumberOfItems());
        item.SetKeyEquivalentModifierMask(entry.mask);
    }
    SetMainMenu(menu);
    const struct {
        unsigned short code;
        char16_t c;
        unsigned modifiers;
        const char16_t* chosen;
    } cases[] = {
        {29, u'0', kCommandKey, u"0"},
        {29, u')', kCommandKey | kShiftKey, u"0 shifted"}, // as the display gives it
        {29, u'0', kCommandKey | kShiftKey, u"0 shifted"}, // as the event player types it
        {29, u')', kCommandKey, u")"},
        {24, u'+', kCommandKey, u"+"},
        {24, u'=', kCommandKey, nullptr},
    };
    for (const auto& c : cases) {
        chosen.clear();
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = c.code;
        e.modifiers = c.modifiers;
        e.characters = e.charactersIgnoringModifiers = std::u16string(1, c.c);
        EXPECT_EQ(PerformMainMenuKeyEquivalent(e), c.chosen != nullptr) << c.code << " " << char(c.c);
        EXPECT_EQ(chosen, c.chosen ? std::vector<std::u16string>{c.chosen} : std::vector<std::u16string>{})
            << c.code << " " << char(c.c);
    }
}

TEST_F(NativeMenus, SubmenusFollowTheirEntries)
{
    Menu bar(u"");
    auto sub = std::make_shared<Menu>(u"sub");
    MenuItem& entry = bar.InsertItemWithTitle(u"Sub", nullptr, u"", 0);
    bar.SetSubmenu(sub, entry);
    EXPECT_EQ(sub->Supermenu(), &bar);
    sub->SetSupermenu(nullptr);
    EXPECT_EQ(entry.Submenu(), nullptr);
    bar.InsertItemWithTitle(u"end", nullptr, u"", 99);
    EXPECT_EQ(bar.ItemAtIndex(1)->Title(), u"end");
    bar.RemoveItemAtIndex(5);
    EXPECT_EQ(bar.NumberOfItems(), 2);
}

TEST_F(NativeMenus, APopupTracksTheMouseAndRunsTheChoiceAfterClosing)
{
    Window owner({{100, 100}, {200, 200}});
    auto menu = ABMenu();
    CountingDelegate delegate;
    menu->SetDelegate(&delegate);
    // Opened at (10, 150) in the window: its top left at (110, 250) on the screen; the
    // entries are 18 points high under a 4-point margin, the separator 8.
    const double top = 250;
    Mouse(EventType::MouseMoved, {160, top - 4 - 18 - 8 - 9});
    Mouse(EventType::LeftMouseUp, {160, top - 4 - 18 - 8 - 9});
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), 2);
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"b"}));
    EXPECT_EQ(delegate.opens, 1);
    EXPECT_EQ(delegate.closes, 1);

    Mouse(EventType::LeftMouseDown, {500, 500}); // outside: dismissed
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), -1);
    Key(125); // down to "a"
    Key(36);
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), 0);
    Key(125);
    Key(53); // Escape
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), -1);
    Key(125);
    Key(47, u'.', kCommandKey); // Command-period
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), -1);
    Key(47, u'.'); // a period alone goes by, then Return chooses
    Key(125);
    Key(36);
    EXPECT_EQ(menu->PopUpContextMenu(owner, {10, 150}), 0);
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"b", u"a", u"a"}));
    EXPECT_EQ(delegate.opens, 6);
    EXPECT_EQ(delegate.closes, 6);
    menu->SetDelegate(nullptr);
}

// A popup opened near the bottom of the screen (1440 x 900) rises until it fits, and
// near its right edge moves left: its entries are where the mouse can reach them.
TEST_F(NativeMenus, APopupStaysOnTheScreen)
{
    auto menu = std::make_shared<Menu>(u"zoom");
    for (int k = 0; k < 12; ++k)
        menu->InsertItemWithTitle(
            u"Entry " + std::u16string(1, char16_t(u'a' + k)), [this](MenuItem& i) { chosen.push_back(i.Title()); },
            u"", k);
    // 4 + 12 x 18 + 4 points high; opened 30 points above the screen's bottom edge and
    // 20 left of its right edge.
    Window owner({{1300, 20}, {120, 40}});
    const double height = 4 + 12 * 18 + 4, width = menu->PopupWidth();
    ASSERT_GT(width, 20);
    // Entry f (the sixth), where a popup lying on the screen's bottom edge and against
    // its right edge has it.
    const Point f{1440 - width / 2, height - 4 - 5 * 18 - 9};
    Mouse(EventType::MouseMoved, f);
    Mouse(EventType::LeftMouseUp, f);
    Key(53); // Escape, should the entry not be there
    EXPECT_EQ(menu->PopUpContextMenu(owner, {100, 10}), 5);
    EXPECT_EQ(chosen, (std::vector<std::u16string>{u"Entry f"}));
    RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now());
    while (app->NextEvent(kAnyEvent, RunLoop::Main().Now(), kDefaultRunLoopMode, true)) {}
}

// A popup's picture in a bitmap of its size, or of a size given, as premultiplied
// 0xAARRGGBB words, the top row first.
struct Drawn {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // The rightmost and leftmost columns between x0 and x1 in rows y0 to y1 with dark ink.
    std::pair<int, int> InkColumns(int x0, int x1, int y0, int y1) const
    {
        int left = -1, right = -1;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (((At(x, y) >> 8) & 0xFF) < 128) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
        return {left, right};
    }
};

Drawn Draw(int width, int height, const std::function<void(GraphicsContext&)>& draw)
{
    Drawn d{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    auto g = GraphicsContext::MakeBitmap(d.pixels.data(), d.pixels.size() * 4, width, height, 8, 32,
                                         std::size_t(width) * 4, ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
    draw(*g);
    g.reset();
    // The bitmap's words hold the bytes A, R, G, B in memory order.
    for (std::uint32_t& p : d.pixels) {
        const auto* b = reinterpret_cast<const unsigned char*>(&p);
        p = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    }
    return d;
}

// A popup is as wide as its widest entry with the mark's column, the key label and the
// margins, and shows every title and key label whole: the ink of each row is that of the
// title drawn alone, and the label ends inside the right margin.
TEST_F(NativeMenus, APopupIsAsWideAsItsWidestEntryAndShowsItWhole)
{
    auto menu = std::make_shared<Menu>(u"flyout");
    menu->InsertItemWithTitle(u"Show Edges", nullptr, u"h", 0);
    menu->AddItem(MenuItem::Separator());
    menu->InsertItemWithTitle(u"Render Measurements to Marrowick", nullptr, u"", 2);
    MenuItem& exporting = menu->InsertItemWithTitle(u"Export to 3DS...", nullptr, u"e", 3);
    exporting.SetKeyEquivalentModifierMask(kKeyEquivalentCommand | kKeyEquivalentShift);
    menu->ItemAtIndex(0)->SetState(1);

    EXPECT_EQ(Menu::KeyEquivalentLabel(*menu->ItemAtIndex(0)), u"Ctrl+H");
    EXPECT_EQ(Menu::KeyEquivalentLabel(exporting), u"Shift+Ctrl+E");
    EXPECT_EQ(Menu::KeyEquivalentLabel(*menu->ItemAtIndex(2)), u"");
    const auto font = Font::MenuFontOfSize(0);
    auto width = [&](const char* text) { return GraphicsContext::TextSize(text, *font).width; };
    const double expected = std::max({std::ceil(18 + width("Show Edges") + 24 + width("Ctrl+H") + 12),
                                      std::ceil(18 + width("Render Measurements to Marrowick") + 12),
                                      std::ceil(18 + width("Export to 3DS...") + 24 + width("Shift+Ctrl+E") + 12)});
    EXPECT_DOUBLE_EQ(menu->PopupWidth(), expected);
    EXPECT_GT(menu->PopupWidth(), 160) << "wider than the old fixed popup";
    EXPECT_DOUBLE_EQ(menu->PopupHeight(), 4 + 18 + 8 + 18 + 18 + 4);

    const int w = int(menu->PopupWidth()), h = int(menu->PopupHeight());
    const Drawn popup = Draw(w, h, [&](GraphicsContext& g) { menu->DrawPopup(g, -1); });
    // Rows from the top: 4 to 22, the separator, 30 to 48, 48 to 66.
    const struct {
        const char* title;
        int top;
        bool key;
    } rows[] = {
        {"Show Edges", 4, true}, {"Render Measurements to Marrowick", 30, false}, {"Export to 3DS...", 48, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        const Drawn alone = Draw(w + 400, h, [&](GraphicsContext& g) {
            g.SetFillColor(Color::White());
            g.FillRect({{0, 0}, {double(w + 400), double(h)}});
            GraphicsContext::TextStyle style;
            style.font = font;
            g.DrawText(row.title, style, {{18, double(h - row.top - 18)}, {double(w + 300), 18}});
        });
        const int titleEnd = alone.InkColumns(0, w + 400, row.top, row.top + 18).second;
        ASSERT_GT(titleEnd, 18);
        EXPECT_LT(titleEnd, w - 12) << "the title fits inside the popup";
        const auto ink = popup.InkColumns(14, w, row.top + 1, row.top + 17);
        if (row.key) {
            const auto title = popup.InkColumns(14, titleEnd + 1, row.top + 1, row.top + 17);
            EXPECT_EQ(title.second, titleEnd) << "the whole title shows";
            EXPECT_GE(ink.second, w - 12 - 3) << "the key label ends at the right margin";
            EXPECT_LE(ink.second, w - 12);
            EXPECT_GT(popup.InkColumns(titleEnd + 1, w, row.top + 1, row.top + 17).first, titleEnd + 20)
                << "a gap between title and label";
        } else {
            EXPECT_EQ(ink.second, titleEnd) << "the whole title shows";
        }
    }
}

// An entry's picture stands after the mark's column, before its title, which moves
// over by 20; the popup grows by as much.
TEST_F(NativeMenus, AnEntrysPictureStandsBeforeItsTitle)
{
    auto menu = std::make_shared<Menu>(u"m");
    MenuItem& entry = menu->InsertItemWithTitle(u"Pictured", nullptr, u"", 0);
    const double plain = menu->PopupWidth();
    MenuItem::Image red;
    red.width = red.height = 16;
    red.pixels.assign(16 * 16, 0xFFFF0000u);
    entry.SetImage(red);
    EXPECT_DOUBLE_EQ(menu->PopupWidth(), plain + 20);
    const int w = int(menu->PopupWidth()), h = int(menu->PopupHeight());
    const Drawn popup = Draw(w, h, [&](GraphicsContext& g) { menu->DrawPopup(g, -1); });
    // The entry's row is 4 to 22 from the top; the picture 16 high in its middle.
    EXPECT_EQ(popup.At(18, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(popup.At(33, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(popup.At(34, 13) & 0xFFFFFF, 0xFF0000u);
    EXPECT_GE(popup.InkColumns(34, w, 5, 21).first, 38) << "the title after the picture";
}

TEST_F(NativeMenus, APopupChooserStandsInForTheUser)
{
    Window owner({{0, 0}, {50, 50}});
    auto menu = ABMenu();
    Menu::SetPopupChooser([](Menu&, Window&, Point) { return 1; }); // the separator
    EXPECT_EQ(menu->PopUpContextMenu(owner, {1, 1}), -1);
    Menu::SetPopupChooser([](Menu&, Window&, Point) { return 0; });
    EXPECT_EQ(menu->PopUpContextMenu(owner, {1, 1}), 0);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(NativeMenus, AlertsAnswerTheButtonAndBeepsAreCounted)
{
    Alert alert;
    alert.SetMessageText(u"Save?");
    alert.AddButtonWithTitle(u"Save");
    alert.AddButtonWithTitle(u"Cancel");
    alert.AddButtonWithTitle(u"No");
    alert.SetAlertStyle(kCriticalAlertStyle);
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn); // headless: the default
    std::vector<std::u16string> seen;
    Alert::SetResponder([&](const Alert& a) {
        seen = a.Buttons();
        return kAlertThirdButtonReturn;
    });
    EXPECT_EQ(alert.RunModal(), kAlertThirdButtonReturn);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Save", u"Cancel", u"No"}));
    const unsigned long before = BeepCount();
    Beep();
    Beep();
    EXPECT_EQ(BeepCount(), before + 2);
}

// Headless, an alert nobody answers is kept and printed for whoever runs the program:
// its title, message and informative text on one line.
TEST_F(NativeMenus, AnAlertAnsweredHeadlessIsRecordedAndPrinted)
{
    Alert::ForgetAnswered();
    Alert alert;
    alert.SetWindowTitle(u"Error");
    alert.SetMessageText(u"Cannot Export");
    alert.SetInformativeText(u"Ensure the planes are valid.");
    Alert bare;
    bare.SetMessageText(u"Done.");
    testing::internal::CaptureStderr();
    EXPECT_EQ(alert.RunModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(bare.RunModal(), kAlertFirstButtonReturn);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Cannot Export Ensure the planes are valid.\nDone.\n");
    ASSERT_EQ(Alert::Answered().size(), 2u);
    EXPECT_EQ(Alert::Answered()[0].WindowTitle(), u"Error");
    EXPECT_EQ(Alert::Answered()[0].MessageText(), u"Cannot Export");
    EXPECT_EQ(Alert::Answered()[0].InformativeText(), u"Ensure the planes are valid.");
    EXPECT_EQ(Alert::Answered()[1].Buttons(), (std::vector<std::u16string>{u"OK"}));
    // One the test answers is the test's.
    Alert::SetResponder([](const Alert&) { return kAlertFirstButtonReturn; });
    testing::internal::CaptureStderr();
    bare.RunModal();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Alert::Answered().size(), 2u);
    Alert::ForgetAnswered();
    EXPECT_TRUE(Alert::Answered().empty());
    Alert::SetResponder(nullptr);
    // A carriage return breaks the printed line, alone or before its line feed.
    Alert broken;
    broken.SetMessageText(u"A value between 1 and 1000 is\rrequired.");
    broken.SetInformativeText(u"One\r\ntwo.");
    testing::internal::CaptureStderr();
    broken.RunModal();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "A value between 1 and 1000 is\nrequired. One\ntwo.\n");
    Alert::ForgetAnswered();
}

struct ActivationDelegate : ApplicationDelegate {
    void ApplicationDidBecomeActive() override { log.push_back(1); }
    void ApplicationDidResignActive() override { log.push_back(0); }
    void ApplicationDidChangeScreenParameters() override { log.push_back(2); }
    std::vector<int> log;
};

TEST_F(NativeMenus, ActivationSwitchesTellTheDelegate)
{
    ActivationDelegate delegate;
    SetApplicationDelegate(&delegate);
    SetApplicationActive(false);
    SetApplicationActive(false);
    SetApplicationActive(true);
    NotifyScreenParametersChanged();
    ScreenInfo screen;
    screen.frame = screen.visibleFrame = {{0, 0}, {800, 600}};
    Headless::SetScreens({screen});
    SetApplicationDelegate(nullptr);
    EXPECT_EQ(delegate.log, (std::vector<int>{0, 1, 2, 2})); // told by hand, then by the screens
    EXPECT_TRUE(app->IsActive());
    Application::UseHeadless(); // the default screens again
    EXPECT_FALSE(CodeBundlePath().empty());
    EXPECT_EQ(CodeBundleResourcesPath(), CodeBundlePath() + "/Resources");
}

} // namespace
