// Menu items, groups, menus and the bar over native menus on the headless back end:
// positions, state pulled through the receiver chain with defaults, native titles and
// key equivalents, menu enabling, receivers, popups and the bar's native side.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CMessenger.h"
#include "framework/ui/CAppleMenu.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CMenuItem.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "platform/graphics/IconReferences.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "support/TestProcess.h"

using namespace Kalvex;

namespace {

// Focus keys its answer tables and its command list by the GetValue() of these ids. A test
// therefore answers for an item by writing focus->enable[kItemA.GetValue()], and compares what was
// recorded against the same number.
const CItemID kItemA("test/menu/a");
const CItemID kItemB("test/menu/b");
const CItemID kItemC("test/menu/c");
const CMenuID kTestMenu("test/menu/menu");
const CMenuID kOtherMenu("test/menu/other");

// A messenger under the process that can hold the focus: it answers menu messages
// from a table of items it enables, checks or relabels, and records commands.
class Focus : public CMessenger {
public:
    // The supervisor link comes first, which puts the object in the process's chain. SetUp then
    // asks it to take the focus.
    explicit Focus(CMessenger* supervisor)
    {
        SetSupervisor(supervisor);
        InitCanFlags(true, true);
    }
    bool HandleMenu(const CMenuMessage& m) override
    {
        // Counted before any lookup, so messages that end up unanswered count too. The total keeps
        // growing through a test, which is why tests compare it with an earlier reading.
        ++menuMessages;
        const unsigned int id = m.ID().GetValue();
        bool handled = false;
        // Looked up with count() because operator[] would create an entry. Absent means
        // unanswered, while a stored false is an answer that disables the item.
        if (enable.count(id)) {
            m.SetEnabled(enable[id]);
            handled = true;
        }
        if (check.count(id)) {
            m.SetChecked(check[id]);
            handled = true;
        }
        if (text.count(id)) {
            m.SetText(CString(text[id].c_str()));
            handled = true;
        }
        // False only when none of the three tables knows the id. One true covers the whole
        // message, even if just the text was set and the enabled and checked states were left
        // alone.
        return handled;
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID().GetValue());
        // A command that is not a menu command is still recorded above, but leaves lastItem as it
        // was.
        if (const auto* mc = dynamic_cast<const CMenuCommand*>(&m))
            lastItem = mc->GetItem();
        return true;
    }
    // The pointer is stored unchecked, so a null menu is recorded too. The receiver test relies on
    // this to see the bar's own call, which passes null.
    void PrepareMenu(CMenu* menu, bool) override { prepared.push_back(menu); }

    std::map<unsigned int, bool> enable, check;
    std::map<unsigned int, std::string> text;
    std::vector<unsigned int> commands;
    std::vector<CMenu*> prepared;
    // Not owned, and good only for as long as the item lives.
    CMenuItem* lastItem = nullptr;
    int menuMessages = 0;
};

// A desktop that shows bars and counts its redraws.
class Desktop : public CMenuBarDesktop {
public:
    void RedrawMenuBar(bool) override { ++redraws; }
    // Breaks the link on both sides, so neither the bar nor the desktop keeps a pointer to the
    // other. The bar reaches this when it is destroyed while installed.
    void RemoveMenuBar() override
    {
        if (bar)
            bar->SetDesktop(nullptr);
        bar = nullptr;
    }
    void Install(CMenuBar& b)
    {
        // Stored before InstallOn, so any call back from the bar during installation already finds
        // it here.
        bar = &b;
        b.InstallOn(this);
    }
    CMenuBar* bar = nullptr;
    int redraws = 0;
};

// The index counts native entries from zero, not framework items: a group holding three entries
// takes up three indexes. The entry is dereferenced unchecked, so the index must be in range.
std::u16string Title(const CMenu& menu, int index)
{
    return menu.GetOSMenu()->ItemAtIndex(index)->Title();
}

class Menus : public ::testing::Test {
protected:
    // The headless back end is chosen before anything else is built, and the process must exist
    // before Focus can hang under it. Without the focus the receiver chain would have no last
    // resort, so a failure here stops the test.
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        focus = std::make_unique<Focus>(process.get());
        ASSERT_TRUE(focus->BecomeBullseye(true));
    }
    // The chooser is static and outlives a test. Left in place, a lambda that captured a finished
    // test's locals by reference could still be called. The focus goes before the process it hangs
    // under.
    void TearDown() override
    {
        Native::Menu::SetPopupChooser(nullptr);
        focus.reset();
        process.reset();
    }

    std::unique_ptr<TestSupport::TestProcess> process;
    std::unique_ptr<Focus> focus;
};

