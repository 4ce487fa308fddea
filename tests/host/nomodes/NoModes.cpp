// Preloaded into marrowick-host by the host's tests: the file system under the folder
// $ORTH_NO_MODES takes no modes, as a FAT stick through FUSE does, where chmod fails
// with ENOSYS. Everything else passes through.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool Under(const std::string& path)
{
    const char* folder = getenv("ORTH_NO_MODES");
    if (!folder || !*folder || path.empty())
        return false;
    const std::size_t length = strlen(folder);
    // Matches the folder itself or something below it, by text alone: with /tmp/fat set,
    // /tmp/fat/a matches, but /tmp/fatter does not, since a "t" follows the prefix. The folder
    // must therefore be given without a trailing slash.
    return path.compare(0, length, folder) == 0 && (path.size() == length || path[length] == '/');
}

std::string PathOf(int fd)
{
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminating NUL, so the string is built from the count. A failure gives an
    // empty path, which Under takes as outside the folder.
    const ssize_t n = readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

std::string Absolute(int folder, const char* path)
{
    if (path[0] == '/')
        return path;
    std::string base;
    if (folder == AT_FDCWD) {
        char cwd[PATH_MAX];
        base = getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = PathOf(folder);
    }
    return base + "/" + path;
}

template <class F>
F Next(const char* name)
{
    // RTLD_NEXT searches the libraries after this one. An ordinary lookup could find the wrapper
    // itself, which would then call itself without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int NoModes()
{
    errno = ENOSYS;
    return -1;
}

} // namespace

extern "C" int fchmod(int fd, mode_t mode)
{
    if (Under(PathOf(fd)))
        return NoModes();
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

extern "C" int chmod(const char* path, mode_t mode)
{
    if (Under(Absolute(AT_FDCWD, path)))
        return NoModes();
    static const auto next = Next<int (*)(const char*, mode_t)>("chmod");
    return next(path, mode);
}

extern "C" int fchmodat(int folder, const char* path, mode_t mode, int flags)
{
    // A relative path is resolved against the folder descriptor, as fchmodat does, before it is
    // compared.
    if (Under(Absolute(folder, path)))
        return NoModes();
    static const auto next = Next<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return next(folder, path, mode, flags);
}
