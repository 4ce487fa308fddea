#include "host/Commands.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

#include "host/Descriptor.h"
#include "host/FileCommit.h"
#include "host/FileIdentity.h"
#include "host/HostDocument.h"
#include "host/HostFailure.h"
#include "host/HostFiles.h"
#include "host/HostSession.h"
#include "host/HostSettings.h"
#include "host/PluginBundle.h"
#include "host/PngFile.h"
#include "host/PrivateFiles.h"
#include "host/Room.h"
#include "host/SceneFile.h"
#include "host/UiOptions.h"
#include "host/Utf.h"

#ifndef ORTH_DEFAULT_PLUGIN_BUNDLE
#define ORTH_DEFAULT_PLUGIN_BUNDLE "Orthelion.plugin"
#endif

namespace Host {

namespace {

const char* const kUsage = "usage: marrowick-host COMMAND [IMAGE] [options]\n"
                           "\n"
                           "commands:\n"
                           "  edit [IMAGE]        the editing dialog on IMAGE, or on the sample room without one;\n"
                           "                      OK writes the edited image\n"
                           "  apply IMAGE         replays the last applied settings (kept in IMAGE.marrowick)\n"
                           "                      without a dialog\n"
                           "  about               the about box\n"
                           "\n"
                           "options, before or after the command:\n"
                           "  -o OUT              where the edited image goes; without it IMAGE-edited.png beside\n"
                           "                      IMAGE (-edited-2.png and so on when taken; the room is edited\n"
                           "                      in place); -o IMAGE replaces IMAGE\n"
                           "  --headless          no window: the dialog runs off screen, played by --script\n"
                           "  --script FILE       pointer moves, clicks, keys and screenshots to play in the dialog\n"
                           "  --plugin BUNDLE     the plug-in bundle to load (default: this build's Orthelion.plugin)\n"
                           "  --settings FILE     the host's settings, lines NAME = VALUE\n"
                           "  --selection MASK.png  a gray selection of the image's size\n"
                           "  --clipboard CLIP.png  the host clipboard's image\n"
                           "  --lower LOWER.png   an opaque layer under the image's, of its size\n"
                           "  -h, --help          this text\n"
                           "  --                  ends the options: what follows is the command and IMAGE,\n"
                           "                      even a name that begins with -\n"
                           "\n"
                           "Images are PNG files, 8 or 16 bits a sample: RGB or RGBA, gray, palette and alpha\n"
                           "accepted. The dialog needs a display, or --headless --script FILE.\n"
                           "Exit status: 0 applied, 1 cancelled or an error the plug-in showed, 2 a host error\n"
                           "the plug-in answered, 3 the host's own failure (the message says which).\n";

// A command line that makes no sense: the message says which argument is wrong.
class UsageError : public HostFailure {
public:
    explicit UsageError(const std::string& message) : HostFailure(message) {}
};

unsigned FileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~unsigned(mask);
}

// Where ".png" ends a name, any case; npos when it does not, or is all there is.
std::size_t PngExtensionAt(const std::string& name)
{
    if (name.size() <= 4)
        return std::string::npos;
    std::string last = name.substr(name.size() - 4);
    std::transform(last.begin(), last.end(), last.begin(), [](char c) { return char(std::tolower(std::uint8_t(c))); });
    return last == ".png" ? name.size() - 4 : std::string::npos;
}

// OUT's name without ".png": its 3D layer's files are named after it.
std::string OutputStem(const std::string& out)
{
    const std::string name = BaseName(out);
    const std::size_t at = PngExtensionAt(name);
    return at == std::string::npos ? name : name.substr(0, at);
}

// The start of the texture names, which the scene holds: what 3DS readers take, at most
// 63 bytes of printable ASCII without spaces (as the plug-in names its own). A name
// that cannot be kept so is cut and told apart from others by a hash of it.
std::string TexturePrefix(const std::string& stem)
{
    constexpr std::size_t kMaxMapName = 63;
    constexpr std::size_t kRest = 16; // "-3d-", the number, ".png"
    const bool plain = std::all_of(stem.begin(), stem.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    if (plain && stem.size() + kRest <= kMaxMapName)
        return stem + "-3d-";
    std::string kept;
    for (char c : stem)
        if (c > 0x20 && c < 0x7F && kept.size() < 24)
            kept.push_back(c);
    std::uint32_t hash = 2166136261u;
    for (char c : stem)
        hash = (hash ^ std::uint8_t(c)) * 16777619u;
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    for (int shift = 28; shift >= 0; shift -= 4)
        hex.push_back(kHex[(hash >> shift) & 15]);
    return (kept.empty() ? "" : kept + "-") + hex + "-3d-";
}

// The path of a name in the folder of a file.
std::string Beside(const std::string& file, const std::string& name)
{
    const std::string folder = FolderOf(file);
    return (folder == "/" ? "" : folder) + "/" + name;
}

// Whether a name in OUT's folder is one its 3D layer gives a file.
bool IsLayerName(const std::string& name, const std::string& stem)
{
    const std::string prefix = TexturePrefix(stem);
    if (name == stem + "-3d.3ds")
        return true;
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end() - 4,
                       [](char c) { return std::isdigit(std::uint8_t(c)); });
}

const RunInput* InputAt(const std::string& path, const std::vector<RunInput>& inputs)
{
    for (const RunInput& input : inputs)
        if (SameFile(path, input.path))
            return &input;
    return nullptr;
}

// Whether the file at path (`there`) has the name, size and time of a file of a 3D layer
// of OUT's name that the private folder lists for another folder, or with other numbers:
// what a folder whose file system numbered its files anew (remounted, copied) shows.
bool RenumberedLayerFile(const std::string& out, const std::string& path, const FileIdentity& there)
{
    // Its lists are named "DEVICE-INODE-HASH", the hash of OUT's name.
    std::string listed, layers;
    try {
        listed = LayerListPath(PrivateFolderPath(), 0, 0, BaseName(out));
        layers = FolderOf(listed);
        if (!CheckPrivateFolder(layers, false))
            return false;
    } catch (const HostFailure&) {
        return false;
    }
    const std::string hash = listed.substr(listed.rfind('-'));
    DIR* d = opendir(layers.c_str());
    if (!d)
        return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        struct stat st;
        if (found || name.size() <= hash.size() || name.compare(name.size() - hash.size(), hash.size(), hash) != 0
            || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || NotOwnFile(st))
            continue;
        try {
            if (std::optional<std::string> bytes = ReadPrivateFile(Join(layers, name), kMaxLayerListBytes)) {
                const LayerList list = ParseLayerList(*bytes);
                found = list.name == BaseName(out)
                    && std::any_of(list.files.begin(), list.files.end(), [&](const LayerFile& f) {
                            return f.name == BaseName(path) && f.identity.size == there.size
                                && f.identity.seconds == there.seconds && f.identity.nanoseconds == there.nanoseconds
                                && (f.identity.device != there.device || f.identity.inode != there.inode);
                        });
            }
        } catch (const HostFailure&) {}
    }
    closedir(d);
    return found;
}

