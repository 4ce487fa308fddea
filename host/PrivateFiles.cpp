#include "host/PrivateFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/HostFailure.h"

namespace Host {

namespace {

std::string Reason(int error)
{
    return strerror(error);
}

} // namespace

std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        if (errno == ELOOP)
            throw HostFailure(path + ": refused, the path is a symbolic link");
        throw HostFailure(path + ": " + Reason(errno));
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw HostFailure(path + ": not a plain file");
    }
    if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes) {
        close(fd);
        throw HostFailure(path + ": longer than the " + std::to_string(maxBytes) + " bytes allowed");
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            close(fd);
            throw HostFailure(path + ": " + Reason(e));
        }
        if (n == 0)
            break;
        // The file may grow while it is read; the cap holds all the same.
        if (bytes.size() + std::size_t(n) > maxBytes) {
            close(fd);
            throw HostFailure(path + ": longer than the " + std::to_string(maxBytes) + " bytes allowed");
        }
        bytes.append(chunk, std::size_t(n));
    }
    close(fd);
    return bytes;
}

void WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw HostFailure(path + ": refused, the path is a symbolic link");
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throw HostFailure(path + ": cannot make a temporary file: " + Reason(errno));
    auto fail = [&](const std::string& what) {
        int e = errno;
        close(fd);
        unlink(temp.c_str());
        throw HostFailure(path + ": " + what + ": " + Reason(e));
    };
    if (fchmod(fd, mode) != 0)
        fail("cannot set its mode");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write");
        }
        done += std::size_t(n);
    }
    if (fsync(fd) != 0)
        fail("cannot write");
    if (close(fd) != 0) {
        int e = errno;
        unlink(temp.c_str());
        throw HostFailure(path + ": cannot write: " + Reason(e));
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        unlink(temp.c_str());
        throw HostFailure(path + ": cannot replace: " + Reason(e));
    }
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

} // namespace Host
