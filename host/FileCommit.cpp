#include "host/FileCommit.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "host/FolderLocks.h"
#include "host/HostFailure.h"
#include "host/PrivateFiles.h"
#include "tempfiles/TempFiles.h"

namespace Host {

namespace {

// What an earlier build wrote into each folder of a commit; never acted on now.
constexpr const char* kRecordPrefix = ".marrowick-host-commit-";
constexpr const char* kEntryPrefix = "commit-";
constexpr const char* kNamedFile = "named";
constexpr std::size_t kMaxRecordBytes = 16u << 20;
constexpr std::size_t kMaxNamedBytes = 256u << 10;
constexpr int kMaxWaitSeconds = 3600;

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

bool IsRandomName(const std::string& name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (name.size() != length + 6 || name.compare(0, length, prefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(length), name.end(),
                       [](char c) { return std::isalnum(std::uint8_t(c)) != 0; });
}

// The names PREFIX and six letters or digits in the open folder, in order.
std::vector<std::string> RandomNamesIn(DIR* d, const char* prefix)
{
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (IsRandomName(e->d_name, prefix))
            names.push_back(e->d_name);
    std::sort(names.begin(), names.end());
    return names;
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

bool WriteAllTo(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::string OldName(const CommitEntry& e)
{
    return e.temporary + kOldSuffix;
}

FileSeen SeenOf(const struct stat& st, std::optional<FileBirth> born)
{
    return FileSeen{IdentityOf(st), std::uint32_t(st.st_uid), born};
}

// What stands at the name in the folder (a link itself), or with an empty name the open
// file `folder`; nothing when nothing does. Another failure to look sets *error.
std::optional<FileSeen> SeenAt(int folder, const std::string& name, int* error)
{
    struct stat st;
    if ((name.empty() ? fstat(folder, &st) : fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)) != 0) {
        if (errno != ENOENT)
            *error = errno;
        return std::nullopt;
    }
    return SeenOf(st, BirthAt(folder, name, error));
}

bool Is(const std::optional<FileSeen>& now, const std::optional<FileSeen>& named)
{
    return now && named && *now == *named;
}

// Whether the folder lets no file in it go: no rename or removal works there, and a
// commit can only leave its files behind.
bool KeepsEveryFile(int folder)
{
    int flags = 0;
    return ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// Completes one file of a commit: its name takes the new file, unless it holds another
// by now (a later commit's, the user's), which stays; what the commit kept aside then goes.
bool Complete(int folder, const CommitEntry& e)
{
    int error = 0;
    const std::optional<FileSeen> now = SeenAt(folder, e.name, &error);
    bool made = Is(SeenAt(folder, e.temporary, &error), e.made);
    bool old = Is(SeenAt(folder, OldName(e), &error), e.old);
    if (error)
        return false;
    const bool isOld = Is(now, e.old);
    const bool isNew = e.remove ? !now : Is(now, e.made);
    bool done = true;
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
            // The new file went missing (a run of its owner's took it for abandoned): the
            // old one is all there is.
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
    return done;
}

// Undoes one file of a commit: the old file takes its name back from the new one, or from
// nothing, and a new file where there was none goes; where another file holds the name by
// now, it stays and the old one goes.
bool Undo(int folder, const CommitEntry& e)
{
    int error = 0;
    const std::optional<FileSeen> now = SeenAt(folder, e.name, &error);
    const bool made = Is(SeenAt(folder, e.temporary, &error), e.made);
    const bool old = Is(SeenAt(folder, OldName(e), &error), e.old);
    if (error)
        return false;
    const bool isNew = !e.remove && Is(now, e.made);
    bool done = true;
    if (old) {
        const int result = !now || isNew ? renameat(folder, OldName(e).c_str(), folder, e.name.c_str())
                                         : unlinkat(folder, OldName(e).c_str(), 0);
        done = result == 0;
    } else if (!e.old && isNew && unlinkat(folder, e.name.c_str(), 0) != 0) {
        done = false;
    }
    if (made && unlinkat(folder, e.temporary.c_str(), 0) != 0 && errno != ENOENT)
        done = false;
    return done;
}

// While it lives, the soft file-size limit lets a file of `bytes` be written, as far as
// the hard limit allows: the host's own outputs, whose size it knows, are written past a
// soft limit (ulimit -S -f) that the plug-in's writes still meet.
class RaisedLimit {
public:
    explicit RaisedLimit(std::uint64_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0 || saved_.rlim_cur == RLIM_INFINITY || saved_.rlim_cur >= bytes)
            return;
        struct rlimit raised = saved_;
        raised.rlim_cur = saved_.rlim_max == RLIM_INFINITY || saved_.rlim_max > bytes ? rlim_t(bytes) : saved_.rlim_max;
        raised_ = setrlimit(RLIMIT_FSIZE, &raised) == 0;
    }
    ~RaisedLimit()
    {
        if (raised_)
            setrlimit(RLIMIT_FSIZE, &saved_);
    }
    RaisedLimit(const RaisedLimit&) = delete;
    RaisedLimit& operator=(const RaisedLimit&) = delete;

private:
    struct rlimit saved_ {};
    bool raised_ = false;
};

} // namespace

bool WriteAllTo(int fd, const std::string& bytes)
{
    return WriteAllTo(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
}

FileCommit::FileCommit(std::function<void(const std::string&)> report, std::string privateFolder)
    : report_(std::move(report)), private_(std::move(privateFolder))
{
    if (private_.empty())
        return;
    if (const char* wait = getenv("MARROWICK_HOST_LOCK_WAIT"); wait && *wait) {
        char* end = nullptr;
        errno = 0;
        const long seconds = std::strtol(wait, &end, 10);
        if (errno || *end || !std::isdigit(std::uint8_t(*wait)) || seconds > kMaxWaitSeconds)
            throw HostFailure("MARROWICK_HOST_LOCK_WAIT must be a number of seconds from 0 to "
                              + std::to_string(kMaxWaitSeconds) + " (it is \"" + wait + "\")");
        waitSeconds_ = int(seconds);
    }
}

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

void FileCommit::Report(const std::string& message)
{
    if (report_)
        report_(message);
}

void FileCommit::Left(const std::string& path, int error)
{
    if (!reported_.insert("left " + path).second)
        return;
    std::string why = Reason(error);
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0 && KeepsEveryFile(folder))
        why += ": its folder lets no file go (chattr +a or +i); remove it once the folder allows";
    else
        why += "; remove it once nothing of the host's runs there";
    if (folder >= 0)
        close(folder);
    Report(path + ": a file of this run's stays, as it cannot be removed: " + why);
}

// Whether the key is said here for the first time: what the private folder has kept of
// what earlier runs named, so that a record found in a folder is named once, not by
// every run that works there.
bool FileCommit::NameOnce(const std::string& key)
{
    if (!reported_.insert(key).second)
        return false;
    if (private_.empty())
        return true;
    try {
        if (!CheckPrivateFolder(private_, true))
            return true;
        const std::string path = private_ + "/" + kNamedFile;
        // Another's list could keep the host from naming what it finds: it is not read.
        struct stat st;
        if (lstat(path.c_str(), &st) == 0)
            if (const char* wrong = NotOwnFile(st)) {
                if (reported_.insert("named " + path).second)
                    Report(path + ": the list of what the host has named once is left alone, as it is " + wrong
                           + ", which no run of this user's made: until it is moved away, what the host names once "
                             "is named at every run");
                return true;
            }
        std::optional<std::string> named;
        try {
            named = ReadPrivateFile(path, kMaxNamedBytes);
        } catch (const HostFailure&) {
            named = std::string(kMaxNamedBytes, '\n'); // too long, or not a plain file: started over
        }
        if (named && ("\n" + *named).find("\n" + key + "\n") != std::string::npos)
            return false;
        // A list grown long starts over: a record named long ago may be named once more.
        const int flags = named && named->size() + key.size() + 1 > kMaxNamedBytes ? O_TRUNC : O_APPEND;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
        if (fd >= 0) {
            const std::string line = key + "\n";
            (void)WriteAllTo(fd, line.data(), line.size());
            close(fd);
        }
    } catch (const HostFailure&) {
        // What cannot be kept is said again by the next run.
    }
    return true;
}

void FileCommit::ReportOnce(const std::string& message)
{
    if (NameOnce("said " + message))
        Report(message);
}

const char* FileCommit::LeftAlone(const std::string& path, const std::string& what)
{
    struct stat st;
    const char* wrong = lstat(path.c_str(), &st) == 0 ? NotOwnFile(st) : nullptr;
    if (!wrong)
        return nullptr;
    std::ostringstream key;
    key << "alone " << st.st_dev << " " << st.st_ino << " " << st.st_ctim.tv_sec << " " << st.st_ctim.tv_nsec;
    if (NameOnce(key.str()))
        Report(path + ": " + what + " left alone, as it is " + wrong
               + ", which no run of this user's made: the host acts only on its own files in its private folder "
                 "(look at it, then move it away)");
    return wrong;
}

void FileCommit::Tidy(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const std::vector<std::string> records = RandomNamesIn(d, kRecordPrefix);
    // A lock whose run was killed holding it: nothing holds it now.
    const std::string lockName = LockName();
    if (const int lock = TempFiles::TakeAbandoned(dirfd(d), lockName); lock >= 0) {
        unlinkat(dirfd(d), lockName.c_str(), 0);
        close(lock);
    }
    for (const std::string& name : records) {
        int error = 0;
        const std::optional<FileSeen> seen = SeenAt(dirfd(d), name, &error);
        if (!seen)
            continue;
        std::ostringstream key;
        key << "record " << seen->identity.device << " " << seen->identity.inode << " " << seen->identity.size << " "
            << seen->identity.seconds << " " << seen->identity.nanoseconds;
        if (seen->born)
            key << " " << seen->born->seconds << " " << seen->born->nanoseconds;
        if (NameOnce(key.str()))
            Report(Join(folder, name) + ": a commit record left alone, as the host acts only on what its journal in "
                   + (private_.empty() ? std::string("its private folder") : private_)
                   + " says it wrote, never on a record found in another folder. If a run of an earlier build was "
                     "killed while writing here, the files it replaced are beside it as .NAME.marrowick-host-PID-"
                     "XXXXXX-old and its new ones under those names without -old: look at them before you remove "
                     "any, and remove the record once you have");
    }
    struct stat st;
    const bool known = fstat(dirfd(d), &st) == 0;
    closedir(d);
    // Which temporaries a record stands for is not known, nor what a journal entry left
    // alone names: all of them stay.
    if (!records.empty() || !known || foreignEntry_)
        return;
    const auto pending = pending_.find(FolderKey(st.st_dev, st.st_ino));
    TempFiles::RemoveAbandoned(folder, kCommitMarker, [&](const std::string& name) {
        return pending != pending_.end() && pending->second.count(name) != 0;
    });
}

void FileCommit::Settle()
{
    journalRead_ = true;
    if (private_.empty() || !CheckPrivateFolder(private_, false))
        return;
    DIR* d = opendir(private_.c_str());
    if (!d)
        return;
    const std::vector<std::string> entries = RandomNamesIn(d, kEntryPrefix);
    pending_.clear();
    missing_.clear();
    for (const std::string& name : entries) {
        if (LeftAlone(Join(private_, name), "a journal entry")) {
            foreignEntry_ = true;
            continue;
        }
        const int fd = TempFiles::TakeAbandoned(dirfd(d), name);
        if (fd < 0)
            continue; // its run is alive, and holds its temporaries too
        SettleEntry(dirfd(d), name, fd);
        close(fd);
    }
    closedir(d);
}

// An entry no run holds: its commit is completed (or undone, when it was giving up) in
// every folder, under their locks, when each folder is found, where it was or where a run
// has since met it; the entry then goes. Otherwise it stays, and the temporaries it names
// with it.
bool FileCommit::SettleEntry(int privateFd, const std::string& name, int entryFd)
{
    const std::string path = Join(private_, name);
    int error = 0;
    const std::optional<FileSeen> self = SeenAt(entryFd, "", &error);
    const std::string key = "entry " + name + " "
        + (self ? std::to_string(self->identity.inode) + " " + std::to_string(self->identity.seconds) : "");
    std::optional<std::string> bytes = ReadAllFrom(entryFd);
    const CommitRecordRead read =
        bytes ? ParseCommitRecord(*bytes) : CommitRecordRead{CommitRecordRead::kForeign, {}, "it cannot be read"};
    if (read.kind == CommitRecordRead::kUnfinished) {
        // Its run died writing it, before any rename.
        unlinkat(privateFd, name.c_str(), 0);
        return true;
    }
    if (read.kind != CommitRecordRead::kRecord) {
        if (NameOnce(key))
            Report(path + ": a journal entry left alone, as this build cannot read it (" + read.why
                   + "); it may be a newer build's, which completes it");
        return false;
    }
    const CommitRecord& record = read.record;
    auto protect = [&] {
        for (const CommitEntry& e : record.entries) {
            const CommitFolder& f = record.folders[e.folder];
            pending_[FolderKey(f.device, f.inode)].insert(e.temporary);
        }
    };
    std::vector<int> fds(record.folders.size(), -1);
    std::vector<FolderLocks::Wanted> wanted;
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < record.folders.size(); ++i) {
        const CommitFolder& f = record.folders[i];
        const FolderKey id(f.device, f.inode);
        std::vector<std::string> places = {f.path};
        if (auto it = known_.find(id); it != known_.end() && it->second != f.path)
            places.push_back(it->second);
        for (const std::string& place : places) {
            const int fd = open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st;
            if (fd >= 0 && fstat(fd, &st) == 0 && FolderKey(st.st_dev, st.st_ino) == id) {
                fds[i] = fd;
                wanted.push_back({place, id});
                break;
            }
            if (fd >= 0)
                close(fd);
        }
        if (fds[i] < 0) {
            gone.push_back(f.path);
            missing_.insert(id);
        }
    }
    auto release = [&] {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    };
    if (!gone.empty()) {
        protect();
        release();
        if (NameOnce(key)) {
            std::string names;
            for (const CommitEntry& e : record.entries)
                if (std::find(gone.begin(), gone.end(), record.folders[e.folder].path) != gone.end())
                    names += (names.empty() ? "" : ", ") + e.temporary;
            Report("a commit that a killed run left is not completed yet, as " + gone.front()
                   + (gone.size() > 1 ? " and " + std::to_string(gone.size() - 1) + " more folders are" : " is")
                   + " no longer there (moved or removed): its new files wait in that folder, wherever it is now, as "
                   + names
                   + ", and the files they replace as the same names with -old. Run the host on a file in "
                     "that folder where it is now (or move it back), and the commit is completed there; its journal "
                     "entry is "
                   + path);
        }
        return false;
    }
    FolderLocks locks([this](const std::string& p, int e) { Left(p, e); });
    const FolderLocks::Result taken = locks.Take(wanted, -1, {});
    if (taken.outcome != FolderLocks::kHeld) {
        // A live run holds a folder of it: that run settles it under its own lock.
        protect();
        release();
        if (taken.outcome == FolderLocks::kFailed && NameOnce("lock " + taken.why))
            Report(taken.why);
        return false;
    }
    // Every file is settled before the entry goes: a kill on the way leaves the entry,
    // and the next run settles the rest.
    bool done = true;
    int steps = 0;
    for (const CommitEntry& e : record.entries) {
        done = (record.undo ? Undo(fds[e.folder], e) : Complete(fds[e.folder], e)) && done;
        if (afterRecoveryStep)
            afterRecoveryStep(++steps);
    }
    for (int fd : fds)
        SyncFolder(fd);
    if (done) {
        unlinkat(privateFd, name.c_str(), 0);
        SyncFolder(privateFd);
        if (afterRecoveryStep)
            afterRecoveryStep(++steps);
    } else {
        protect();
        if (NameOnce(key + " unsettled")) {
            std::string where;
            for (const FolderLocks::Wanted& w : wanted)
                where += (where.empty() ? "" : ", ") + w.folder;
            Report("a commit that a killed run left in " + where
                   + " could not be settled in full, as a file there cannot be renamed or removed: its new files "
                     "and the ones they replace (named as .NAME.marrowick-host-PID-XXXXXX, and the same with -old) "
                     "stay where they are, and a later run tries again; its journal entry is "
                   + path);
        }
    }
    release();
    return done;
}

void FileCommit::TidyOnce(const std::string& folder)
{
    std::optional<std::string> real = RealFolder(folder);
    if (!real || !tidied_.insert(*real).second)
        return;
    struct stat st;
    const bool known = stat(real->c_str(), &st) == 0;
    if (known)
        known_[FolderKey(st.st_dev, st.st_ino)] = *real;
    // A commit whose folder had moved is settled once a run meets the folder again.
    if (!journalRead_ || (known && missing_.count(FolderKey(st.st_dev, st.st_ino))))
        Settle();
    Tidy(*real);
}

FileCommit::~FileCommit()
{
    for (File& f : files_) {
        if (!f.replaced && !f.temporary.empty() && f.dir >= 0)
            unlinkat(f.dir, BaseName(f.temporary).c_str(), 0);
        if (f.fd >= 0)
            close(f.fd);
    }
    // An entry still here stands for old files that could not be put back: a later run
    // puts them back.
    if (journalFd_ >= 0)
        close(journalFd_);
    for (auto& [folder, fd] : folderFds_)
        close(fd);
}

std::size_t FileCommit::Add(const std::string& path, unsigned mode, bool keepOwnership, Guard guard)
{
    return Make(path, mode, keepOwnership, false, guard);
}

void FileCommit::Remove(const std::string& path, const FileIdentity& expected)
{
    File& f = files_.at(Make(path, 0600, false, true, Guard::kCommit));
    f.expected = expected;
    f.written = true;
}

std::size_t FileCommit::Make(const std::string& path, unsigned mode, bool keepOwnership, bool remove, Guard guard)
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
    f.guard = guard;
    std::optional<std::string> folder = RealFolder(FolderOf(path));
    if (!folder)
        fail(Reason(errno));
    f.folder = *folder;
    for (const File& other : files_)
        if (other.folder == f.folder && other.name == f.name)
            throw HostFailure(path + ": refused, it is the same file as " + other.path + ", which this run writes too");
    auto dir = folderFds_.find(f.folder);
    if (dir == folderFds_.end()) {
        const int fd = open(f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            fail(Reason(errno));
        dir = folderFds_.emplace(f.folder, fd).first;
    }
    f.dir = dir->second;
    if (fstat(f.dir, &folderStat) != 0)
        fail(Reason(errno));
    f.folderDevice = std::uint64_t(folderStat.st_dev);
    f.folderInode = std::uint64_t(folderStat.st_ino);
    // A new file could be made there, but no rename would put it in place.
    if (KeepsEveryFile(f.dir))
        fail("its folder " + f.folder
             + " lets no file in it be replaced or removed (it is append-only or "
               "immutable: chattr +a or +i)");
    // A file another user put where the folder's lock goes stops the commit there: found
    // now, before the dialog, not once the edit is done.
    struct stat lockStat;
    if (f.guard == Guard::kCommit && fstatat(f.dir, LockName().c_str(), &lockStat, AT_SYMLINK_NOFOLLOW) == 0)
        if (const char* wrong = NotOwnFile(lockStat))
            fail(PlantedLock(Join(f.folder, LockName()), f.folder, wrong));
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
    if (TempFiles::SetMode(f.fd, mode) != 0)
        fail(Reason(errno));
    return files_.size() - 1;
}

void FileCommit::CheckSizeLimit(std::size_t file, std::uint64_t maxBytes) const
{
    // A soft limit alone is raised for the write (RaisedLimit); the hard one cannot be.
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= maxBytes)
        return;
    throw HostFailure(files_.at(file).path + ": refused before the run, as this process may write no file over "
                      + std::to_string(limit.rlim_max) + " bytes (its file-size limit, ulimit -f) and this one may "
                      + "need up to " + std::to_string(maxBytes)
                      + ": raise the limit (ulimit -f unlimited) and run it again");
}

void FileCommit::DropFrom(std::size_t first)
{
    while (files_.size() > first) {
        File& f = files_.back();
        unlinkat(f.dir, BaseName(f.temporary).c_str(), 0);
        if (f.fd >= 0)
            close(f.fd);
        files_.pop_back();
    }
}

void FileCommit::Discard()
{
    for (File& f : files_) {
        if (f.replaced || f.temporary.empty())
            continue;
        if (unlinkat(f.dir, BaseName(f.temporary).c_str(), 0) != 0 && errno != ENOENT)
            Left(f.temporary, errno);
        f.temporary.clear();
    }
}

void FileCommit::Leave(std::size_t file, const std::string& why)
{
    File& f = files_.at(file);
    f.left = why;
    if (unlinkat(f.dir, BaseName(f.temporary).c_str(), 0) != 0 && errno != ENOENT)
        Left(f.temporary, errno);
}

void FileCommit::Write(std::size_t file, const std::string& bytes)
{
    File& f = files_.at(file);
    const RaisedLimit room(bytes.size());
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

bool FileCommit::CopyWritten(std::size_t file, int fd, const std::string* instead) const
{
    if (instead) {
        const RaisedLimit room(instead->size());
        return WriteAllTo(fd, *instead);
    }
    const File& f = files_.at(file);
    struct stat st;
    if (fstat(f.fd, &st) != 0)
        return false;
    const RaisedLimit room(std::uint64_t(st.st_size));
    char chunk[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(f.fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return fsync(fd) == 0;
        if (!WriteAllTo(fd, chunk, std::size_t(n)))
            return false;
        offset += n;
    }
}

void FileCommit::Lock()
{
    std::vector<FolderLocks::Wanted> wanted;
    for (const File& f : files_)
        if (f.guard == Guard::kCommit && std::none_of(wanted.begin(), wanted.end(), [&](const FolderLocks::Wanted& w) {
                return w.folder == f.folder;
            }))
            wanted.push_back({f.folder, FolderKey(f.folderDevice, f.folderInode)});
    if (!locks_)
        locks_ = std::make_unique<FolderLocks>([this](const std::string& p, int e) { Left(p, e); });
    const FolderLocks::Result taken = locks_->Take(wanted, waitSeconds_, Waiting());
    if (taken.outcome != FolderLocks::kHeld) {
        locks_.reset();
        throw HostFailure(taken.why);
    }
    // What a killed commit left here is settled before this one begins: completed
    // where nothing has replaced it since, so that this commit replaces it whole.
    Settle();
    for (const FolderLocks::Wanted& w : wanted)
        if (settled_.insert(w.folder).second)
            Tidy(w.folder);
}

std::function<void(const std::string&, const std::string&, bool)> FileCommit::Waiting()
{
    return [this](const std::string& folder, const std::string& message, bool first) {
        Report(message);
        if (first && beforeLockWait)
            beforeLockWait(folder);
    };
}

void FileCommit::Unlock()
{
    renameLocks_.reset();
    locks_.reset();
    settled_.clear();
}

void FileCommit::WriteJournal()
{
    auto fail = [&](int error) {
        RemoveJournal();
        throw HostFailure(private_ + ": cannot write the commit's journal entry: " + Reason(error));
    };
    CommitRecord record;
    for (const File& f : files_) {
        const FolderKey key(f.folderDevice, f.folderInode);
        if (std::none_of(record.folders.begin(), record.folders.end(),
                         [&](const CommitFolder& c) { return FolderKey(c.device, c.inode) == key; }))
            record.folders.push_back({f.folder, f.folderDevice, f.folderInode});
    }
    for (const File& f : files_) {
        if (f.remove && !f.old)
            continue;
        CommitEntry e;
        for (std::size_t i = 0; i < record.folders.size(); ++i)
            if (record.folders[i].device == f.folderDevice && record.folders[i].inode == f.folderInode)
                e.folder = std::uint32_t(i);
        e.name = f.name;
        e.temporary = BaseName(f.temporary);
        e.remove = f.remove;
        int error = 0;
        std::optional<FileSeen> made = SeenAt(f.fd, "", &error);
        if (!made)
            fail(error ? error : EIO);
        e.made = *made;
        e.old = f.old;
        record.entries.push_back(e);
    }
    try {
        CheckPrivateFolder(private_, true);
    } catch (const HostFailure& e) {
        throw HostFailure(std::string("cannot write the commit's journal entry: ") + e.what());
    }
    journal_ = Join(private_, std::string(kEntryPrefix) + "XXXXXX");
    journalFd_ = TempFiles::MakeFromPattern(&journal_);
    if (journalFd_ < 0)
        fail(errno);
    if (!WriteAllTo(journalFd_, FormatCommitRecord(record)))
        fail(errno);
    SyncFolder(private_);
}

void FileCommit::RemoveJournal()
{
    if (journalFd_ < 0)
        return;
    if (unlink(journal_.c_str()) != 0 && errno != ENOENT)
        Left(journal_, errno);
    close(journalFd_);
    journalFd_ = -1;
    SyncFolder(private_);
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
        if (!f.written && f.left.empty())
            throw HostFailure(f.path + ": nothing was written");
    Lock();
    struct Unlocked {
        FileCommit& commit;
        ~Unlocked() { commit.Unlock(); }
    } unlocked{*this};
    for (File& f : files_) {
        int error = 0;
        f.old = SeenAt(AT_FDCWD, f.path, &error);
        if (error)
            throw HostFailure(f.path + ": cannot be looked at: " + Reason(error));
        // A folder is never set aside, so it is no old file of the commit's; and a file to
        // be removed that has become another file since stays.
        struct stat st;
        if (f.old && lstat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            f.old.reset();
        if (f.remove && f.old && f.old->identity != f.expected)
            f.old.reset();
    }
    // One rename replaces one file whole; more need the journal, should the run be killed
    // between them.
    if (!(files_.size() == 1 && !files_[0].remove) && !private_.empty())
        WriteJournal();
    // The files every run of the user's replaces come last, their folders locked only
    // around their own renames.
    std::vector<std::size_t> order;
    for (Guard guard : {Guard::kCommit, Guard::kCovered, Guard::kOwnRename})
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (files_[i].guard == guard)
                order.push_back(i);
    for (std::size_t i : order) {
        File& f = files_[i];
        // Nothing can fail after the last rename, so nothing need be put back then: the
        // last file takes its target's place at once.
        const bool last = i == order.back();
        if ((f.remove && !f.old) || !f.left.empty())
            continue;
        auto failed = [&](const std::string& why) {
            const std::vector<std::string> aside = PutBack();
            std::string still;
            for (const std::string& backup : aside)
                still += (still.empty() ? "" : ", ") + backup;
            throw HostFailure(why
                              + (aside.empty() ? std::string()
                                               : "; what it had replaced is not all back in place yet (" + still
                                         + " wait aside), and the next run of the host puts it back"));
        };
        if (f.guard == Guard::kOwnRename) {
            if (!renameLocks_)
                renameLocks_ = std::make_unique<FolderLocks>([this](const std::string& p, int e) { Left(p, e); });
            const FolderLocks::Result taken =
                renameLocks_->Take({{f.folder, FolderKey(f.folderDevice, f.folderInode)}}, waitSeconds_, Waiting());
            if (taken.outcome != FolderLocks::kHeld) {
                Leave(i, taken.why);
                continue;
            }
        }
        if (!last || f.remove) {
            // The old file keeps a name of its own until every file is in place.
            const std::string backup = f.temporary + kOldSuffix;
            const int setAside = TempFiles::SetAside(f.path, backup);
            if (setAside < 0)
                failed(f.path + ": cannot replace: " + Reason(errno));
            if (setAside > 0) {
                f.backup = backup;
                Renamed();
            }
        }
        if (f.remove)
            continue;
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const std::string why = f.path + ": cannot replace: " + Reason(errno);
            if (f.guard != Guard::kOwnRename)
                failed(why);
            if (!f.backup.empty() && TempFiles::PutBack(f.path, f.backup) == 0)
                f.backup.clear();
            Leave(i, why);
            continue;
        }
        f.replaced = true;
        Renamed();
    }
    std::set<std::string> folders;
    for (File& f : files_)
        folders.insert(f.folder);
    for (const std::string& folder : folders)
        SyncFolder(folder);
    for (File& f : files_) {
        if (f.backup.empty())
            continue;
        if (unlinkat(f.dir, BaseName(f.backup).c_str(), 0) != 0 && errno != ENOENT)
            Left(f.backup, errno);
        f.backup.clear();
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    RemoveJournal();
}

std::vector<std::string> FileCommit::PutBack()
{
    // Turned first, so that a run killed while putting back goes on putting back (left as
    // it was, the entry has the next run complete the commit instead).
    const char undo = 1;
    if (journalFd_ >= 0 && pwrite(journalFd_, &undo, 1, off_t(kUndoFlagAt)) == 1)
        (void)fsync(journalFd_);
    std::set<std::string> folders;
    std::vector<std::string> aside;
    for (File& f : files_) {
        if (!f.backup.empty()) {
            if (TempFiles::PutBack(f.path, f.backup) == 0)
                f.backup.clear();
            else
                aside.push_back(f.backup);
        } else if (f.replaced) {
            (void)TempFiles::PutBack(f.path, {});
        }
        f.replaced = false;
        folders.insert(f.folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (aside.empty()) {
        RemoveJournal();
    } else if (journalFd_ >= 0) {
        close(journalFd_);
        journalFd_ = -1;
    }
    return aside;
}

} // namespace Host
