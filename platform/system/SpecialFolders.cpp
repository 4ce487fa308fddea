#include "platform/system/SpecialFolders.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/system/Volumes.h"
#include "tempfiles/TempFiles.h"

namespace Native {

namespace {

constexpr auto Code = FolderType;

enum class Kind {
    kPlain, // created (when asked) as one folder
    kUserData, // created with its missing parents, 0700
    kPrivate, // below the private temporary folder, each level checked
    kRun, // the process's own folder in the private temporary folder
    kTrash,
};

struct Place {
    std::string path;
    Kind kind = Kind::kPlain;
    std::string privateChild; // for kPrivate: the folder below the private one, or empty
};

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string AbsoluteEnv(const char* name)
{
    const char* value = getenv(name);
    if (value && value[0] == '/')
        return value;
    return {};
}

std::string Home()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/";
}

std::string XdgDir(const char* variable, const char* underHome)
{
    std::string dir = AbsoluteEnv(variable);
    return dir.empty() ? JoinPath(Home(), underHome) : dir;
}

std::string UserSpecialDir(GUserDirectory which, const char* underHome)
{
    const gchar* dir = g_get_user_special_dir(which);
    if (dir && dir[0] == '/')
        return dir;
    return JoinPath(Home(), underHome);
}

std::string PrivateName(const char* prefix)
{
    return prefix + std::to_string(geteuid());
}

// The user's folder kept at the top of a volume other than the private one's.
std::string VolumePrivateName()
{
    return "." + PrivateName("kalvex-");
}

std::string PrivateBase()
{
    std::string tmp = AbsoluteEnv("TMPDIR");
    if (tmp.empty())
        tmp = "/tmp";
    return JoinPath(tmp, PrivateName("kalvex-"));
}

bool DefaultPlace(std::uint32_t type, FolderDomain domain, Place& place)
{
    const auto privateFolder = [&](const char* child) {
        place.path = PrivateBase();
        place.kind = Kind::kPrivate;
        place.privateChild = child;
    };
    switch (type) {
    case Code("macs"):
        place.path = kSystemFolderPath;
        break;
    case Code("temp"):
        privateFolder("");
        place.kind = Kind::kRun;
        break;
    case Code("utmp"):
        privateFolder("");
        break;
    case Code("flnt"):
        privateFolder("Cleanup At Startup");
        break;
    case Code("prnt"):
        privateFolder("PrintMonitor Documents");
        break;
    case Code("desk"):
    case Code("sdsk"):
        place.path = UserSpecialDir(G_USER_DIRECTORY_DESKTOP, "Desktop");
        place.kind = Kind::kUserData;
        break;
    case Code("docs"):
        place.path = UserSpecialDir(G_USER_DIRECTORY_DOCUMENTS, "Documents");
        break;
    case Code("pref"):
        place.path = XdgDir("XDG_CONFIG_HOME", ".config");
        place.kind = Kind::kUserData;
        break;
    case Code("extn"):
        place.path = "/usr/lib";
        break;
    case Code("font"):
        place.path = "/usr/share/fonts";
        break;
    case Code("strt"):
        place.path = JoinPath(XdgDir("XDG_CONFIG_HOME", ".config"), "autostart");
        break;
    case Code("trsh"):
    case Code("strs"):
        place.path = JoinPath(XdgDir("XDG_DATA_HOME", ".local/share"), "Trash");
        place.kind = Kind::kTrash;
        break;
    case Code("sprf"):
        place.path = "/etc";
        break;
    case Code("asup"):
        place.path = domain == FolderDomain::kLocal ? "/usr/local/share" : XdgDir("XDG_DATA_HOME", ".local/share");
        place.kind = domain == FolderDomain::kLocal ? Kind::kPlain : Kind::kUserData;
        break;
    case Code("cach"):
        place.path = domain == FolderDomain::kLocal ? "/var/cache" : XdgDir("XDG_CACHE_HOME", ".cache");
        place.kind = domain == FolderDomain::kLocal ? Kind::kPlain : Kind::kUserData;
        break;
    case Code("apps"):
        place.path = "/usr/share/applications";
        break;
    case Code("root"):
        place.path = "/";
        break;
    default:
        return false; // control panels, menu items, shut-down items: none here
    }
    return true;
}

// Makes (when asked) and checks a folder that only this user may enter: a real
// folder, not a link, owned by the user; wider permissions of the user's own folder
// are narrowed to 0700.
int EnsurePrivate(const std::string& path, bool create)
{
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return ResultFromErrno(errno);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link may lead anywhere another user chose; a file is only in the way.
        struct stat entry {};
        if (errno == ENOTDIR && lstat(path.c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode))
            return kErrDuplicateName;
        if (errno == ELOOP || errno == ENOTDIR)
            return kErrAccessDenied;
        return ResultFromErrno(errno);
    }
    struct stat st {};
    int result = kFileNoError;
    if (fstat(fd, &st) != 0) {
        result = ResultFromErrno(errno);
    } else if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        result = kErrAccessDenied;
    } else if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        result = ResultFromErrno(errno);
    }
    close(fd);
    return result;
}

