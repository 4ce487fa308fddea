#include "host/FileCommit.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "host/CommitRecord.h"
#include "host/HostFailure.h"
#include "host/PrivateFiles.h"
#include "tempfiles/TempFiles.h"

namespace Host {

namespace {

constexpr const char* kRecordPrefix = ".marrowick-host-commit-";
constexpr std::size_t kMaxRecordBytes = 1u << 20;
constexpr int kRecordTries = 20;

std::string Reason(int error)
{
    return strerror(error);
}

void SyncFolder(int fd)
{
    // Nothing to do about a folder that cannot be synced: the files are in place.
    (void)fsync(fd);
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    SyncFolder(fd);
    close(fd);
}

bool IsRecordName(const std::string& name)
{
    const std::size_t prefix = std::strlen(kRecordPrefix);
    if (name.size() != prefix + 6 || name.compare(0, prefix, kRecordPrefix) != 0)
        return false;
    for (std::size_t i = prefix; i < name.size(); ++i)
        if (!std::isalnum(std::uint8_t(name[i])))
            return false;
    return true;
}

std::optional<std::string> RealFolder(const std::string& folder)
{
    char* real = realpath(folder.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string s = real;
    free(real);
    return s;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::optional<std::string> ReadAllFrom(int fd)
{
    std::string bytes;
    char chunk[65536];
    for (off_t offset = 0;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        if (bytes.size() + std::size_t(n) > kMaxRecordBytes)
            return std::nullopt;
        bytes.append(chunk, std::size_t(n));
        offset += n;
    }
}

bool WriteAllTo(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += std::size_t(n);
    }
    return fsync(fd) == 0;
}

std::string OldName(const CommitEntry& e)
{
    return e.temporary + kOldSuffix;
}

// Whether the files of a record's folder that its commit made are still those files:
// the temporary as its run wrote it, and the old file as it stood when its commit began.
// Answers why not, or nothing.
std::string Unproven(int folder, const CommitRecord& record)
{
    for (const CommitEntry& e : record.entries) {
        int error = 0;
        const std::optional<FileIdentity> made = IdentityAt(folder, e.temporary, &error);
        const std::optional<FileIdentity> old = IdentityAt(folder, OldName(e), &error);
        // A birth the file system keeps is the record's too, or the file is another.
        const std::optional<FileBirth> madeBorn = made ? BirthAt(folder, e.temporary, &error) : std::nullopt;
        const std::optional<FileBirth> oldBorn = old ? BirthAt(folder, OldName(e), &error) : std::nullopt;
        if (error)
            return "its files cannot be looked at: " + Reason(error);
        if (made && (*made != e.made || (madeBorn && madeBorn != e.madeBorn)))
            return e.temporary + " is not the file its commit wrote";
        if (old && (!e.old || *old != *e.old || (oldBorn && oldBorn != e.oldBorn)))
            return OldName(e) + " is not the file its commit set aside";
        // A commit removes a file by setting it aside, its empty temporary kept until the
        // commit ends: a file still at its name is removed only on that temporary's word,
        // as anyone who may look at the file can name it.
        if (e.remove && !made) {
            const std::optional<FileIdentity> now = IdentityAt(folder, e.name, &error);
            if (error)
                return "its files cannot be looked at: " + Reason(error);
            if (now && e.old && *now == *e.old)
                return e.temporary + ", which its commit made beside " + e.name + ", is missing";
        }
    }
    return "";
}

// Completes a commit in one folder: each name takes the new file, unless it holds
// another by now (a later commit's), which stays; what the commit kept aside then goes.
bool Complete(int folder, const CommitRecord& record)
{
    bool done = true;
    for (const CommitEntry& e : record.entries) {
        int error = 0;
        const std::optional<FileIdentity> now = IdentityAt(folder, e.name, &error);
        bool made = IdentityAt(folder, e.temporary, &error).has_value();
        bool old = IdentityAt(folder, OldName(e), &error).has_value();
        if (error) {
            done = false;
            continue;
        }
        const bool isOld = now && e.old && *now == *e.old;
        const bool isNew = e.remove ? !now : now && *now == e.made;
        if (!isNew && (isOld || !now)) {
            if (e.remove) {
                if (unlinkat(folder, e.name.c_str(), 0) != 0)
                    done = false;
            } else if (made) {
                if (renameat(folder, e.temporary.c_str(), folder, e.name.c_str()) == 0)
                    made = false;
                else
                    done = false;
            } else if (!now && old) {
                // The new file went missing (a run of its owner's, which could not read
                // this record, took it for abandoned): the old one is all there is.
                if (renameat(folder, OldName(e).c_str(), folder, e.name.c_str()) == 0)
                    old = false;
                else
                    done = false;
            }
        }
        if (made && unlinkat(folder, e.temporary.c_str(), 0) != 0 && errno != ENOENT)
            done = false;
        if (old && unlinkat(folder, OldName(e).c_str(), 0) != 0 && errno != ENOENT)
            done = false;
    }
    SyncFolder(folder);
    return done;
}

// Undoes a commit in one folder: each old file takes its name back from the new one, or
// from nothing; where another file holds the name by now, it stays and the old one goes.
bool Undo(int folder, const CommitRecord& record)
{
    bool done = true;
    for (const CommitEntry& e : record.entries) {
        int error = 0;
        const std::optional<FileIdentity> now = IdentityAt(folder, e.name, &error);
        const bool old = IdentityAt(folder, OldName(e), &error).has_value();
        if (error) {
            done = false;
            continue;
        }
        if (!old)
            continue;
        const bool isNew = !e.remove && now && *now == e.made;
        const int result = !now || isNew ? renameat(folder, OldName(e).c_str(), folder, e.name.c_str())
                                         : unlinkat(folder, OldName(e).c_str(), 0);
        if (result != 0)
            done = false;
    }
    SyncFolder(folder);
    return done;
}

using FolderKey = std::pair<std::uint64_t, std::uint64_t>;

struct HeldFolder {
    int fd;
    int count;
};

// The folders whose commit lock this process holds, counted, so that a commit that
// settles another's record under its own lock does not wait for itself.
std::map<FolderKey, HeldFolder>& Held()
{
    static std::map<FolderKey, HeldFolder> held;
    return held;
}

// The effective user of a process, from its status; nothing when it cannot be read (the
// process is gone, or /proc hides other users' processes).
std::optional<uid_t> UserOf(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string label;
        long long real = -1, effective = -1;
        if (fields >> label >> real >> effective && label == "Uid:" && effective >= 0)
            return uid_t(effective);
    }
    return std::nullopt;
}

// Another user's process may hold the lock of any folder it can open (/tmp, a home folder
// others may read) for as long as it likes, and it is never a run of this user's: answers
// its process id (0 where it is not one of this namespace's) when such a process holds the
// folder's lock. Nothing when the holder is this user's, or cannot be told (no /proc):
// that one is waited for, as a run of the host.
std::optional<int> StrangerHolding(const FolderKey& key)
{
    std::ifstream locks("/proc/locks");
    if (!locks)
        return std::nullopt;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(dev_t(key.first)), minor(dev_t(key.first)),
                  static_cast<unsigned long long>(key.second));
    std::string line;
    // "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF"; a waiter's has "->" after the number.
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, type, mode, access, file;
        long long pid = -1;
        if (!(fields >> number >> type) || type == "->" || type != "FLOCK" || !(fields >> mode >> access >> pid >> file)
            || file != wanted)
            continue;
        if (pid > 0 && pid <= 0x7FFFFFFF && UserOf(int(pid)) == geteuid())
            return std::nullopt;
        return pid > 0 && pid <= 0x7FFFFFFF ? int(pid) : 0;
    }
    return std::nullopt;
}

