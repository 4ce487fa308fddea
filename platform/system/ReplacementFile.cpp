#include "platform/system/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "tempfiles/TempFiles.h"

namespace Native {

namespace {

constexpr const char* kMarker = ".replacing-";
// The second name a replaced file has while a commit runs.
constexpr const char* kKeptSuffix = "-old";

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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a killed process left in the folder: temporaries, and second names of files it
// was replacing, that nobody holds.
void RemoveAbandoned(const std::string& folder)
{
    TempFiles::RemoveAbandoned(folder, kMarker);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        std::string suffix;
        if (!TempFiles::IsTemporaryName(e->d_name, kMarker, &suffix) || suffix != kKeptSuffix)
            continue;
        const int fd = TempFiles::TakeAbandoned(dirfd(d), e->d_name);
        if (fd < 0)
            continue;
        unlinkat(dirfd(d), e->d_name, 0);
        close(fd);
    }
    closedir(d);
}

// A second name for the file a commit replaces, held for as long as the commit runs.
struct Kept {
    std::string name;
    int fd = -1;
    bool existed = false;
};

Kept KeepOld(const std::string& path, const std::string& temporary)
{
    Kept kept;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return kept;
    kept.existed = true;
    if (!S_ISREG(st.st_mode) || link(path.c_str(), (temporary + kKeptSuffix).c_str()) != 0)
        return kept;
    kept.name = temporary + kKeptSuffix;
    kept.fd = open(kept.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (kept.fd >= 0)
        (void)flock(kept.fd, LOCK_EX | LOCK_NB);
    return kept;
}

void Forget(Kept& kept)
{
    if (!kept.name.empty())
        unlink(kept.name.c_str());
    if (kept.fd >= 0)
        close(kept.fd);
    kept = Kept{};
}

} // namespace

ReplacementFile::ReplacementFile(std::string path, Mode mode) : path_(std::move(path)), mode_(mode)
{
    RemoveAbandoned(FolderOf(path_));
    fd_ = TempFiles::Make(path_, kMarker, &temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        Fail(errno, "cannot create a temporary file beside " + path_);
    }
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
    if (fd_ >= 0)
        close(fd_);
}

void ReplacementFile::Write(const void* bytes, std::size_t count)
{
    if (finished_ || fd_ < 0)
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
    if (fd_ < 0)
        Fail(EBADF, "cannot write " + path_);
    if (fsync(fd_) != 0)
        Fail(errno, "cannot write " + path_);
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (mode_ == Mode::kKeptFromReplaced && lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 0777;
        // Only a privileged user may give a file away; the group alone may still be kept.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd_, st.st_uid, st.st_gid) != 0)
            (void)fchown(fd_, uid_t(-1), st.st_gid);
    }
    if (fchmod(fd_, mode) != 0)
        Fail(errno, "cannot write " + path_);
    finished_ = true;
}

void ReplacementFile::Commit()
{
    CommitTogether({this});
}

void ReplacementFile::CommitTogether(const std::vector<ReplacementFile*>& files)
{
    for (ReplacementFile* file : files)
        file->Finish();
    std::vector<Kept> kept(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ReplacementFile& file = *files[i];
        kept[i] = KeepOld(file.path_, file.temporary_);
        if (std::rename(file.temporary_.c_str(), file.path_.c_str()) != 0) {
            const int error = errno;
            for (std::size_t j = 0; j < i; ++j) {
                if (!kept[j].name.empty()) {
                    if (std::rename(kept[j].name.c_str(), files[j]->path_.c_str()) == 0)
                        kept[j].name.clear();
                } else if (!kept[j].existed) {
                    unlink(files[j]->path_.c_str());
                }
            }
            for (Kept& k : kept)
                Forget(k);
            Fail(error, "cannot replace " + file.path_);
        }
        file.committed_ = true;
        close(file.fd_);
        file.fd_ = -1;
    }
    for (Kept& k : kept)
        Forget(k);
}

} // namespace Native
