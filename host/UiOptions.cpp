/*
 * Hands the window options to the plug-in through environment variables, setting or clearing each
 * of the four on every call, so no value inherited or left by an earlier call survives.
 */
#include "host/UiOptions.h"

#include <limits.h>
#include <stdlib.h>

namespace Host {

namespace {

// A field of kRunFilesVariable's lines: any name a file may have fits in one.
std::string Field(const std::string& text)
{
    // A name holding a real tab comes out with a backslash and t, so raw tabs and line feeds only
    // separate fields and lines.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void ShareUiOptions(const UiOptions& options)
{
    setenv(kBackEndVariable, options.headless ? "headless" : "desktop", 1);
    if (options.script.empty())
        unsetenv(kScriptVariable);
    else
        setenv(kScriptVariable, options.script.c_str(), 1);
    // realpath fails for a folder that does not exist. Its result is allocated here; setenv copies
    // it, so it is freed below.
    char* folder = options.documentFolder.empty() ? nullptr : realpath(options.documentFolder.c_str(), nullptr);
    if (folder)
        setenv(kDocumentFolderVariable, folder, 1);
    else
        unsetenv(kDocumentFolderVariable);
    free(folder);
    std::string files;
    for (const auto& [what, path] : options.runFiles)
        if (!path.empty())
            files += Field(what) + "\t" + Field(path) + "\n";
    if (files.empty())
        unsetenv(kRunFilesVariable);
    else
        setenv(kRunFilesVariable, files.c_str(), 1);
}

} // namespace Host