// A group standing in for items of any total.
class SizedItem : public CMenuItem {
public:
    explicit SizedItem(unsigned int total) : total_(total) {}
    // Detaches while the object is still a SizedItem. Once the base destructor runs, a virtual
    // call to ItemTotal no longer reaches the override, and the total would not be the one given
    // here.
    ~SizedItem() override { Detach(); }
    unsigned int ItemTotal() const override { return total_; }

private:
    unsigned int total_;
};

// A position is the sum of the totals before the item. With totals 1, 0 and 2 the group's items
// stand at 0, 0+1=1 and 1+0=1. An empty item thus shares its position with the next one, and the
// command after the group stands at 1+0+2=3.
TEST_F(Menus, ItemsTakePositionsFromTheTotalsBeforeThem)
{
    CMenu menu(kTestMenu, 0);
    auto* group = new CGroupItem(&menu, CItemID());
    auto* one = new SizedItem(1);
    auto* none = new SizedItem(0);
    auto* two = new SizedItem(2);
    group->Append(one);
    group->Append(none);
    group->Append(two);
    auto* after = new CCommandItem(&menu, CString("after"), kItemA, 0);
    EXPECT_EQ(one->GetPosition(), 0u);
    EXPECT_EQ(none->GetPosition(), 1u);
    EXPECT_EQ(two->GetPosition(), 1u);
    EXPECT_EQ(group->ItemTotal(), 3u);
    EXPECT_EQ(after->GetPosition(), 3u);
    EXPECT_EQ(menu.GetOSMenu()->NumberOfItems(), 1); // the sized items insert nothing
}

TEST_F(Menus, RemovingAnInstalledItemRemovesExactlyItsEntries)
{
    // Passing a parent to an item's constructor appends the item to it. The native entries become
    // first, g1, separator, g2 and last at indexes 0 to 4, and removing the group must take out
    // exactly 1 to 3.
    CMenu menu(kTestMenu, 0);
    new CCommandItem(&menu, CString("first"), kItemA, 0);
    auto* group = new CGroupItem(&menu, CItemID());
    new CCommandItem(group, CString("g1"), CItemID(), 0);
    new CSeparatorItem(group);
    new CCommandItem(group, CString("g2"), CItemID(), 0);
    new CCommandItem(&menu, CString("last"), kItemB, 0);
    ASSERT_EQ(menu.GetOSMenu()->NumberOfItems(), 5);
    EXPECT_TRUE(menu.GetOSMenu()->ItemAtIndex(2)->IsSeparator());

    // Remove hands the item back without destroying it, which leaves the delete to the caller.
    EXPECT_EQ(menu.Remove(group), group);
    delete group;
    ASSERT_EQ(menu.GetOSMenu()->NumberOfItems(), 2);
    EXPECT_EQ(Title(menu, 0), u"first");
    EXPECT_EQ(Title(menu, 1), u"last");
    EXPECT_EQ(menu.Remove(group), nullptr); // no longer there
    // An index past the end gives null, and inserting null changes nothing: the count stays at
    // two.
    EXPECT_EQ(menu.RemoveIndex(7), nullptr);
    menu.Insert(0, nullptr);
    EXPECT_EQ(menu.ItemCount(), 2u);
}

TEST_F(Menus, DeletingAnItemTakesItsEntryOut)
{
    CMenu menu(kTestMenu, 0);
    auto* a = new CCommandItem(&menu, CString("a"), kItemA, 0);
    new CSeparatorItem(&menu);
    auto* b = new CCommandItem(&menu, CString("b"), kItemB, 0);
    // Deleted without a Remove first, so the item's own destruction has to take out its entry. The
    // separator moves from index 1 to 0, and b from 2 to 1.
    delete a;
    ASSERT_EQ(menu.GetOSMenu()->NumberOfItems(), 2);
    EXPECT_TRUE(menu.GetOSMenu()->ItemAtIndex(0)->IsSeparator());
    delete b;
    EXPECT_EQ(menu.GetOSMenu()->NumberOfItems(), 1);
}

