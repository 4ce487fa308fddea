/*
 * Checks the file's kind and size on the open descriptor, then reads to the end in chunks, testing
 * the limit again at each one. Any failure drops the bytes read so far.
 */
#include "platform/system/RegularFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Native {

RegularFileContents ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    RegularFileContents out;
    // errno arrives as an argument, so it is saved before Closer's close can change it.
    const auto fail = [&out](RegularFileContents::Status status, int error) {
        out.status = status;
        out.error = error;
        out.bytes.clear();
        return out;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(RegularFileContents::kCannotOpen, errno);
    // Declared after the open check, so it closes a valid descriptor on every later return.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(RegularFileContents::kCannotRead, errno);
    if (!S_ISREG(info.st_mode))
        return fail(RegularFileContents::kNotRegular, 0);
    if (std::uint64_t(info.st_size) > maxBytes)
        return fail(RegularFileContents::kTooLarge, 0);
    // The size is only a hint for the reservation; the end is where read answers 0.
    out.bytes.reserve(std::size_t(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(RegularFileContents::kCannotRead, errno);
        if (n == 0)
            break;
        // With a limit of 100 and 90 bytes held, a chunk of 10 is kept and one of 11 is refused.
        if (out.bytes.size() + std::size_t(n) > maxBytes)
            return fail(RegularFileContents::kTooLarge, 0);
        out.bytes.insert(out.bytes.end(), chunk, chunk + n);
    }
    return out;
}

} // namespace Native
