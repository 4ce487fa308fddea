/*
 * Lists the mounted file systems from /proc/self/mounts and describes them as numbered volumes.
 * The device number is what identifies a file system throughout. Each lookup by index, number or
 * entry reads the mount table afresh, while the registry, guarded by its lock, keeps the numbers
 * given out. GetIndexedVolume and GetVolumeOfEntry register a file system when they meet it;
 * GetVolumeInfo accepts only numbers registered that way, and Fill gathers the details for both
 * kinds of query.
 */
#include "platform/system/Volumes.h"

#include <errno.h>
#include <mntent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/SpecialFolders.h"

namespace Native {

namespace {

// Numbers count down from here: the first file system registered gets -100, the next -101.
constexpr short kFirstRefNum = -100;

struct Mount {
    std::string dir;
    std::string source;
    std::string type;
    std::uint64_t device = 0;
};

// The types kept out of the volume list. tmpfs is not among them, so such a mount can count as a
// volume. The array's size must match its list, since spare places would hold empty names and
// match an empty type.
bool IsPseudoType(std::string_view type)
{
    static constexpr std::array<std::string_view, 22> kPseudo = {
        "proc",        "sysfs",    "devtmpfs",   "devpts", "cgroup",    "cgroup2",  "securityfs", "debugfs",
        "tracefs",     "pstore",   "bpf",        "mqueue", "hugetlbfs", "configfs", "fusectl",    "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "selinuxfs", "ramfs"};
    return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

// Matches whole path components: "/dev/shm" is under "/dev", but "/device" is not. top must not
// end in a slash.
bool IsUnder(const std::string& dir, std::string_view top)
{
    return dir.compare(0, top.size(), top) == 0 && (dir.size() == top.size() || dir[top.size()] == '/');
}

bool IsRemoteType(std::string_view type)
{
    static constexpr std::array<std::string_view, 12> kRemote = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "9p", "ceph", "glusterfs", "fuse.sshfs", "davfs", "fuse.rclone"};
    return std::find(kRemote.begin(), kRemote.end(), type) != kRemote.end();
}

bool IsNativeType(std::string_view type)
{
    static constexpr std::array<std::string_view, 12> kNative = {
        "ext2", "ext3", "ext4", "btrfs", "xfs", "f2fs", "jfs", "reiserfs", "zfs", "bcachefs", "tmpfs", "overlay"};
    return std::find(kNative.begin(), kNative.end(), type) != kNative.end();
}

// Gives one entry per device, with "/" in front. When the table cannot be opened the list is
// empty, which callers see as no volumes mounted.
std::vector<Mount> ListMounts()
{
    std::vector<Mount> mounts;
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table)
        return mounts;
    mntent entry{};
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        Mount m;
        m.dir = entry.mnt_dir ? entry.mnt_dir : "";
        m.source = entry.mnt_fsname ? entry.mnt_fsname : "";
        m.type = entry.mnt_type ? entry.mnt_type : "";
        if (m.dir.empty() || m.dir[0] != '/' || IsPseudoType(m.type))
            continue;
        if (IsUnder(m.dir, "/proc") || IsUnder(m.dir, "/sys") || IsUnder(m.dir, "/dev"))
            continue;
        // Leaves out what this user cannot reach and mounts that sit on a single file.
        struct stat st {};
        if (stat(m.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        struct statvfs vfs {};
        if (statvfs(m.dir.c_str(), &vfs) != 0 || vfs.f_blocks == 0)
            continue;
        m.device = static_cast<std::uint64_t>(st.st_dev);
        // The first mount of a device in the table stands for it, so a bind mount of the same file
        // system does not appear as a second volume.
        if (std::any_of(mounts.begin(), mounts.end(), [&](const Mount& o) { return o.device == m.device; }))
            continue;
        mounts.push_back(std::move(m));
    }
    endmntent(table);
    // The other mounts keep the table's order, which decides the indexes and drive numbers callers
    // see.
    std::stable_partition(mounts.begin(), mounts.end(), [](const Mount& m) { return m.dir == "/"; });
    return mounts;
}

// Reference numbers are handed out once per file system and never reused.
std::mutex gRegistryLock;
// The position is the number: entry i belongs to -100 - i. Entries may only be appended; removing
// or reordering them would make numbers already given out point at other file systems.
std::vector<std::pair<std::uint64_t, std::string>> gRegistry; // device, root path

// The root path is stored only when the device is new; for a known device the one passed in is
// ignored.
short RefNumFor(std::uint64_t device, const std::string& root)
{
    std::lock_guard<std::mutex> lock(gRegistryLock);
    for (std::size_t i = 0; i < gRegistry.size(); ++i) {
        if (gRegistry[i].first == device)
            return static_cast<short>(kFirstRefNum - static_cast<int>(i));
    }
    gRegistry.emplace_back(device, root);
    return static_cast<short>(kFirstRefNum - static_cast<int>(gRegistry.size() - 1));
}

bool RegistryEntry(short refNum, std::uint64_t& device, std::string& root)
{
    std::lock_guard<std::mutex> lock(gRegistryLock);
    // Reverses RefNumFor: -102 gives index 2, and any number above -100 gives a negative index,
    // which is refused.
    const int index = kFirstRefNum - refNum;
    if (index < 0 || index >= static_cast<int>(gRegistry.size()))
        return false;
    device = gRegistry[static_cast<std::size_t>(index)].first;
    root = gRegistry[static_cast<std::size_t>(index)].second;
    return true;
}

// A file that is missing or holds no number reads as false.
bool ReadFlag(const std::string& path)
{
    std::ifstream in(path);
    int value = 0;
    return (in >> value) && value != 0;
}

bool IsRemovableDevice(std::uint64_t device)
{
    // The entry, such as "8:1", is a link to the device's own folder. The system follows it before
    // applying "..", so for a partition the parent is the disk's folder. A file system without a
    // block device has no entry here and counts as not removable.
    const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    struct stat st {};
    if (stat((base + "/removable").c_str(), &st) == 0)
        return ReadFlag(base + "/removable");
    return ReadFlag(base + "/../removable"); // a partition: ask its disk
}

// "/media/stick" is named "stick". The root has no last component, so it takes its source's:
// "/dev/sda2" gives "sda2", and a source that is no path, such as "overlay", gives "/".
std::string VolumeName(const Mount& m)
{
    if (m.dir != "/")
        return m.dir.substr(m.dir.find_last_of('/') + 1);
    if (!m.source.empty() && m.source[0] == '/')
        return m.source.substr(m.source.find_last_of('/') + 1);
    return "/";
}

int Fill(const Mount& m, short refNum, short driveNumber, VolumeInfo& info)
{
    struct statvfs vfs {};
    if (statvfs(m.dir.c_str(), &vfs) != 0)
        return ResultFromErrno(errno);
    // Gathered in a local first, so that info stays untouched when a later step fails.
    VolumeInfo read;
    read.refNum = refNum;
    read.driveNumber = driveNumber;
    read.totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    // f_bavail leaves out the blocks reserved for privileged users; both block counts are in units
    // of f_frsize.
    read.freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    if (vfs.f_flag & ST_RDONLY)
        read.attributes |= kVolumeSoftwareLock;
    if (m.type == "iso9660" || m.type == "udf")
        read.attributes |= kVolumeHardwareLock;
    if (IsRemovableDevice(m.device))
        read.extendedAttributes |= kVolumeEjectable;
    if (IsRemoteType(m.type))
        read.serverAddress = 1;
    if (!m.type.empty() && !IsNativeType(m.type)) {
        // A 16-bit hash of the type name, the same in every run: "udf" goes 117, 3727, then
        // 115639, which wraps to 50103. A hash of 0 becomes 1, because 0 stands for a native file
        // system.
        std::uint16_t id = 0;
        for (char c : m.type)
            id = static_cast<std::uint16_t>(id * 31 + static_cast<unsigned char>(c));
        read.fileSystemID = id == 0 ? 1 : id;
    }
    read.name = VolumeName(m);
    if (const int result = MakeRef(m.dir, read.root))
        return result;
    info = std::move(read);
    return kFileNoError;
}

} // namespace

int GetIndexedVolume(int index, VolumeInfo& info)
{
    const std::vector<Mount> mounts = ListMounts();
    // Callers can count up from 1 until this error. The list is read anew each time, so a mount or
    // unmount between calls can shift the indexes.
    if (index < 1 || index > static_cast<int>(mounts.size()))
        return kErrNoSuchVolume;
    const Mount& m = mounts[static_cast<std::size_t>(index - 1)];
    return Fill(m, RefNumFor(m.device, m.dir), static_cast<short>(index), info);
}

int GetVolumeInfo(short refNum, VolumeInfo& info)
{
    std::uint64_t device = 0;
    std::string root;
    if (!RegistryEntry(refNum, device, root))
        return kErrNoSuchVolume;
    const std::vector<Mount> mounts = ListMounts();
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        // Matching by device rather than path lets a file system mounted elsewhere since keep its
        // number, with its present folder reported.
        if (mounts[i].device == device)
            return Fill(mounts[i], refNum, static_cast<short>(i + 1), info);
    }
    // A file system below a listed mount (a subvolume, say): its topmost folder stands in.
    struct stat st {};
    // The device is checked again because, once the file system is unmounted, the same path may
    // exist on another one.
    if (stat(root.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device)
        return kErrNoSuchVolume;
    // With the type left empty, Fill reports the volume as neither remote nor foreign. The drive
    // number 1 only marks it as mounted.
    Mount m;
    m.dir = root;
    m.device = device;
    return Fill(m, refNum, 1, info);
}

int GetVolumeOfEntry(const FileRef& entry, short& refNum)
{
    CatalogInfo catalog;
    // An entry whose information cannot be read ends here, with refNum unchanged.
    if (const int result = GetCatalogInfo(entry, catalog))
        return result;
    const std::uint64_t device = entry.device;
    for (const Mount& m : ListMounts()) {
        if (m.device == device) {
            refNum = RefNumFor(device, m.dir);
            return kFileNoError;
        }
    }
    // No listed mount has this device, so climb until the parent lies on another one. For
    // "/data/sub/a/b" with "/data" on a different device, the climb stops at "/data/sub", which is
    // registered as the root.
    std::string root = entry.path;
    while (root != "/") {
        const std::size_t slash = root.find_last_of('/');
        const std::string up = slash == 0 ? "/" : root.substr(0, slash);
        struct stat st {};
        if (stat(up.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device)
            break;
        root = up;
    }
    refNum = RefNumFor(device, root);
    return kFileNoError;
}

int GetSystemVolume(short& refNum)
{
    FileRef system;
    // Where /usr is a file system of its own, the answer is that volume and not the one mounted at
    // "/".
    if (const int result = MakeRef(kSystemFolderPath, system))
        return result;
    return GetVolumeOfEntry(system, refNum);
}

} // namespace Native
