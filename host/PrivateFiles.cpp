#include "host/PrivateFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "host/FileCommit.h"
#include "host/HostFailure.h"

namespace Host {

namespace {

std::string Reason(int error)
{
    return strerror(error);
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

class OpenFile {
public:
    // Never waits in open: O_NONBLOCK keeps a FIFO from blocking until a writer comes,
    // and what was opened is checked on the descriptor itself. Answers an unopened file
    // for a missing one when missingIsNothing.
    OpenFile(const std::string& path, std::size_t maxBytes, bool followLinks, bool missingIsNothing)
        : path_(path), maxBytes_(maxBytes)
    {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
        if (fd_ < 0) {
            if (errno == ENOENT && missingIsNothing)
                return;
            if (errno == ELOOP && !followLinks)
                throw HostFailure(path + ": refused, the path is a symbolic link");
            // A socket cannot be opened at all, and says only ENXIO.
            struct stat st;
            if (errno == ENXIO && (followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0
                && !S_ISREG(st.st_mode))
                Fail(std::string("not a regular file (") + KindOf(st.st_mode) + ")");
            throw HostFailure(path + ": " + Reason(errno));
        }
        struct stat st;
        if (fstat(fd_, &st) != 0)
            Fail(Reason(errno));
        if (!S_ISREG(st.st_mode))
            Fail(std::string("not a regular file (") + KindOf(st.st_mode) + ")");
        size_ = st.st_size;
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Refuses a file over the cap.
    void CheckSize() const
    {
        if (size_ < 0 || std::uint64_t(size_) > maxBytes_)
            Fail(TooLong());
    }

    // The length the file had when it was opened.
    std::uint64_t Size() const { return size_ < 0 ? 0 : std::uint64_t(size_); }

    // Appends up to `count` more bytes (all that are left when count is 0), showing the
    // bytes so far to `watch` after each read. Reading to the end, it makes room for the
    // whole file at once, a string grown by doubling would hold up to twice the file; but
    // only once the first read has passed the watch, so that a file refused there costs
    // nothing of its size (a sanitizer marks all of a reserved block).
    void ReadInto(std::string& bytes, std::size_t count = 0,
                  const std::function<void(const std::string&, std::uint64_t)>& watch = {})
    {
        bool roomMade = count != 0;
        char chunk[65536];
        const std::size_t goal = count ? bytes.size() + count : 0;
        for (;;) {
            std::size_t want = sizeof chunk;
            if (goal) {
                if (bytes.size() >= goal)
                    return;
                want = std::min(want, goal - bytes.size());
            }
            ssize_t n = read(fd_, chunk, want);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Fail(Reason(errno));
            }
            if (n == 0)
                return;
            // The file may grow while it is read; the cap holds all the same.
            if (bytes.size() + std::size_t(n) > maxBytes_)
                Fail(TooLong());
            bytes.append(chunk, std::size_t(n));
            if (watch)
                watch(bytes, Size());
            if (!roomMade) {
                bytes.reserve(std::max<std::size_t>(bytes.size(), std::size_t(Size())));
                roomMade = true;
            }
        }
    }

private:
    std::string TooLong() const { return "longer than the " + std::to_string(maxBytes_) + " bytes allowed"; }
    [[noreturn]] void Fail(const std::string& why) const { throw HostFailure(path_ + ": " + why); }

    const std::string& path_;
    std::size_t maxBytes_;
    off_t size_ = 0;
    int fd_ = -1;
};

} // namespace

std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes)
{
    OpenFile file(path, maxBytes, false, true);
    if (!file.IsOpen())
        return std::nullopt;
    std::string bytes;
    file.CheckSize();
    file.ReadInto(bytes);
    return bytes;
}

std::string ReadInputFile(const std::string& path, std::size_t maxBytes, std::size_t headBytes,
                          const std::function<void(const std::string&, std::uint64_t)>& watch)
{
    OpenFile file(path, maxBytes, true, false);
    std::string bytes;
    if (watch) {
        file.ReadInto(bytes, headBytes);
        watch(bytes, file.Size());
    }
    file.CheckSize();
    file.ReadInto(bytes, 0, watch);
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode)
{
    FileCommit commit;
    std::size_t file = commit.Add(path, mode, false);
    commit.Write(file, bytes);
    commit.Commit();
}

void MakeFolders(const std::string& path)
{
    std::string built;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t next = path.find('/', at);
        if (next == std::string::npos)
            next = path.size();
        built = path.substr(0, next);
        at = next + 1;
        if (built.empty())
            continue;
        if (mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            throw HostFailure(built + ": cannot make the folder: " + Reason(errno));
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw HostFailure(path + ": not a folder");
}

bool CheckPrivateFolder(const std::string& path, bool make)
{
    if (make)
        MakeFolders(path);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (!make && (errno == ENOENT || errno == ENOTDIR))
            return false;
        throw HostFailure(path + ": " + Reason(errno));
    }
    const std::string refused = path + ": refused as the host's private folder, ";
    if (S_ISLNK(st.st_mode))
        throw HostFailure(refused + "it is a symbolic link (move it away, and the host makes the folder anew)");
    if (!S_ISDIR(st.st_mode))
        throw HostFailure(refused + "it is not a folder");
    if (st.st_uid != geteuid())
        throw HostFailure(refused + "it is another user's (user " + std::to_string(st.st_uid)
                          + "): move it away, and the host makes one of this user's");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw HostFailure(refused + "its group or other users may write in it (chmod 700 it, after checking "
                          + "that nothing in it is someone else's)");
    return true;
}

const char* NotOwnFile(const struct stat& st)
{
    return S_ISLNK(st.st_mode)   ? "a symbolic link"
        : !S_ISREG(st.st_mode)   ? "not a plain file"
        : st.st_uid != geteuid() ? "another user's file"
        : st.st_nlink > 1        ? "a file with another name too"
                                 : nullptr;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    if (lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (BaseName(a) != BaseName(b))
        return false;
    // A file not made yet: its folder decides, however it is named.
    return stat(FolderOf(a).c_str(), &sa) == 0 && stat(FolderOf(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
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

} // namespace Host
