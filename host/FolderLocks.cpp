#include "host/FolderLocks.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "host/FileCommit.h"
#include "host/PrivateFiles.h"

namespace Host {

namespace {

// A waiting run tries the lock every 20 ms and looks up its holder every so many tries.
constexpr int kLookupRounds = 25;
constexpr const char* kUnseenHolder = "a process this run cannot see, in another PID namespace or on another machine";

std::string Reason(int error)
{
    return strerror(error);
}

// A process holding a lock, as /proc shows it: its id, its command (which need not be
// the host's: flock(1), a script) and whether it is stopped (Ctrl-Z, a debugger), as a
// stopped process holds its locks until it is continued.
struct Holding {
    long long pid = 0; // 0: a process this run cannot see
    std::string command;
    long long uid = -1; // its user, when known
    bool stopped = false;
};

// The process holding the flock of the file of that device and inode, as /proc/locks
// shows it; nothing when it shows none.
std::optional<Holding> Holder(dev_t device, ino_t inode)
{
    std::ifstream locks("/proc/locks");
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    std::string line;
    long long pid = 0;
    // "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF"; a waiter's has "->" after the number.
    while (locks && std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, type, mode, access, file;
        long long found = -1;
        if ((fields >> number >> type) && type == "FLOCK" && (fields >> mode >> access >> found >> file)
            && file == wanted) {
            pid = found;
            break;
        }
    }
    // A process of another PID namespace, or of another machine sharing the folder, shows
    // as none, or as 0; and so does one that let go since the lock was tried.
    if (pid <= 0 || pid > 0x7FFFFFFF)
        return std::nullopt;
    Holding h;
    h.pid = pid;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    const char state = close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
    h.stopped = state == 'T' || state == 't';
    // Any process names itself as it likes: only its printable characters are shown.
    std::ifstream comm(proc + "/comm");
    std::getline(comm, h.command);
    for (char& ch : h.command)
        if (!std::isprint(std::uint8_t(ch)))
            ch = '?';
    // "Uid:  REAL EFFECTIVE SAVED FILESYSTEM"
    std::ifstream status(proc + "/status");
    for (std::string field; status && std::getline(status, field);)
        if (field.rfind("Uid:", 0) == 0) {
            std::istringstream ids(field.substr(4));
            long long real = -1, effective = -1;
            if (ids >> real >> effective)
                h.uid = effective;
            break;
        }
    return h;
}

// "process 123, flock, stopped", or what a process out of sight is.
std::string Named(const Holding& h)
{
    if (h.pid == 0)
        return kUnseenHolder;
    return "process " + std::to_string(h.pid) + (h.command.empty() ? "" : ", " + h.command)
        + (h.uid >= 0 && h.uid != geteuid() ? ", of user " + std::to_string(h.uid) : "")
        + (h.stopped ? ", stopped" : "");
}

// How a stopped holder is had to go on, for a message that names it: one of another
// user's only that user (or an administrator) may continue, from a session of their own.
std::string GoOn(const Holding& h)
{
    if (!h.stopped)
        return {};
    const std::string how = "kill -CONT " + std::to_string(h.pid) + ", or fg in its terminal";
    if (h.uid >= 0 && h.uid != geteuid() && geteuid() != 0)
        return "; it goes on once continued, which only its user (user " + std::to_string(h.uid)
            + ") or an administrator may do: " + how;
    return "; it goes on once continued: " + how;
}

using FolderKey = FolderLocks::Key;

struct HeldFolder {
    int folder; // the folder's descriptor, so that the lock goes from the folder it was made in
    int lock;
    std::vector<int> shared; // other users' locks of the folder
    int count;
};

constexpr const char* kLockPrefix = ".marrowick-host-lock-";

std::string LockNameOf(uid_t user)
{
    return kLockPrefix + std::to_string(user);
}

// Another user's lock in a folder: a regular file of that user's, with one name, named
// for the user. Any other file of such a name is no lock of anyone's that a run of this
// user's could serialise with, and is passed over: it can change nothing this run writes.
struct OtherLock {
    uid_t user;
    dev_t device;
    ino_t inode;
};

// Whether users other than this one and root (who may write anywhere) may write in the
// folder: only there can a commit of theirs be under way. In a folder of this user's that
// no one else may write (the private folder), another user's lock, put there while it was
// open to others, stands for nothing (a group's or others' write bits stand for any ACL
// that lets other users write too).
bool OthersMayWrite(int folder)
{
    struct stat st;
    return fstat(folder, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::vector<OtherLock> OtherLocks(int folder)
{
    std::vector<OtherLock> locks;
    const bool others = OthersMayWrite(folder);
    const int listing = dup(folder);
    DIR* d = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0)
            close(listing);
        return locks;
    }
    // The listing shares its place with every other of the folder's descriptor.
    rewinddir(d);
    const std::size_t prefix = std::strlen(kLockPrefix);
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix || name.size() > prefix + 10 || name.compare(0, prefix, kLockPrefix) != 0
            || (name[prefix] == '0' && name.size() > prefix + 1)
            || !std::all_of(name.begin() + std::ptrdiff_t(prefix), name.end(),
                            [](char ch) { return std::isdigit(std::uint8_t(ch)) != 0; }))
            continue;
        const unsigned long long user = std::stoull(name.substr(prefix));
        struct stat st;
        if (user >= 0xFFFFFFFFull || uid_t(user) == geteuid() || (!others && user != 0)
            || fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != uid_t(user) || st.st_nlink != 1)
            continue;
        locks.push_back({uid_t(user), st.st_dev, st.st_ino});
    }
    closedir(d);
    std::sort(locks.begin(), locks.end(), [](const OtherLock& a, const OtherLock& b) { return a.user < b.user; });
    return locks;
}

