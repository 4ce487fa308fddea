/*
 * Drives a popup button in a headless window without tracking a real menu. The fixture fills the
 * button's menu and counts its actions, and Choose installs a popup chooser that answers with a
 * set index and notes where the menu was to open. The tests then call PopUp or MouseDown and
 * compare the selection with the action count.
 */
#include "platform/ui/PopupButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativePopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        popup.AddToWindow(&window);
        popup.SetAction([this](ControlView&) { ++actions; });
        popup.GetMenu().AddItem(std::make_shared<MenuItem>(u"One", nullptr, u""));
        // The separator takes index 1, so "Three" is at index 2.
        popup.GetMenu().AddItem(MenuItem::Separator());
        popup.GetMenu().AddItem(std::make_shared<MenuItem>(u"Three", nullptr, u""));
    }
    // The chooser is static and captures this fixture, so it must not outlive it.
    void TearDown() override { Menu::SetPopupChooser(nullptr); }
    void Choose(int index)
    {
        Menu::SetPopupChooser([this, index](Menu&, Window&, Point where) {
            at = where;
            return index;
        });
    }
    // Members are built in this order: the headless application has to stand before the window,
    // and the window before the button that is added to it.
    Application& app = Application::UseHeadless();
    Window window{{{0, 0}, {200, 100}}};
    PopupButton popup{{{20, 30}, {80, 20}}};
    int actions = 0;
    Point at;
};

TEST_F(NativePopup, APickSelectsItsIndexAndFiresTheActionWhileNoPickChangesNothing)
{
    EXPECT_EQ(popup.IndexOfSelectedItem(), -1);
    Choose(2);
    EXPECT_EQ(popup.PopUp(), 2);
    EXPECT_EQ(popup.IndexOfSelectedItem(), 2);
    EXPECT_EQ(actions, 1);
    // Below the control: its bottom-left corner, in the window's y-up base space.
    EXPECT_EQ(at.x, 20);
    // The control's y runs down from the top, so its bottom edge is at 30 + 20 = 50, which is 100
    // - 50 in y-up space.
    EXPECT_EQ(at.y, 100 - 50);
    // No pick, the separator, and an index past the three entries all count as no choice.
    for (int index : {-1, 1, 7}) {
        Choose(index);
        EXPECT_EQ(popup.PopUp(), -1) << index;
        EXPECT_EQ(popup.IndexOfSelectedItem(), 2);
        EXPECT_EQ(actions, 1);
    }
}

TEST_F(NativePopup, TheHookGoesFirstOnAMouseDown)
{
    int hooked = 0;
    bool take = true;
    // A hook that returns true has taken the press: no menu opens and no action fires. With false
    // the button goes on as usual.
    popup.mouseHook = [&](const Event&) {
        ++hooked;
        return take;
    };
    Choose(0);
    Event e;
    popup.MouseDown(e);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(actions, 0);
    take = false;
    popup.MouseDown(e);
    EXPECT_EQ(popup.IndexOfSelectedItem(), 0);
    EXPECT_EQ(actions, 1);
    // An index out of range clears the selection instead of keeping the old one.
    popup.SelectItemAtIndex(9);
    EXPECT_EQ(popup.IndexOfSelectedItem(), -1);
}

} // namespace
