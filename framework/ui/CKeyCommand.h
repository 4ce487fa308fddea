#pragma once
// A key equivalent: a framework key code (0 = none) and the modifiers that go with
// it, written as text as modifier names and a key name joined by "+" (Cmd+Shift+Z).

#include "framework/foundation/CKeyboardMod.h"

namespace Kalvex {

class CKeyboardMessage;
class CString;

class CKeyCommand {
public:
    constexpr CKeyCommand() = default;
    constexpr CKeyCommand(unsigned int key, CKeyboardMod modifiers) : key_(key), modifiers_(modifiers) {}
    // Parses the text, resolved first as a localisable text; a trailing "+" is the key.
    CKeyCommand(const CString& text);

    unsigned int GetKey() const { return key_; }
    CKeyboardMod GetModifiers() const { return modifiers_; }
    bool Equals(const CKeyCommand& other) const
    {
        return key_ == other.key_ && modifiers_.GetFlags() == other.modifiers_.GetFlags();
    }
    // By key position on the US layout and Command, Option, Control and Shift exactly.
    bool Matches(const CKeyboardMessage& message, bool allowRepeat) const;
    // The menu's key equivalent: character, virtual key (255 none), glyph (0 none) and
    // the menu modifier bits; false, with 0, 255, 0, 0, when the key has none.
    bool GetMenuCommand(unsigned short& character, unsigned short& virtualKey, short& glyph,
                        unsigned char& modifiers) const;

    // The menu modifier bits of a modifier word: Shift 1, Option 2, Control 4, and 8
    // when Command is absent.
    static unsigned char MenuModifiers(const CKeyboardMod& modifiers);

private:
    unsigned int key_ = 0;
    CKeyboardMod modifiers_;
};

} // namespace Kalvex
