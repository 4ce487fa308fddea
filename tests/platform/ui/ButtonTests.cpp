#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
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
        e->location = {content.x, 60 - content.y};
        e->windowNumber = window.Number();
        e->keyCode = key;
        app.SendEvent(e);
    }
    void Key(unsigned short key) { Send(EventType::KeyDown, {0, 0}, key); }
    Button& Add(Button::Kind kind, Rect frame = {{10, 10}, {40, 20}})
    {
        buttons.push_back(std::make_unique<Button>(frame, kind));
        Button& b = *buttons.back();
        b.AddToWindow(&window);
        b.SetAction([this, &b](ControlView&) { acted.push_back(&b); });
        return b;
    }
    Window window{{{0, 0}, {100, 60}}};
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<Button*> acted;
};

TEST_F(NativeButtons, APushIsHighlightedWhilePressedInsideAndActsOnReleaseInside)
{
    Button& b = Add(Button::Kind::Push);
    Send(EventType::LeftMouseDown, {20, 15});
    EXPECT_TRUE(b.IsHighlighted());
    Send(EventType::LeftMouseDragged, {80, 50});
    EXPECT_FALSE(b.IsHighlighted());
    Send(EventType::LeftMouseUp, {80, 50});
    EXPECT_TRUE(acted.empty());

    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseDragged, {80, 50});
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
    b.SetState(Button::kMixed);
    EXPECT_EQ(b.State(), Button::kOn);
    b.SetAllowsMixedState(true);
    b.SetState(Button::kMixed);
    EXPECT_EQ(b.State(), Button::kMixed);
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
    EXPECT_EQ(b.State(), Button::kOn);
    b.SetState(Button::kMixed);
    b.SetAllowsMixedState(false);
    EXPECT_EQ(b.State(), Button::kOn);
}

TEST_F(NativeButtons, ARadioChangesOnlyWhenSet)
{
    Button& b = Add(Button::Kind::Radio);
    Send(EventType::LeftMouseDown, {20, 15});
    Send(EventType::LeftMouseUp, {20, 15});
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
    Key(Button::kKeyEnter);
    Key(Button::kKeyEscape);
    EXPECT_EQ(acted, (std::vector<Button*>{&ok, &ok, &cancel}));
    EXPECT_FALSE(ok.IsHighlighted());
    ok.SetEnabled(false);
    Key(Button::kKeyReturn);
    EXPECT_EQ(acted.size(), 3u);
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
        return e.keyCode == Button::kKeyEscape;
    });
    bool handlerSawAKey = false;
    window.SetEventHandler([&](const Event&) { handlerSawAKey = true; });
    Key(Button::kKeyEscape);
    Key(Button::kKeyReturn);
    Send(EventType::KeyUp, {0, 0}, Button::kKeyReturn);
    EXPECT_EQ(heard, (std::vector<unsigned short>{Button::kKeyEscape, Button::kKeyReturn, Button::kKeyReturn}));
    EXPECT_EQ(acted, (std::vector<Button*>{&ok}));
    EXPECT_FALSE(handlerSawAKey);
    Button::SetDefaultButton(&window, nullptr);
}

TEST_F(NativeButtons, ThePartnersHooksRunFirstAndMayTakeTheEvent)
{
    Button& b = Add(Button::Kind::Check);
    int hooked = 0;
    bool take = true;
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
    window.Display();
    EXPECT_EQ(drawn, 1);
}

} // namespace
