#include "platform/system/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace Native {

namespace {

[[noreturn]] void Fail(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// The process's umask without changing it: setting and restoring it would let another
// thread create a file under the wrong one in between.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

} // namespace

ReplacementFile::ReplacementFile(std::string path) : path_(std::move(path))
{
    std::string pattern = path_ + ".XXXXXX";
    // mkostemp opens with O_CREAT | O_EXCL and mode 0600: a link or file of that name fails it.
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        Fail(errno, "cannot create a temporary file beside " + path_);
    temporary_ = pattern;
}

ReplacementFile::~ReplacementFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
}

void ReplacementFile::Write(const void* bytes, std::size_t count)
{
    if (fd_ < 0)
        Fail(EBADF, "cannot write " + path_ + ": already finished");
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(fd_, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, "cannot write " + path_);
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

void ReplacementFile::Finish()
{
    if (finished_)
        return;
    if (fchmod(fd_, 0666 & ~CurrentUmask()) != 0)
        Fail(errno, "cannot write " + path_);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        Fail(errno, "cannot write " + path_);
    finished_ = true;
}

void ReplacementFile::Commit()
{
    Finish();
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        Fail(errno, "cannot replace " + path_);
    committed_ = true;
}

} // namespace Native
