#pragma once
// The modifier keys the core sees on mouse and key events. Control is never
// passed on by the shell.
#include <cstdint>

namespace Tavolin {

enum EKeyModifiers : std::uint32_t {
    kNoModifiers = 0,
    kCommandKey = 1,
    kOptionKey = 2,
    kShiftKey = 4,
};

constexpr EKeyModifiers operator|(EKeyModifiers a, EKeyModifiers b)
{
    return static_cast<EKeyModifiers>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool HasModifier(EKeyModifiers modifiers, EKeyModifiers key)
{
    return (static_cast<std::uint32_t>(modifiers) & static_cast<std::uint32_t>(key)) != 0;
}

} // namespace Tavolin
