#pragma once
// Cuts a chosen file name at its extension.

#include <string>

namespace Tavolin {

// The text before the last "." unless the name is empty or its last "." is
// its first character (".dxf" stays ".dxf"); "a.b.c" becomes "a.b".
void StripFileExtension(std::string& name);

} // namespace Tavolin
