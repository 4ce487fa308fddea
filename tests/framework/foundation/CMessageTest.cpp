/*
 * Tests messages and the values they carry: the posted flag, time rounding, modifier flags,
 * keyboard matching and menu state. Most keyboard cases are events made by Key and run through
 * tables that list the expected answer beside each event. Letter matching also depends on a key
 * translator installed in CKeyboard, for which TestLayout stands in. The double-click setting and
 * the translator are static state, so the tests that change them put them back before they end.
 */
#include "framework/foundation/CMessage.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMenuItem.h"

using namespace Kalvex;

namespace {

CKeyboardMod Mods(unsigned int flags)
{
    return CKeyboardMod(flags);
}

// Fixes the time at one second so that no case depends on the clock. Modifiers and repeat default
// to off, which lets a table row name just what matters to it.
CKeyboardMessage Key(CObjID kind, unsigned int keyCode, unsigned int character, unsigned int mods = 0,
                     bool repeat = false)
{
    return CKeyboardMessage(kind, CKeyboardKey(keyCode, character), Mods(mods), CSystemTime(1.0), 1, repeat);
}

// A layout whose key 0 (the A position) prints "q", key 1 prints two units.
int TestLayout(unsigned int keyCode, unsigned short units[2])
{
    if (keyCode == 0) {
        units[0] = 'q';
        return 1;
    }
    if (keyCode == 1) {
        units[0] = 'x';
        units[1] = 'y';
        return 2;
    }
    // Zero reports that the key prints nothing, and units is left unwritten.
    return 0;
}

} // namespace

TEST(CMessage, CopiesAndClonesAreNotPosted)
{
    CCommandMessage posted(CObjID("Test/Message/Posted"));
    // The flag is set on the source first, so a false on the copy, the clone or the assigned
    // message shows that it was dropped on the way.
    posted.Posted(true);
    EXPECT_TRUE(posted.Posted());
    const CCommandMessage copy(posted);
    EXPECT_FALSE(copy.Posted());
    EXPECT_EQ(copy.ID(), posted.ID());
    // Clone hands over a new object that the caller must delete. The cast below checks that the
    // concrete type survives a clone made through the base class.
    std::unique_ptr<CMessage> clone(posted.Clone());
    EXPECT_FALSE(clone->Posted());
    EXPECT_NE(dynamic_cast<CCommandMessage*>(clone.get()), nullptr);
    CCommandMessage assigned;
    assigned = posted;
    EXPECT_FALSE(assigned.Posted());
    EXPECT_EQ(CCommandMessage().ID(), kID_NULL);
}

TEST(CSystemTime, RoundsHalvesAwayFromZero)
{
    // -0.25 s is -2.5 tenths and becomes -3, where rounding up would give -2. 1/120 s is exactly
    // half a sixtieth and becomes 1, while its 8.33 thousandths become 8.
    const struct {
        double seconds;
        int tenths, sixtieths, thousandths;
    } cases[] = {
        {0.25, 3, 15, 250}, {-0.25, -3, -15, -250}, {0.05, 1, 3, 50}, {1.0 / 120, 0, 1, 8}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const CSystemTime t(c.seconds);
        EXPECT_EQ(t.Get10ths(), c.tenths) << c.seconds;
        EXPECT_EQ(t.Get60ths(), c.sixtieths) << c.seconds;
        EXPECT_EQ(t.Get1000ths(), c.thousandths) << c.seconds;
    }
    CSystemTime t;
    // The OS time counts sixtieths of a second: 90 / 60 = 1.5.
    t.SetOSTime(90);
    EXPECT_DOUBLE_EQ(t.GetSeconds(), 1.5);
    t.Set100ths(25);
    EXPECT_DOUBLE_EQ(t.GetSeconds(), 0.25);

    // A setting of zero or below selects the default of half a second.
    for (float setting : {0.0f, -1.0f}) {
        CSystemTime::SetDoubleClickSetting(setting);
        EXPECT_DOUBLE_EQ(CSystemTime::DoubleClick().GetSeconds(), 0.5) << setting;
    }
    // 0.3f is not exactly 0.3 once widened to double, hence the tolerance.
    CSystemTime::SetDoubleClickSetting(0.3f);
    EXPECT_NEAR(CSystemTime::DoubleClick().GetSeconds(), 0.3, 1e-6);
    CSystemTime::SetDoubleClickSetting(0);
}

