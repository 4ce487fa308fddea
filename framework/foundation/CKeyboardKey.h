#pragma once
// One key of a key event: the virtual key code and the character (one UTF-16 unit).

#include "framework/foundation/CKeyboardMod.h"

namespace Kalvex {

class CKeyboardKey {
public:
    constexpr CKeyboardKey() = default;
    constexpr CKeyboardKey(unsigned int keyCode, unsigned int character) : keyCode_(keyCode), character_(character) {}

    unsigned int GetKeyCode() const { return keyCode_; }
    unsigned int GetChar() const { return character_; }
    bool Equals(const CKeyboardKey& other) const
    {
        return keyCode_ == other.keyCode_ && character_ == other.character_;
    }

    bool IsFunctionKey() const;
    bool IsArrowKey() const { return keyCode_ >= 123 && keyCode_ <= 126; }
    bool IsHorizontalArrowKey() const { return keyCode_ == 123 || keyCode_ == 124; }
    bool IsVerticalArrowKey() const { return keyCode_ == 125 || keyCode_ == 126; }

    bool IsControlChar() const { return character_ < 32 || character_ == 127; }
    bool IsDigit() const { return character_ >= '0' && character_ <= '9'; }
    bool IsUpperAlpha() const { return character_ >= 'A' && character_ <= 'Z'; }
    bool IsLowerAlpha() const { return character_ >= 'a' && character_ <= 'z'; }
    bool IsAlpha() const { return IsUpperAlpha() || IsLowerAlpha(); }
    bool IsAlphaNumeric() const { return IsAlpha() || IsDigit(); }
    bool IsPrintChar() const { return (character_ >= 32 && character_ <= 126) || character_ > 127; }
    bool IsPosNeg() const { return character_ == '+' || character_ == '-'; }
    bool IsDecimal() const;

    // Enter or Return, unless produced by Control-C or Control-M.
    bool IsOKChar(const CKeyboardMod& mods) const;
    // Escape, unless produced by keypad Clear or Control-[; or Command-period.
    bool IsCancelChar(const CKeyboardMod& mods) const;

private:
    unsigned int keyCode_ = 0;
    unsigned int character_ = 0;
};

} // namespace Kalvex