// The folders whose commit lock this process holds, counted, so that a commit that
// settles another's entry under its own lock does not wait for itself.
std::map<FolderKey, HeldFolder>& Held()
{
    static std::map<FolderKey, HeldFolder> held;
    return held;
}

} // namespace

std::string LockName()
{
    return LockNameOf(geteuid());
}

bool OtherUsersLockIn(int folder)
{
    return !OtherLocks(folder).empty();
}

std::string PlantedLock(const std::string& path, const std::string& folder, const char* what)
{
    // In a sticky folder (/tmp) another user's file is only its owner's to remove.
    struct stat file, in;
    const bool theirs = lstat(path.c_str(), &file) == 0 && file.st_uid != geteuid() && geteuid() != 0
        && stat(folder.c_str(), &in) == 0 && (in.st_mode & S_ISVTX) && in.st_uid != geteuid();
    return path + ": the commit lock of " + folder + " is " + what
        + ", which no run of this user's made: it is left alone, and nothing is committed there while it stands "
        + (theirs ? "(in a folder such as /tmp only its owner or an administrator may remove it: ask them, or write "
                    "elsewhere)"
                  : "(remove it, or write elsewhere)");
}

FolderLocks::~FolderLocks()
{
    while (!held_.empty())
        Drop();
}

FolderLocks::Result FolderLocks::Take(std::vector<Wanted> folders, int waitSeconds, const Busy& busy)
{
    std::sort(folders.begin(), folders.end(), [](const Wanted& a, const Wanted& b) { return a.key < b.key; });
    const std::size_t before = held_.size();
    for (const Wanted& w : folders) {
        if (std::find(held_.begin() + std::ptrdiff_t(before), held_.end(), w.key) != held_.end())
            continue;
        Result r = TakeOne(w, waitSeconds, busy);
        if (r.outcome != kHeld) {
            while (held_.size() > before)
                Drop();
            return r;
        }
    }
    return {};
}

