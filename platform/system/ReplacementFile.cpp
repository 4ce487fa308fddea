#include "platform/system/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system/SpecialFolders.h"
#include "tempfiles/TempFiles.h"

namespace Native {

namespace {

constexpr const char* kMarker = ".replacing-";
// The second name a replaced file has while a commit runs.
constexpr const char* kKeptSuffix = "-old";

[[noreturn]] void Fail(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// The process's umask without changing it: setting and restoring it would let another
// thread create a file under the wrong one in between.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SettleKilledSet(const std::string& folder);

// What a killed process left in the folder: a set it was renaming into place is settled
// first, then the temporaries and old files it had set aside while replacing them that
// nobody holds go. An old file whose target is gone (the run died between the two renames)
// takes its name back; one whose target was replaced goes.
void RemoveAbandoned(const std::string& folder)
{
    // While another process holds the folder's set lock, it may be settling a killed set
    // whose files would look abandoned: they stay for a later replacement.
    if (!SettleKilledSet(folder))
        return;
    TempFiles::RemoveAbandoned(folder, kMarker);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const std::string base = folder == "/" ? "" : folder;
    while (dirent* e = readdir(d)) {
        std::string suffix;
        if (!TempFiles::IsTemporaryName(e->d_name, kMarker, &suffix) || suffix != kKeptSuffix)
            continue;
        std::string name;
        if (!TempFiles::TargetName(e->d_name, kMarker, &name))
            continue;
        const std::string target = base + "/" + name;
        const int fd = TempFiles::TakeAbandoned(dirfd(d), e->d_name);
        if (fd < 0)
            continue;
        (void)TempFiles::Settle(target, base + "/" + e->d_name);
        close(fd);
    }
    closedir(d);
}

// A file of a set, as its commit's record names it.
struct SetFile {
    std::string path;
    std::string temporary;
    int fd; // the temporary's, open
};

// What a set's lock holds while its files take their names in a folder: each file there
// by its name, its temporary's name and device and inode, and the device and inode of
// the file it replaces; and whether the set goes forward or is being put back. A process
// killed among the renames leaves it, and whoever takes the lock next settles the set from
// it (SettleSet), so that a set is never left part one process's and part another's.
struct SetEntry {
    std::string name;
    std::string temporary;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool replaces = false;
    std::uint64_t oldDevice = 0;
    std::uint64_t oldInode = 0;
};

constexpr char kSetMagic[8] = {'K', 'V', 'X', 'R', 'S', 'E', 'T', '1'};
// Where the flag that the set is being put back stands: turned by a write of one byte.
constexpr off_t kSetUndoAt = 8;
constexpr std::size_t kMaxSetBytes = 1u << 20;
constexpr std::uint32_t kMaxSetEntries = 4096;

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v)
{
    PutU32(out, std::uint32_t(v & 0xFFFFFFFFu));
    PutU32(out, std::uint32_t(v >> 32));
}

std::string FormatSet(const std::vector<SetEntry>& entries)
{
    std::string out(kSetMagic, sizeof kSetMagic);
    out.push_back(0);
    PutU32(out, std::uint32_t(entries.size()));
    for (const SetEntry& e : entries) {
        for (const std::string* text : {&e.name, &e.temporary}) {
            PutU32(out, std::uint32_t(text->size()));
            out += *text;
        }
        PutU64(out, e.device);
        PutU64(out, e.inode);
        out.push_back(e.replaces ? 1 : 0);
        PutU64(out, e.oldDevice);
        PutU64(out, e.oldInode);
    }
    return out;
}

// The record's entries, each checked against what is left of the bytes; false for bytes
// that are no whole record (a process killed while writing it, before any rename).
bool ParseSet(const std::string& bytes, bool& undo, std::vector<SetEntry>& entries)
{
    std::size_t at = 0;
    auto need = [&](std::size_t n) { return bytes.size() - at >= n; };
    auto u32 = [&](std::uint32_t& v) {
        if (!need(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(bytes[at + std::size_t(i)])) << (8 * i);
        at += 4;
        return true;
    };
    auto u64 = [&](std::uint64_t& v) {
        std::uint32_t low = 0, high = 0;
        if (!u32(low) || !u32(high))
            return false;
        v = std::uint64_t(low) | (std::uint64_t(high) << 32);
        return true;
    };
    auto flag = [&](bool& v) {
        if (!need(1) || std::uint8_t(bytes[at]) > 1)
            return false;
        v = bytes[at++] == 1;
        return true;
    };
    auto name = [&](std::string& v) {
        std::uint32_t n = 0;
        if (!u32(n) || n == 0 || n > NAME_MAX || !need(n))
            return false;
        v = bytes.substr(at, n);
        at += n;
        return v != "." && v != ".." && v.find('/') == std::string::npos && v.find('\0') == std::string::npos;
    };
    std::uint32_t count = 0;
    if (bytes.size() > kMaxSetBytes || !need(sizeof kSetMagic)
        || std::memcmp(bytes.data(), kSetMagic, sizeof kSetMagic) != 0)
        return false;
    at = sizeof kSetMagic;
    if (!flag(undo) || !u32(count) || count > kMaxSetEntries)
        return false;
    entries.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        SetEntry e;
        if (!name(e.name) || !name(e.temporary) || !TempFiles::IsTemporaryOf(e.temporary, e.name, kMarker)
            || !u64(e.device) || !u64(e.inode) || !flag(e.replaces) || !u64(e.oldDevice) || !u64(e.oldInode))
            return false;
        entries.push_back(e);
    }
    return at == bytes.size();
}

bool IsFile(const struct stat& st, std::uint64_t device, std::uint64_t inode)
{
    return std::uint64_t(st.st_dev) == device && std::uint64_t(st.st_ino) == inode;
}

// Settles, in the folder, the set a killed process left in its lock's record: forward,
// each name takes its new file unless another file holds it by now (which stays), and
// the files set aside go; put back, each old file takes its name back from the new one.
// The record is emptied once every file is settled, and stays when one cannot be.
void SettleSet(int lock, int folder)
{
    std::string bytes;
    char chunk[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(lock, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() + std::size_t(n) > kMaxSetBytes)
            break;
        bytes.append(chunk, std::size_t(n));
        offset += n;
    }
    bool undo = false;
    std::vector<SetEntry> entries;
    if (bytes.empty() || !ParseSet(bytes, undo, entries)) {
        (void)ftruncate(lock, 0);
        return;
    }
    bool done = true;
    auto act = [&](int result) { done = (result == 0 || errno == ENOENT) && done; };
    for (const SetEntry& e : entries) {
        const std::string kept = e.temporary + kKeptSuffix;
        struct stat now {};
        struct stat made {};
        struct stat old {};
        const bool there = fstatat(folder, e.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        // The new file is the process's own; the old one is whoever's it was.
        const bool hasMade = fstatat(folder, e.temporary.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(made.st_mode) && made.st_uid == geteuid() && IsFile(made, e.device, e.inode);
        const bool hasKept = e.replaces && fstatat(folder, kept.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0
            && !S_ISDIR(old.st_mode) && IsFile(old, e.oldDevice, e.oldInode);
        const bool isNew = there && IsFile(now, e.device, e.inode);
        const bool isOld = there && e.replaces && IsFile(now, e.oldDevice, e.oldInode);
        if (!undo) {
            if (!isNew && hasMade && (!there || isOld))
                act(renameat(folder, e.temporary.c_str(), folder, e.name.c_str()));
            else if (!isNew && !there && hasKept)
                act(renameat(folder, kept.c_str(), folder, e.name.c_str()));
            else if (hasMade)
                act(unlinkat(folder, e.temporary.c_str(), 0));
            if (hasKept && (isNew || there || hasMade))
                act(unlinkat(folder, kept.c_str(), 0));
        } else {
            if (hasKept && (isNew || !there))
                act(renameat(folder, kept.c_str(), folder, e.name.c_str()));
            else if (hasKept)
                act(unlinkat(folder, kept.c_str(), 0));
            else if (isNew && !e.replaces)
                act(unlinkat(folder, e.name.c_str(), 0));
            if (hasMade)
                act(unlinkat(folder, e.temporary.c_str(), 0));
        }
    }
    (void)fsync(folder);
    if (done && ftruncate(lock, 0) == 0)
        (void)fsync(lock);
}

// A set's lock that only the user's processes made and wrote: what another user put in
// the private folder while it was open to others (it is closed again when found so) is
// never acted on.
bool IsOwnLock(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 && (st.st_mode & 022) == 0;
}

// The lock of the folder of that device and inode, in the user's private temporary
// folder; empty when there is none (no private folder, and create not set).
std::string SetLockPath(std::uint64_t device, std::uint64_t inode, bool create)
{
    FileRef privateFolder;
    if (FindFolder(0, FolderType("utmp"), FolderDomain::kAppropriate, create, privateFolder) != kFileNoError)
        return {};
    return privateFolder.path + "/.replacing-in-" + std::to_string(device) + "-" + std::to_string(inode);
}

// A set a killed process left among its renames in the folder is settled by the next
// replacement there, before its temporaries would be taken for abandoned ones; a live
// process's is its own, the lock held. False while another process holds the lock.
bool SettleKilledSet(const std::string& folder)
{
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (dir < 0 || fstat(dir, &st) != 0) {
        if (dir >= 0)
            close(dir);
        return true;
    }
    const std::string path = SetLockPath(std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), false);
    const int lock = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool free = true;
    if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
        free = errno != EWOULDBLOCK;
    } else if (lock >= 0) {
        struct stat held {};
        struct stat named {};
        if (fstat(lock, &held) == 0 && IsOwnLock(held) && lstat(path.c_str(), &named) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            SettleSet(lock, dir);
            // Removed while held, as its holder removes it when done; one that could not
            // be settled in full stays for the next replacement here.
            if (fstat(lock, &held) == 0 && held.st_size == 0)
                unlink(path.c_str());
        }
    }
    if (lock >= 0)
        close(lock);
    close(dir);
    return free;
}

// Sets of files replaced together take their names one set at a time in a folder, among
// the user's processes, so that the files of one set always come from one of them: each
// holds the folder's lock from its first rename to its last. The lock is a file in the
// user's private temporary folder named after the folder's device and inode, which no
// other user can plant or hold (unlike a lock of the folder itself, which anyone who may
// open the folder can take, and other writers there take for their own ends); its holder
// removes it when done, and a waiter that finds it has locked a removed file looks again.
// While held it records the set (SetEntry), which a killed holder leaves for the next.
// Where no lock can be had (no private folder, a file system without locks) the set goes
// unlocked.
class SetLocks {
public:
    explicit SetLocks(const std::vector<SetFile>& files)
    {
        struct Folder {
            std::pair<std::uint64_t, std::uint64_t> key;
            std::string path;
            std::vector<const SetFile*> files;
        };
        std::vector<Folder> folders;
        for (const SetFile& file : files) {
            const std::string folder = FolderOf(file.path);
            struct stat st {};
            if (stat(folder.c_str(), &st) != 0)
                continue;
            const std::pair<std::uint64_t, std::uint64_t> key(std::uint64_t(st.st_dev), std::uint64_t(st.st_ino));
            auto it = std::find_if(folders.begin(), folders.end(), [&](const Folder& f) { return f.key == key; });
            if (it == folders.end())
                it = folders.insert(folders.end(), Folder{key, folder, {}});
            it->files.push_back(&file);
        }
        // In one order, so that two sets never wait for each other.
        std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) { return a.key < b.key; });
        for (const Folder& folder : folders) {
            const std::string lock = SetLockPath(folder.key.first, folder.key.second, true);
            if (lock.empty())
                return;
            const int fd = Take(lock, folder.path);
            if (fd == kBusy) {
                Release();
                Fail(EBUSY,
                     "cannot replace the files in " + folder.path
                         + ": another process has been replacing files there for "
                         + std::to_string(ReplacementFile::kLockWaitSeconds) + " s");
            }
            if (fd < 0)
                continue;
            held_.push_back({lock, fd});
            Record(fd, folder.path, folder.files);
        }
    }
    ~SetLocks() { Release(); }
    SetLocks(const SetLocks&) = delete;
    SetLocks& operator=(const SetLocks&) = delete;

