#include "framework/ui/CKeyboard.h"

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CKeyCommand.h"

namespace Kalvex {

namespace {

constexpr unsigned char kNone = 255;

// Virtual key codes by framework key code, 0 to 167.
constexpr unsigned char kVirtualKeys[168] = {
    kNone, 49, 51, 48, 36, kNone, kNone, kNone, kNone, kNone,                 // 0-9
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38,                                          // a-j
    40, 37, 46, 45, 31, 35, 12, 15, 1, 17,                                     // k-t
    32, 9, 13, 7, 16, 6, kNone, kNone, kNone, kNone,                           // u-z
    18, 19, 20, 21, 23, 22, 26, 28, 25, 29,                                    // 1-9, 0
    18, 19, 20, 21, 23, 22, 26, 28, 25, 29,                                    // shifted digits
    50, 27, 24, 33, 30, 42, 41, 39, 43, 47,                                    // punctuation
    44, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,         // 70
    50, 27, 24, 33, 30, 42, 41, 39, 43, 47,                                    // shifted punctuation
    44, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 53,            // 90, escape 99
    122, 120, 99, 118, 96, 97, 98, 100, 101, 109,                              // F1-F10
    103, 111, 105, 107, 113, kNone, kNone, kNone, kNone, kNone,                // F11-F15
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,      // 120-129
    114, 117, 115, 119, 116, 121, kNone, kNone, kNone, kNone,                  // help .. page down
    123, 124, 126, 125, kNone, kNone, kNone, kNone, kNone, kNone,              // arrows
    83, 84, 85, 86, 87, 88, 89, 91, 92, 82,                                    // keypad 1-9, 0
    65, 69, 78, 67, 75, 81, 71, 76,                                            // keypad operators, clear, enter
};

CKeyboard::KeyStateSource g_keyState = nullptr;
CKeyboard::KeyTranslator g_translator = nullptr;

}  // namespace

unsigned int CKeyboard::KeyCode(unsigned int key) { return key < 168 ? kVirtualKeys[key] : kNone; }

bool CKeyboard::KeyState(unsigned int keyCode, bool) { return g_keyState && g_keyState(keyCode); }

void CKeyboard::SetKeyStateSource(KeyStateSource source) { g_keyState = source; }
void CKeyboard::SetKeyTranslator(KeyTranslator translator) { g_translator = translator; }

int CKeyboard::TranslateKey(unsigned int keyCode, unsigned short units[2])
{
  return g_translator ? g_translator(keyCode, units) : 0;
}

bool CKeyCommand::Matches(const CKeyboardMessage& message, bool allowRepeat) const
{
  return message.MatchesKeyCommand(key_, modifiers_, allowRepeat);
}

}  // namespace Kalvex