FolderLocks::Result FolderLocks::TakeOne(const Wanted& w, int waitSeconds, const Busy& busy)
{
    auto it = Held().find(w.key);
    if (it != Held().end()) {
        ++it->second.count;
        held_.push_back(w.key);
        return {};
    }
    const int folder = open(w.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (folder < 0 || fstat(folder, &st) != 0 || FolderKey(st.st_dev, st.st_ino) != w.key) {
        const int error = errno;
        if (folder >= 0)
            close(folder);
        return {kFailed,
                w.folder + ": "
                    + (folder >= 0 || error == ENOENT || error == ENOTDIR
                           ? "no longer the folder it was when the run began (it was moved, removed "
                             "or replaced while the run went on)"
                           : Reason(error))};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, waitSeconds));
    const uid_t me = geteuid();
    for (;;) {
        // Every user's lock of the folder, in the order of the users' ids, so that runs of
        // two users never wait for each other: this user's alone, the others' shared.
        std::vector<uid_t> order = {me};
        for (const OtherLock& other : OtherLocks(folder))
            order.push_back(other.user);
        std::sort(order.begin(), order.end());
        int own = -1;
        std::vector<int> shared;
        auto release = [&] {
            for (int fd : shared)
                close(fd);
            // Removed while it is held, as a commit's end removes it.
            if (own >= 0) {
                RemoveOwn(folder, w.key);
                close(own);
            }
        };
        for (uid_t user : order) {
            int fd = -1;
            const Result r = WaitFor(folder, w, user, waitSeconds, deadline, busy, &fd);
            if (r.outcome != kHeld) {
                release();
                close(folder);
                return r;
            }
            if (user == me)
                own = fd;
            else if (fd >= 0)
                shared.push_back(fd);
        }
        // A lock made since the folder was looked at, as its user's run began meanwhile:
        // taken at once, or else every lock is let go and taken again in order.
        bool again = false;
        for (const OtherLock& other : OtherLocks(folder)) {
            if (std::any_of(shared.begin(), shared.end(), [&](int fd) {
                    struct stat st;
                    return fstat(fd, &st) == 0 && st.st_dev == other.device && st.st_ino == other.inode;
                }))
                continue;
            int fd = -1;
            const Result r = WaitFor(folder, w, other.user, -1, deadline, busy, &fd);
            if (r.outcome != kHeld) {
                again = r.outcome == kBusy && waitSeconds >= 0;
                if (!again) {
                    release();
                    close(folder);
                    return r;
                }
                break;
            }
            if (fd >= 0)
                shared.push_back(fd);
        }
        if (again) {
            release();
            continue;
        }
        Held()[w.key] = HeldFolder{folder, own, shared, 1};
        held_.push_back(w.key);
        return {};
    }
}

