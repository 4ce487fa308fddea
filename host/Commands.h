#pragma once
// The commands of marrowick-host:
//   edit [IMAGE] [-o OUT]   selectors 1, 2, 3, 5 (the dialog on the desktop back end)
//   apply IMAGE [-o OUT]    selectors 2, 3, 5 with 'plip' 1 and the stored descriptor
//   about                   selector 0
// with --headless, --script FILE, --plugin BUNDLE, --settings FILE, --selection MASK.png
// and --clipboard CLIP.png. Exit status: 0 applied, 1 cancelled or an error the plug-in
// showed, 2 a host error the plug-in answered (its code and text are printed), 3 the
// host's own failure.
#include <iosfwd>
#include <string>
#include <vector>

namespace Host {

enum ExitStatus { kExitApplied = 0, kExitCancelled = 1, kExitHostError = 2, kExitFailure = 3 };

struct CommandLine {
    std::string command;
    std::string image;
    std::string out;
    std::string selection;
    std::string clipboard;
    std::string plugin;
    std::string settings;
    std::string script;
    bool headless = false;
};

// Throws HostFailure with a usage message.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command; messages go to err. args excludes the program name.
int RunCommand(const std::vector<std::string>& args, std::ostream& err);

// The bundle used without --plugin: the product bundle of the build tree.
std::string DefaultPluginBundle();

// A short text for a host result code.
std::string HostErrorText(int code);

} // namespace Host