int Realise(const Place& place, bool create)
{
    switch (place.kind) {
    case Kind::kPlain:
        if (create && mkdir(place.path.c_str(), 0777) != 0 && errno != EEXIST)
            return ResultFromErrno(errno);
        return kFileNoError;
    case Kind::kUserData:
        if (create && g_mkdir_with_parents(place.path.c_str(), 0700) != 0)
            return ResultFromErrno(errno);
        return kFileNoError;
    case Kind::kTrash: {
        const std::string parent = place.path.substr(0, place.path.find_last_of('/'));
        if (create && !parent.empty() && g_mkdir_with_parents(parent.c_str(), 0700) != 0)
            return ResultFromErrno(errno);
        return EnsurePrivate(place.path, create);
    }
    case Kind::kPrivate:
    case Kind::kRun:
        if (const int result = EnsurePrivate(place.path, create))
            return result;
        if (place.privateChild.empty())
            return kFileNoError;
        return EnsurePrivate(JoinPath(place.path, place.privateChild), create);
    }
    return kErrParam;
}

// The temporary items of a process are its own: a folder in the private one, made on
// first use and held by a lock while the process lives, so that runs side by side never
// share a file, and a later run removes one whose lock is free (a killed run's).
constexpr const char* kRunFolderName = "TemporaryItems";
constexpr const char* kRunFolderMarker = ".run-";

struct RunFolder {
    std::string base; // the private folder it lies in
    std::string path;
    int fd = -1;
    pid_t owner = 0; // a forked child inherits the entry, not the folder
};

struct RunFolders {
    std::mutex mutex;
    std::vector<RunFolder> folders;
    // A process that ends without shutting the framework down still leaves nothing.
    ~RunFolders() { ReleaseAll(); }
    void ReleaseAll()
    {
        const std::lock_guard<std::mutex> hold(mutex);
        for (RunFolder& folder : folders) {
            if (folder.owner != getpid())
                continue;
            (void)TempFiles::RemoveFolder(folder.path, folder.fd);
            close(folder.fd);
            // The user's folder at the top of another volume goes once empty.
            if (folder.base.substr(folder.base.find_last_of('/') + 1) == VolumePrivateName())
                (void)rmdir(folder.base.c_str());
        }
        folders.clear();
    }
};

RunFolders& TheRunFolders()
{
    static RunFolders runFolders;
    return runFolders;
}

