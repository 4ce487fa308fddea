#pragma once
// GDK key values to the virtual key numbers (key positions of the US layout) the
// framework uses; Ctrl is Command, Alt is Option and Super is Control.

namespace Native {

inline constexpr unsigned kNoVirtualKey = 255;

// The virtual key of a GDK key value; kNoVirtualKey when the key has none.
unsigned VirtualKeyForKeyval(unsigned keyval);
// The modifier flag a modifier key stands for (0 for other keys).
unsigned ModifierFlagForVirtualKey(unsigned virtualKey);
// The character a key types without modifiers (function keys and arrows in the
// private-use range); 0 for none.
char16_t CharacterForKey(unsigned virtualKey, unsigned keyval);
// The character a key types on the US layout without Shift ("0" for the key of ")");
// 0 for none.
char16_t UnshiftedCharacterForKey(unsigned virtualKey);
// Keys of the numeric keypad and the arrows, whose events carry the keypad flag.
bool IsKeypadOrArrowKey(unsigned virtualKey);

} // namespace Native
