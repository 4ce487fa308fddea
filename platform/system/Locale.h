#pragma once
// The user's locale as the framework asks for it: the characters of numbers.
#include <optional>

namespace Native {

struct NumberSeparators {
    std::optional<char16_t> decimal; // absent when the locale gives none
    std::optional<char16_t> grouping;
};

// Read from the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG) at each call.
NumberSeparators CurrentNumberSeparators();

// Test seam: answer these separators instead of the environment's.
void OverrideNumberSeparators(std::optional<NumberSeparators> separators);

} // namespace Native