TEST_F(Menus, UnansweredUpdatesFallBackToTheDefaults)
{
    CMenu menu(kTestMenu, 0);
    // The part after the equals sign is what the item shows when nobody supplies a text, as the
    // end of this test checks. With flags of 0 the item starts disabled.
    auto* item = new CCommandItem(&menu, CString("$$$/Test/Menu/Item=Default"), kItemA, 0);
    Native::MenuItem* entry = item->GetOSItem();
    EXPECT_FALSE(item->IsEnabled());
    EXPECT_FALSE(entry->IsEnabled());

    focus->enable[kItemA.GetValue()] = true;
    focus->check[kItemA.GetValue()] = true;
    focus->text[kItemA.GetValue()] = "Handled";
    // The first argument limits the update to items with key commands and the second to the menus
    // themselves. With both false, the menu and its items are asked in full.
    menu.Update(false, false);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_TRUE(entry->IsEnabled());
    EXPECT_EQ(entry->State(), 1);
    EXPECT_EQ(entry->Title(), u"Handled");

    // Focus still returns true because of the text, yet the enabled and checked states must drop
    // to their defaults. Each property falls back by itself, not the message as a whole.
    focus->enable.clear();
    focus->check.clear();
    menu.Update(false, false); // the text is still answered
    EXPECT_FALSE(entry->IsEnabled());
    EXPECT_EQ(entry->State(), 0);
    EXPECT_EQ(entry->Title(), u"Handled");

    focus->text.clear();
    menu.Update(false, false);
    EXPECT_EQ(item->GetText(), CString("Default"));
    EXPECT_EQ(entry->Title(), u"Default");
}

TEST_F(Menus, ConstructorFlagsSetTheStartingStateAndTheDefaults)
{
    // The starting flags and the defaults are separate. An item with kItem_Enabled alone starts
    // enabled and loses that at the first unanswered update. kItem_NoDefaults keeps the starting
    // state instead, and kItem_NoUpdate keeps it because the item is never asked.
    struct Case {
        unsigned int flags;
        bool enabledAtStart, checkedAtStart, enabledAfter, checkedAfter;
    } cases[] = {
        {0, false, false, false, false},
        {kItem_Enabled | kItem_Checked, true, true, false, false},
        {kItem_EnabledByDefault | kItem_CheckedByDefault, false, false, true, true},
        {kItem_Enabled | kItem_Checked | kItem_NoDefaults, true, true, true, true},
        {kItem_Enabled | kItem_NoUpdate, true, false, true, false},
    };
    for (const Case& c : cases) {
        CMenu menu(kTestMenu, 0);
        auto* item = new CCommandItem(&menu, CString("x"), kItemA, c.flags);
        EXPECT_EQ(item->IsEnabled(), c.enabledAtStart) << c.flags;
        EXPECT_EQ(item->IsChecked(), c.checkedAtStart) << c.flags;
        // The focus is shared by all the cases, so only the difference belongs to this one. Its
        // tables stay empty here, which makes the update show the fallback alone.
        const int before = focus->menuMessages;
        menu.Update(false, false);
        EXPECT_EQ(item->IsEnabled(), c.enabledAfter) << c.flags;
        EXPECT_EQ(item->IsChecked(), c.checkedAfter) << c.flags;
        EXPECT_EQ(item->GetOSItem()->IsEnabled(), c.enabledAfter) << c.flags;
        // The menu asks once, and so does each item that updates.
        EXPECT_EQ(focus->menuMessages - before, (c.flags & kItem_NoUpdate) ? 1 : 2) << c.flags;
    }
}

TEST_F(Menus, KeysOnlyUpdatesAskOnlyItemsWithKeyCommands)
{
    CMenu menu(kTestMenu, 0);
    auto* plain = new CCommandItem(&menu, CString("plain"), kItemA, 0);
    auto* keyed =
        new CCommandItem(&menu, CString("keyed"), CKeyCommand(35, CKeyboardMod(CKeyboardMod::kCommand)), kItemB, 0);
    focus->enable[kItemA.GetValue()] = true;
    focus->enable[kItemB.GetValue()] = true;
    menu.Update(true, false);
    // The focus would have enabled this item, so its staying disabled proves that it was not
    // asked.
    EXPECT_FALSE(plain->IsEnabled());
    EXPECT_TRUE(keyed->IsEnabled());
    menu.Update(false, true); // menus only: the items are skipped
    // With the answer gone, a full update would turn the item off, since its flags give no enabled
    // default. Its staying enabled shows that the items were passed over.
    focus->enable.clear();
    menu.Update(false, true);
    EXPECT_TRUE(keyed->IsEnabled());
}

