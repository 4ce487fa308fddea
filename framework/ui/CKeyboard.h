#pragma once
// Static queries of the keyboard: framework key codes to the platform's virtual key
// codes (US layout positions), the live key state, and the current layout's output
// for a key.

namespace Kalvex {

class CKeyboard {
public:
  // The virtual key code of framework key 1..167; 255 for any other or unassigned code.
  static unsigned int KeyCode(unsigned int key);
  // Whether the key with this virtual key code is down now.
  static bool KeyState(unsigned int keyCode, bool = false);

  // Sources of the live state, installed by the user-interface layer; without them no
  // key is down and no layout translates keys.
  using KeyStateSource = bool (*)(unsigned int keyCode);
  // Writes the current layout's output for the key pressed without modifiers into
  // units (room for 2) and returns how many it wrote; 0 when it cannot translate.
  using KeyTranslator = int (*)(unsigned int keyCode, unsigned short units[2]);
  static void SetKeyStateSource(KeyStateSource source);
  static void SetKeyTranslator(KeyTranslator translator);
  static int TranslateKey(unsigned int keyCode, unsigned short units[2]);
};

}  // namespace Kalvex
