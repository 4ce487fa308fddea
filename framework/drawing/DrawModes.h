#pragma once
// Draw modes, text modes and the kinds of brushes and pens, and their platform
// blend modes.
#include <cstdint>

namespace Kalvex {

// 32-bit numbers rather than closed enumerations: every value has a meaning.
using EDrawMode = std::int32_t;
constexpr EDrawMode kDrawCopy = 0, kDrawNormal = 1, kDrawXor = 2;

using ETextMode = std::int32_t;
constexpr ETextMode kTextTransparent = 0, kTextOpaque = 1;

// 0 paints with the record's own colours, 2 with the system's theme colours; any
// other kind leaves the context's colours alone.
using EDrawTheme = std::int32_t;
constexpr EDrawTheme kDrawPlain = 0, kDrawThemed = 2;

// 0 and above 7 copy (17), 2 exclusive or (25), the rest normal (0).
int OSDrawMode(EDrawMode mode);
// Text mode 1 copies (17), every other mode is normal (0).
int OSTextMode(ETextMode mode);

} // namespace Kalvex