// Why the 3D layer may not put a file at path, or nothing: it replaces no file the run
// reads, and of the files there only those of OUT's earlier 3D layer, still as that
// layer's run left them.
std::optional<std::string> LayerConflict(const std::string& path, const std::string& out,
                                         const std::vector<RunInput>& inputs, const std::vector<LayerFile>& earlier)
{
    const std::optional<FileIdentity> there = IdentityAt(path);
    if (!there)
        return std::nullopt;
    if (const RunInput* input = InputAt(path, inputs))
        return path + " is " + input->what;
    for (const LayerFile& f : earlier)
        if (f.name == BaseName(path) && f.identity == *there)
            return std::nullopt;
    if (RenumberedLayerFile(out, path, *there))
        return path + " is no file of an earlier 3D layer of " + out
            + " that this run can be sure of: it has the name, size and time of one, but other file numbers, most "
              "likely as the folder's file system numbers its files anew (a stick mounted again, a disk back as "
              "another device, a copy of the folder); move it away for the layer to take its name";
    return path + " is no file of an earlier 3D layer of " + out + " (move it away for the layer to take its name)";
}

// The list of OUT's 3D layer in the private folder, for OUT's folder as it is now; none
// when that folder cannot be looked at.
std::optional<std::string> LayerListOf(const std::string& privateFolder, const std::string& out, LayerList* list)
{
    struct stat st;
    if (stat(FolderOf(out).c_str(), &st) != 0)
        return std::nullopt;
    list->device = std::uint64_t(st.st_dev);
    list->inode = std::uint64_t(st.st_ino);
    list->name = BaseName(out);
    return LayerListPath(privateFolder, list->device, list->inode, list->name);
}

// The files of the 3D layer that OUT has, as the host listed them in the private folder,
// which only the user can write: nothing else says which files beside OUT a layer may
// replace (a sidecar's list, which anyone who may write beside OUT can put there, is never
// taken for it). None when there is no list, or it does not read.
std::vector<LayerFile> EarlierLayer(FileCommit& outputs, const std::string& privateFolder, const std::string& out)
{
    LayerList wanted;
    std::optional<std::string> path = LayerListOf(privateFolder, out, &wanted);
    if (!path)
        return {};
    // A list that anyone else may have put there names nothing (it could name any file
    // beside OUT for the next layer to remove): it is named once, and left.
    try {
        if (!CheckPrivateFolder(FolderOf(*path), false))
            return {};
    } catch (const HostFailure& e) {
        outputs.ReportOnce(e.what());
        return {};
    }
    if (outputs.LeftAlone(*path, "the list of the 3D layer of " + out))
        return {};
    try {
        if (std::optional<std::string> bytes = ReadPrivateFile(*path, kMaxLayerListBytes)) {
            LayerList list = ParseLayerList(*bytes);
            if (list.device == wanted.device && list.inode == wanted.inode && list.name == wanted.name)
                return list.files;
        }
    } catch (const HostFailure&) {}
    return {};
}

