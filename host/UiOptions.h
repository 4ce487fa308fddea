#pragma once
// What the host tells the platform layers inside the plug-in about its windows: which
// display back end to start and which event script to play. This is the one seam
// between the host and the plug-in's user interface; the platform reads the two
// environment variables when it starts (the application object reads the first).
#include <string>

namespace Host {

constexpr const char* kBackEndVariable = "ORTHELION_DISPLAY"; // "desktop" or "headless"
constexpr const char* kScriptVariable = "ORTHELION_EVENT_SCRIPT"; // a path, or unset

struct UiOptions {
    bool headless = false;
    std::string script;
};

// Sets (or clears) the variables for the plug-in loaded after it.
void ShareUiOptions(const UiOptions& options);

} // namespace Host
