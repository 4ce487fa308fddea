#pragma once
// Static queries of the keyboard: framework key codes to the platform's virtual key
// codes (US layout positions), the live key and modifier state, key and modifier
// names, and the current layout's output for a key.

#include "framework/foundation/CKeyboardMod.h"

namespace Kalvex {

class CString;

class CKeyboard {
public:
    // The virtual key code of framework key 1..167; 255 for any other or unassigned code.
    static unsigned int KeyCode(unsigned int key);
    // Whether the key with this virtual key code is down now in the application's key
    // map; false for codes the 128-key map does not hold.
    static bool KeyState(unsigned int keyCode, bool = false);
    // Command, Option, Control, Shift, Caps Lock and the space bar as held now.
    static CKeyboardMod Modifiers(bool = false);
    static void Modifiers(CKeyboardMod& out, bool = false);

    // A key name ("a", "f5", "pageup", "padenter" ...) as framework key code; 0 when
    // the text names no key. Case does not matter; blanks do.
    static unsigned int StringToKey(const CString& text);
    static unsigned int StringToCode(const CString& text);
    // One modifier name ("cmd", "shift" ...) as its bit; 0 when the text names none.
    static unsigned int StringToMod(const CString& text);
    // Modifier names joined by "+".
    static CKeyboardMod StringToModifiers(const CString& text);

    // Sources of the live state for when there is no application object; without them
    // no key is down and no layout translates keys.
    using KeyStateSource = bool (*)(unsigned int keyCode);
    // Writes the current layout's output for the key pressed without modifiers into
    // units (room for 2) and returns how many it wrote; 0 when it cannot translate.
    using KeyTranslator = int (*)(unsigned int keyCode, unsigned short units[2]);
    static void SetKeyStateSource(KeyStateSource source);
    static void SetKeyTranslator(KeyTranslator translator);
    static int TranslateKey(unsigned int keyCode, unsigned short units[2]);
};

} // namespace Kalvex