// Waits for the lock while its holder is this user's, looking again every so often: a
// wait in flock could not tell that the lock went to another user's process the moment
// the run that held it let it go. Answers that process's id when it did.
std::optional<int> WaitForLock(int fd, const FolderKey& key)
{
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return std::nullopt;
        if (std::optional<int> stranger = StrangerHolding(key))
            return stranger;
        const timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

// A folder's commit lock is an exclusive flock of the folder itself: nothing is made for
// it, and nothing anyone puts in the folder can stand in for it. A lock another user's
// process holds is passed over, as on a file system without locks: no run of this user's
// holds it, and a process that may hold it for ever cannot hold up the commit.
class FolderLocks {
public:
    FolderLocks() = default;
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks()
    {
        while (!held_.empty())
            Drop();
    }

    static bool AnyHeld() { return !Held().empty(); }

    // Takes the locks of the folders that exist, in the order of their device and inode
    // numbers, so that two runs never wait for each other. Without wait, answers false,
    // holding none of them, when another run holds one; with it, calls busy with the
    // folder and waits. On a file system without locks the commit goes unlocked; a lock
    // of another user's is passed over, busy called with the folder and its holder.
    using Busy = std::function<void(const std::string& folder, std::optional<int> stranger)>;
    bool Take(const std::vector<std::string>& folders, bool wait, const Busy& busy)
    {
        struct Wanted {
            FolderKey key;
            std::string folder;
            int fd;
        };
        std::vector<Wanted> wanted;
        for (const std::string& folder : folders) {
            const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st;
            if (fd >= 0 && fstat(fd, &st) != 0) {
                close(fd);
                continue;
            }
            if (fd < 0)
                continue;
            const FolderKey key{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
            if (Holds(key)
                || std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.key == key; })) {
                close(fd);
                continue;
            }
            wanted.push_back({key, folder, fd});
        }
        std::sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.key < b.key; });
        const std::size_t before = held_.size();
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            Wanted& w = wanted[i];
            auto it = Held().find(w.key);
            if (it != Held().end()) {
                ++it->second.count;
                close(w.fd);
                held_.push_back(w.key);
                continue;
            }
            if (flock(w.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                std::optional<int> stranger = StrangerHolding(w.key);
                if (!stranger && !wait) {
                    for (std::size_t j = i; j < wanted.size(); ++j)
                        close(wanted[j].fd);
                    while (held_.size() > before)
                        Drop();
                    return false;
                }
                if (!stranger) {
                    if (busy)
                        busy(w.folder, std::nullopt);
                    stranger = WaitForLock(w.fd, w.key);
                }
                if (stranger) {
                    if (busy)
                        busy(w.folder, stranger);
                    close(w.fd);
                    continue;
                }
            }
            Held()[w.key] = HeldFolder{w.fd, 1};
            held_.push_back(w.key);
        }
        return true;
    }