    // The locks go without their records, which the next replacement in each folder settles.
    void Keep()
    {
        for (auto& [path, fd] : held_)
            path.clear();
    }
    // The set is being put back: a process killed meanwhile has the next one go on with that.
    void Undo()
    {
        const char undo = 1;
        for (const auto& [path, fd] : held_)
            if (pwrite(fd, &undo, 1, kSetUndoAt) == 1)
                (void)fsync(fd);
    }

private:
    static constexpr int kBusy = -2;

    // The lock's descriptor; -1 when none can be had here, kBusy when another process
    // held it for the whole wait.
    static int Take(const std::string& lock, const std::string& folder)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(ReplacementFile::kLockWaitSeconds);
        bool waited = false;
        for (;;) {
            const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return -1;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat held {};
                struct stat named {};
                if (fstat(fd, &held) == 0 && lstat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev
                    && held.st_ino == named.st_ino) {
                    if (IsOwnLock(held))
                        return fd;
                    // Another's file in the way: the set goes unrecorded, as without a lock.
                    close(fd);
                    return -1;
                }
                close(fd);
                continue;
            }
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK)
                return -1;
            if (!waited && ReplacementFile::beforeLockWait)
                ReplacementFile::beforeLockWait(folder);
            waited = true;
            if (std::chrono::steady_clock::now() >= deadline)
                return kBusy;
            const timespec pause = {0, 20 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    // What a killed holder left is settled first; then the set's own files in the folder
    // are recorded, before any of them takes its name.
    static void Record(int lock, const std::string& folder, const std::vector<const SetFile*>& files)
    {
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return;
        SettleSet(lock, dir);
        close(dir);
        std::vector<SetEntry> entries;
        for (const SetFile* file : files) {
            SetEntry e;
            struct stat made {};
            struct stat old {};
            if (fstat(file->fd, &made) != 0)
                return;
            e.name = BaseName(file->path);
            e.temporary = BaseName(file->temporary);
            e.device = std::uint64_t(made.st_dev);
            e.inode = std::uint64_t(made.st_ino);
            e.replaces = lstat(file->path.c_str(), &old) == 0 && !S_ISDIR(old.st_mode);
            if (e.replaces) {
                e.oldDevice = std::uint64_t(old.st_dev);
                e.oldInode = std::uint64_t(old.st_ino);
            }
            entries.push_back(e);
        }
        const std::string bytes = FormatSet(entries);
        // Without a record the set goes as it did before there was one.
        if (ftruncate(lock, 0) != 0 || pwrite(lock, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())
            || fsync(lock) != 0)
            (void)ftruncate(lock, 0);
    }
    void Release()
    {
        while (!held_.empty()) {
            if (!held_.back().first.empty())
                unlink(held_.back().first.c_str());
            close(held_.back().second);
            held_.pop_back();
        }
    }

    std::vector<std::pair<std::string, int>> held_;
};

// The file a commit replaces, renamed aside and held for as long as the commit runs.
struct Kept {
    std::string name;
    int fd = -1;
};

// After a commit the old files go; after a failure those that could not be put back
// stay, for the next replacement in the folder to put back or remove.
void Release(Kept& kept, bool remove)
{
    if (remove && !kept.name.empty())
        unlink(kept.name.c_str());
    if (kept.fd >= 0)
        close(kept.fd);
    kept = Kept{};
}

} // namespace

