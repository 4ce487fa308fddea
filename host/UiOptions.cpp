#include "host/UiOptions.h"

#include <limits.h>
#include <stdlib.h>

namespace Host {

void ShareUiOptions(const UiOptions& options)
{
    setenv(kBackEndVariable, options.headless ? "headless" : "desktop", 1);
    if (options.script.empty())
        unsetenv(kScriptVariable);
    else
        setenv(kScriptVariable, options.script.c_str(), 1);
    char* folder = options.documentFolder.empty() ? nullptr : realpath(options.documentFolder.c_str(), nullptr);
    if (folder)
        setenv(kDocumentFolderVariable, folder, 1);
    else
        unsetenv(kDocumentFolderVariable);
    free(folder);
}

} // namespace Host