TEST_F(Menus, AcceleratorMarkersAreRemovedUnlessKept)
{
    // A single ampersand marks the accelerator and disappears from the native title. A doubled one
    // stands for a literal ampersand, so "Fish && Chips" shows as "Fish & Chips".
    struct Case {
        const char* text;
        unsigned int flags;
        std::u16string shown;
    } cases[] = {
        {"&Open", 0, u"Open"},
        {"Save &As", 0, u"Save As"},
        {"Fish && Chips", 0, u"Fish & Chips"},
        {"&Open", kItem_KeepAccelerator, u"&Open"},
    };
    for (const Case& c : cases) {
        CMenu menu(kTestMenu, 0);
        auto* item = new CCommandItem(&menu, CString(c.text), kItemA, c.flags | kItem_NoDefaults);
        EXPECT_EQ(Title(menu, 0), c.shown) << c.text;
        // The detour through another text makes the next SetText a real change. The title checked
        // after it must then come from SetText and not be left over from the constructor.
        item->SetText(CString("x"));
        item->SetText(CString(c.text));
        EXPECT_EQ(Title(menu, 0), c.shown) << c.text;
        // Only the native title is stripped. The item keeps its text with the markers.
        EXPECT_EQ(item->GetText(), CString(c.text));
    }
}

TEST_F(Menus, KeyCommandsBecomeNativeKeyEquivalents)
{
    using M = CKeyboardMod;
    // Shift stays out of the character: key 35 gives a lower-case z with or without it, and the
    // mask carries the difference. Key 104 maps to a single code unit, 0xF708, and adds the
    // function-key bit. Without modifiers key 49 still gets its character with an empty mask,
    // while key 0 gives an empty string.
    struct Case {
        unsigned int key, mods;
        std::u16string equivalent;
        unsigned int mask;
    } cases[] = {
        {35, M::kCommand, u"z", Native::kKeyEquivalentCommand},
        {35, M::kCommand | M::kShift, u"z", Native::kKeyEquivalentCommand | Native::kKeyEquivalentShift},
        {10, M::kCommand | M::kOption | M::kControl, u"a",
         Native::kKeyEquivalentCommand | Native::kKeyEquivalentOption | Native::kKeyEquivalentControl},
        {104, M::kCommand, std::u16string(1, char16_t(0xF708)),
         Native::kKeyEquivalentCommand | Native::kKeyEquivalentFunctionKey},
        {49, 0, u"0", 0}, // no Command
        {0, 0, u"", 0}, // none
    };
    for (const Case& c : cases) {
        CMenu menu(kTestMenu, 0);
        new CCommandItem(&menu, CString("x"), CKeyCommand(c.key, M(c.mods)), kItemA, 0);
        const Native::MenuItem* entry = menu.GetOSMenu()->ItemAtIndex(0);
        EXPECT_EQ(entry->KeyEquivalent(), c.equivalent) << c.key;
        EXPECT_EQ(entry->KeyEquivalentModifierMask(), c.mask) << c.key;
    }
}

TEST_F(Menus, SettingAnEqualKeyCommandOnlyMarksTheItem)
{
    const CKeyCommand z(35, CKeyboardMod(CKeyboardMod::kCommand));
    CCommandItem item(CString("x"), z, kItemA, 0);
    // The constructor was given a key command, but that does not set the flag; only a later
    // SetCommand does, even when the value is equal.
    EXPECT_FALSE(item.GetFlags() & CTextItem::kSetCommand);
    item.SetCommand(z);
    EXPECT_TRUE(item.GetFlags() & CTextItem::kSetCommand);
    EXPECT_TRUE(item.GetCommand().Equals(z));
    item.SetCommand(CKeyCommand(12, CKeyboardMod(CKeyboardMod::kCommand)));
    EXPECT_EQ(item.GetCommand().GetKey(), 12u);
}