TEST(CKeyboardMod, MapsClassicModifierBits)
{
    CKeyboardMod m;
    // The classic bits for Command, Shift, Caps Lock, Option and Control become 1, 8, 16, 2 and 4.
    // A sum cannot show which bit gave which flag, so 0x800 is tried alone further down.
    m.SetMacModifiers(0x100 | 0x200 | 0x400 | 0x800 | 0x1000);
    EXPECT_EQ(m.GetFlags(), 1u | 8u | 16u | 2u | 4u);
    EXPECT_EQ(m.GetMacModifiers(), 0x1F00);
    // Setting replaces the earlier flags instead of adding to them.
    m.SetMacModifiers(0x800);
    EXPECT_EQ(m.GetFlags(), 2u);
    // Flags 16 and 32 are ignored in the comparison, but an extra 8 spoils the match.
    EXPECT_TRUE(Mods(1 | 16 | 32).CommandKeyMatch(Mods(1)));
    EXPECT_FALSE(Mods(1 | 8).CommandKeyMatch(Mods(1)));
    EXPECT_TRUE(Mods(4 | 16).Contextual());
    EXPECT_FALSE(Mods(4 | 8).Contextual());
}

TEST(CKeyboardMessage, OkAndCancelKeys)
{
    // The character alone does not decide. 13 confirms from key 36 but not from key 46 with
    // Control, and 27 cancels from key 53 but not from keys 33 or 71. Releasing Return does
    // nothing either.
    const struct {
        CKeyboardMessage message;
        bool ok, cancel;
    } cases[] = {
        {Key(kMsg_KeyChar, 36, 13), true, false}, // Return
        {Key(kMsg_KeyDown, 76, 3), true, false}, // keypad Enter
        {Key(kMsg_KeyChar, 46, 13, 4), false, false}, // Control-M
        {Key(kMsg_KeyChar, 8, 3, 4), false, false}, // Control-C
        {Key(kMsg_KeyUp, 36, 13), false, false},      {Key(kMsg_KeyDown, 53, 27), false, true}, // the Escape key itself
        {Key(kMsg_KeyChar, 53, 27), false, true},     {Key(kMsg_KeyChar, 47, '.', 1), false, true}, // Command-period
        {Key(kMsg_KeyChar, 47, '.'), false, false},   {Key(kMsg_KeyChar, 33, 27, 4), false, false}, // Control-[
        {Key(kMsg_KeyChar, 71, 27), false, false}, // keypad Clear
        {CKeyboardMessage(), false, false}, // a flags-changed event matches nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.IsOK(), c.ok) << c.message.GetKey().GetKeyCode() << "/" << c.message.GetKey().GetChar();
        EXPECT_EQ(c.message.IsCancel(), c.cancel)
            << c.message.GetKey().GetKeyCode() << "/" << c.message.GetKey().GetChar();
    }
}