// The list of the layer just copied goes with the commit, replacing OUT's earlier one;
// OUT's folder lock covers it.
void AddLayerList(FileCommit& outputs, const std::string& privateFolder, const std::string& out,
                  const std::vector<LayerFile>& files)
{
    LayerList list;
    std::optional<std::string> path = LayerListOf(privateFolder, out, &list);
    if (!path)
        throw HostFailure("the 3D layer was not copied: " + FolderOf(out) + ": " + strerror(errno));
    list.files = files;
    CheckPrivateFolder(FolderOf(*path), true);
    struct stat st;
    if (lstat(path->c_str(), &st) == 0)
        if (const char* wrong = NotOwnFile(st))
            throw HostFailure("the 3D layer was not copied: " + *path + ": the list of the 3D layer of " + out + " is "
                              + wrong
                              + ", which no run of this user's made: it is left alone (look at it, then move it away)");
    const std::size_t at = outputs.Add(*path, 0600, false, FileCommit::Guard::kCovered);
    outputs.Write(at, FormatLayerList(list));
}

// A result that cannot take OUT's place is kept whole where it replaces nothing: beside
// OUT as "NAME-unsaved.png" (then "-unsaved-2.png" and so on), its sidecar beside it, or,
// when OUT's folder cannot take them (gone, full, refusing), under those names in the
// private folder's "unsaved", or, where that is not the user's own (another's, put there
// while the private folder was open to others), left as it is, in the private folder
// itself. The image's bytes are `png` when given, else what the commit wrote for it.
// Answers what to tell the user.
std::string KeepUnsaved(const FileCommit& outputs, std::size_t outFile, const std::string* png,
                        const std::optional<std::string>& sidecar, const std::string& out,
                        const std::string& privateFolder)
{
    const std::string name = BaseName(out);
    const std::size_t at = PngExtensionAt(name);
    const std::string stem = at == std::string::npos ? name : name.substr(0, at);
    const std::string extension = at == std::string::npos ? ".png" : name.substr(at);
    std::string why, refused;
    const std::string unsaved = privateFolder + "/unsaved";
    // What is kept where unsaved/ was refused says why, so that the user moves it away.
    const auto told = [&](const std::string& kept) { return refused.empty() ? kept : kept + "; " + refused; };
    for (const std::string& folder : {FolderOf(out), unsaved, privateFolder}) {
        if (folder == privateFolder && refused.empty())
            break;
        if (folder != FolderOf(out)) {
            try {
                CheckPrivateFolder(folder, true);
            } catch (const HostFailure& e) {
                why = e.what();
                if (folder == unsaved)
                    refused = why;
                continue;
            }
        }
        for (int n = 1; n <= kMaxDefaultOutputs; ++n) {
            const std::string image = (folder == "/" ? "" : folder) + "/" + stem + "-unsaved"
                + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
            const std::string planes = SidecarPath(image);
            const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode());
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                why = image + ": " + strerror(errno);
                break;
            }
            const int sfd =
                sidecar ? open(planes.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
            if (sidecar && sfd < 0 && errno == EEXIST) {
                close(fd);
                unlink(image.c_str());
                continue;
            }
            bool kept = sidecar ? sfd >= 0 : true;
            kept = kept && outputs.CopyWritten(outFile, fd, png);
            kept = kept && (!sidecar || WriteAllTo(sfd, *sidecar));
            const int error = errno;
            close(fd);
            if (sfd >= 0)
                close(sfd);
            if (!kept) {
                why = image + ": " + strerror(error);
                unlink(image.c_str());
                if (sidecar)
                    unlink(planes.c_str());
                break;
            }
            // Advice that names OUT where its folder has gone (renamed while the dialog was
            // open) would be refused: the kept files are then the place that exists.
            struct stat there;
            const std::string outFolder = FolderOf(out);
            if (stat(outFolder.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) {
                const std::string gone = ": " + outFolder + ", the folder of " + BaseName(out)
                    + ", is no longer there (moved or removed): to use ";
                if (!sidecar)
                    return told("the edit is kept, replacing nothing, as " + image + " (its planes could not be kept)"
                                + gone + "it, move it to where the folder is now, as " + BaseName(out));
                return told("the edit is kept, replacing nothing, as " + image + ", its planes and run as " + planes
                            + gone + "them, move them to where the folder is now, as " + BaseName(out) + " and "
                            + BaseName(SidecarPath(out)) + ", or go on editing with: marrowick-host edit " + image
                            + " -o " + image);
            }
            if (!sidecar)
                return told("the edit is kept, replacing nothing, as " + image
                            + " (its planes could not be kept): to use it, " + "move it to " + out);
            return told("the edit is kept, replacing nothing, as " + image + ", its planes and run as " + planes
                        + ": to use them, move them to " + out + " and " + SidecarPath(out)
                        + ", or go on editing with: marrowick-host edit " + image + " -o " + out);
        }
    }
    return "the edit could not be kept anywhere either (" + why + ")";
}

