#include "host/FolderLocks.h"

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
    return h;
}

// "process 123, flock, stopped", or what a process out of sight is.
std::string Named(const Holding& h)
{
    if (h.pid == 0)
        return kUnseenHolder;
    return "process " + std::to_string(h.pid) + (h.command.empty() ? "" : ", " + h.command)
        + (h.stopped ? ", stopped" : "");
}

// How a stopped holder is had to go on, for a message that names it.
std::string GoOn(const Holding& h)
{
    if (!h.stopped)
        return {};
    return "; it goes on once continued: kill -CONT " + std::to_string(h.pid) + ", or fg in its terminal";
}

using FolderKey = FolderLocks::Key;

struct HeldFolder {
    int folder; // the folder's descriptor, so that the lock goes from the folder it was made in
    int lock;
    int count;
};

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
    return ".marrowick-host-lock-" + std::to_string(geteuid());
}

std::string PlantedLock(const std::string& path, const std::string& folder, const char* what)
{
    return path + ": the commit lock of " + folder + " is " + what
        + ", which no run of this user's made: it is left alone, and nothing is committed there while it "
          "stands (remove it, or write elsewhere)";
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
    const std::string name = LockName();
    const std::string path = Join(w.folder, name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, waitSeconds));
    std::optional<Holding> shown;
    int unseenSince = -1; // the round since which the lock was held by no process in sight
    for (int round = 0;; ++round) {
        const int lock = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (lock < 0) {
            const int error = errno;
            close(folder);
            if (error == ELOOP)
                return {kFailed, PlantedLock(path, w.folder, "a symbolic link")};
            return {kFailed, path + ": the commit lock cannot be made: " + Reason(error)};
        }
        if (FileCommit::afterLockOpen)
            FileCommit::afterLockOpen(w.folder);
        // One of no name (its holder removed it once opened here, as its commit ended) is
        // tried as any: had, it is found gone, and the lock is made anew.
        struct stat mine, named;
        const char* wrong = fstat(lock, &mine) != 0 ? "a file that cannot be looked at" : NotOwnFile(mine);
        if (wrong) {
            close(lock);
            close(folder);
            return {kFailed, PlantedLock(path, w.folder, wrong)};
        }
        // A file system without locks lets the commit go unlocked.
        if (flock(lock, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
            if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == mine.st_dev
                && named.st_ino == mine.st_ino) {
                Held()[w.key] = HeldFolder{folder, lock, 1};
                held_.push_back(w.key);
                return {};
            }
            close(lock); // its last holder removed it: the lock is made anew
            continue;
        }
        if (waitSeconds < 0) {
            close(lock);
            close(folder);
            return {kBusy, ""};
        }
        // Who holds it is looked up now and then, and said again when it changes
        // (a run stopped, or continued). One that /proc/locks does not show may have
        // let go between the try and the look, as a short commit does: it is taken
        // for a process out of sight only once it stays unseen while the lock is held.
        if (round % kLookupRounds == 0 || unseenSince >= 0) {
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
                         !shown);
                shown = holder;
            }
        }
        close(lock);
        if (std::chrono::steady_clock::now() >= deadline) {
            close(folder);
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
    const std::string name = LockName();
    if (unlinkat(it->second.folder, name.c_str(), 0) != 0 && errno != ENOENT && left_) {
        const int error = errno;
        char where[64];
        std::snprintf(where, sizeof where, "/proc/self/fd/%d", it->second.folder);
        std::optional<std::string> folder = RealFolder(where);
        left_(Join(folder ? *folder : std::string("?"), name), error);
    }
    close(it->second.lock);
    close(it->second.folder);
    Held().erase(it);
}

} // namespace Host
