/*
 * Sends mouse and key events through the headless application to a window of 100 by 60 and checks
 * how its buttons track, change state and act. Also fixes the order in which a key is offered: the
 * window's key handler, the focused field, the buttons, then the main menu. SendEvent delivers at
 * once, without the queue or a run loop, so results are checked right after each event. The main
 * menu is not part of the window, so the test that installs one removes it again.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeButtons : public ::testing::Test {
protected:
    Application& app = Application::UseHeadless();
    // Content points are y down from the top of the 60-high content.
    void Send(EventType type, Point content, unsigned short key = 0)
    {
        auto e = std::make_shared<Event>();
        e->type = type;
        // Event locations run up from the bottom of the window, so content y 15 is sent as 45.
        e->location = {content.x, 60 - content.y};
        e->windowNumber = window.Number();
        e->keyCode = key;
        app.SendEvent(e);
    }
    void Key(unsigned short key) { Send(EventType::KeyDown, {0, 0}, key); }
    // The default frame covers x 10 to 50 and y 10 to 30, so the tests' points {20, 15} and {30,
    // 20} are inside and {80, 50} is outside.
    Button& Add(Button::Kind kind, Rect frame = {{10, 10}, {40, 20}})
    {
        // Held by pointer so that a button keeps its address when the vector grows. The returned
        // reference and the one captured by the action rely on that.
        buttons.push_back(std::make_unique<Button>(frame, kind));
        Button& b = *buttons.back();
        b.AddToWindow(&window);
        b.SetAction([this, &b](ControlView&) { acted.push_back(&b); });
        return b;
    }
    // Declared before the buttons, so they are destroyed first, while their window still exists.
    Window window{{{0, 0}, {100, 60}}};
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<Button*> acted;
};

TEST_F(NativeButtons, APushIsHighlightedWhilePressedInsideAndActsOnReleaseInside)
{
    Button& b = Add(Button::Kind::Push);
    Send(EventType::LeftMouseDown, {20, 15});
    EXPECT_TRUE(b.IsHighlighted());
    // Leaving the frame drops the highlight, and a release out there does not act.
    Send(EventType::LeftMouseDragged, {80, 50});
    EXPECT_FALSE(b.IsHighlighted());
    Send(EventType::LeftMouseUp, {80, 50});
    EXPECT_TRUE(acted.empty());

    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseDragged, {80, 50});
    // The press is still tracked after leaving, so coming back restores the highlight and the
    // release acts once. A push button stays off throughout.
    Send(EventType::LeftMouseDragged, {30, 20});
    EXPECT_TRUE(b.IsHighlighted());
    Send(EventType::LeftMouseUp, {30, 20});
    EXPECT_FALSE(b.IsHighlighted());
    EXPECT_EQ(acted.size(), 1u);
    EXPECT_EQ(b.State(), Button::kOff);
}

TEST_F(NativeButtons, ChecksToggleMixedGoesOnAndHoldsOnlyWhenAllowed)
{
    Button& b = Add(Button::Kind::Check);
    const int expected[] = {Button::kOn, Button::kOff, Button::kOn};
    for (int want : expected) {
        Send(EventType::LeftMouseDown, {20, 15});
        Send(EventType::LeftMouseUp, {20, 15});
        EXPECT_EQ(b.State(), want);
    }
    // Without permission for the mixed state, asking for it gives on.
    b.SetState(Button::kMixed);
    EXPECT_EQ(b.State(), Button::kOn);
    b.SetAllowsMixedState(true);
    b.SetState(Button::kMixed);
    EXPECT_EQ(b.State(), Button::kMixed);
    // A click on a mixed box turns it on, not off.
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
    EXPECT_EQ(b.State(), Button::kOn);
    b.SetState(Button::kMixed);
    // Withdrawing the permission also changes a box that is mixed at that moment, again to on.
    b.SetAllowsMixedState(false);
    EXPECT_EQ(b.State(), Button::kOn);
}

TEST_F(NativeButtons, ARadioChangesOnlyWhenSet)
{
    Button& b = Add(Button::Kind::Radio);
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
    // A click runs the radio's action but leaves its state alone; selecting it is up to whoever
    // handles the action.
    EXPECT_EQ(b.State(), Button::kOff);
    EXPECT_EQ(acted.size(), 1u);
    b.SetState(Button::kOn);
    EXPECT_EQ(b.State(), Button::kOn);
}

TEST_F(NativeButtons, ReturnAndEnterPressTheDefaultButtonAndEscapeItsEquivalent)
{
    Button& ok = Add(Button::Kind::Push, {{10, 10}, {30, 20}});
    Button& cancel = Add(Button::Kind::Push, {{50, 10}, {30, 20}});
    cancel.SetKeyEquivalent(Button::kKeyEscape);
    Key(Button::kKeyReturn);
    EXPECT_TRUE(acted.empty()); // no default button yet
    Button::SetDefaultButton(&window, &ok);
    EXPECT_EQ(Button::DefaultButton(&window), &ok);
    Key(Button::kKeyReturn);
    // Return and Enter are different key codes, and both press the default button.
    Key(Button::kKeyEnter);
    Key(Button::kKeyEscape);
    EXPECT_EQ(acted, (std::vector<Button*>{&ok, &ok, &cancel}));
    EXPECT_FALSE(ok.IsHighlighted());
    // A disabled default button ignores Return, so the count stays at the three presses above.
    ok.SetEnabled(false);
    Key(Button::kKeyReturn);
    EXPECT_EQ(acted.size(), 3u);
    // Destroying the default button must clear the window's record of it, or DefaultButton would
    // return a dangling pointer.
    buttons.clear();
    EXPECT_EQ(Button::DefaultButton(&window), nullptr);
}

TEST_F(NativeButtons, TheWindowsKeyHandlerHasTheFirstWordAndWhatItLeavesPressesTheButtons)
{
    Button& ok = Add(Button::Kind::Push, {{10, 10}, {30, 20}});
    Button& cancel = Add(Button::Kind::Push, {{50, 10}, {30, 20}});
    cancel.SetKeyEquivalent(Button::kKeyEscape);
    Button::SetDefaultButton(&window, &ok);
    std::vector<unsigned short> heard;
    // The content takes Escape, as an open popup does, and leaves every other key.
    window.SetKeyHandler([&](const Event& e) {
        heard.push_back(e.keyCode);
        // True takes the key, so Escape never gets to the cancel button although it is its
        // equivalent.
        return e.keyCode == Button::kKeyEscape;
    });
    bool handlerSawAKey = false;
    window.SetEventHandler([&](const Event&) { handlerSawAKey = true; });
    Key(Button::kKeyEscape);
    Key(Button::kKeyReturn);
    // The key handler hears releases as well, which is why Return is listed twice. Only the press
    // acts on the button, and the window's event handler gets none of the three.
    Send(EventType::KeyUp, {0, 0}, Button::kKeyReturn);
    EXPECT_EQ(heard, (std::vector<unsigned short>{Button::kKeyEscape, Button::kKeyReturn, Button::kKeyReturn}));
    EXPECT_EQ(acted, (std::vector<Button*>{&ok}));
    EXPECT_FALSE(handlerSawAKey);
    Button::SetDefaultButton(&window, nullptr);
}

// The main menu hears of a key only when the window's content, its focused field and
// its buttons have all left it, and never of a key's release.
TEST_F(NativeButtons, AKeyTheContentTheFieldAndTheButtonsLeaveGoesToTheMainMenu)
{
    Button& ok = Add(Button::Kind::Push, {{10, 10}, {30, 20}});
    Button::SetDefaultButton(&window, &ok);
    TextField field({{50, 30}, {40, 20}});
    field.AddToWindow(&window);
    field.SetStringValue("typed");
    ASSERT_TRUE(MakeFirstResponder(&window, &field));
    // An empty selection after the five letters, so that a later selection of length 5 can only
    // come from selecting all.
    field.Editor().SetSelection(5, 5);
    // The content takes Command-X, as a framework window's view would.
    window.SetKeyHandler([](const Event& e) { return e.keyCode == 7 && (e.modifiers & kCommandKey); });
    std::vector<std::u16string> chosen;
    auto bar = std::make_shared<Menu>(u"");
    auto menu = std::make_shared<Menu>(u"Edit");
    // Each entry has its key as its title, so the list of chosen titles shows which keys came
    // through to the menu.
    for (const char16_t* key : {u"x", u"a", u"\r", u"1"})
        menu->InsertItemWithTitle(
            key, [&](MenuItem& i) { chosen.push_back(i.Title()); }, key, menu->NumberOfItems());
    // The third entry answers to Return without modifiers. It would be chosen if the default
    // button did not take that key first.
    menu->ItemAtIndex(2)->SetKeyEquivalentModifierMask(0);
    MenuItem& title = bar->InsertItemWithTitle(u"Edit", nullptr, u"", 0);
    bar->SetSubmenu(menu, title);
    SetMainMenu(bar);
    const struct {
        bool focused; // the field holds the keys
        EventType type;
        unsigned short code;
        char16_t c;
        unsigned modifiers;
        const char16_t* reaches; // the menu's entry, or none
    } cases[] = {
        {true, EventType::KeyDown, 7, u'x', kCommandKey, nullptr}, // the content's
        {true, EventType::KeyDown, 0, u'a', kCommandKey, nullptr}, // the field selects all
        {true, EventType::KeyDown, 18, u'1', kCommandKey, u"1"},
        {true, EventType::KeyUp, 18, u'1', kCommandKey, nullptr},
        {false, EventType::KeyDown, Button::kKeyReturn, u'\r', 0, nullptr}, // the default button's
        {false, EventType::KeyDown, 18, u'1', kCommandKey, u"1"},
    };
    for (const auto& c : cases) {
        chosen.clear();
        // Focus is not given back afterwards, so the rows without it have to come last in the
        // table.
        if (!c.focused)
            MakeFirstResponder(&window, nullptr);
        auto e = std::make_shared<Event>();
        e->type = c.type;
        e->windowNumber = window.Number();
        e->keyCode = c.code;
        e->modifiers = c.modifiers;
        e->characters = e->charactersIgnoringModifiers = std::u16string(1, c.c);
        app.SendEvent(e);
        EXPECT_EQ(chosen, c.reaches ? std::vector<std::u16string>{c.reaches} : std::vector<std::u16string>{})
            << "key " << c.code;
    }
    // The whole of the text is selected, so Command-A was used by the field and not merely lost on
    // the way to the menu.
    EXPECT_EQ(field.Editor().SelectionEnd() - field.Editor().SelectionStart(), 5);
    EXPECT_EQ(acted, (std::vector<Button*>{&ok}));
    // The entries' actions refer to the local chosen, so the menu must not stay installed after
    // this test.
    SetMainMenu(nullptr);
    Button::SetDefaultButton(&window, nullptr);
}

TEST_F(NativeButtons, ThePartnersHooksRunFirstAndMayTakeTheEvent)
{
    Button& b = Add(Button::Kind::Check);
    int hooked = 0;
    bool take = true;
    // Returning true takes the event. The hook is called for the press and not for the release, so
    // each click counts once. With the press taken, the release alone does not toggle the box;
    // with it left, the click goes on as usual.
    b.mouseHook = [&](const Event&) {
        ++hooked;
        return take;
    };
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(b.State(), Button::kOff);
    take = false;
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(b.State(), Button::kOn);

    int drawn = 0;
    b.drawHook = [&](GraphicsContext&, const Rect& bounds) {
        ++drawn;
        EXPECT_EQ(bounds.size.width, 40);
        return true;
    };
    // Draws before returning, so the count can be checked on the next line.
    window.Display();
    EXPECT_EQ(drawn, 1);
}

} // namespace