private:
    bool Holds(const FolderKey& key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }
    void Drop()
    {
        auto it = Held().find(held_.back());
        held_.pop_back();
        if (it != Held().end() && --it->second.count == 0) {
            close(it->second.fd);
            Held().erase(it);
        }
    }

    std::vector<FolderKey> held_;
};

FileCommit::FileCommit(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

std::string FileCommit::TemporaryPrefix(const std::string& path)
{
    return TempFiles::Prefix(path, kCommitMarker);
}

bool FileCommit::IsTemporaryName(const std::string& name, int* pid)
{
    std::string suffix;
    int found = 0;
    if (!TempFiles::IsTemporaryName(name, kCommitMarker, &suffix, &found) || (!suffix.empty() && suffix != kOldSuffix))
        return false;
    if (pid)
        *pid = found;
    return true;
}

void FileCommit::Report(const std::string& path, const std::string& why)
{
    if (report_ && reported_.insert(path).second)
        report_(path + ": a commit record left alone, as nothing shows that the files it names are its commit's (" + why
                + "); remove it if no run of the host was killed while writing here");
}

void FileCommit::Tidy(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    std::vector<std::string> records;
    while (dirent* e = readdir(d))
        if (IsRecordName(e->d_name))
            records.push_back(e->d_name);
    std::sort(records.begin(), records.end());
    std::set<std::string> keep;
    bool leftAlone = false;
    for (const std::string& name : records) {
        const int fd = TempFiles::TakeAbandoned(dirfd(d), name);
        if (fd < 0)
            continue; // its run is alive, and holds its temporaries too
        leftAlone = !Recover(folder, dirfd(d), name, fd, keep) || leftAlone;
        close(fd);
    }
    closedir(d);
    // Which temporaries a record left alone stands for is not known: all of them stay.
    if (!leftAlone)
        TempFiles::RemoveAbandoned(folder, kCommitMarker,
                                   [&](const std::string& name) { return keep.count(name) != 0; });
}

// A record no run holds, found in `folder`: the commit is completed in every folder when
// every folder still has its record (all were written before the first rename, and the
// last is removed first when a commit ends or gives up); otherwise what the record's
// folder kept aside is put back. Names of files a record still stands for go to keep.
bool FileCommit::Recover(const std::string& folder, int folderFd, const std::string& recordName, int recordFd,
                         std::set<std::string>& keep)
{
    const std::string path = Join(folder, recordName);
    std::optional<std::string> bytes = ReadAllFrom(recordFd);
    if (!bytes) {
        Report(path, "it cannot be read, or is too long");
        return false;
    }
    CommitRecordRead read = ParseCommitRecord(*bytes);
    if (read.kind == CommitRecordRead::kUnfinished) {
        unlinkat(folderFd, recordName.c_str(), 0);
        return true;
    }
    if (read.kind != CommitRecordRead::kRecord) {
        Report(path, read.why);
        return false;
    }
    const CommitRecord& record = read.record;
    auto protect = [&] {
        for (const CommitEntry& e : record.entries)
            keep.insert(e.temporary);
    };
    struct stat own;
    if (fstat(folderFd, &own) != 0) {
        protect();
        return true;
    }
    // Each folder of the commit, by its place in the record: the records went in in
    // that order and go out the other way, so the ones left are always the first.
    struct Part {
        int folder = -1;
        int record = -1;
        bool mine = false;
        CommitRecord contents;
    };
    std::vector<Part> parts(record.folders.size());
    std::optional<std::size_t> ownAt;
    for (std::size_t i = 0; i < record.folders.size() && !ownAt; ++i) {
        struct stat st;
        if (stat(record.folders[i].c_str(), &st) == 0 && st.st_dev == own.st_dev && st.st_ino == own.st_ino)
            ownAt = i;
    }
    if (!ownAt) {
        Report(path, "it does not name its own folder");
        protect();
        return false;
    }
    // Looked at before any lock is waited for, and again once the locks are held.
    if (const std::string why = Unproven(folderFd, record); !why.empty()) {
        Report(path, why);
        protect();
        return false;
    }
    FolderLocks locks;
    if (!locks.Take(record.folders, !FolderLocks::AnyHeld(),
                    [this](const std::string& f, std::optional<int> stranger) { Waiting(f, stranger); })) {
        protect();
        return true;
    }
    auto release = [&] {
        for (Part& p : parts) {
            if (p.mine)
                continue;
            if (p.record >= 0)
                close(p.record);
            if (p.folder >= 0)
                close(p.folder);
        }
    };
    parts[*ownAt] = Part{folderFd, recordFd, true, record};
    bool whole = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == *ownAt)
            continue;
        Part& p = parts[i];
        const std::string other = record.folders[i];
        p.folder = open(other.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (p.folder < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            whole = false;
            continue;
        }
        p.record = p.folder >= 0 ? TempFiles::TakeAbandoned(p.folder, recordName) : -1;
        if (p.record < 0) {
            struct stat st;
            if (p.folder < 0 || fstatat(p.folder, recordName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                || errno != ENOENT) {
                // Another run holds it, or it cannot be told: the commit waits for a later run.
                protect();
                release();
                return true;
            }
            whole = false;
            continue;
        }
        std::optional<std::string> otherBytes = ReadAllFrom(p.record);
        CommitRecordRead otherRead =
            otherBytes ? ParseCommitRecord(*otherBytes) : CommitRecordRead{CommitRecordRead::kForeign, {}, ""};
        if (otherRead.kind == CommitRecordRead::kUnfinished) {
            whole = false; // its run died writing it: nothing was renamed
            continue;
        }
        std::string why = otherBytes ? otherRead.why : "it cannot be read, or is too long";
        if (otherRead.kind == CommitRecordRead::kRecord && otherRead.record.folders != record.folders)
            why = "it names other folders than " + path;
        else if (otherRead.kind == CommitRecordRead::kRecord)
            why = Unproven(p.folder, otherRead.record);
        if (!why.empty()) {
            Report(Join(other, recordName), why);
            protect();
            release();
            return false;
        }
        p.contents = otherRead.record;
    }
    if (const std::string why = Unproven(folderFd, record); !why.empty()) {
        Report(path, why);
        protect();
        release();
        return false;
    }
    if (!whole) {
        if (Undo(folderFd, record))
            unlinkat(folderFd, recordName.c_str(), 0);
        else
            protect();
        release();
        return true;
    }
    // Every folder is completed before any record goes, and the records go last first,
    // as a commit's do: a kill on the way leaves either all of them or the first ones.
    bool done = true;
    int steps = 0;
    for (const Part& p : parts) {
        done = Complete(p.folder, p.contents) && done;
        if (afterRecoveryStep)
            afterRecoveryStep(++steps);
    }
    if (done) {
        for (std::size_t i = parts.size(); i-- > 0;) {
            unlinkat(parts[i].folder, recordName.c_str(), 0);
            SyncFolder(parts[i].folder);
            if (afterRecoveryStep)
                afterRecoveryStep(++steps);
        }
    } else {
        protect();
    }
    release();
    return true;
}

void FileCommit::Waiting(const std::string& folder, std::optional<int> stranger)
{
    if (stranger) {
        if (report_ && reported_.insert("lock " + folder).second)
            report_("the commit lock of " + folder + " is held by another user's process"
                    + (*stranger > 0 ? " (" + std::to_string(*stranger) + ")" : std::string())
                    + ", which is no run of this user's: this run commits there without it");
        return;
    }
    if (report_)
        report_("waiting for another run of the host to finish its commit in " + folder);
    if (beforeLockWait)
        beforeLockWait(folder);
}

void FileCommit::TidyOnce(const std::string& folder)
{
    std::optional<std::string> real = RealFolder(folder);
    if (real && tidied_.insert(*real).second)
        Tidy(*real);
}

FileCommit::~FileCommit()
{
    for (File& f : files_) {
        if (!f.replaced && !f.temporary.empty())
            unlink(f.temporary.c_str());
        if (f.fd >= 0)
            close(f.fd);
    }
    // A record still here stands for old files that could not be put back: a later run
    // puts them back.
    for (Record& r : records_)
        close(r.fd);
}

std::size_t FileCommit::Add(const std::string& path, unsigned mode, bool keepOwnership)
{
    return Make(path, mode, keepOwnership, false);
}

void FileCommit::Remove(const std::string& path, const FileIdentity& expected)
{
    File& f = files_.at(Make(path, 0600, false, true));
    f.expected = expected;
    f.written = true;
}

std::size_t FileCommit::Make(const std::string& path, unsigned mode, bool keepOwnership, bool remove)
{
    auto fail = [&](const std::string& why) { throw HostFailure(path + ": cannot be written: " + why); };
    struct stat st;
    bool exists = false;
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw HostFailure(path + ": refused, the path is a symbolic link");
        if (S_ISDIR(st.st_mode))
            fail("it is a folder");
        if (!S_ISREG(st.st_mode))
            fail("it is not a regular file");
        exists = true;
    } else if (errno != ENOENT) {
        fail(Reason(errno));
    }
    // In a sticky folder (/tmp) only the file's owner, or the folder's, may rename it or
    // over it: found now, not after the dialog.
    struct stat folderStat;
    if (exists && st.st_uid != geteuid() && geteuid() != 0 && stat(FolderOf(path).c_str(), &folderStat) == 0
        && (folderStat.st_mode & S_ISVTX) && folderStat.st_uid != geteuid())
        fail("another user's file, in a folder where only its owner may replace it");
    File f;
    f.path = path;
    f.name = BaseName(path);
    f.remove = remove;
    std::optional<std::string> folder = RealFolder(FolderOf(path));
    if (!folder)
        fail(Reason(errno));
    f.folder = *folder;
    for (const File& other : files_)
        if (other.folder == f.folder && other.name == f.name)
            throw HostFailure(path + ": refused, it is the same file as " + other.path + ", which this run writes too");
    TidyOnce(f.folder);
    f.fd = TempFiles::Make(path, kCommitMarker, &f.temporary);
    if (f.fd < 0)
        fail(Reason(errno));
    files_.push_back(f);
    if (exists && keepOwnership) {
        mode = st.st_mode & 0777;
        // Only a privileged user may give a file away; the group alone may still be kept.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(f.fd, st.st_uid, st.st_gid) != 0)
            (void)fchown(f.fd, uid_t(-1), st.st_gid);
    }
    if (fchmod(f.fd, mode) != 0)
        fail(Reason(errno));
    return files_.size() - 1;
}

