#include "tempfiles/TempFiles.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace TempFiles {

namespace {

// Room for the rest of a temporary name within the 255 bytes a name may have.
constexpr std::size_t kMaxNameKept = 200;
constexpr int kMakeTries = 100;

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The start of a temporary's name beside a file of this name, up to the process id.
std::string NameStart(const std::string& target, const std::string& marker)
{
    std::string name = target;
    if (name.size() > kMaxNameKept) {
        std::size_t cut = kMaxNameKept;
        while (cut > 0 && (std::uint8_t(name[cut]) & 0xC0) == 0x80) // not inside a UTF-8 character
            --cut;
        name.resize(cut);
    }
    return "." + name + marker;
}

} // namespace

std::string Prefix(const std::string& path, const std::string& marker)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + NameStart(BaseName(path), marker) + std::to_string(getpid()) + "-";
}

bool IsTemporaryName(const std::string& name, const std::string& marker, std::string* suffix, int* pid)
{
    const std::size_t at0 = name.rfind(marker);
    // A name in a folder: never a path, whatever follows the marker.
    if (marker.empty() || name.size() < 2 || name[0] != '.' || at0 == std::string::npos || at0 < 2
        || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    std::size_t at = at0 + marker.size();
    const std::size_t digits = at;
    long value = 0;
    while (at < name.size() && std::isdigit(std::uint8_t(name[at])) && at - digits < 10)
        value = value * 10 + (name[at++] - '0');
    if (at == digits || at >= name.size() || name[at] != '-')
        return false;
    ++at;
    for (int i = 0; i < 6; ++i, ++at)
        if (at >= name.size() || !std::isalnum(std::uint8_t(name[at])))
            return false;
    if (at != name.size() && !suffix)
        return false;
    if (value <= 0 || value > 0x7FFFFFFF)
        return false;
    if (suffix)
        *suffix = name.substr(at);
    if (pid)
        *pid = int(value);
    return true;
}

bool IsTemporaryOf(const std::string& name, const std::string& target, const std::string& marker)
{
    const std::string start = NameStart(target, marker);
    return name.compare(0, start.size(), start) == 0 && name.rfind(marker) + marker.size() == start.size()
        && IsTemporaryName(name, marker);
}

bool TargetName(const std::string& name, const std::string& marker, std::string* target)
{
    if (!IsTemporaryName(name, marker, target))
        return false;
    const std::string kept = name.substr(1, name.rfind(marker) - 1);
    // A longer name is cut to at most kMaxNameKept bytes, backing off to the start of a
    // UTF-8 character (up to three bytes): a name that long may be a cut one.
    if (kept.size() + 3 >= kMaxNameKept || kept == "." || kept == "..")
        return false;
    *target = kept;
    return true;
}

namespace {

// Until the lock is taken a clean-up may take the new file for an abandoned one and
// remove it: then the name no longer leads to it, and another must be made. On a file
// system without locks the file goes unlocked: no clean-up can take it for abandoned
// there either.
bool LockNew(int fd, const std::string& name)
{
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat mine, named;
    return fstat(fd, &mine) == 0 && lstat(name.c_str(), &named) == 0 && SameFile(mine, named);
}

constexpr int kTryAgain = -2;

// An entry MAKE makes new from PATTERN (its descriptor, kTryAgain, or -1 with errno), once
// it holds it as new; the name made goes back in PATTERN.
template <class Make>
int MakeLocked(std::string* pattern, Make make)
{
    for (int tries = 0; tries < kMakeTries; ++tries) {
        std::string name = *pattern;
        const int fd = make(name);
        if (fd == kTryAgain)
            continue;
        if (fd < 0)
            return -1;
        if (LockNew(fd, name)) {
            *pattern = name;
            return fd;
        }
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int MakeFromPattern(std::string* pattern)
{
    // mkostemp opens with O_CREAT | O_EXCL and mode 0600: a link or file of that name fails it.
    return MakeLocked(pattern, [](std::string& name) { return mkostemp(name.data(), O_CLOEXEC); });
}

int MakeExact(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (LockNew(fd, path))
        return fd;
    close(fd);
    errno = EEXIST;
    return -1;
}

int SetMode(int fd, unsigned mode)
{
    if (fchmod(fd, mode_t(mode)) == 0)
        return 0;
    return errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM ? 0 : -1;
}

int Make(const std::string& path, const std::string& marker, std::string* made)
{
    *made = Prefix(path, marker) + "XXXXXX";
    return MakeFromPattern(made);
}

namespace {

// The entry of that name, a regular file or (isFolder) a folder of this user's, opened
// and locked when no one holds its lock; -1 otherwise.
int TakeAbandonedEntry(int folder, const std::string& name, bool isFolder)
{
    struct stat named;
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || !(isFolder ? S_ISDIR(named.st_mode) : S_ISREG(named.st_mode)) || named.st_uid != geteuid())
        return -1;
    int fd = -1;
    if (isFolder) {
        fd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } else {
        fd = openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0)
        return -1;
    struct stat opened;
    // A lock that cannot be tried (a file system without locks) leaves the entry alone.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0
        || fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(opened, named)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Each level of a folder being removed holds a descriptor: what lies deeper than this
// stays.
constexpr int kMaxRemovedDepth = 64;

int RemoveContents(int fd, int depth)
{
    const int listing = dup(fd);
    if (listing < 0)
        return -1;
    DIR* d = fdopendir(listing);
    if (!d) {
        close(listing);
        return -1;
    }
    rewinddir(d);
    int error = 0;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                error = errno;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (depth >= kMaxRemovedDepth) {
                error = ELOOP;
                continue;
            }
            const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (child < 0) {
                error = errno;
                continue;
            }
            struct stat opened;
            const bool same = fstat(child, &opened) == 0 && SameFile(opened, st);
            if (!same || RemoveContents(child, depth + 1) != 0)
                error = same ? errno : ENOTEMPTY;
            close(child);
            if (same && unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                error = errno;
        } else if (unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            error = errno;
        }
    }
    closedir(d);
    if (error == 0)
        return 0;
    errno = error;
    return -1;
}

} // namespace

int TakeAbandoned(int folder, const std::string& name)
{
    return TakeAbandonedEntry(folder, name, false);
}

int MakeFolderFromPattern(std::string* pattern)
{
    return MakeLocked(pattern, [](std::string& name) {
        // mkdtemp makes the folder new, mode 0700: an entry of that name fails it.
        if (!mkdtemp(name.data()))
            return -1;
        const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Only a clean-up that took it for abandoned takes the name away this soon.
            if (errno == ENOENT)
                return kTryAgain;
            const int error = errno;
            rmdir(name.c_str());
            errno = error;
            return -1;
        }
        return fd;
    });
}

int RemoveFolder(const std::string& path, int fd)
{
    struct stat mine, named;
    if (fstat(fd, &mine) != 0)
        return -1;
    if (lstat(path.c_str(), &named) != 0 || !SameFile(mine, named))
        return 0;
    if (RemoveContents(fd, 0) != 0)
        return -1;
    return rmdir(path.c_str()) == 0 || errno == ENOENT ? 0 : -1;
}

void RemoveAbandonedFolders(const std::string& folder, const std::string& marker)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const std::string base = folder == "/" ? "" : folder;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        std::string suffix;
        if (!IsTemporaryName(name, marker, &suffix) || !suffix.empty())
            continue;
        const int fd = TakeAbandonedEntry(dirfd(d), name, true);
        if (fd < 0)
            continue;
        (void)RemoveFolder(base + "/" + name, fd);
        close(fd);
    }
    closedir(d);
}

