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
constexpr const char* kPartPrefix = "part-";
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

// The file's bytes, up to the most an entry may have; *tooLong tells of more.
std::optional<std::string> ReadAllFrom(int fd, bool* tooLong)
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
        if (bytes.size() + std::size_t(n) > kMaxRecordBytes) {
            *tooLong = true;
            bytes.append(chunk, kMaxRecordBytes - bytes.size());
            return bytes;
        }
        bytes.append(chunk, std::size_t(n));
        offset += n;
    }
}

// The journal's files: an entry "commit-PID-XXXXXX" (an earlier build's "commit-XXXXXX",
// without its process id), and one being written, "part-PID-XXXXXX", which takes its
// entry's name once it is whole.
struct JournalName {
    std::string name;
    bool partial = false;
    int pid = 0;
};

std::vector<JournalName> JournalNamesIn(DIR* d)
{
    std::vector<JournalName> names;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        for (const char* prefix : {kEntryPrefix, kPartPrefix}) {
            const std::size_t length = std::strlen(prefix);
            if (name.compare(0, length, prefix) != 0)
                continue;
            JournalName j{name, prefix == kPartPrefix, 0};
            std::size_t at = length;
            const std::size_t digits = at;
            long pid = 0;
            while (at < name.size() && std::isdigit(std::uint8_t(name[at])) && at - digits < 10)
                pid = pid * 10 + (name[at++] - '0');
            const bool withPid = at > digits && at < name.size() && name[at] == '-' && pid > 0 && pid <= 0x7FFFFFFF;
            if (withPid)
                j.pid = int(pid);
            if (IsRandomName(name.substr(withPid ? at + 1 : length), "") && (withPid || !j.partial))
                names.push_back(j);
        }
    }
    std::sort(names.begin(), names.end(), [](const JournalName& a, const JournalName& b) { return a.name < b.name; });
    return names;
}

// An entry as this build reads it, from its open file.
CommitRecordRead ReadEntry(int fd)
{
    bool tooLong = false;
    const std::optional<std::string> bytes = ReadAllFrom(fd, &tooLong);
    CommitRecordRead read;
    if (bytes)
        read = ParseCommitRecord(*bytes);
    else
        read.why = "it cannot be read: " + Reason(errno);
    if (tooLong) {
        read.readable = false;
        read.why = "longer than the " + std::to_string(kMaxRecordBytes) + " bytes an entry may have";
    }
    return read;
}

bool IsTemporaryOfPid(const std::string& name, const std::set<int>& pids)
{
    int pid = 0;
    return !pids.empty() && FileCommit::IsTemporaryName(name, &pid) && pids.count(pid) != 0;
}

using FolderKey = std::pair<std::uint64_t, std::uint64_t>;

// What the journal's entries name, which no folder's tidy removes while they are there:
// the temporaries an entry names, or, for one that cannot be read, those of its process
// and every one in the folders it is seen to name (every one anywhere, when it tells
// neither).
struct JournalKeeps {
    std::set<std::string> temporaries;
    std::set<int> pids;
    std::set<std::string> folders;
    std::set<FolderKey> folderKeys;
    bool every = false;
    std::set<FolderKey> named; // the folders of the user's own entries, read or not

    // Answers the processes an entry that cannot be read is taken for.
    std::set<int> Add(int pid, const CommitRecordRead& read)
    {
        const CommitRecord& record = read.readable ? read.record : read.found;
        std::set<int> of;
        for (const CommitEntry& e : record.entries)
            temporaries.insert(e.temporary);
        for (const CommitFolder& f : record.folders)
            named.insert(FolderKey(f.device, f.inode));
        if (read.readable)
            return of;
        if (pid > 0)
            of.insert(pid);
        for (const CommitEntry& e : record.entries)
            if (int p = 0; FileCommit::IsTemporaryName(e.temporary, &p))
                of.insert(p);
        for (const CommitFolder& f : record.folders) {
            folders.insert(f.path);
            folderKeys.insert(FolderKey(f.device, f.inode));
        }
        pids.insert(of.begin(), of.end());
        every = every || (of.empty() && record.folders.empty());
        return of;
    }
    bool Keeps(const std::string& folder, FolderKey key, const std::string& name) const
    {
        return every || folders.count(folder) != 0 || folderKeys.count(key) != 0 || temporaries.count(name) != 0
            || IsTemporaryOfPid(name, pids);
    }
};