TEST_F(Menus, MaskIconDimensions)
{
    CMaskIcon none;
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
    const IconRef note = Native::GetIconRef(Native::kNoteIconType);
    // Other holders may already have references, so the count is taken as a baseline and later
    // checks compare with it.
    const int held = Native::IconRefCount(note);
    CMaskIcon icon(note);
    EXPECT_EQ(icon.Width(), 128);
    EXPECT_EQ(icon.Height(), 128);
    EXPECT_EQ(Native::IconRefCount(note), held + 1) << "the mask icon holds the reference";

    CMenu menu(kTestMenu, 0);
    auto* item = new CIconCommandItem(icon, &menu, CString("icon"), kItemA, kItem_BoldTitle, false);
    ASSERT_NE(item->GetMaskIcon(), nullptr);
    EXPECT_NE(item->GetMaskIcon(), &icon); // its own copy
    // The picture is 16 pixels wide, so index 8*16+3=131 is row 8, column 3, inside the disc, and
    // index 0 is the corner outside it. The top byte of a pixel is alpha, bits 16 to 23 are red
    // and the low byte is blue.
    const Native::MenuItem::Image& image = menu.GetOSMenu()->ItemAtIndex(0)->GetImage();
    EXPECT_EQ(image.width, 16);
    // The note icon, a blue disc, drawn into the entry's picture.
    const std::uint32_t middle = image.pixels[8 * 16 + 3];
    EXPECT_EQ(middle >> 24, 255u);
    EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF) << "blue";
    EXPECT_EQ(image.pixels[0] >> 24, 0u) << "clear around it";
    EXPECT_TRUE(menu.GetOSMenu()->ItemAtIndex(0)->IsBoldTitle());
    // An empty icon is not kept, so the item reports no mask icon rather than one of size zero.
    CIconCommandItem plain(none, CString("plain"), kItemB, 0);
    EXPECT_EQ(plain.GetMaskIcon(), nullptr);
    // Drops the item together with its copy of the icon. The block below makes and destroys one
    // more copy, after which icon's own reference must be the only one added to the baseline.
    menu.DisposeAll();
    {
        CMaskIcon copy(icon);
    }
    EXPECT_EQ(Native::IconRefCount(note), held + 1) << "copies let go of what they held";
    // Balances GetIconRef above. The reference held by icon is separate and goes when icon does.
    Native::ReleaseIconRef(note);
}

TEST_F(Menus, MenuTitlesOnTheNativeMenu)
{
    // An empty title becomes a single space on the native menu. The marker is stripped as it is
    // for items, unless the menu was made with flag value 64.
    struct Case {
        CString title;
        unsigned int flags;
        std::u16string shown;
    } cases[] = {
        {CString(""), 0, u" "},
        {CString("&File"), 0, u"File"},
        {CString("&File"), 64, u"&File"},
    };
    for (const Case& c : cases) {
        // Starts with a different title, so the one checked can only come from SetText.
        CMenu menu(CString("start"), kTestMenu, c.flags);
        menu.SetText(c.title);
        EXPECT_EQ(menu.GetOSMenu()->Title(), c.shown);
    }
    CMenu apple(CString("start"), kTestMenu, 0);
    apple.SetText(CString(20u));
    EXPECT_EQ(apple.GetOSMenu()->Title(), u"start"); // the application menu's title is never written
}

TEST_F(Menus, DisablingAMenuGreysItsEntriesAndEnablingGivesThemBack)
{
    // Entries 0 to 3 are a, b, the separator and c, of which a and c start enabled. Disabling the
    // menu greys the four native entries without touching the items, and that is how enabling it
    // can bring back 0 and 3 but leave 1 and 2 off.
    CMenu menu(kTestMenu, kItem_Enabled);
    auto* a = new CCommandItem(&menu, CString("a"), kItemA, kItem_Enabled);
    new CCommandItem(&menu, CString("b"), kItemB, 0);
    new CSeparatorItem(&menu);
    auto* c = new CCommandItem(&menu, CString("c"), kItemC, kItem_Enabled);
    Native::Menu& os = *menu.GetOSMenu();
    menu.SetEnabled(false);
    for (int i = 0; i < os.NumberOfItems(); ++i)
        EXPECT_FALSE(os.ItemAtIndex(i)->IsEnabled()) << i;
    EXPECT_TRUE(a->IsEnabled()); // the items keep their own state
    menu.SetEnabled(true);
    EXPECT_TRUE(os.ItemAtIndex(0)->IsEnabled());
    EXPECT_FALSE(os.ItemAtIndex(1)->IsEnabled());
    EXPECT_FALSE(os.ItemAtIndex(2)->IsEnabled());
    EXPECT_TRUE(os.ItemAtIndex(3)->IsEnabled());
    EXPECT_TRUE(c->IsEnabled());
}

