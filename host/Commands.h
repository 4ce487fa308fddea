#pragma once
// The commands of marrowick-host:
//   edit [IMAGE] [-o OUT]   selectors 1, 2, 3, 5 (the dialog on the desktop back end)
//   apply IMAGE [-o OUT]    selectors 2, 3, 5 with 'plip' 1 and the stored descriptor
//   about                   selector 0
// with --headless, --script FILE, --plugin BUNDLE, --settings FILE, --selection MASK.png,
// --clipboard CLIP.png and --lower LOWER.png (an opaque layer under the image's), before
// or after the command; -h or --help anywhere prints the usage. Without -o the edited
// image goes beside IMAGE as IMAGE-edited.png, never over IMAGE (the sample room, edited
// without an IMAGE, is the host's own and edited in place). OUT, OUT.marrowick and the
// state file are checked before the plug-in runs (a file-size limit below what the edited
// image may need among them) and change together or not at all; a commit that cannot be
// made keeps the edit whole where it replaces nothing (OUT's name with "-unsaved", beside
// OUT or in the private folder), names it, and gives exit status 3. The 3DS scene the
// plug-in hands back under 'File' in its descriptor is copied beside OUT with its
// textures, in the same commit, over none of the run's inputs and no file but OUT's
// earlier 3D layer, as the private folder lists it (a scene that cannot be copied gives
// exit status 3 after the rest is written; an apply replaying a run that copied one is
// refused before the plug-in runs where the copy is sure to be refused).
// Exit status: 0 applied (or help), 1 cancelled or an error the plug-in showed, 2 a host
// error the plug-in answered (its code and text are printed), 3 the host's own failure.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/FileCommit.h"
#include "host/HostFiles.h"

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
    bool help = false;
};

// Throws HostFailure saying which argument is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command: the usage goes to out, messages to err. args excludes the program
// name. Without out, standard output.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCommand(const std::vector<std::string>& args, std::ostream& err);

// Where the edited image goes without -o: "photo.png" gives "photo-edited.png" beside
// it (the extension as written), a name without ".png" gets "-edited.png"; when that is
// taken by an earlier edit, "photo-edited-2.png" and so on, so no result is replaced
// unasked. Throws HostFailure when all of them are taken.
constexpr int kMaxDefaultOutputs = 999;
std::string DefaultOutput(const std::string& image);

// A file the run reads, and what it is to the user ("the image edited").
struct RunInput {
    std::string what;
    std::string path;
};

// Adds to the run's outputs the 3D layer the plug-in handed back, the 3DS scene at
// `file`: beside OUT ("DIR/NAME.png" or "DIR/NAME"), the scene as "NAME-3d.3ds" and each
// texture its materials name (files beside the scene) as "NAME-3d-0.png",
// "NAME-3d-1.png" and so on, the names in the scene changed to match (a NAME that 3DS
// readers would not take is cut and followed by a hash of it). The layer replaces the
// layer of OUT's last run as a whole: `earlier` (from the private folder's list for OUT,
// never a sidecar's) are that layer's files, and those of them the new one does not
// replace go with the commit. Answers the
// scene's path and the layer's files. Throws HostFailure for a path that is not
// absolute, a link, anything but a regular file, one over kMaxReturnedFileBytes, a file
// that is not a scene, a texture that is not there, or a copy that would replace one of
// the run's inputs or any file that is not one of `earlier`.
constexpr std::size_t kMaxReturnedFileBytes = std::size_t(256) << 20;
constexpr std::size_t kMaxReturnedTextures = 9999;
struct CopiedLayer {
    std::string scene;
    std::vector<LayerFile> files;
};
CopiedLayer AddReturnedScene(FileCommit& outputs, const std::string& file, const std::string& out,
                             const std::vector<RunInput>& inputs, const std::vector<LayerFile>& earlier);

// The bundle used without --plugin: the product bundle of the build tree.
std::string DefaultPluginBundle();

// A short text for a host result code.
std::string HostErrorText(int code);

} // namespace Host
