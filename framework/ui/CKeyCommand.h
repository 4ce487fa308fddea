#pragma once
// A key equivalent: a framework key code (0 = none) and the modifiers that go with it.

#include "framework/foundation/CKeyboardMod.h"

namespace Kalvex {

class CKeyboardMessage;

class CKeyCommand {
public:
  constexpr CKeyCommand() = default;
  constexpr CKeyCommand(unsigned int key, CKeyboardMod modifiers) : key_(key), modifiers_(modifiers) {}

  unsigned int GetKey() const { return key_; }
  CKeyboardMod GetModifiers() const { return modifiers_; }
  bool Equals(const CKeyCommand& other) const
  {
    return key_ == other.key_ && modifiers_.GetFlags() == other.modifiers_.GetFlags();
  }
  bool Matches(const CKeyboardMessage& message, bool allowRepeat) const;

private:
  unsigned int key_ = 0;
  CKeyboardMod modifiers_;
};

}  // namespace Kalvex
