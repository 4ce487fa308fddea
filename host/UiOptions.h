#pragma once
// What the host tells the platform layers inside the plug-in about its windows: which
// display back end to start, which event script to play, and the folder of the image
// being edited (where a save panel given no folder starts). This is the one seam
// between the host and the plug-in's user interface; the platform reads the
// environment variables when it starts (the application object reads the first) and
// when a save panel opens (the third).
#include <string>

namespace Host {

constexpr const char* kBackEndVariable = "ORTHELION_DISPLAY"; // "desktop" or "headless"
constexpr const char* kScriptVariable = "ORTHELION_EVENT_SCRIPT"; // a path, or unset
constexpr const char* kDocumentFolderVariable = "ORTHELION_DOCUMENT_FOLDER"; // an absolute path, or unset

struct UiOptions {
    bool headless = false;
    std::string script;
    std::string documentFolder; // made absolute; unset when it cannot be
};

// Sets (or clears) the variables for the plug-in loaded after it.
void ShareUiOptions(const UiOptions& options);

} // namespace Host
