#include "host/UiOptions.h"

#include <stdlib.h>

namespace Host {

void ShareUiOptions(const UiOptions& options)
{
    setenv(kBackEndVariable, options.headless ? "headless" : "desktop", 1);
    if (options.script.empty())
        unsetenv(kScriptVariable);
    else
        setenv(kScriptVariable, options.script.c_str(), 1);
}

} // namespace Host