// The scene a run's descriptor names under 'File': the 3D layer it handed back.
std::optional<std::string> ReturnedFile(const std::optional<std::string>& descriptor)
{
    if (descriptor)
        if (std::optional<Descriptor> d = ParseDescriptor(*descriptor))
            return d->Text(HOST_FOURCC('F', 'i', 'l', 'e'));
    return std::nullopt;
}

// The result of a selector as the command's exit status.
int StatusOf(short result, std::ostream& err)
{
    if (result == 0)
        return kExitApplied;
    if (result == 1)
        return kExitCancelled;
    err << "marrowick-host: the plug-in answered host error " << result << ": " << HostErrorText(result) << "\n";
    return kExitHostError;
}

// A dialog needs somewhere to show: the screen, or a script to play it off screen.
void CheckDialogCanRun(const CommandLine& cl)
{
    if (!cl.script.empty()) {
        struct stat st;
        if (stat(cl.script.c_str(), &st) != 0)
            throw HostFailure(cl.script + (errno == ENOENT ? ": no such script" : ": " + std::string(strerror(errno))));
        if (!S_ISREG(st.st_mode))
            throw HostFailure(cl.script + ": the script is not a regular file");
    }
    if (cl.headless)
        return;
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        throw HostFailure("no display to show the dialog on (neither DISPLAY nor WAYLAND_DISPLAY is set): run it in "
                          "a desktop session, or without a window as --headless --script FILE");
}

// A file the host keeps between runs that does not read stops the run at once, naming
// it and what it holds, so that the user knows what to move away.
template <class Parse>
auto ReadKeptFile(const std::string& path, const std::string& holds, Parse parse)
{
    try {
        return parse();
    } catch (const HostFailure& e) {
        throw HostFailure(path + ": " + e.what() + " (it holds " + holds + "; move it away to run without it)");
    }
}

// An output that is another file of the run would take that file's place: the edited
// image renamed over the state, or the sidecar over the image.
void CheckOutputsAreOwn(const std::string& image, const std::string& out, const std::string& statePath)
{
    const std::string sidecar = SidecarPath(out);
    for (const std::string& output : {out, sidecar})
        if (SameFile(output, statePath))
            throw HostFailure(output + ": refused as an output, it is the host's state file");
    const std::string imageSidecar = SidecarPath(image);
    if (SameFile(out, imageSidecar))
        throw HostFailure(out + ": refused as an output, it is the sidecar of " + image);
    if (!SameFile(out, image) && SameFile(sidecar, imageSidecar))
        throw HostFailure(sidecar + ": refused as an output, it is the sidecar of " + image);
}

