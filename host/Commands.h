#pragma once
// The commands of marrowick-host:
//   edit [IMAGE] [-o OUT]   selectors 1, 2, 3, 5 (the dialog on the desktop back end)
//   apply IMAGE [-o OUT]    selectors 2, 3, 5 with 'plip' 1 and the stored descriptor
//   about                   selector 0
// with --headless, --script FILE, --plugin BUNDLE, --settings FILE, --selection MASK.png,
// --clipboard CLIP.png and --lower LOWER.png (an opaque layer under the image's). A file
// the plug-in hands back under 'File' in its descriptor is copied beside OUT under its
// own name (a regular file only; otherwise exit status 3 after the rest is written). Exit status: 0 applied, 1 cancelled or an error the plug-in
// showed, 2 a host error the plug-in answered (its code and text are printed), 3 the
// host's own failure.
#include <cstddef>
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
    std::string lower;
    std::string plugin;
    std::string settings;
    std::string script;
    bool headless = false;
};

// Throws HostFailure with a usage message.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command; messages go to err. args excludes the program name.
int RunCommand(const std::vector<std::string>& args, std::ostream& err);

// Copies the file the plug-in handed back into OUT's folder under its own name. Throws
// HostFailure for a path that is not absolute, a link, anything but a regular file, or
// one over kMaxReturnedFileBytes.
constexpr std::size_t kMaxReturnedFileBytes = std::size_t(256) << 20;
void CopyReturnedFile(const std::string& file, const std::string& out);

// The bundle used without --plugin: the product bundle of the build tree.
std::string DefaultPluginBundle();

// A short text for a host result code.
std::string HostErrorText(int code);

} // namespace Host
