/*
 * Appends to a file or removes it by path, but only after checking that it belongs to the
 * effective user.
 */
#include "platform/system/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Native {

int AppendToPrivateFile(const char* path, const void* bytes, std::size_t count)
{
    if (!path)
        return -EINVAL;
    // O_NOFOLLOW makes a link as the last component fail with ELOOP; the mode applies only to a
    // file created here.
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return errno == ELOOP ? kPrivateFileRefused : -errno;
    struct stat info {};
    // Checking the descriptor instead of the path ensures that the file examined is the one
    // written.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1) {
        close(fd);
        return kPrivateFileRefused;
    }
    const char* p = static_cast<const char*>(bytes);
    std::size_t left = bytes ? count : 0;
    int result = 0;
    // A write may take only part of the bytes; after an error, those already appended stay.
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = -errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Closing can report a late write error, but an earlier one is kept.
    if (close(fd) != 0 && result == 0)
        result = -errno;
    return result;
}

int RemovePrivateFile(const char* path)
{
    if (!path)
        return -EINVAL;
    struct stat info {};
    if (lstat(path, &info) != 0)
        return -errno;
    if (info.st_uid != geteuid())
        return kPrivateFileRefused;
    if (unlink(path) != 0)
        return -errno;
    return 0;
}

} // namespace Native