void RemoveAbandoned(const std::string& folder, const std::string& marker,
                     const std::function<bool(const std::string&)>& keep)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        std::string suffix;
        if (!IsTemporaryName(name, marker, &suffix) || !suffix.empty())
            continue;
        const int fd = TakeAbandoned(dirfd(d), name);
        if (fd < 0)
            continue;
        if (!keep || !keep(name))
            unlinkat(dirfd(d), name.c_str(), 0);
        close(fd);
    }
    closedir(d);
}

int SetAside(const std::string& path, const std::string& aside, int* lock)
{
    if (lock)
        *lock = -1;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : -1;
    if (S_ISDIR(st.st_mode))
        return 0;
    int fd = -1;
    if (lock && S_ISREG(st.st_mode)) {
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat opened;
        if (fd >= 0 && (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 || !SameFile(opened, st))) {
            close(fd);
            fd = -1;
        }
    }
    if (rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        errno = error;
        return -1;
    }
    if (lock)
        *lock = fd;
    return 1;
}

int PutBack(const std::string& path, const std::string& aside)
{
    if (!aside.empty())
        return rename(aside.c_str(), path.c_str());
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return unlink(path.c_str());
    return 0;
}

int Settle(const std::string& path, const std::string& aside)
{
    struct stat kept, st;
    const bool isFile = lstat(aside.c_str(), &kept) == 0 && S_ISREG(kept.st_mode);
    if (lstat(path.c_str(), &st) == 0) {
        if (isFile)
            unlink(aside.c_str());
        return 0;
    }
    if (errno != ENOENT)
        return -1;
    return isFile ? rename(aside.c_str(), path.c_str()) : 0;
}

} // namespace TempFiles