TEST_F(Menus, AnUnansweredMenuFollowsItsEnabledByDefaultFlag)
{
    // An answer wins over the flags, as the last row shows. Unanswered, kItem_Enabled alone ends
    // up disabled, because it sets only the starting state; kItem_NoDefaults is what preserves it.
    struct Case {
        unsigned int flags;
        bool answer, enabled;
    } cases[] = {
        {0, false, false},
        {kItem_Enabled, false, false},
        {kItem_EnabledByDefault, false, true},
        {kItem_Enabled | kItem_NoDefaults, false, true},
        {0, true, true},
    };
    for (const Case& c : cases) {
        CMenu menu(kTestMenu, c.flags);
        // The focus outlives each pass, so an answer must not leak into the next case. The menu is
        // asked by its own id, through the same table as the items.
        focus->enable.clear();
        if (c.answer)
            focus->enable[kTestMenu.GetValue()] = true;
        menu.Update(false, false);
        EXPECT_EQ(menu.IsEnabled(), c.enabled) << c.flags;
    }
}

TEST_F(Menus, ReceiversFallBackFromMenuToBarToFocus)
{
    CMenuBar bar;
    auto* menu = new CMenu(&bar, CString("Edit"), kTestMenu, 0);
    auto* item = new CCommandItem(menu, CString("Undo"), kItemA, 0);
    // Neither the menu nor the bar has a receiver yet, so the search ends at the focus.
    EXPECT_EQ(menu->GetReceiver(), focus.get());
    focus->enable[kItemA.GetValue()] = true;
    bar.Update(false, false);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(focus->prepared, (std::vector<CMenu*>{nullptr, menu})); // the bar's, then the menu's
    // Selecting sends the command to the receiver, here the focus, whose true comes back as the
    // result.
    EXPECT_TRUE(item->HandleSelect(CMenuSelection()));
    EXPECT_EQ(focus->commands, (std::vector<unsigned int>{kItemA.GetValue()}));
    EXPECT_EQ(focus->lastItem, item);

    Focus barReceiver(process.get());
    bar.SetReceiver(&barReceiver);
    EXPECT_EQ(menu->GetReceiver(), &barReceiver);
    Focus own(process.get());
    // The nearest receiver wins: the menu's own, then the bar's, then the focus. The item was
    // given none and answers with its menu's.
    menu->SetReceiver(&own);
    EXPECT_EQ(menu->GetReceiver(), &own);
    EXPECT_EQ(item->GetReceiver(), &own);
}

TEST_F(Menus, PopupUsesTheFocusRunsTheChoiceAndRestoresTheReceiver)
{
    CMenu menu(kTestMenu, 0);
    new CCommandItem(&menu, CString("a"), kItemA, 0);
    new CCommandItem(&menu, CString("b"), kItemB, 0);
    Focus before(process.get());
    // A receiver other than the focus makes the switch visible: the popup must send its command to
    // the focus, then put this one back.
    menu.SetReceiver(&before);
    focus->enable[kItemB.GetValue()] = true;
    int openDuring = -1;
    CMenu* popupDuring = nullptr;
    // Stands in for the user's choice and reads the static popup state while the menu is open. It
    // returns a zero-based native index, so 1 picks b, the one item the focus enables.
    Native::Menu::SetPopupChooser([&](Native::Menu&, Native::Window&, Native::Point) {
        openDuring = CMenu::gOpenedMenuCount;
        popupDuring = CMenu::gPopup;
        return 1;
    });
    menu.Popup(nullptr, CMouseClick());
    EXPECT_EQ(openDuring, 1);
    EXPECT_EQ(popupDuring, &menu);
    EXPECT_EQ(focus->commands, (std::vector<unsigned int>{kItemB.GetValue()}));
    EXPECT_TRUE(before.commands.empty());
    EXPECT_EQ(menu.GetReceiver(), &before);
    EXPECT_EQ(CMenu::gPopup, nullptr);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);

    // A disabled choice, or a dismissal, runs nothing.
    for (int pick : {0, -1}) {
        Native::Menu::SetPopupChooser([pick](Native::Menu&, Native::Window&, Native::Point) { return pick; });
        menu.Popup(nullptr, CMouseClick());
    }
    // The one command is b's from the first popup. Index 0 is a, which nobody enables, and -1
    // picks nothing.
    EXPECT_EQ(focus->commands.size(), 1u);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);
    EXPECT_FALSE(CProcess::GetHooks().menuOpen());

    // A throwing chooser still restores everything.
    Native::Menu::SetPopupChooser([](Native::Menu&, Native::Window&, Native::Point) -> int { throw 1; });
    // The receiver, the popup pointer and the open count must be put back while the exception
    // passes through, or later popups would start from stale static state.
    EXPECT_ANY_THROW(menu.Popup(nullptr, CMouseClick()));
    EXPECT_EQ(menu.GetReceiver(), &before);
    EXPECT_EQ(CMenu::gPopup, nullptr);
    EXPECT_EQ(CMenu::gOpenedMenuCount, 0);
}

