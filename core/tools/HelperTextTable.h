#pragma once
// What the help line shows: the localisable text of each help value (key path
// "=" default text, "^0" and "^1" marking parameters), and the default help
// text the options bar gives each tool.
#include "core/model/ToolID.h"
#include "core/tools/EHelperText.h"

namespace Tavolin {

// The localisable text of the value; "" for 0 and any value outside 1..33.
char const* GetHelperTextKey(EHelperText value);

// The default help text of a tool; kHelpNone for a value that names no tool.
EHelperText DefaultHelpTextForTool(ToolID tool);

} // namespace Tavolin
