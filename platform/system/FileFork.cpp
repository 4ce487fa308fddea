/*
 * Implements fork access straight on POSIX descriptors: a fork reference is the descriptor number
 * itself, and the position is the kernel's file offset. OpenFork checks that the node it opened is
 * still the one the FileRef names; later calls work from the number alone until CloseFork.
 * ReadFork and WriteFork loop over partial transfers and interrupted calls. System errors pass
 * through ResultFromErrno, apart from a few cases that get their own code.
 */
#include "platform/system/FileFork.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace Native {

namespace {

constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

// Pages of a transfer the caller asked not to keep are dropped once it is done.
void ApplyCaching(int fd, off_t start, std::size_t length, ForkCaching caching)
{
    // A zero length would mean everything up to the end of the file, so empty transfers are
    // skipped.
    if (caching == ForkCaching::kNoCache && length > 0)
        posix_fadvise(fd, start, static_cast<off_t>(length), POSIX_FADV_DONTNEED);
}

} // namespace

int OpenFork(const FileRef& file, int fork, bool writable, std::int32_t& forkRef)
{
    if (fork != kDataFork)
        return kErrForkNotFound;
    if (file.path.empty() || file.path.find('\0') != std::string::npos)
        return kErrNotFound;
    // Non-blocking so that a FIFO in the place of a file cannot hang the open.
    int fd = open(file.path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return ResultFromErrno(errno);
    struct stat st {};
    int result = kFileNoError;
    // Checked on the descriptor, not the path, so a node swapped in before the open is caught and
    // one swapped in afterwards does not matter.
    if (fstat(fd, &st) != 0) {
        result = ResultFromErrno(errno);
    } else if (!IsNodeOf(file, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                         NodeBirth(fd))) {
        result = kErrNotFound;
    } else if (!S_ISREG(st.st_mode)) {
        result = kErrNotAFile;
    } else {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            result = ResultFromErrno(errno);
    }
    if (result == kFileNoError && (fd & 0xFFFF) == 0xFFFF) {
        // Such a number would read as a closed port.
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, fd + 1);
        if (moved < 0)
            result = ResultFromErrno(errno);
        close(fd);
        fd = moved;
    }
    if (result != kFileNoError) {
        if (fd >= 0)
            close(fd);
        return result;
    }
    forkRef = fd;
    return kFileNoError;
}

int CloseFork(std::int32_t forkRef)
{
    if (forkRef < 0)
        return kErrNotOpen;
    // Linux has released the descriptor even when close reports EINTR; a retry could close a
    // number another thread has just received.
    if (close(forkRef) != 0 && errno != EINTR)
        return ResultFromErrno(errno);
    return kFileNoError;
}

int GetForkSize(std::int32_t forkRef, std::uint64_t& size)
{
    struct stat st {};
    if (fstat(forkRef, &st) != 0)
        return ResultFromErrno(errno);
    size = static_cast<std::uint64_t>(st.st_size);
    return kFileNoError;
}

int SetForkSize(std::int32_t forkRef, std::uint64_t size)
{
    // Beyond this the cast to off_t would turn negative.
    if (size > kMaxOffset)
        return kErrDiskFull;
    while (ftruncate(forkRef, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR)
            return ResultFromErrno(errno);
    }
    return kFileNoError;
}

int GetForkPosition(std::int32_t forkRef, std::uint64_t& position)
{
    const off_t at = lseek(forkRef, 0, SEEK_CUR);
    if (at < 0)
        return ResultFromErrno(errno);
    position = static_cast<std::uint64_t>(at);
    return kFileNoError;
}

int SetForkPosition(std::int32_t forkRef, std::uint64_t position)
{
    if (position > kMaxOffset)
        return kErrPosition;
    if (lseek(forkRef, static_cast<off_t>(position), SEEK_SET) < 0)
        return errno == EINVAL ? kErrPosition : ResultFromErrno(errno);
    return kFileNoError;
}

int MoveForkPosition(std::int32_t forkRef, std::int64_t delta)
{
    std::uint64_t at = 0;
    if (const int result = GetForkPosition(forkRef, at))
        return result;
    // -(delta + 1) + 1 gives the magnitude without negating the smallest int64, which would
    // overflow. With at 3 and delta -5 it is 5, more than 3, so the move is refused. Forward moves
    // are compared with the room left below kMaxOffset, so the sum cannot pass it.
    if (delta < 0 ? static_cast<std::uint64_t>(-(delta + 1)) + 1 > at
                  : static_cast<std::uint64_t>(delta) > kMaxOffset - at)
        return kErrPosition;
    return SetForkPosition(forkRef,
                           delta < 0 ? at - (static_cast<std::uint64_t>(-(delta + 1)) + 1)
                                     : at + static_cast<std::uint64_t>(delta));
}

int ReadFork(std::int32_t forkRef, void* buffer, std::size_t count, ForkCaching caching, std::size_t* actual)
{
    const off_t start = lseek(forkRef, 0, SEEK_CUR);
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    int result = kFileNoError;
    while (done < count) {
        const ssize_t got = read(forkRef, bytes + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result = ResultFromErrno(errno);
            break;
        }
        // With 10 bytes left and count 16, one read can give 10 and the next 0: the result is
        // kErrEndOfFile and actual is 10.
        if (got == 0) {
            result = kErrEndOfFile;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // start is -1 when the descriptor cannot seek; there is then no range to drop.
    if (start >= 0)
        ApplyCaching(forkRef, start, done, caching);
    if (actual)
        *actual = done;
    return result;
}

int WriteFork(std::int32_t forkRef, const void* buffer, std::size_t count, ForkCaching caching, std::size_t* actual)
{
    const off_t start = lseek(forkRef, 0, SEEK_CUR);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    int result = kFileNoError;
    while (done < count) {
        const ssize_t put = write(forkRef, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // write answers EBADF both for a closed descriptor and for one opened read-only;
            // F_GETFL succeeds only on the latter.
            const int flags = errno == EBADF ? fcntl(forkRef, F_GETFL) : -1;
            result = flags >= 0 && (flags & O_ACCMODE) == O_RDONLY ? kErrWritePermission : ResultFromErrno(errno);
            break;
        }
        // Without this stop a write that makes no progress would loop forever.
        if (put == 0) {
            result = kErrDiskFull;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (start >= 0)
        ApplyCaching(forkRef, start, done, caching);
    if (actual)
        *actual = done;
    return result;
}

int FlushFork(std::int32_t forkRef)
{
    // EINVAL and EROFS mean the descriptor does not support syncing, which is not reported as a
    // failure.
    if (fdatasync(forkRef) != 0 && errno != EINVAL && errno != EROFS)
        return ResultFromErrno(errno);
    return kFileNoError;
}

} // namespace Native