TEST_F(Menus, BarInsertsTitleEntriesOnlyWhileADesktopShowsIt)
{
    auto previous = std::make_shared<Native::Menu>(u"previous");
    Native::SetMainMenu(previous);
    // Declared outside the block so that it outlives the bar, which still calls it while being
    // destroyed and whose effect on it is checked afterwards.
    Desktop desktop;
    {
        CMenuBar bar;
        // Constructing a bar already makes its native bar the main menu, before any desktop shows
        // it. Destroying the bar puts the previous main menu back.
        EXPECT_EQ(Native::MainMenu().get(), bar.GetOSBar());
        auto* file = new CMenu(&bar, CString("&File"), kTestMenu, 0);
        auto* edit = new CMenu(CString("Edit"), kOtherMenu, 0);
        bar.Insert(9, edit, true); // beyond the count: appended
        EXPECT_EQ(bar.GetMenu(1), edit);
        EXPECT_EQ(bar.GetOSBar()->NumberOfItems(), 0);
        desktop.Install(bar);
        ASSERT_EQ(bar.GetOSBar()->NumberOfItems(), 2);
        EXPECT_EQ(bar.GetOSBar()->ItemAtIndex(0)->Title(), u"File");
        EXPECT_EQ(bar.GetOSBar()->ItemAtIndex(0)->Submenu().get(), file->GetOSMenu());
        EXPECT_EQ(bar.GetOSBar()->ItemAtIndex(1)->Submenu().get(), edit->GetOSMenu());
        EXPECT_EQ(bar.MenuFromID(kOtherMenu), edit);
        EXPECT_EQ(bar.MenuFromID(CMenuID()), nullptr);
        // A menu that is not found gives the count, here 2, one past the last valid index.
        EXPECT_EQ(bar.IndexFromMenu(nullptr), 2u);

        EXPECT_EQ(bar.Remove(edit), edit);
        EXPECT_EQ(edit->GetMenuBar(), nullptr);
        EXPECT_EQ(bar.GetOSBar()->NumberOfItems(), 2); // its title entry stays
        EXPECT_EQ(bar.Remove(edit), nullptr);
        EXPECT_EQ(bar.RemoveIndex(5), nullptr);
        // Remove unlinked the menu from the bar and handed it back, so it is deleted here.
        delete edit;
        EXPECT_EQ(desktop.bar, &bar);
    }
    EXPECT_EQ(desktop.bar, nullptr); // the bar detached itself
    EXPECT_EQ(Native::MainMenu(), previous);
    // The main menu is global, so it is cleared before the next test.
    Native::SetMainMenu(nullptr);
}

TEST_F(Menus, ADestroyedMenuHeldByTheBarIsNeverUpdated)
{
    Desktop desktop;
    CMenuBar bar;
    auto* menu = new CMenu(&bar, CString("Edit"), kTestMenu, 0);
    new CCommandItem(menu, CString("Undo"), CKeyCommand(35, CKeyboardMod(CKeyboardMod::kCommand)), kItemA, 0);
    desktop.Install(bar);
    // The shared pointer keeps the native menu alive after its framework menu is deleted, which is
    // the situation under test: a native object with nothing left behind it.
    const std::shared_ptr<Native::Menu> held = bar.GetOSBar()->ItemAtIndex(0)->Submenu();
    delete menu;
    ASSERT_TRUE(held);
    const int before = focus->menuMessages;
    Native::Event key;
    key.type = Native::EventType::KeyDown;
    key.modifiers = Native::kCommandKey;
    key.characters = key.charactersIgnoringModifiers = u"z";
    EXPECT_FALSE(Native::PerformMainMenuKeyEquivalent(key));
    // Updates the native menu directly, besides the key press above. An unchanged message count
    // shows that neither way reached the focus.
    held->Update();
    EXPECT_EQ(focus->menuMessages, before);
}

