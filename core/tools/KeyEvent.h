#pragma once
// A key event as the canvas adapter hands it to the layers: the key code it
// mapped (letters are their upper-case codes, 0 for keys it does not know),
// the modifiers and whether the key went down, repeats or went up.
#include "core/tools/EKeyModifiers.h"

#include <cstdint>

namespace Tavolin {

struct KeyEvent {
    enum Kind : std::int32_t {
        kKeyDown = 0,
        kKeyRepeat = 1,
        kKeyUp = 2,
    };

    std::int32_t code = 0;
    EKeyModifiers modifiers = kNoModifiers;
    Kind kind = kKeyDown;
};

} // namespace Tavolin
