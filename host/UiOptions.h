#pragma once
// What the host tells the platform layers inside the plug-in about its windows: which
// display back end to start, which event script to play, the folder of the image
// being edited (where a save panel given no folder starts) and the files of the run,
// which a script's screenshot may not replace. This is the one seam between the host
// and the plug-in's user interface; the platform reads the environment variables when
// it starts (the application object reads the first), when it reads a script (the
// fourth) and when a save panel opens (the third). Across the same seam a bundle may offer the
// host two routines besides its entry (the product's does): the check of an event
// script, so that a bad one stops the run before anything is read, and the colour
// chooser its platform shows, so that the host's colour picker has a window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Host {

constexpr const char* kBackEndVariable = "ORTHELION_DISPLAY"; // "desktop" or "headless"
constexpr const char* kScriptVariable = "ORTHELION_EVENT_SCRIPT"; // a path, or unset
constexpr const char* kDocumentFolderVariable = "ORTHELION_DOCUMENT_FOLDER"; // an absolute path, or unset
// One line a file, "WHAT<tab>PATH", each of the two with backslash, tab and line feed
// written \\, \t and \n; or unset.
constexpr const char* kRunFilesVariable = "ORTHELION_RUN_FILES";

// 0 when the script at path can be played; else 1, with why (a line, cut to size
// bytes with its NUL) naming the script and what is wrong.
constexpr const char* kCheckScriptRoutine = "OrthelionCheckEventScript";
using CheckScriptRoutine = int (*)(const char* path, char* why, std::size_t size);
// Shows the chooser with the colour in rgb (red, green, blue) and waits for the user:
// 1 with the chosen colour in rgb, 0 when the user cancelled or none can be shown.
constexpr const char* kChooseColorRoutine = "OrthelionChooseColor";
using ChooseColorRoutine = int (*)(std::uint8_t* rgb);

struct UiOptions {
    bool headless = false;
    std::string script;
    std::string documentFolder; // made absolute; unset when it cannot be
    // What the run reads and writes, each with what it is ("the image edited").
    std::vector<std::pair<std::string, std::string>> runFiles;
};

// Sets (or clears) the variables for the plug-in loaded after it.
void ShareUiOptions(const UiOptions& options);

} // namespace Host
