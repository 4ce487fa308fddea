#pragma once
// Hands URLs and files to the desktop: the opener runs from an argument list, never
// through a shell, and only with file: and https: URLs.

#include <functional>
#include <string>
#include <vector>

#include "platform/system/FileSystem.h"

namespace Native {

// Runs a program from an argument list without waiting for it; answers 0 when it was
// started. Tests replace it to see what would be run.
using LaunchHandler = std::function<int(const std::vector<std::string>& argv)>;
// An empty handler restores the one that starts the program.
void SetLaunchHandler(LaunchHandler handler);

// An absolute https: URL with a host, or a file: URL; printable ASCII only (anything
// else must come percent-encoded).
bool IsOpenableURL(const std::string& url);

// kErrParam for a URL that is not openable.
int OpenURL(const std::string& url);
// Opens file: URLs with an application: a desktop entry (".desktop") or an
// executable file.
int OpenWithApplication(const std::vector<std::string>& documentURLs, const FileRef& application);
// Shows the folder that holds the entry.
int RevealEntry(const FileRef& entry);

} // namespace Native