// Every entry of the journal, read afresh whichever run holds it: its own run, alive,
// or one completing it, which holds none of the temporaries of the run that was killed.
JournalKeeps KeptByJournal(const std::string& privateFolder)
{
    JournalKeeps keeps;
    DIR* d = privateFolder.empty() ? nullptr : opendir(privateFolder.c_str());
    if (!d)
        return keeps;
    for (const JournalName& j : JournalNamesIn(d)) {
        // One that is not the user's own may name anything: it is acted on nowhere, and
        // while it stands no folder's temporaries go.
        struct stat st;
        if (fstatat(dirfd(d), j.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && NotOwnFile(st)) {
            keeps.every = true;
            continue;
        }
        const int fd = openat(dirfd(d), j.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && fstat(fd, &st) == 0 && !NotOwnFile(st))
            keeps.Add(j.pid, ReadEntry(fd));
        if (fd >= 0)
            close(fd);
    }
    closedir(d);
    return keeps;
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
std::optional<FileSeen> SeenAt(int folder, const std::string& name, int* error, bool* regular = nullptr)
{
    struct stat st;
    if ((name.empty() ? fstat(folder, &st) : fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)) != 0) {
        if (errno != ENOENT)
            *error = errno;
        return std::nullopt;
    }
    if (regular)
        *regular = S_ISREG(st.st_mode);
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

// What one of a commit's names holds for the commit: nothing, the file it made, the file
// it replaces, or another.
enum class Role { kNone, kNew, kOld, kOther };

// A regular file of the owner, size and time of the file named: what a file copied with
// its times (cp -a, a backup restored) or on a disk that numbers its files anew at each
// mount (exFAT through FUSE, a disk that comes back as another device) still shows.
bool Like(const std::optional<FileSeen>& now, bool regular, const std::optional<FileSeen>& named)
{
    return now && named && regular && now->owner == named->owner && now->identity.size == named->identity.size
        && now->identity.seconds == named->identity.seconds && now->identity.nanoseconds == named->identity.nanoseconds;
}

// What stands at a name, as the commit's new file or old one: the file itself, or one
// like it. Where the two files look alike, only a birth tells them apart (inode numbers
// are given anew at each mount on some file systems, and may go to the other file).
struct Likeness {
    bool none = true, isNew = false, isOld = false, likeNew = false, likeOld = false;
    struct stat st {};
};

Likeness LikenessAt(int folder, const std::string& name, const std::optional<FileSeen>& made,
                    const std::optional<FileSeen>& old, int* error)
{
    Likeness l;
    bool regular = false;
    const std::optional<FileSeen> now = SeenAt(folder, name, error, &regular);
    if (!now || fstatat(folder, name.c_str(), &l.st, AT_SYMLINK_NOFOLLOW) != 0)
        return l;
    l.none = false;
    l.likeNew = Like(now, regular, made);
    l.likeOld = Like(now, regular, old);
    if (!(l.likeNew && l.likeOld) || now->born) {
        l.isNew = Is(now, made);
        l.isOld = Is(now, old);
    }
    return l;
}

// The role of what stands at the name: the new file or the old one when it is, or is like
// only that one; another file when it is like neither, or, told from neither, both.
Role RoleAt(int folder, const std::string& name, const std::optional<FileSeen>& made,
            const std::optional<FileSeen>& old, int* error)
{
    const Likeness l = LikenessAt(folder, name, made, old, error);
    return l.none                ? Role::kNone
        : l.isNew                ? Role::kNew
        : l.isOld                ? Role::kOld
        : l.likeNew != l.likeOld ? (l.likeNew ? Role::kNew : Role::kOld)
                                 : Role::kOther;
}

// What a commit's three names in one folder hold: its file's name, the temporary with the
// new bytes, and the replaced file kept under the temporary's name with -old.
struct Roles {
    Role name = Role::kNone, temporary = Role::kNone, old = Role::kNone;
    // The kept name is another link of what the name holds, whatever it has become (a
    // file written over in place): it goes, and the file stays.
    bool oldIsName = false;
};

Roles RolesOf(int folder, const CommitEntry& e, int* error)
{
    const std::optional<FileSeen> made = e.remove ? std::nullopt : std::optional<FileSeen>(e.made);
    Roles r;
    // Only the new file is ever under the temporary's name, and only the old one under the
    // kept name: there a file like the one it should be is that one.
    const Likeness t = LikenessAt(folder, e.temporary, e.made, e.old, error);
    r.temporary = t.none ? Role::kNone : t.isNew || t.likeNew ? Role::kNew : Role::kOther;
    const Likeness o = LikenessAt(folder, OldName(e), e.made, e.old, error);
    r.old = o.none ? Role::kNone : o.isOld || o.likeOld ? Role::kOld : Role::kOther;
    const Likeness n = LikenessAt(folder, e.name, made, e.old, error);
    const bool linked =
        !n.none && !o.none && S_ISREG(o.st.st_mode) && n.st.st_dev == o.st.st_dev && n.st.st_ino == o.st.st_ino;
    r.name = RoleAt(folder, e.name, made, e.old, error);
    // A name like both files is told by where the others are: the old one, while the kept
    // name is a link of it or the new one still waits under the temporary's; the new one,
    // once the temporary's is gone and the old one is kept aside or gone too.
    if (r.name == Role::kOther && n.likeNew && n.likeOld) {
        if (linked || r.temporary == Role::kNew)
            r.name = Role::kOld;
        else if (r.temporary == Role::kNone && r.old != Role::kOther)
            r.name = Role::kNew;
    }
    if (linked && r.name != Role::kOld) {
        r.old = Role::kNone;
        r.oldIsName = true;
    }
    return r;
}

// Whether the folder holds a file of folder i of the commit: where it is the folder the
// entry names (its device and inode), a file the entry names, as it was; anywhere, a file
// under a name the commit made (its temporaries carry its process id and a random part),
// or one like the new file it placed.
bool HoldsFilesOf(int folder, const CommitRecord& record, std::uint32_t i, bool same)
{
    for (const CommitEntry& e : record.entries) {
        if (e.folder != i)
            continue;
        int error = 0;
        if (same
            && (Is(SeenAt(folder, e.name, &error), e.made) || Is(SeenAt(folder, e.name, &error), e.old)
                || Is(SeenAt(folder, e.temporary, &error), e.made) || Is(SeenAt(folder, OldName(e), &error), e.old)))
            return true;
        for (const std::string& name : {e.temporary, OldName(e)}) {
            struct stat st;
            if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                return true;
        }
        if (!e.remove && RoleAt(folder, e.name, e.made, e.old, &error) == Role::kNew)
            return true;
    }
    return false;
}

// A rename or removal in one of a commit's folders.
struct Step {
    int folder;
    std::string from, to; // to empty: from is removed
};

enum class Plan { kReady, kCannot, kUnsure };

// Whether a name only the commit gives a file holds one that cannot be told for the one it
// should be (a copy without its time, cp -r): nothing of the commit can be settled then.
bool Untold(const Roles& r)
{
    return r.temporary == Role::kOther || r.old == Role::kOther;
}

// Completes one file of a commit: its name takes the new file, unless it holds another
// by now (a later commit's, the user's), which stays; what the commit kept aside then
// goes. kCannot when the new file is nowhere (then the commit can only be undone), kUnsure
// when a file at one of its names may be the new one, or the old one, but cannot be told.
Plan PlanComplete(int folder, const CommitEntry& e, const Roles& r, std::vector<Step>& steps)
{
    if (Untold(r))
        return Plan::kUnsure;
    if (r.oldIsName)
        steps.push_back({folder, OldName(e), {}});
    auto drop = [&] {
        if (r.temporary == Role::kNew)
            steps.push_back({folder, e.temporary, {}});
        if (r.old == Role::kOld)
            steps.push_back({folder, OldName(e), {}});
    };
    if (e.remove) {
        if (r.name == Role::kOld)
            steps.push_back({folder, e.name, {}});
        drop();
        return Plan::kReady;
    }
    if (r.name == Role::kNew) {
        drop();
        return Plan::kReady;
    }
    if (r.name == Role::kOther) {
        drop();
        return Plan::kReady;
    }
    if (r.temporary != Role::kNew)
        return Plan::kCannot;
    steps.push_back({folder, e.temporary, e.name});
    if (r.old == Role::kOld)
        steps.push_back({folder, OldName(e), {}});
    return Plan::kReady;
}

// Undoes one file of a commit: the old file takes its name back from the new one, or from
// nothing, and a new file where there was none goes; where another file holds the name by
// now, it stays and the old one goes. kCannot when the old file is nowhere and its name
// holds the new one or none, kUnsure when a file kept aside may be the old one but
// cannot be told for it.
Plan PlanUndo(int folder, const CommitEntry& e, const Roles& r, std::vector<Step>& steps)
{
    if (Untold(r))
        return Plan::kUnsure;
    if (r.oldIsName)
        steps.push_back({folder, OldName(e), {}});
    const bool replaced = r.name == Role::kNew || r.name == Role::kNone;
    if (r.old == Role::kOld) {
        // Where the name still holds the old file (a second link of it), the kept one goes.
        if (replaced)
            steps.push_back({folder, OldName(e), e.name});
        else
            steps.push_back({folder, OldName(e), {}});
    } else if (e.old && replaced) {
        if (!e.remove)
            return Plan::kCannot;
    } else if (!e.old && r.name == Role::kNew) {
        steps.push_back({folder, e.name, {}});
    }
    if (r.temporary == Role::kNew)
        steps.push_back({folder, e.temporary, {}});
    return Plan::kReady;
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
    struct stat st;
    const bool known = fstat(dirfd(d), &st) == 0;
    const FolderKey key(st.st_dev, st.st_ino);
    // A lock whose run was killed holding it: nothing holds it now. It stays while a
    // commit not yet settled names the folder, to tell other users' runs so.
    const std::string lockName = LockName();
    if (const int lock = TempFiles::TakeAbandoned(dirfd(d), lockName); lock >= 0) {
        if (known && !KeptByJournal(private_).named.count(key))
            unlinkat(dirfd(d), lockName.c_str(), 0);
        close(lock);
    }
    // Another user's commit that is not settled yet may have a temporary here that is this
    // user's file (root keeps the owner of a file it replaces), which only their journal
    // names: while their lock stands, no temporary goes.
    const bool othersCommit = OtherUsersLockIn(dirfd(d));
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
    closedir(d);
    // Which temporaries a record stands for is not known: all of them stay. So do the
    // ones an entry not settled names, wherever their folder is now (moved, copied, on a
    // disk mounted anew), and what an entry that cannot be read may name: the journal is
    // read again before a temporary found abandoned goes, as its run has then written all
    // it will.
    if (!records.empty() || !known || othersCommit)
        return;
    std::optional<JournalKeeps> keeps;
    TempFiles::RemoveAbandoned(folder, kCommitMarker, [&](const std::string& name) {
        if (keeps && keeps->Keeps(folder, key, name))
            return true;
        keeps = KeptByJournal(private_);
        return keeps->Keeps(folder, key, name);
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
    const std::vector<JournalName> names = JournalNamesIn(d);
    missing_.clear();
    for (const JournalName& j : names) {
        // Another user's entry (put there while the folder was open to others) may name
        // anything: it is acted on nowhere, and no folder's temporaries go while it stands.
        if (LeftAlone(Join(private_, j.name), "a journal entry"))
            continue;
        const int fd = TempFiles::TakeAbandoned(dirfd(d), j.name);
        if (fd < 0)
            continue; // its run is alive, or another completes it: a tidy keeps what it names
        // An entry its run died writing was never renamed into place: no rename of its
        // commit's can have followed.
        if (j.partial)
            unlinkat(dirfd(d), j.name.c_str(), 0);
        else
            SettleEntry(dirfd(d), j.name, j.pid, fd);
        close(fd);
    }
    closedir(d);
}

std::string FileCommit::KeptFiles(const CommitRecord& record, const std::vector<std::string>& where) const
{
    std::string kept;
    for (const CommitEntry& e : record.entries) {
        if (e.folder >= where.size() || where[e.folder].empty())
            continue;
        for (const std::string& name : {e.temporary, OldName(e)}) {
            struct stat st;
            const std::string path = Join(where[e.folder], name);
            if (lstat(path.c_str(), &st) == 0)
                kept += (kept.empty() ? "" : ", ") + path
                    + (name == e.temporary ? " (the new " + e.name + ")" : " (the " + e.name + " it replaces)");
        }
    }
    return kept;
}

// An entry that cannot be read keeps whatever its commit may have left (JournalKeeps):
// the temporaries of its process in every folder, every temporary of the folders it is
// seen to name, or, when it tells neither, every temporary of the host's. It stays, and
// is named once.
void FileCommit::KeepUnreadable(const std::string& path, const std::string& key, int pid, const CommitRecordRead& read)
{
    if (!NameOnce(key))
        return;
    const std::set<int> pids = JournalKeeps().Add(pid, read);
    std::vector<std::string> where;
    std::string folders;
    for (const CommitFolder& f : read.found.folders) {
        where.push_back(f.path);
        folders += (folders.empty() ? "" : ", ") + f.path;
    }
    const bool every = pids.empty() && folders.empty();
    std::string kept;
    for (int p : pids)
        kept += (kept.empty() ? "the host's temporary files of process " : " and of process ") + std::to_string(p);
    if (!kept.empty())
        kept += " in every folder";
    if (!folders.empty())
        kept += (kept.empty() ? "" : ", and ") + std::string("every temporary file of the host's in ") + folders;
    if (every)
        kept = "every temporary file of the host's, in every folder, as it does not tell which are its commit's";
    const std::string found = KeptFiles(read.found, where);
    Report(path + ": a journal entry this build cannot read (" + read.why + "), left as it is, and so is whatever its "
           + "commit left: " + kept
           + " (.NAME.marrowick-host-PID-XXXXXX, a new file, and the same with -old, the file it replaces) stay while "
             "it is there"
           + (found.empty() ? std::string() : "; among them " + found) + ". "
           + (read.newer ? "It is a newer build's: a run of that build completes its commit. Otherwise, look" : "Look")
           + " at those files, put under each NAME the one you want there (the new file, or the one it replaces), "
             "remove the others, and then the entry");
}

// An entry no run holds: its commit is completed (or undone, when it was giving up, or
// when a new file of it is nowhere) in every folder, under their locks, when each folder
// is found (where it was, where a run has since met it, or a copy of it, or the same on a
// disk mounted anew, that holds the commit's files) and every file there is told for the
// one it names; the entry then goes. Otherwise it stays, and so does every file it names.
bool FileCommit::SettleEntry(int privateFd, const std::string& name, int pid, int entryFd)
{
    const std::string path = Join(private_, name);
    int error = 0;
    const std::optional<FileSeen> self = SeenAt(entryFd, "", &error);
    const std::string key = "entry " + name + " "
        + (self ? std::to_string(self->identity.inode) + " " + std::to_string(self->identity.seconds) : "");
    const CommitRecordRead read = ReadEntry(entryFd);
    if (!read.readable) {
        KeepUnreadable(path, key, pid, read);
        return false;
    }
    const CommitRecord& record = read.record;
    const std::string journalFolder = RealFolder(private_).value_or(std::string());
    std::vector<int> fds(record.folders.size(), -1);
    std::vector<std::string> where(record.folders.size());
    std::vector<FolderLocks::Wanted> wanted;
    std::vector<std::string> gone;
    for (std::uint32_t i = 0; i < record.folders.size(); ++i) {
        const CommitFolder& f = record.folders[i];
        const FolderKey id(f.device, f.inode);
        std::vector<std::string> places = {f.path};
        if (auto it = known_.find(id); it != known_.end() && it->second != f.path)
            places.push_back(it->second);
        for (const auto& [other, place] : known_)
            if (std::find(places.begin(), places.end(), place) == places.end())
                places.push_back(place);
        for (const std::string& place : places) {
            const int fd = open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st;
            // The journal's own folder, the state's, is the one where the entry says, by path and
            // identity, whatever it holds: the user's runs elsewhere replace the state while
            // another folder of the commit is away (a stick pulled).
            const bool opened = fd >= 0 && fstat(fd, &st) == 0;
            const bool same = opened && FolderKey(st.st_dev, st.st_ino) == id;
            if (opened && (HoldsFilesOf(fd, record, i, same) || (same && place == f.path && place == journalFolder))) {
                fds[i] = fd;
                where[i] = place;
                wanted.push_back({place, FolderKey(st.st_dev, st.st_ino)});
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
        release();
        if (NameOnce(key)) {
            std::string names;
            for (const CommitEntry& e : record.entries)
                if (std::find(gone.begin(), gone.end(), record.folders[e.folder].path) != gone.end())
                    names += (names.empty() ? "" : ", ") + e.temporary;
            Report("a commit that a killed run left is not completed yet, as " + gone.front()
                   + (gone.size() > 1 ? " and " + std::to_string(gone.size() - 1) + " more folders are" : " is")
                   + " no longer there (moved or removed), or holds none of its files: its new files wait in that "
                     "folder, wherever it is now (moved, copied, or on a disk mounted anew), as "
                   + names
                   + ", and the files they replace as the same names with -old. Run the host on a file in "
                     "that folder where it is now (or move it back), and the commit is completed there; its journal "
                     "entry is "
                   + path);
        }
        return false;
    }
    FolderLocks locks([this](const std::string& p, int e) { Left(p, e); }, KeepLocks());
    const FolderLocks::Result taken = locks.Take(wanted, -1, {});
    if (taken.outcome != FolderLocks::kHeld) {
        // A live run holds a folder of it: that run settles it under its own lock.
        release();
        if (taken.outcome == FolderLocks::kFailed && NameOnce("lock " + taken.why))
            Report(taken.why);
        return false;
    }
    std::string folders;
    for (const std::string& place : where)
        folders += (folders.empty() ? "" : ", ") + place;
    // What each name holds is looked at first, and nothing is changed unless every file
    // is told for the one the entry names.
    std::vector<Roles> roles;
    for (const CommitEntry& e : record.entries)
        roles.push_back(RolesOf(fds[e.folder], e, &error));
    std::vector<std::vector<Step>> steps;
    auto plan = [&](bool undo) {
        steps.assign(record.entries.size(), {});
        Plan worst = Plan::kReady;
        for (std::size_t k = 0; k < record.entries.size() && worst != Plan::kUnsure; ++k) {
            const CommitEntry& e = record.entries[k];
            const Plan p = undo ? PlanUndo(fds[e.folder], e, roles[k], steps[k])
                                : PlanComplete(fds[e.folder], e, roles[k], steps[k]);
            if (p != Plan::kReady)
                worst = p;
        }
        return worst;
    };
    // A commit one of whose new files is nowhere is undone as a whole, so that its files
    // stay together; one whose old file is nowhere as it is undone is completed instead.
    bool undo = record.undo;
    Plan planned = error ? Plan::kUnsure : plan(undo);
    if (planned == Plan::kCannot) {
        undo = !undo;
        planned = plan(undo);
    }
    if (planned != Plan::kReady) {
        if (error && NameOnce(key + " unseen"))
            Report("a commit that a killed run left in " + folders + " is not settled yet, as a file of it there "
                   + "cannot be looked at (" + Reason(error) + "): its files stay, and a later run tries again; its "
                   + "journal entry is " + path);
        else if (const std::string kept = KeptFiles(record, where); !error && NameOnce(key + " unsure"))
            Report("a commit that a killed run left in " + folders + " is not completed, as its files there are not "
                   + "all as the run left them (changed since, or copied without their times), and nothing of it is "
                     "removed: "
                   + (kept.empty() ? "none of the files it made or kept is left there, and each name keeps what it "
                                     "holds; remove its journal entry "
                                   : kept
                              + " stay. Put under each name the file you want there (the new one, or the one it "
                                "replaced), remove the others, and then the commit's journal entry ")
                   + path);
        release();
        return false;
    }
    if (undo != record.undo) {
        const char flag = undo ? 1 : 0;
        if (pwrite(entryFd, &flag, 1, off_t(kUndoFlagAt)) == 1)
            (void)fsync(entryFd);
    }
    // Every file is settled before the entry goes: a kill on the way leaves the entry,
    // and the next run settles the rest.
    bool done = true;
    int count = 0;
    for (const std::vector<Step>& file : steps) {
        for (const Step& s : file) {
            const bool ok = s.to.empty() ? unlinkat(s.folder, s.from.c_str(), 0) == 0 || errno == ENOENT
                                         : renameat(s.folder, s.from.c_str(), s.folder, s.to.c_str()) == 0;
            done = done && ok;
        }
        if (afterRecoveryStep)
            afterRecoveryStep(++count);
    }
    for (int fd : fds)
        SyncFolder(fd);
    if (done) {
        unlinkat(privateFd, name.c_str(), 0);
        SyncFolder(privateFd);
        if (afterRecoveryStep)
            afterRecoveryStep(++count);
    } else {
        if (NameOnce(key + " unsettled"))
            Report("a commit that a killed run left in " + folders
                   + " could not be settled in full, as a file there cannot be renamed or removed: its new files "
                     "and the ones they replace (named as .NAME.marrowick-host-PID-XXXXXX, and the same with -old) "
                     "stay where they are, and a later run tries again; its journal entry is "
                   + path);
    }
    release();
    return done;
}

void FileCommit::TidyOnce(const std::vector<std::string>& folders)
{
    std::vector<std::string> fresh;
    for (const std::string& folder : folders) {
        std::optional<std::string> real = RealFolder(folder);
        if (!real || !tidied_.insert(*real).second)
            continue;
        struct stat st;
        if (stat(real->c_str(), &st) == 0)
            known_[FolderKey(st.st_dev, st.st_ino)] = *real;
        fresh.push_back(*real);
    }
    if (fresh.empty())
        return;
    // A commit whose folder was not found is settled again once a run meets another
    // folder: the one it moved to, or a copy of it, or the same on a disk mounted anew.
    if (!journalRead_ || !missing_.empty())
        Settle();
    for (const std::string& folder : fresh)
        Tidy(folder);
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
    TidyOnce({f.folder});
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
    // Once the journal names it, its temporary stays as long as the entry does: a run
    // killed before the end has the next one complete the commit with it, where a new
    // file found nowhere would have the whole commit undone.
    if (journalFd_ < 0)
        RemoveTemporary(f);
}

void FileCommit::RemoveTemporary(const File& f)
{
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
        locks_ = std::make_unique<FolderLocks>([this](const std::string& p, int e) { Left(p, e); }, KeepLocks());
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

std::function<bool(FolderKey)> FileCommit::KeepLocks() const
{
    return [this](FolderKey folder) { return KeptByJournal(private_).named.count(folder) != 0; };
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
    // A file the commit goes without is none of the entry's, nor is its folder.
    auto named = [](const File& f) { return !(f.remove && !f.old) && f.left.empty(); };
    CommitRecord record;
    for (const File& f : files_) {
        if (!named(f))
            continue;
        const FolderKey key(f.folderDevice, f.folderInode);
        if (std::none_of(record.folders.begin(), record.folders.end(),
                         [&](const CommitFolder& c) { return FolderKey(c.device, c.inode) == key; }))
            record.folders.push_back({f.folder, f.folderDevice, f.folderInode});
    }
    for (const File& f : files_) {
        if (!named(f))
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
    // Written whole under a name of its own, then renamed to its entry's name before the
    // first rename of the commit: an entry cut short is only ever found under the first.
    const std::string process = std::to_string(getpid()) + "-";
    journal_ = Join(private_, kPartPrefix + process + "XXXXXX");
    journalFd_ = TempFiles::MakeFromPattern(&journal_);
    if (journalFd_ < 0)
        fail(errno);
    if (!WriteAllTo(journalFd_, FormatCommitRecord(record)))
        fail(errno);
    if (beforeJournalPlaced)
        beforeJournalPlaced(journal_);
    const std::string entry = Join(private_, kEntryPrefix + process + journal_.substr(journal_.size() - 6));
    int placed = renameat2(AT_FDCWD, journal_.c_str(), AT_FDCWD, entry.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && (errno == EINVAL || errno == ENOSYS) && !IdentityAt(entry))
        placed = rename(journal_.c_str(), entry.c_str()); // a file system that cannot refuse to replace
    if (placed != 0)
        fail(errno);
    journal_ = entry;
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
                renameLocks_ =
                    std::make_unique<FolderLocks>([this](const std::string& p, int e) { Left(p, e); }, KeepLocks());
            const FolderLocks::Result taken =
                renameLocks_->Take({{f.folder, FolderKey(f.folderDevice, f.folderInode)}}, waitSeconds_, Waiting());
            if (taken.outcome != FolderLocks::kHeld) {
                Leave(i, taken.why);
                continue;
            }
        }
        if (!last || f.remove) {
            // The old file keeps a name of its own until every file is in place: a second
            // link, so that its name goes on holding it until the new one is renamed over
            // it, or, where the file system has no links (FAT, exFAT) and for a file the
            // commit removes, the file itself renamed aside.
            const std::string backup = f.temporary + kOldSuffix;
            struct stat st;
            if (!f.remove && lstat(f.path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)
                && link(f.path.c_str(), backup.c_str()) == 0) {
                f.backup = backup;
                f.linked = true;
                Renamed();
            } else {
                const int setAside = TempFiles::SetAside(f.path, backup);
                if (setAside < 0)
                    failed(f.path + ": cannot replace: " + Reason(errno));
                if (setAside > 0) {
                    f.backup = backup;
                    Renamed();
                }
            }
        }
        if (f.remove)
            continue;
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const std::string why = f.path + ": cannot replace: " + Reason(errno);
            if (f.guard != Guard::kOwnRename)
                failed(why);
            if (!f.backup.empty() && PutBackOld(f))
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
    for (const File& f : files_)
        if (!f.left.empty())
            RemoveTemporary(f);
}

bool FileCommit::PutBackOld(const File& f)
{
    // A second link of a file still in place is only removed: a rename of one of its
    // names over the other would change nothing.
    if (f.linked && !f.replaced)
        return unlinkat(f.dir, BaseName(f.backup).c_str(), 0) == 0 || errno == ENOENT;
    return TempFiles::PutBack(f.path, f.backup) == 0;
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
            if (PutBackOld(f))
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