TEST(CKeyboardMessage, KeyCommandsMatchUSKeyPositions)
{
    const CKeyCommand commandZ(35, Mods(1)); // framework key z, virtual key 6
    EXPECT_EQ(CKeyboard::KeyCode(35), 6u);
    // A match needs a key-down, plain or system, with the right key and modifiers; a repeated
    // key-down counts only if the caller allows it. The key-char row fails although its key and
    // modifiers agree.
    const struct {
        CKeyboardMessage message;
        bool allowRepeat, matches;
    } cases[] = {
        {Key(kMsg_KeyDown, 6, 'z', 1), false, true},
        {Key(kMsg_SysKeyDown, 6, 'z', 1 | 16), false, true}, // Caps Lock does not count
        {Key(kMsg_KeyDown, 6, 'Z', 1 | 8), false, false},
        {Key(kMsg_KeyDown, 6, 'z', 1, true), false, false},
        {Key(kMsg_KeyDown, 6, 'z', 1, true), true, true},
        {Key(kMsg_KeyChar, 6, 'z', 1), false, false},
        {Key(kMsg_KeyDown, 7, 'x', 1), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message.MatchesKeyCommand(commandZ, c.allowRepeat), c.matches);
    // Framework key 0 translates to 255, the very code this event carries, yet the empty command
    // must not match it.
    EXPECT_FALSE(Key(kMsg_KeyDown, 255, 0).MatchesKeyCommand(CKeyCommand(), true));
    for (unsigned int unassigned : {0u, 5u, 168u})
        EXPECT_EQ(CKeyboard::KeyCode(unassigned), 255u);
    EXPECT_EQ(CKeyboard::KeyCode(10), 0u);
}

TEST(CKeyboardMessage, LetterCommandsUseTheLayoutsLetter)
{
    // The translator stays installed until it is replaced. EXPECT failures let the test run on to
    // the reset below; a failing ASSERT would return early and leave this layout to later tests.
    CKeyboard::SetKeyTranslator(&TestLayout);
    // Command-Option at key 0 produced some other character; the layout prints q there.
    EXPECT_TRUE(Key(kMsg_KeyChar, 0, 0xE5, 1 | 2).MatchesCharCommand('Q', Mods(1 | 2), false));
    // The event itself says 'a', but the layout's single unit 'q' takes precedence.
    EXPECT_FALSE(Key(kMsg_KeyChar, 0, 'a', 1).MatchesCharCommand('a', Mods(1), false));
    // Two units from the layout: the event's own character counts.
    EXPECT_TRUE(Key(kMsg_KeyChar, 1, 's', 1).MatchesCharCommand('s', Mods(1), false));
    EXPECT_FALSE(Key(kMsg_KeyChar, 1, 's', 1 | 8).MatchesCharCommand('s', Mods(1), false));
    EXPECT_TRUE(Key(kMsg_KeyChar, 0, 'a').MatchesLetter('q'));
    EXPECT_FALSE(Key(kMsg_KeyChar, 0, 'a', 2).MatchesLetter('q'));
    // A hot key needs the system key-char with flag 2, and case does not matter. With flag 4
    // instead, the same key is refused.
    EXPECT_TRUE(Key(kMsg_SysKeyChar, 0, 'a', 2).MatchesHotKey('Q'));
    EXPECT_FALSE(Key(kMsg_SysKeyChar, 0, 'a', 4).MatchesHotKey('q'));
    // The last argument decides whether a key-down may match as well.
    EXPECT_TRUE(Key(kMsg_KeyDown, 0, 'a', 1).MatchesLetterCommand('q', Mods(1), false, true));
    EXPECT_FALSE(Key(kMsg_KeyDown, 0, 'a', 1).MatchesLetterCommand('q', Mods(1), false, false));
    CKeyboard::SetKeyTranslator(nullptr);
    // Without a translator the event's own character is compared, again ignoring case.
    EXPECT_TRUE(Key(kMsg_KeyChar, 0, 'a', 1).MatchesCharCommand('A', Mods(1), false));
}

TEST(CMenuMessage, ForwardsStateToItsItem)
{
    CTextItem item(CString("Undo"), CItemID("Test/Menu/Undo"), 0);
    // The message is const and can still change state, because its setters write to the item it
    // points to.
    const CMenuMessage message(item.GetID(), &item, nullptr, 3, false);
    EXPECT_EQ(message.ID().GetValue(), item.GetID().GetValue());
    EXPECT_FALSE(message.IsEnabled());
    message.SetEnabled(true);
    message.SetChecked(true);
    message.SetText(CString("Redo"));
    message.SetCommand(CKeyCommand(35, Mods(9)));
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_TRUE(item.IsChecked());
    EXPECT_EQ(item.GetText(), CString("Redo"));
    EXPECT_TRUE(message.GetCommand().Equals(CKeyCommand(35, Mods(9))));

    CMenuItem plain(CItemID("Test/Menu/Plain"));
    const CMenuMessage plainMessage(plain.GetID(), &plain, false);
    // A plain menu item keeps no key command, so the call has no effect and the key reads back as
    // 0.
    plainMessage.SetCommand(CKeyCommand(35, Mods(1)));
    EXPECT_EQ(plainMessage.GetCommand().GetKey(), 0u);
    EXPECT_TRUE(plainMessage.IsEnabled());

    // Without an item the setters do nothing and the getters return empty defaults.
    const CMenuMessage none;
    none.SetEnabled(true);
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_EQ(none.GetText(), CString());
    EXPECT_EQ(none.GetRadio().GetValue(), 0u);
}
