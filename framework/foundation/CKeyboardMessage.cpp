/*
 * Answers whether a key event is a given key, character or command. Each matcher first limits the
 * message kinds it accepts, then compares either key codes or characters, and the command forms
 * also compare modifiers and can refuse auto-repeat. The letter matchers all end in
 * MatchesTranslatedLetterCommand, which works from the key's code in the current layout.
 */
#include "framework/foundation/CKeyboardMessage.h"

#include "framework/foundation/CString.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CKeyboard.h"

namespace Kalvex {

const CObjID kMsg_KeyDown("Kalvex/Message/KeyDown");
const CObjID kMsg_KeyUp("Kalvex/Message/KeyUp");
const CObjID kMsg_KeyChar("Kalvex/Message/KeyChar");
const CObjID kMsg_KeyDeadChar("Kalvex/Message/KeyDeadChar");
const CObjID kMsg_SysKeyDown("Kalvex/Message/SysKeyDown");
const CObjID kMsg_SysKeyUp("Kalvex/Message/SysKeyUp");
const CObjID kMsg_SysKeyChar("Kalvex/Message/SysKeyChar");
const CObjID kMsg_SysKeyDeadChar("Kalvex/Message/SysKeyDeadChar");

namespace {
constexpr unsigned int kEscapeKeyCode = 53;
}

CKeyboardMessage::CKeyboardMessage() : CMessage(kID_NULL) {}

CKeyboardMessage::CKeyboardMessage(CObjID kind, const CKeyboardKey& key, const CKeyboardMod& modifiers,
                                   const CSystemTime& time, unsigned int count, bool autoRepeat)
    : CMessage(modifiers, time, kind), key_(key), count_(count), flags_(autoRepeat ? kAutoRepeat : 0)
{}

bool CKeyboardMessage::StandardKey() const
{
    return Is(kMsg_KeyDown) || Is(kMsg_KeyUp) || Is(kMsg_KeyChar) || Is(kMsg_KeyDeadChar);
}

bool CKeyboardMessage::SystemKey() const
{
    return Is(kMsg_SysKeyDown) || Is(kMsg_SysKeyUp) || Is(kMsg_SysKeyChar) || Is(kMsg_SysKeyDeadChar);
}

// An exact comparison with the event's own character: case counts, and modifiers and auto-repeat
// are not looked at.
bool CKeyboardMessage::MatchesChar(unsigned int c) const
{
    return Is(kMsg_KeyChar) && key_.GetChar() == c;
}

bool CKeyboardMessage::MatchesKey(unsigned int key) const
{
    // The argument goes through CKeyboard::KeyCode first, so it is not compared directly with the
    // event's key code.
    return (Is(kMsg_KeyDown) || Is(kMsg_SysKeyDown)) && CKeyboard::KeyCode(key) == key_.GetKeyCode();
}

bool CKeyboardMessage::MatchesKeyCommand(unsigned int key, const CKeyboardMod& mods, bool allowRepeat) const
{
    if (RepeatRefused(allowRepeat))
        return false;
    // Only Command, Option, Control and Shift must agree; Caps Lock on does not spoil a match.
    return MatchesKey(key) && GetModifiers().CommandKeyMatch(mods);
}

bool CKeyboardMessage::MatchesKeyCommand(const CKeyCommand& command, bool allowRepeat) const
{
    // A command without a key matches nothing, so an unassigned shortcut cannot fire.
    return command.GetKey() != 0 && command.Matches(*this, allowRepeat);
}

bool CKeyboardMessage::MatchesKeyCharCommand(unsigned int key, const CKeyboardMod& mods, bool allowRepeat) const
{
    if (RepeatRefused(allowRepeat))
        return false;
    // Standard keys match on their character message but system keys on key down, unlike
    // MatchesKeyCommand, which takes key down for both.
    return (Is(kMsg_KeyChar) || Is(kMsg_SysKeyDown)) && CKeyboard::KeyCode(key) == key_.GetKeyCode()
        && GetModifiers().CommandKeyMatch(mods);
}

bool CKeyboardMessage::MatchesCharCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat) const
{
    if (RepeatRefused(allowRepeat))
        return false;
    return (Is(kMsg_KeyChar) || Is(kMsg_SysKeyChar)) && GetModifiers().CommandKeyMatch(mods)
        && MatchesTranslatedLetterCommand(c, mods, allowRepeat);
}

bool CKeyboardMessage::MatchesLetterCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat,
                                            bool allowKeyDown) const
{
    if (RepeatRefused(allowRepeat))
        return false;
    // With allowKeyDown, a press that sends both a key down and a character message can match on
    // each.
    const bool kind =
        Is(kMsg_KeyChar) || Is(kMsg_SysKeyChar) || (allowKeyDown && (Is(kMsg_KeyDown) || Is(kMsg_SysKeyDown)));
    return kind && GetModifiers().CommandKeyMatch(mods) && MatchesTranslatedLetterCommand(c, mods, allowRepeat);
}

bool CKeyboardMessage::MatchesLetter(unsigned int c) const
{
    const CKeyboardMod& m = GetModifiers();
    // Shift is allowed. Passing the event's own modifiers makes the later modifier test succeed,
    // and false refuses auto-repeat.
    return Is(kMsg_KeyChar) && !m.Command() && !m.Option() && !m.Control()
        && MatchesTranslatedLetterCommand(c, m, false);
}

bool CKeyboardMessage::MatchesHotKey(unsigned int c) const
{
    const CKeyboardMod& m = GetModifiers();
    // Differs from MatchesLetter in allowing Option and the system character kind.
    return (Is(kMsg_KeyChar) || Is(kMsg_SysKeyChar)) && !m.Command() && !m.Control()
        && MatchesTranslatedLetterCommand(c, m, false);
}

bool CKeyboardMessage::IsOK() const
{
    return (Is(kMsg_KeyChar) || Is(kMsg_KeyDown)) && key_.IsOKChar(GetModifiers());
}

bool CKeyboardMessage::IsCancel() const
{
    // On key down Escape is known by its key code, whatever the modifiers. Command-period is
    // recognized only from the character message.
    if (Is(kMsg_KeyDown) && key_.GetKeyCode() == kEscapeKeyCode)
        return true;
    return Is(kMsg_KeyChar) && key_.IsCancelChar(GetModifiers());
}

bool CKeyboardMessage::MatchesTranslatedLetterCommand(unsigned int c, const CKeyboardMod& mods, bool allowRepeat) const
{
    unsigned int character = key_.GetChar();
    unsigned short units[2] = {0, 0};
    // Only a translation to exactly one unit replaces the event's character. This lets Control-C,
    // which arrives as character 3, be compared as the letter on its key.
    if (CKeyboard::TranslateKey(key_.GetKeyCode(), units) == 1)
        character = units[0];

    if (RepeatRefused(allowRepeat))
        return false;
    // Callers have often made these tests already; they are repeated because the method is public
    // and can be called directly.
    if (!(Is(kMsg_KeyChar) || Is(kMsg_KeyDown) || Is(kMsg_SysKeyChar) || Is(kMsg_SysKeyDown)))
        return false;
    if (!GetModifiers().CommandKeyMatch(mods))
        return false;
    const CString mine(character);
    const CString theirs(c);
    return mine.Compare(theirs, false, true, character >= 32) == 0;
}

} // namespace Kalvex