bool StillNamed(const RunFolder& folder)
{
    struct stat held {};
    struct stat named {};
    return fstat(folder.fd, &held) == 0 && lstat(folder.path.c_str(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// The process's folder in the private folder base (which exists), made when missing
// and asked to.
int RealiseRunFolder(const std::string& base, bool create, std::string& path)
{
    RunFolders& runs = TheRunFolders();
    const std::lock_guard<std::mutex> hold(runs.mutex);
    for (auto it = runs.folders.begin(); it != runs.folders.end(); ++it) {
        if (it->base != base || it->owner != getpid())
            continue;
        if (StillNamed(*it)) {
            path = it->path;
            return kFileNoError;
        }
        // Removed or moved from under the run: a new one takes its place.
        close(it->fd);
        runs.folders.erase(it);
        break;
    }
    if (!create)
        return kErrNotFound;
    TempFiles::RemoveAbandonedFolders(base, kRunFolderMarker);
    std::string made = TempFiles::Prefix(JoinPath(base, kRunFolderName), kRunFolderMarker) + "XXXXXX";
    const int fd = TempFiles::MakeFolderFromPattern(&made);
    if (fd < 0)
        return ResultFromErrno(errno);
    runs.folders.push_back({base, made, fd, getpid()});
    path = made;
    return kFileNoError;
}

std::string FinalPath(const Place& place)
{
    return place.privateChild.empty() ? place.path : JoinPath(place.path, place.privateChild);
}

// The device of a path, or of its nearest existing folder when it does not exist yet.
std::uint64_t DeviceOf(std::string path)
{
    for (;;) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0)
            return static_cast<std::uint64_t>(st.st_dev);
        if (path == "/" || path.empty())
            return 0;
        const std::size_t slash = path.find_last_of('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

} // namespace

int FindFolder(short volume, std::uint32_t folderType, FolderDomain domain, bool create, FileRef& out)
{
    Place place;
    if (!DefaultPlace(folderType, domain, place))
        return kErrNotFound;
    if (volume != 0) {
        VolumeInfo info;
        if (const int result = GetVolumeInfo(volume, info))
            return result;
        if (folderType == Code("root")) {
            out = info.root;
            return kFileNoError;
        }
        if (DeviceOf(place.path) != info.root.device) {
            // The folder kept at the top of that volume, where the layout has one.
            if (place.kind == Kind::kPrivate || place.kind == Kind::kRun) {
                place.path = JoinPath(info.root.path, VolumePrivateName());
            } else if (place.kind == Kind::kTrash) {
                place.path = JoinPath(info.root.path, ".Trash-" + std::to_string(geteuid()));
                place.kind = Kind::kPrivate;
            } else {
                return kErrNotFound;
            }
        }
    }
    if (const int result = Realise(place, create))
        return result;
    if (place.kind == Kind::kRun) {
        std::string path;
        if (const int result = RealiseRunFolder(place.path, create, path))
            return result;
        return MakeRef(path, out);
    }
    return MakeRef(FinalPath(place), out);
}

std::string PrivateFolderRefusal()
{
    const std::string path = PrivateBase();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return {};
    // In a sticky folder (/tmp) another user's entry is only its owner's to remove.
    const std::string mend = "remove it or move it away (in a folder such as /tmp only its owner or an "
                             "administrator may), or set TMPDIR to a folder of this user's own, and a folder of "
                             "this user's is made";
    const std::string refused = path + ": refused as this user's private temporary folder, ";
    if (S_ISLNK(st.st_mode))
        return refused + "it is a symbolic link: " + mend;
    if (!S_ISDIR(st.st_mode))
        return refused + "it is not a folder: " + mend;
    if (st.st_uid != geteuid())
        return refused + "it is another user's (user " + std::to_string(st.st_uid) + "): " + mend;
    return {};
}

void ReleaseRunFolders()
{
    TheRunFolders().ReleaseAll();
}

void ReleaseFolder(const FileRef& folder)
{
    std::string path = folder.path;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto nameOf = [](const std::string& p) { return p.substr(p.find_last_of('/') + 1); };
    const auto parentOf = [](const std::string& p) {
        const std::size_t slash = p.find_last_of('/');
        return slash == 0 ? std::string("/") : p.substr(0, slash);
    };
    if (path.empty() || path[0] != '/')
        return;
    if (nameOf(path) != VolumePrivateName()) {
        const std::string child = nameOf(path);
        if (child != "Cleanup At Startup" && child != "PrintMonitor Documents")
            return;
        path = parentOf(path);
        if (nameOf(path) != VolumePrivateName())
            return;
        // Another run may still have files there: only an empty folder goes.
        (void)rmdir(JoinPath(path, child).c_str());
    }
    (void)rmdir(path.c_str());
}

} // namespace Native