ReplacementFile::ReplacementFile(std::string path, Mode mode) : path_(std::move(path)), mode_(mode)
{
    RemoveAbandoned(FolderOf(path_));
    fd_ = TempFiles::Make(path_, kMarker, &temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        Fail(errno, "cannot create a temporary file beside " + path_);
    }
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
    if (fd_ >= 0)
        close(fd_);
}

void ReplacementFile::Write(const void* bytes, std::size_t count)
{
    if (finished_ || fd_ < 0)
        Fail(EBADF, "cannot write " + path_ + ": already finished");
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(fd_, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, "cannot write " + path_);
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

void ReplacementFile::Finish()
{
    if (finished_)
        return;
    if (fd_ < 0)
        Fail(EBADF, "cannot write " + path_);
    if (fsync(fd_) != 0)
        Fail(errno, "cannot write " + path_);
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (mode_ == Mode::kKeptFromReplaced && lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 0777;
        // Only a privileged user may give a file away; the group alone may still be kept.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd_, st.st_uid, st.st_gid) != 0)
            (void)fchown(fd_, uid_t(-1), st.st_gid);
    }
    if (TempFiles::SetMode(fd_, mode) != 0)
        Fail(errno, "cannot write " + path_);
    finished_ = true;
}

void ReplacementFile::Commit()
{
    CommitTogether({this});
}

void ReplacementFile::CommitTogether(const std::vector<ReplacementFile*>& files)
{
    for (ReplacementFile* file : files)
        file->Finish();
    // One file takes its name in one rename; only a set needs the others kept out.
    std::vector<SetFile> set;
    if (files.size() > 1)
        for (const ReplacementFile* file : files)
            set.push_back({file->path_, file->temporary_, file->fd_});
    SetLocks locks(set);
    std::vector<Kept> kept(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ReplacementFile& file = *files[i];
        const std::string aside = file.temporary_ + kKeptSuffix;
        const int setAside = TempFiles::SetAside(file.path_, aside, &kept[i].fd);
        if (setAside > 0)
            kept[i].name = aside;
        if (setAside < 0 || std::rename(file.temporary_.c_str(), file.path_.c_str()) != 0) {
            const int error = errno;
            locks.Undo();
            bool back = true;
            for (std::size_t j = 0; j <= i; ++j) {
                const bool replaced = j < i;
                if (!kept[j].name.empty() || replaced) {
                    if (TempFiles::PutBack(files[j]->path_, kept[j].name) == 0)
                        kept[j].name.clear();
                    else
                        back = false;
                }
            }
            // What is not back in place yet the next replacement in the folder puts back.
            if (!back)
                locks.Keep();
            for (Kept& k : kept)
                Release(k, false);
            Fail(error, "cannot replace " + file.path_);
        }
        file.committed_ = true;
        close(file.fd_);
        file.fd_ = -1;
        if (afterRename)
            afterRename(int(i + 1));
    }
    for (Kept& k : kept)
        Release(k, true);
}

} // namespace Native