void FileCommit::DropFrom(std::size_t first)
{
    while (files_.size() > first) {
        File& f = files_.back();
        unlink(f.temporary.c_str());
        if (f.fd >= 0)
            close(f.fd);
        files_.pop_back();
    }
}

void FileCommit::Write(std::size_t file, const std::string& bytes)
{
    File& f = files_.at(file);
    // The descriptor stays open: its lock tells other runs that the file is in use.
    if (!WriteAllTo(f.fd, bytes))
        throw HostFailure(f.path + ": cannot write: " + Reason(errno));
    f.written = true;
}

FileIdentity FileCommit::Written(std::size_t file) const
{
    const File& f = files_.at(file);
    struct stat st;
    if (fstat(f.fd, &st) != 0)
        throw HostFailure(f.path + ": cannot be looked at: " + Reason(errno));
    return IdentityOf(st);
}

void FileCommit::Lock()
{
    std::vector<std::string> folders;
    for (const File& f : files_)
        if (std::find(folders.begin(), folders.end(), f.folder) == folders.end())
            folders.push_back(f.folder);
    if (!locks_)
        locks_ = std::make_unique<FolderLocks>();
    locks_->Take(folders, true,
                 [this](const std::string& folder, std::optional<int> stranger) { Waiting(folder, stranger); });
    // What a killed commit left here is settled before this one begins: completed
    // where nothing has replaced it since, so that this commit replaces it whole.
    for (const std::string& folder : folders)
        if (settled_.insert(folder).second)
            Tidy(folder);
}

