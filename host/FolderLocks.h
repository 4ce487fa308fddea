#pragma once
// A folder's commit lock is an exclusive flock of a file of the user's own in it
// (".marrowick-host-lock-UID", 0644), made when it is taken and removed by the last holder
// while it still holds it: a run that had opened it before then finds, once it has the
// lock, that the name leads to another file or none, and takes the lock anew (one that a
// killed commit not yet settled names stays, as a sign to other users' runs). A file of
// that name that is not the user's plain file is no lock of the user's, and the commit is
// not made there. So that the commits of users who may all write in a folder take turns,
// a run holds every other user's lock there shared with its own, all taken in the order
// of the users' ids, so that no two runs wait for each other: one that finds a lock taken
// meanwhile below its own lets go of all and takes them again in order. In a folder of the
// user's that no one else may write (the private folder) only root's is taken: another
// user's there was put in while it was open to others, and stands for no commit. Another user's
// file of a lock's name that is no lock of theirs is passed over (it changes nothing a run
// writes), and every wait ends within its bound, so no other user can hold a run up for
// longer; a wait says which process holds the lock, by its id and command.
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Host {

// The name of this user's commit lock in a folder.
std::string LockName();

// What to say of a file at path, the lock of folder, that is no lock of this user's:
// `what` is what NotOwnFile answered for it.
std::string PlantedLock(const std::string& path, const std::string& folder, const char* what);

// Whether a lock of another user's stands in the open folder, held or left by a killed
// run: a commit of theirs may not be settled there yet, and a temporary of it may be a
// file of this user's (root keeps the owner of a file it replaces).
bool OtherUsersLockIn(int folder);

class FolderLocks {
public:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Wanted {
        std::string folder; // the real path
        Key key; // the device and inode the folder must have
    };
    enum Outcome { kHeld, kBusy, kFailed };
    struct Result {
        Outcome outcome = kHeld;
        std::string why;
    };
    // Told, when a wait begins and when its holder changes, what the wait is for.
    using Busy = std::function<void(const std::string& folder, const std::string& message, bool first)>;
    using Left = std::function<void(const std::string& path, int error)>;
    // Whether this user's lock file in the folder of that key stays when its lock is let
    // go: while a killed commit that is not yet settled names the folder, its lock file
    // tells other users' runs so (OtherUsersLockIn).
    using Keep = std::function<bool(Key folder)>;

    explicit FolderLocks(Left left = {}, Keep keep = {}) : left_(std::move(left)), keep_(std::move(keep)) {}
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks();

    // Takes the locks in the order of the folders' device and inode numbers, so that two
    // runs never wait for each other. With waitSeconds below 0, answers kBusy, holding
    // none, when another run holds one; otherwise calls busy with the holder and waits up
    // to that long. Answers kFailed, holding none, when the wait ends, or a folder is not
    // the one it was, or its lock cannot be made.
    Result Take(std::vector<Wanted> folders, int waitSeconds, const Busy& busy);

private:
    Result TakeOne(const Wanted& w, int waitSeconds, const Busy& busy);
    // Takes the lock of that user in the open folder: this user's own alone (its file made
    // when missing), another's shared, waiting until the deadline. Answers kHeld with its
    // descriptor in *fd, or -1 for another user's lock that is no more (its run ended).
    Result WaitFor(int folder, const Wanted& w, uid_t user, int waitSeconds,
                   std::chrono::steady_clock::time_point deadline, const Busy& busy, int* fd);
    void Drop();
    // Removes this user's lock file from the open folder, as its holder, unless it is kept.
    void RemoveOwn(int folder, Key key);

    Left left_;
    Keep keep_;
    std::vector<Key> held_;
};

} // namespace Host