// An OUT the user made read-only is not replaced unasked, as an editor warns before it
// writes over one. Its mode says so even to root, whom access() lets write anything.
void CheckOutputIsWritable(const std::string& out)
{
    struct stat st;
    if (lstat(out.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    char mode[8];
    snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    if ((st.st_mode & 0222) == 0)
        throw HostFailure(out + ": refused as the output, it is read-only (mode " + mode
                          + "): make it writable (chmod u+w) to have it replaced, or name another with -o OUT");
    if (faccessat(AT_FDCWD, out.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        throw HostFailure(out + ": refused as the output, it is read-only to this user (mode " + mode + ", owner "
                          + std::to_string(st.st_uid) + "): name another with -o OUT");
}

// The plug-in's check of the event script: a script it cannot play stops the run before
// any input is read, as a bad input does, not once the dialog waits for it.
void CheckScript(const PluginBundle& bundle, const std::string& script)
{
    const auto check = reinterpret_cast<CheckScriptRoutine>(bundle.Routine(kCheckScriptRoutine));
    if (script.empty() || !check)
        return;
    char why[1024] = {};
    if (check(script.c_str(), why, sizeof why) != 0)
        throw HostFailure(why);
}

// The colour chooser the plug-in's platform shows, for the host's colour picker.
HostColorServices::Chooser ChooserOf(const PluginBundle& bundle)
{
    const auto choose = reinterpret_cast<ChooseColorRoutine>(bundle.Routine(kChooseColorRoutine));
    if (!choose)
        return {};
    return [choose](std::uint8_t(&rgb)[3]) { return choose(rgb) == 1; };
}

int RunFilter(const CommandLine& cl, std::ostream& err)
{
    const bool apply = cl.command == "apply";
    if (!apply)
        CheckDialogCanRun(cl);
    std::string image = cl.image;
    std::string out = cl.out;
    const std::string statePath = StateFilePath();
    const std::string privateFolder = PrivateFolderPath();
    // A commit a killed run left unfinished is completed before anything is read.
    const auto report = [&err](const std::string& message) { err << "marrowick-host: " << Printable(message) << "\n"; };
    FileCommit outputs(report, privateFolder);
    std::vector<std::string> folders = {FolderOf(statePath), FolderOf(image.empty() ? RoomPath() : image)};
    if (!out.empty())
        folders.push_back(FolderOf(out));
    outputs.TidyOnce(folders);
    if (image.empty()) {
        // The host's own sample room is edited where it is.
        image = RoomPath();
        if (EnsureRoom(image))
            err << "marrowick-host: the sample room is drawn anew; the earlier one is "
                << Printable(EarlierRoomPath(image)) << "\n";
        if (out.empty())
            out = image;
    }
    if (out.empty())
        out = DefaultOutput(image);
    CheckOutputsAreOwn(image, out, statePath);
    CheckOutputIsWritable(out);
    std::vector<RunInput> inputs = {{"the image edited", image}};
    for (const auto& [what, path] : {std::pair<const char*, const std::string&>{"the --selection image", cl.selection},
                                     {"the --clipboard image", cl.clipboard},
                                     {"the --lower image", cl.lower},
                                     {"the --settings file", cl.settings},
                                     {"the --script file", cl.script}})
        if (!path.empty())
            inputs.push_back({what, path});
    // A screenshot of the script never takes the place of a file the run reads or writes.
    UiOptions ui{cl.headless, cl.script, FolderOf(image), {}};
    for (const RunInput& input : inputs)
        ui.runFiles.emplace_back(input.what, input.path);
    ui.runFiles.insert(ui.runFiles.end(),
                       {{"the sidecar of the image edited", SidecarPath(image)},
                        {"the output", out},
                        {"the sidecar of the output", SidecarPath(out)},
                        {"the host's state file", statePath}});
    ShareUiOptions(ui);
    PluginBundle bundle(cl.plugin.empty() ? DefaultPluginBundle() : cl.plugin);
    CheckScript(bundle, cl.script);

    std::unique_ptr<HostDocument> doc = HostDocument::FromPng(ReadPng(image, PngForm::kColor), image);
    // An image of the wrong size is refused from its header, before it is read whole.
    auto sized = [&doc](const char* what, const std::string& path) {
        return [&doc, what, &path](std::uint32_t w, std::uint32_t h) { doc->CheckSize(what, w, h, path); };
    };
    if (!cl.selection.empty())
        doc->SetSelection(ReadPng(cl.selection, PngForm::kGray, sized(HostDocument::kSelection, cl.selection)),
                          cl.selection);
    if (!cl.lower.empty())
        doc->SetLowerLayer(ReadPng(cl.lower, PngForm::kColor, sized(HostDocument::kLowerLayer, cl.lower)), cl.lower);
    std::unique_ptr<HostDocument> clip;
    if (!cl.clipboard.empty())
        clip = HostDocument::FromPng(ReadPng(cl.clipboard, PngForm::kColor), cl.clipboard);

    SessionSetup setup;
    setup.document = doc.get();
    setup.clipboard = clip.get();
    setup.playing = apply;
    setup.fileName = BaseName(image);
    if (!cl.settings.empty())
        setup.settings = ReadSettings(cl.settings);

    SidecarContents sidecar;
    if (auto bytes = ReadPrivateFile(SidecarPath(image), kMaxSidecarBytes))
        sidecar = ReadKeptFile(SidecarPath(image), "the planes and the last run of " + BaseName(image),
                               [&] { return ParseSidecar(*bytes); });
    // A state that is not the user's own file (another's, put there while the private
    // folder was open to others) is neither read nor replaced: the run goes without it.
    struct stat stateStat;
    const char* foreignState =
        lstat(statePath.c_str(), &stateStat) == 0 && S_ISREG(stateStat.st_mode) ? NotOwnFile(stateStat) : nullptr;
    std::optional<std::string> slot;
    if (auto bytes = foreignState ? std::nullopt : ReadPrivateFile(statePath, kMaxStateBytes))
        slot = ReadKeptFile(statePath, "the private clipboard between runs", [&] { return ParseState(*bytes); });

    // Everything the run will write is checked, and its temporary file made, before the
    // plug-in runs: a session is never lost to an output that cannot be written.
    const std::size_t outFile = outputs.Add(out, FileMode(), true);
    // A limit no folder changes: no file of the edit's size could be written anywhere.
    outputs.CheckSizeLimit(outFile,
                           MaxPngBytes(doc->Width(), doc->Height(), doc->HasTransparency() ? 4 : 3, doc->Depth()));
    const std::size_t sidecarFile = outputs.Add(SidecarPath(out), 0600, false);
    CheckPrivateFolder(privateFolder, true);
    // Every run of the user's replaces the state: its folder is locked for its own rename
    // alone, the commit's last, which fails no other file of it: a run that cannot have
    // that lock in time (another stopped there) keeps its edit and loses only its data slot.
    const std::size_t stateFile = outputs.Add(statePath, 0600, false, FileCommit::Guard::kOwnRename);
    // A replay of a run that handed back a 3D layer hands one back again: its scene and
    // first texture are known to come, and a file they may not replace refuses it now.
    if (apply && ReturnedFile(sidecar.descriptor)) {
        const std::vector<LayerFile> earlier = EarlierLayer(outputs, privateFolder, out);
        const std::string stem = OutputStem(out);
        for (const std::string& name : {stem + "-3d.3ds", TexturePrefix(stem) + "0.png"})
            if (std::optional<std::string> why = LayerConflict(Beside(out, name), out, inputs, earlier))
                throw HostFailure("refused before the run, as its 3D layer would not be copied: " + *why);
    }

    setup.chooser = ChooserOf(bundle);
    Session session(setup);
    session.Resources().Replace(sidecar.resources);
    if (apply && sidecar.descriptor)
        session.Descriptor().descriptor = session.Handles().NewWithBytes(*sidecar.descriptor);
    if (slot) {
        HostHandle h = session.Handles().NewWithBytes(*slot);
        if (!h)
            throw HostFailure(statePath + ": the data slot is too large");
        session.DataSlot() = h;
    }

    const std::vector<short> selectors = apply
        ? std::vector<short>{kSelectorPrepare, kSelectorStart}
        : std::vector<short>{kSelectorParameters, kSelectorPrepare, kSelectorStart};
    for (short selector : selectors) {
        short result = session.Call(bundle.Entry(), selector);
        if (result != 0)
            return StatusOf(result, err);
    }

    std::string png = EncodePng(doc->ToPng(), HostPngOptions(), TerminalProgress(err, out));
    SidecarContents kept;
    kept.resources = session.Resources().All();
    HostHandle descriptor = session.Descriptor().descriptor;
    // The run is kept as a host keeps an applied filter, with nothing more when the
    // plug-in handed nothing back: apply replays it.
    kept.descriptor = descriptor && session.Handles().Knows(descriptor) ? session.Handles().Bytes(descriptor)
                                                                        : FormatDescriptor(Descriptor{});
    std::optional<std::string> keptSlot;
    HostHandle data = static_cast<HostHandle>(session.DataSlot());
    if (data && session.Handles().Knows(data))
        keptSlot = session.Handles().Bytes(data);
    // From here the edit is made: what cannot be committed where asked (a lock not had in
    // time, a full disk, a folder gone) is kept whole where it replaces nothing.
    std::string scene, sceneFailure;
    std::optional<std::string> planes;
    bool pngWritten = false;
    try {
        planes = FormatSidecar(kept);
        outputs.Write(outFile, png);
        pngWritten = true;
        std::string().swap(png);
        outputs.Write(sidecarFile, *planes);
        try {
            if (foreignState)
                throw HostFailure(statePath + " is " + foreignState
                                  + ", which no run of this user's made: it is left alone, neither read nor replaced, "
                                    "until it is moved away");
            outputs.Write(stateFile, FormatState(keptSlot));
        } catch (const HostFailure& e) {
            outputs.Leave(stateFile, e.what());
        }
        // OUT's earlier 3D layer is looked at under the commit's lock, so no other run's
        // commit changes it before this one's. It stays with OUT until a layer replaces it.
        outputs.Lock();
        std::vector<LayerFile> earlier;
        for (const LayerFile& f : EarlierLayer(outputs, privateFolder, out))
            if (IdentityAt(Beside(out, f.name)) == f.identity)
                earlier.push_back(f);
        // The 3D layer goes with the outputs, or not at all: the edit is never lost to it.
        if (std::optional<std::string> file = ReturnedFile(kept.descriptor)) {
            const std::size_t before = outputs.Count();
            try {
                CopiedLayer layer = AddReturnedScene(outputs, *file, out, inputs, earlier);
                AddLayerList(outputs, privateFolder, out, layer.files);
                scene = layer.scene;
            } catch (const std::exception& e) {
                outputs.DropFrom(before);
                sceneFailure = e.what();
            }
        }
        outputs.Commit();
    } catch (const std::exception& e) {
        err << "marrowick-host: " << Printable(dynamic_cast<const std::bad_alloc*>(&e) ? "out of memory" : e.what())
            << "\n";
        err << "marrowick-host: "
            << Printable(KeepUnsaved(outputs, outFile, pngWritten ? nullptr : &png, planes, out, privateFolder))
            << "\n";
        outputs.Discard();
        return kExitFailure;
    }
    if (const std::string why = outputs.WhyLeft(stateFile); !why.empty())
        report(statePath + ": the plug-in's data slot (its private clipboard for the next run) was not saved: " + why
               + "; the edit is saved, as " + out);
    if (cl.out.empty() && !cl.image.empty())
        err << "marrowick-host: the edited image is " << Printable(out) << "\n";
    else if (cl.out.empty())
        err << "marrowick-host: the room is edited in place: " << Printable(out) << ", its planes in "
            << Printable(SidecarPath(out)) << "\n";
    if (!scene.empty())
        err << "marrowick-host: the 3D layer is " << Printable(scene) << ", its textures beside it\n";

    const int status = StatusOf(session.Call(bundle.Entry(), kSelectorFinish), err);
    if (!sceneFailure.empty()) {
        err << "marrowick-host: " << Printable(sceneFailure) << "\n";
        return kExitFailure;
    }
    return status;
}

int RunAbout(const CommandLine& cl, std::ostream& err)
{
    CheckDialogCanRun(cl);
    PngImage pixel;
    pixel.width = pixel.height = 1;
    pixel.pixels.assign(3, 255);
    std::unique_ptr<HostDocument> doc = HostDocument::FromPng(pixel, "about");
    ShareUiOptions(UiOptions{
        cl.headless, cl.script, {}, {{"the --script file", cl.script}, {"the --settings file", cl.settings}}});
    PluginBundle bundle(cl.plugin.empty() ? DefaultPluginBundle() : cl.plugin);
    CheckScript(bundle, cl.script);
    SessionSetup setup;
    setup.document = doc.get();
    if (!cl.settings.empty())
        setup.settings = ReadSettings(cl.settings);
    Session session(setup);
    session.About().plugInRef = bundle.Handle();
    return StatusOf(session.Call(bundle.Entry(), kSelectorAbout), err);
}

} // namespace

CopiedLayer AddReturnedScene(FileCommit& outputs, const std::string& file, const std::string& out,
                             const std::vector<RunInput>& inputs, const std::vector<LayerFile>& earlier)
{
    auto fail = [](const std::string& why) { throw HostFailure("the 3D layer was not copied: " + why); };
    const std::string name = BaseName(file);
    if (file.empty() || file[0] != '/' || name.empty() || name == "." || name == "..")
        fail("the returned file " + file + " is not a full path to a file");
    std::optional<std::string> bytes;
    try {
        bytes = ReadPrivateFile(file, kMaxReturnedFileBytes);
    } catch (const HostFailure& e) {
        fail(e.what());
    }
    if (!bytes)
        fail(file + " does not exist");
    const std::string stem = OutputStem(out);
    const std::string prefix = TexturePrefix(stem);
    std::vector<std::pair<std::string, std::string>> textures; // as the plug-in named it, as it is copied
    std::string scene, refused;
    try {
        scene = RenameSceneMaps(*bytes, [&](const std::string& map) {
            for (const auto& [named, copied] : textures)
                if (named == map)
                    return copied;
            if (map.empty() || map.size() > 255 || map == "." || map == ".." || map.find('/') != std::string::npos) {
                if (refused.empty())
                    refused = "the scene names a texture that is not a file beside it: \"" + map + "\"";
                return map;
            }
            if (textures.size() >= kMaxReturnedTextures && refused.empty())
                refused = "the scene names more than " + std::to_string(kMaxReturnedTextures) + " textures";
            textures.emplace_back(map, prefix + std::to_string(textures.size()) + ".png");
            return textures.back().second;
        });
    } catch (const HostFailure& e) {
        fail(file + ": " + e.what());
    }
    if (!refused.empty())
        fail(refused);
    CopiedLayer layer;
    auto add = [&](const std::string& path, const std::string& bytes) {
        // No input is replaced unasked, nor a file the layer did not put there.
        if (std::optional<std::string> why = LayerConflict(path, out, inputs, earlier))
            fail(*why);
        const std::size_t at = outputs.Add(path, FileMode(), true);
        outputs.Write(at, bytes);
        layer.files.push_back({BaseName(path), outputs.Written(at)});
    };
    layer.scene = Beside(out, stem + "-3d.3ds");
    add(layer.scene, scene);
    for (const auto& [named, copied] : textures) {
        std::optional<std::string> texture;
        try {
            texture = ReadPrivateFile(Beside(file, named), kMaxReturnedFileBytes);
        } catch (const HostFailure& e) {
            fail(e.what());
        }
        if (!texture)
            fail("the scene names the texture " + Beside(file, named) + ", which does not exist");
        add(Beside(out, copied), *texture);
    }
    // The earlier layer is replaced as a whole: what the new one does not replace goes.
    for (const LayerFile& f : earlier) {
        const std::string path = Beside(out, f.name);
        if (!IsLayerName(f.name, stem) || InputAt(path, inputs)
            || std::any_of(layer.files.begin(), layer.files.end(),
                           [&](const LayerFile& made) { return made.name == f.name; }))
            continue;
        if (IdentityAt(path) == f.identity)
            outputs.Remove(path, f.identity);
    }
    return layer;
}

std::string DefaultPluginBundle()
{
    return ORTH_DEFAULT_PLUGIN_BUNDLE;
}

std::string DefaultOutput(const std::string& image)
{
    std::string stem = image + "-edited";
    std::string extension = ".png";
    if (PngExtensionAt(BaseName(image)) != std::string::npos) {
        stem = image.substr(0, image.size() - 4) + "-edited";
        extension = image.substr(image.size() - 4);
    }
    // An earlier edit's result was never asked to be replaced: the next free number.
    for (int n = 1; n <= kMaxDefaultOutputs; ++n) {
        std::string candidate = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        struct stat st;
        if (lstat(candidate.c_str(), &st) != 0 && errno == ENOENT)
            return candidate;
    }
    throw HostFailure(stem + extension + ": " + std::to_string(kMaxDefaultOutputs)
                      + " earlier edits are beside it; name the output with -o OUT");
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    // Help wins over any mistake around it; otherwise the first mistake is reported.
    std::string mistake;
    auto wrong = [&](const std::string& why) {
        if (mistake.empty())
            mistake = why;
    };
    const std::pair<const char*, std::string CommandLine::*> valued[] = {
        {"-o", &CommandLine::out},
        {"--script", &CommandLine::script},
        {"--plugin", &CommandLine::plugin},
        {"--settings", &CommandLine::settings},
        {"--selection", &CommandLine::selection},
        {"--clipboard", &CommandLine::clipboard},
        {"--lower", &CommandLine::lower},
    };
    // An option where a value should be is taken for a missing value.
    auto isOption = [&](const std::string& a) {
        if (a == "-h" || a == "--help" || a == "--headless")
            return true;
        for (const auto& entry : valued)
            if (a == entry.first)
                return true;
        return false;
    };
    // After "--" nothing is an option, as in POSIX tools: a name may begin with "-".
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if ((a == "-h" || a == "--help") && !optionsEnded) {
            cl.help = true;
            continue;
        }
        if (a == "--headless" && !optionsEnded) {
            cl.headless = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, field] : valued) {
            if (a != name || optionsEnded)
                continue;
            known = true;
            if (i + 1 >= args.size() || args[i + 1].empty() || isOption(args[i + 1]))
                wrong(a + " needs a value");
            else
                cl.*field = args[++i];
        }
        if (known)
            continue;
        if (a.size() > 1 && a[0] == '-' && !optionsEnded)
            wrong("unknown option " + a + " (a name that begins with - goes after --)");
        else if (cl.command.empty() && a != "edit" && a != "apply" && a != "about")
            wrong("unknown command " + a);
        else if (cl.command.empty())
            cl.command = a;
        else if (cl.image.empty() && cl.command != "about" && !a.empty())
            cl.image = a;
        else
            wrong("unexpected argument " + a);
    }
    if (cl.help)
        return cl;
    if (cl.command.empty())
        wrong("no command given");
    if (cl.command == "apply" && cl.image.empty())
        wrong("apply needs an IMAGE");
    if (cl.command != "apply" && cl.headless && cl.script.empty())
        wrong("a headless dialog needs a script: add --script FILE");
    if (!mistake.empty())
        throw UsageError(mistake);
    return cl;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        CommandLine cl = ParseCommandLine(args);
        if (cl.help) {
            out << kUsage;
            return kExitApplied;
        }
        return cl.command == "about" ? RunAbout(cl, err) : RunFilter(cl, err);
    } catch (const UsageError& e) {
        err << "marrowick-host: " << Printable(e.what())
            << "\n(marrowick-host --help lists the commands and options)\n";
    } catch (const HostFailure& e) {
        err << "marrowick-host: " << Printable(e.what()) << "\n";
    } catch (const std::bad_alloc&) {
        err << "marrowick-host: out of memory\n";
    } catch (const std::exception& e) {
        err << "marrowick-host: " << Printable(e.what()) << "\n";
    }
    return kExitFailure;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& err)
{
    return RunCommand(args, std::cout, err);
}

std::string HostErrorText(int code)
{
    switch (code) {
    case -19:
        return "the data could not be read";
    case -20:
        return "the data could not be written";
    case -23:
        return "the requested permission is not allowed";
    case -34:
        return "the disk is full";
    case -36:
        return "a file system error occurred";
    case -39:
        return "the data ended early";
    case -43:
        return "the file or folder was not found";
    case -45:
        return "the file is locked";
    case -46:
        return "the volume is locked";
    case -50:
        return "a parameter was wrong";
    case -108:
        return "not enough memory";
    case -109:
        return "a null or unknown handle was used";
    case -111:
        return "a free or locked block was used";
    case -128:
        return "the user cancelled";
    case -1715:
        return "a descriptor key the plug-in needs was missing";
    case -30900:
        return "the plug-in does not run in this host (its signature or version)";
    default:
        return "an unknown host error";
    }
}

} // namespace Host
