#include "host/Commands.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <ostream>

#include "host/Descriptor.h"
#include "host/HostDocument.h"
#include "host/HostFailure.h"
#include "host/HostFiles.h"
#include "host/HostSession.h"
#include "host/HostSettings.h"
#include "host/PluginBundle.h"
#include "host/PngFile.h"
#include "host/PrivateFiles.h"
#include "host/Room.h"
#include "host/UiOptions.h"

#ifndef ORTH_DEFAULT_PLUGIN_BUNDLE
#define ORTH_DEFAULT_PLUGIN_BUNDLE "Orthelion.plugin"
#endif

namespace Host {

namespace {

const char* const kUsage =
    "usage: marrowick-host edit [IMAGE] [-o OUT] | apply IMAGE [-o OUT] | about\n"
    "       options: --headless --script FILE --plugin BUNDLE --settings FILE --selection MASK.png "
    "--clipboard CLIP.png --lower LOWER.png";

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

unsigned FileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~unsigned(mask);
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

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int RunFilter(const CommandLine& cl, std::ostream& err)
{
    const bool apply = cl.command == "apply";
    std::string image = cl.image;
    if (image.empty()) {
        image = RoomPath();
        EnsureRoom(image);
    }
    const std::string out = cl.out.empty() ? image : cl.out;

    std::unique_ptr<HostDocument> doc = HostDocument::FromPng(ReadPng(image, PngForm::kColor), image);
    if (!cl.selection.empty())
        doc->SetSelection(ReadPng(cl.selection, PngForm::kGray), cl.selection);
    if (!cl.lower.empty())
        doc->SetLowerLayer(ReadPng(cl.lower, PngForm::kColor), cl.lower);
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
        sidecar = ParseSidecar(*bytes);
    const std::string statePath = StateFilePath();
    std::optional<std::string> slot;
    if (auto bytes = ReadPrivateFile(statePath, kMaxStateBytes))
        slot = ParseState(*bytes);

    if (!cl.script.empty()) {
        struct stat st;
        if (stat(cl.script.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            throw HostFailure(cl.script + ": no such script");
    }
    ShareUiOptions(UiOptions{cl.headless, cl.script});
    PluginBundle bundle(cl.plugin.empty() ? DefaultPluginBundle() : cl.plugin);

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

    WriteFileAtomically(out, EncodePng(doc->ToPng(), HostPngOptions(), TerminalProgress(err, out)), FileMode());
    SidecarContents kept;
    kept.resources = session.Resources().All();
    HostHandle descriptor = session.Descriptor().descriptor;
    if (descriptor && session.Handles().Knows(descriptor))
        kept.descriptor = session.Handles().Bytes(descriptor);
    WriteFileAtomically(SidecarPath(out), FormatSidecar(kept));
    std::optional<std::string> keptSlot;
    HostHandle data = static_cast<HostHandle>(session.DataSlot());
    if (data && session.Handles().Knows(data))
        keptSlot = session.Handles().Bytes(data);
    MakeFolders(statePath.substr(0, statePath.rfind('/')));
    WriteFileAtomically(statePath, FormatState(keptSlot));

    const int status = StatusOf(session.Call(bundle.Entry(), kSelectorFinish), err);
    if (kept.descriptor)
        if (std::optional<Descriptor> d = ParseDescriptor(*kept.descriptor))
            if (std::optional<std::string> file = d->Text(HOST_FOURCC('F', 'i', 'l', 'e'))) {
                try {
                    CopyReturnedFile(*file, out);
                } catch (const HostFailure& e) {
                    err << "marrowick-host: " << e.what() << "\n";
                    return kExitFailure;
                }
            }
    return status;
}

int RunAbout(const CommandLine& cl, std::ostream& err)
{
    PngImage pixel;
    pixel.width = pixel.height = 1;
    pixel.pixels.assign(3, 255);
    std::unique_ptr<HostDocument> doc = HostDocument::FromPng(pixel, "about");
    ShareUiOptions(UiOptions{cl.headless, cl.script});
    PluginBundle bundle(cl.plugin.empty() ? DefaultPluginBundle() : cl.plugin);
    SessionSetup setup;
    setup.document = doc.get();
    if (!cl.settings.empty())
        setup.settings = ReadSettings(cl.settings);
    Session session(setup);
    session.About().plugInRef = bundle.Handle();
    return StatusOf(session.Call(bundle.Entry(), kSelectorAbout), err);
}

} // namespace

void CopyReturnedFile(const std::string& file, const std::string& out)
{
    const std::string name = BaseName(file);
    if (file.empty() || file[0] != '/' || name.empty() || name == "." || name == "..")
        throw HostFailure("the returned file " + file + " is not a full path to a file");
    std::optional<std::string> bytes;
    try {
        bytes = ReadPrivateFile(file, kMaxReturnedFileBytes);
    } catch (const HostFailure& e) {
        throw HostFailure("the returned file was not copied: " + std::string(e.what()));
    }
    if (!bytes)
        throw HostFailure("the returned file was not copied: " + file + " does not exist");
    WriteFileAtomically(FolderOf(out) + "/" + name, *bytes, FileMode());
}

std::string DefaultPluginBundle()
{
    return ORTH_DEFAULT_PLUGIN_BUNDLE;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    if (args.empty())
        throw HostFailure(kUsage);
    cl.command = args[0];
    if (cl.command != "edit" && cl.command != "apply" && cl.command != "about")
        throw HostFailure(kUsage);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw HostFailure(a + " needs a value\n" + kUsage);
            into = args[++i];
        };
        if (a == "-o")
            value(cl.out);
        else if (a == "--headless")
            cl.headless = true;
        else if (a == "--script")
            value(cl.script);
        else if (a == "--plugin")
            value(cl.plugin);
        else if (a == "--settings")
            value(cl.settings);
        else if (a == "--selection")
            value(cl.selection);
        else if (a == "--clipboard")
            value(cl.clipboard);
        else if (a == "--lower")
            value(cl.lower);
        else if (!a.empty() && a[0] == '-')
            throw HostFailure("unknown option " + a + "\n" + kUsage);
        else if (cl.image.empty() && cl.command != "about")
            cl.image = a;
        else
            throw HostFailure("unexpected argument " + a + "\n" + kUsage);
    }
    if (cl.command == "apply" && cl.image.empty())
        throw HostFailure("apply needs an IMAGE\n" + std::string(kUsage));
    return cl;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& err)
{
    try {
        CommandLine cl = ParseCommandLine(args);
        return cl.command == "about" ? RunAbout(cl, err) : RunFilter(cl, err);
    } catch (const HostFailure& e) {
        err << "marrowick-host: " << e.what() << "\n";
    } catch (const std::bad_alloc&) {
        err << "marrowick-host: out of memory\n";
    } catch (const std::exception& e) {
        err << "marrowick-host: " << e.what() << "\n";
    }
    return kExitFailure;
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
    default:
        return "an unknown host error";
    }
}

} // namespace Host