void FileCommit::Unlock()
{
    locks_.reset();
    settled_.clear();
}

void FileCommit::WriteRecords()
{
    std::vector<std::string> folders;
    for (const File& f : files_)
        if (std::find(folders.begin(), folders.end(), f.folder) == folders.end())
            folders.push_back(f.folder);
    auto fail = [&](const std::string& folder, int error) {
        RemoveRecords();
        throw HostFailure(folder + ": cannot write the commit record: " + Reason(error));
    };
    for (File& f : files_) {
        struct stat st;
        f.old.reset();
        f.oldBorn.reset();
        // A folder is never set aside, so it is no old file of the commit's.
        if (lstat(f.path.c_str(), &st) == 0) {
            int error = 0;
            if (!S_ISDIR(st.st_mode)) {
                f.old = IdentityOf(st);
                f.oldBorn = BirthAt(AT_FDCWD, f.path, &error);
            }
            if (error)
                fail(f.folder, error);
        } else if (errno != ENOENT) {
            fail(f.folder, errno);
        }
        // A file to be removed that has become another file since stays.
        if (f.remove && f.old && *f.old != f.expected)
            f.old.reset();
    }
    // One name in every folder, so that each record leads to the others.
    std::string name;
    for (int tries = 0; tries < kRecordTries && records_.size() < folders.size(); ++tries) {
        RemoveRecords();
        std::string first = Join(folders[0], std::string(kRecordPrefix) + "XXXXXX");
        const int fd = TempFiles::MakeFromPattern(&first);
        if (fd < 0)
            fail(folders[0], errno);
        records_.push_back({first, fd});
        name = BaseName(first);
        for (std::size_t i = 1; i < folders.size(); ++i) {
            const std::string path = Join(folders[i], name);
            const int other = TempFiles::MakeExact(path);
            if (other < 0 && errno != EEXIST)
                fail(folders[i], errno);
            if (other < 0)
                break;
            records_.push_back({path, other});
        }
    }
    if (records_.size() < folders.size())
        fail(folders.back(), EEXIST);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        CommitRecord record;
        record.folders = folders;
        for (std::size_t j = 0; j < files_.size(); ++j) {
            const File& f = files_[j];
            if (f.folder != folders[i] || (f.remove && !f.old))
                continue;
            CommitEntry e;
            e.name = f.name;
            e.temporary = BaseName(f.temporary);
            e.remove = f.remove;
            e.made = Written(j);
            int error = 0;
            e.madeBorn = BirthAt(f.fd, "", &error);
            if (error)
                fail(folders[i], error);
            e.old = f.old;
            e.oldBorn = f.oldBorn;
            record.entries.push_back(e);
        }
        if (!WriteAllTo(records_[i].fd, FormatCommitRecord(record)))
            fail(folders[i], errno);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

void FileCommit::RemoveRecords()
{
    // The last first: a commit without all its records is one that never began.
    while (!records_.empty()) {
        unlink(records_.back().path.c_str());
        close(records_.back().fd);
        records_.pop_back();
    }
}

void FileCommit::Renamed()
{
    ++renames_;
    if (afterRename)
        afterRename(renames_);
}

void FileCommit::Commit()
{
    for (const File& f : files_)
        if (!f.written)
            throw HostFailure(f.path + ": nothing was written");
    Lock();
    struct Unlocked {
        FileCommit& commit;
        ~Unlocked() { commit.Unlock(); }
    } unlocked{*this};
    WriteRecords();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        if (f.remove && !f.old)
            continue;
        // The old file keeps a name of its own until every file is in place.
        const std::string backup = f.temporary + kOldSuffix;
        const int setAside = TempFiles::SetAside(f.path, backup);
        if (setAside < 0) {
            const int error = errno;
            PutBack(i);
            throw HostFailure(f.path + ": cannot replace: " + Reason(error));
        }
        if (setAside > 0) {
            f.backup = backup;
            Renamed();
        }
        if (f.remove)
            continue;
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const int error = errno;
            PutBack(i);
            throw HostFailure(f.path + ": cannot replace: " + Reason(error));
        }
        f.replaced = true;
        Renamed();
    }
    std::set<std::string> folders;
    for (File& f : files_) {
        folders.insert(f.folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    for (File& f : files_)
        if (!f.backup.empty() && unlink(f.backup.c_str()) == 0)
            f.backup.clear();
    RemoveRecords();
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

void FileCommit::PutBack(std::size_t failed)
{
    // Without its last record the commit reads as one that never began.
    if (!records_.empty()) {
        unlink(records_.back().path.c_str());
        close(records_.back().fd);
        records_.pop_back();
    }
    std::set<std::string> folders;
    bool keptAll = true;
    for (std::size_t j = 0; j <= failed && j < files_.size(); ++j) {
        File& f = files_[j];
        if (!f.backup.empty()) {
            if (TempFiles::PutBack(f.path, f.backup) == 0)
                f.backup.clear();
            else
                keptAll = false;
        } else if (f.replaced) {
            (void)TempFiles::PutBack(f.path, {});
        }
        f.replaced = false;
        folders.insert(f.folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (keptAll)
        RemoveRecords();
}

} // namespace Host