TEST_F(Menus, AKeyEquivalentUpdatesThroughTheChainAndCommandsTheFocus)
{
    Desktop desktop;
    CMenuBar bar;
    auto* edit = new CMenu(&bar, CString("Edit"), kTestMenu, 0);
    new CCommandItem(edit, CString("Undo"), CKeyCommand(35, CKeyboardMod(CKeyboardMod::kCommand)), kItemA, 0);
    // Shares its key with Undo and differs only by Shift, so matching has to take the modifiers
    // into account.
    new CCommandItem(edit, CString("Redo"),
                     CKeyCommand(35, CKeyboardMod(CKeyboardMod::kCommand | CKeyboardMod::kShift)), kItemB, 0);
    desktop.Install(bar);
    Native::Event key;
    key.type = Native::EventType::KeyDown;
    key.modifiers = Native::kCommandKey;
    key.characters = key.charactersIgnoringModifiers = u"z";
    EXPECT_FALSE(Native::PerformMainMenuKeyEquivalent(key)); // Undo disabled: nobody enables it
    focus->enable[kItemA.GetValue()] = true;
    // No explicit update comes between the two presses. The key press itself refreshes the items,
    // so changing the focus's answer is enough.
    EXPECT_TRUE(Native::PerformMainMenuKeyEquivalent(key));
    key.modifiers |= Native::kShiftKey;
    key.characters = u"Z";
    // Undo is enabled by now, so false shows that the Shift press went to Redo, which is still
    // disabled, and did not fall back to Undo.
    EXPECT_FALSE(Native::PerformMainMenuKeyEquivalent(key));
    focus->enable[kItemB.GetValue()] = true;
    EXPECT_TRUE(Native::PerformMainMenuKeyEquivalent(key));
    // Two commands from four presses: the refused ones recorded nothing.
    EXPECT_EQ(focus->commands, (std::vector<unsigned int>{kItemA.GetValue(), kItemB.GetValue()}));

    // A key-down that no window takes reaches the main menu through the application.
    key.modifiers = Native::kCommandKey;
    Native::Application::Shared().SendEvent(std::make_shared<Native::Event>(key));
    EXPECT_EQ(focus->commands.size(), 3u);
}

TEST_F(Menus, TheApplicationMenuKeepsTheSystemEntriesAfterItsItems)
{
    CMenuBar bar;
    auto* apple = new CAppleMenu(&bar, kMenu_Apple);
    Native::Menu& os = *apple->GetOSMenu();
    EXPECT_EQ(Native::AppleMenu().get(), &os);
    EXPECT_TRUE(os.AutoenablesItems());
    ASSERT_EQ(os.NumberOfItems(), 8);
    EXPECT_TRUE(os.ItemAtIndex(0)->IsSeparator());
    EXPECT_EQ(os.ItemAtIndex(1)->Title(), u"Services");
    EXPECT_EQ(os.ItemAtIndex(1)->Submenu(), Native::ServicesMenu());
    // Only the first five characters are compared, which leaves open what follows "Hide ". The
    // Quit entry is checked the same way.
    EXPECT_EQ(os.ItemAtIndex(3)->Title().substr(0, 5), u"Hide ");
    EXPECT_EQ(os.ItemAtIndex(3)->KeyEquivalent(), u"h");
    EXPECT_EQ(os.ItemAtIndex(4)->Title(), u"Hide Others");
    EXPECT_EQ(os.ItemAtIndex(4)->KeyEquivalentModifierMask(),
              Native::kKeyEquivalentCommand | Native::kKeyEquivalentOption);
    EXPECT_EQ(os.ItemAtIndex(5)->Title(), u"Show All");
    EXPECT_EQ(os.ItemAtIndex(7)->Title().substr(0, 5), u"Quit ");
    EXPECT_EQ(os.ItemAtIndex(7)->KeyEquivalent(), u"q");

    // Lives on the stack, so it has to be removed from the menu before this scope ends.
    CCommandItem about(CString("About"), kCmnd_About, 0);
    apple->Prepend(&about);
    EXPECT_EQ(os.ItemAtIndex(0)->Title(), u"About");
    EXPECT_EQ(apple->LocateItemByPos(0), &about);
    // Position 0 belongs to the prepended item. From 1 on the answer is the system group, even for
    // 40, far past the nine entries.
    for (unsigned int position : {1u, 2u, 8u, 40u})
        EXPECT_EQ(apple->LocateItemByPos(position), apple->GetAppleItems());

    int quits = 0;
    Native::GetApplicationActions().quit = [&] { ++quits; };
    // Quit was at index 7, and the prepended item moved it to 8.
    os.PerformActionForItemAtIndex(8);
    EXPECT_EQ(quits, 1);
    // The actions are shared by the process and the lambda refers to a local, so it must not
    // outlive this test.
    Native::GetApplicationActions().quit = nullptr;
    apple->Remove(&about);
}

} // namespace
