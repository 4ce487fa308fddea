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

// What a killed process left in the folder: temporaries, and old files it had set aside
// while replacing them, that nobody holds. An old file whose target is gone (the run
// died between the two renames) takes its name back; one whose target was replaced goes.
void RemoveAbandoned(const std::string& folder)
{
    TempFiles::RemoveAbandoned(folder, kMarker);
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const std::string base = folder == "/" ? "" : folder;
    while (dirent* e = readdir(d)) {
        std::string suffix;
        if (!TempFiles::IsTemporaryName(e->d_name, kMarker, &suffix) || suffix != kKeptSuffix)
            continue;
        std::string name;
        if (!TempFiles::TargetName(e->d_name, kMarker, &name))
            continue;
        const std::string target = base + "/" + name;
        const int fd = TempFiles::TakeAbandoned(dirfd(d), e->d_name);
        if (fd < 0)
            continue;
        (void)TempFiles::Settle(target, base + "/" + e->d_name);
        close(fd);
    }
    closedir(d);
}

// The file a commit replaces, renamed aside and held for as long as the commit runs.
struct Kept {
    std::string name;
    int fd = -1;
};

// After a commit the old files go; after a failure those that could not be put back
// stay, for the next replacement in the folder to put back or remove.
void Release(Kept& kept, bool remove)
{
    if (remove && !kept.name.empty())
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
        const std::string aside = file.temporary_ + kKeptSuffix;
        const int setAside = TempFiles::SetAside(file.path_, aside, &kept[i].fd);
        if (setAside > 0)
            kept[i].name = aside;
        if (setAside < 0 || std::rename(file.temporary_.c_str(), file.path_.c_str()) != 0) {
            const int error = errno;
            for (std::size_t j = 0; j <= i; ++j) {
                const bool replaced = j < i;
                if ((!kept[j].name.empty() || replaced) && TempFiles::PutBack(files[j]->path_, kept[j].name) == 0)
                    kept[j].name.clear();
            }
            for (Kept& k : kept)
                Release(k, false);
            Fail(error, "cannot replace " + file.path_);
        }
        file.committed_ = true;
        close(file.fd_);
        file.fd_ = -1;
    }
    for (Kept& k : kept)
        Release(k, true);
}

} // namespace Native
