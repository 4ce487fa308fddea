/*
 * Classifies a key by its code, its character or both, since different keys can produce the same
 * character.
 */
#include "framework/foundation/CKeyboardKey.h"

#include "framework/foundation/NumberText.h"

namespace Kalvex {

bool CKeyboardKey::IsFunctionKey() const
{
    // The codes are not contiguous, so a range test like the one for arrow keys would not work.
    switch (keyCode_) {
    case 122:
    case 120:
    case 99:
    case 118:
    case 96:
    case 97:
    case 98:
    case 100:
    case 101:
    case 109:
    case 103:
    case 111:
        return true;
    default:
        return false;
    }
}

bool CKeyboardKey::IsDecimal() const
{
    return character_ == '.' || character_ == GetDecimalChar();
}

bool CKeyboardKey::IsOKChar(const CKeyboardMod&) const
{
    // Character 3 from key 8 is Control-C and is refused; from another key it counts as Enter.
    return (character_ == 3 && keyCode_ != 8) || (character_ == 13 && keyCode_ != 46);
}

bool CKeyboardKey::IsCancelChar(const CKeyboardMod& mods) const
{
    return (character_ == 27 && keyCode_ != 71 && keyCode_ != 33) || (character_ == '.' && mods.Command());
}

} // namespace Kalvex