FolderLocks::Result FolderLocks::WaitFor(int folder, const Wanted& w, uid_t user, int waitSeconds,
                                         std::chrono::steady_clock::time_point deadline, const Busy& busy, int* fd)
{
    const bool own = user == geteuid();
    const std::string name = LockNameOf(user);
    const std::string path = Join(w.folder, name);
    std::optional<Holding> shown;
    int unseenSince = -1; // the round since which the lock was held by no process in sight
    bool unopened = false; // another user's lock that this user may not open
    for (int round = 0;; ++round) {
        const int lock = own
            ? openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)
            : openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat mine {
        }, named;
        if (lock < 0) {
            const int error = errno;
            if (own) {
                if (error == ELOOP)
                    return {kFailed, PlantedLock(path, w.folder, "a symbolic link")};
                return {kFailed, path + ": the commit lock cannot be made: " + Reason(error)};
            }
            // Gone, its run ended; or no lock: either way none to wait for. One that this
            // user may not read (an earlier build made them 0600) may stand for a commit.
            if (error != EACCES)
                return {};
            if (!unopened && busy && waitSeconds >= 0)
                busy(w.folder,
                     "waiting for " + path + ", a commit lock of user " + std::to_string(user)
                         + "'s that this user may not open, to go, for " + std::to_string(waitSeconds)
                         + " seconds at most",
                     true);
            unopened = true;
        } else {
            if (FileCommit::afterLockOpen)
                FileCommit::afterLockOpen(w.folder);
            // One of no name (its holder removed it once opened here, as its commit ended) is
            // tried as any: had, it is found gone, and this user's is made anew.
            const char* wrong = fstat(lock, &mine) != 0 ? "a file that cannot be looked at" : NotOwnFile(mine);
            if (own && wrong) {
                close(lock);
                return {kFailed, PlantedLock(path, w.folder, wrong)};
            }
            if (!own && (!S_ISREG(mine.st_mode) || mine.st_uid != user || mine.st_nlink > 1)) {
                close(lock);
                return {};
            }
            // Other users open it to take it shared (an earlier build made it 0600).
            if (own && (mine.st_mode & 07777) != 0644)
                (void)fchmod(lock, 0644);
            // A file system without locks lets the commit go unlocked.
            if (flock(lock, (own ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
                if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == mine.st_dev
                    && named.st_ino == mine.st_ino) {
                    *fd = lock;
                    return {};
                }
                close(lock);
                if (!own)
                    return {}; // its run ended meanwhile
                continue; // its last holder removed it: the lock is made anew
            }
        }
        if (waitSeconds < 0) {
            if (lock >= 0)
                close(lock);
            return {kBusy, ""};
        }
        // Who holds it is looked up now and then, and said again when it changes
        // (a run stopped, or continued). One that /proc/locks does not show may have
        // let go between the try and the look, as a short commit does: it is taken
        // for a process out of sight only once it stays unseen while the lock is held.
        if (lock >= 0 && (round % kLookupRounds == 0 || unseenSince >= 0)) {
            if (FileCommit::beforeHolderLookup)
                FileCommit::beforeHolderLookup(w.folder);
            std::optional<Holding> holder = Holder(mine.st_dev, mine.st_ino);
            if (!holder && unseenSince < 0)
                unseenSince = round;
            if (!holder && round - unseenSince >= kLookupRounds)
                holder = Holding{};
            if (holder) {
                unseenSince = -1;
                const std::string bound = std::to_string(waitSeconds) + " seconds at most";
                if ((!shown || Named(*holder) != Named(*shown)) && busy)
                    busy(w.folder,
                         "waiting for " + Named(*holder) + " to let go of the commit lock of " + w.folder + ", for "
                             + bound + GoOn(*holder),
                         !shown && !unopened);
                shown = holder;
            }
        }
        if (lock >= 0)
            close(lock);
        if (std::chrono::steady_clock::now() >= deadline) {
            if (unopened && !shown)
                return {kFailed,
                        path + ", a commit lock of user " + std::to_string(user)
                            + "'s that this user may not open, stayed for the " + std::to_string(waitSeconds)
                            + " seconds this run waits for it (MARROWICK_HOST_LOCK_WAIT): a run of theirs may "
                              "be committing there; if none is, ask them to remove it"};
            const Holding last = shown ? *shown : Holding{};
            return {kFailed,
                    Named(last) + " held the commit lock of " + w.folder + " for the " + std::to_string(waitSeconds)
                        + " seconds this run waits for it (MARROWICK_HOST_LOCK_WAIT)" + GoOn(last)};
        }
        const timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

void FolderLocks::Drop()
{
    auto it = Held().find(held_.back());
    held_.pop_back();
    if (it == Held().end() || --it->second.count > 0)
        return;
    // Removed while it is held, so that no run takes a lock on it that another run
    // making the file anew would not see.
    RemoveOwn(it->second.folder, it->first);
    close(it->second.lock);
    for (int fd : it->second.shared)
        close(fd);
    close(it->second.folder);
    Held().erase(it);
}

void FolderLocks::RemoveOwn(int folder, Key key)
{
    if (keep_ && keep_(key))
        return;
    const std::string name = LockName();
    if (unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT && left_) {
        const int error = errno;
        char where[64];
        std::snprintf(where, sizeof where, "/proc/self/fd/%d", folder);
        std::optional<std::string> path = RealFolder(where);
        left_(Join(path ? *path : std::string("?"), name), error);
    }
}

} // namespace Host
