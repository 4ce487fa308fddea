#include "platform/system/ReplacementFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system/SpecialFolders.h"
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

// Sets of files replaced together take their names one set at a time in a folder, among
// the user's processes, so that the files of one set always come from one of them: each
// holds the folder's lock from its first rename to its last. The lock is a file in the
// user's private temporary folder named after the folder's device and inode, which no
// other user can plant or hold (unlike a lock of the folder itself, which anyone who may
// open the folder can take, and other writers there take for their own ends); its holder
// removes it when done, and a waiter that finds it has locked a removed file looks again.
// Where no lock can be had (no private folder, a file system without locks) the set goes
// unlocked.
class SetLocks {
public:
    explicit SetLocks(const std::vector<std::string>& paths)
    {
        std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, std::string>> folders;
        for (const std::string& path : paths) {
            const std::string folder = FolderOf(path);
            struct stat st {};
            if (stat(folder.c_str(), &st) != 0)
                continue;
            folders.push_back({{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}, folder});
        }
        // In one order, so that two sets never wait for each other.
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      folders.end());
        FileRef privateFolder;
        if (folders.empty()
            || FindFolder(0, FolderType("utmp"), FolderDomain::kAppropriate, true, privateFolder) != kFileNoError)
            return;
        for (const auto& [key, folder] : folders) {
            const std::string lock =
                privateFolder.path + "/.replacing-in-" + std::to_string(key.first) + "-" + std::to_string(key.second);
            const int fd = Take(lock, folder);
            if (fd == kBusy) {
                Release();
                Fail(EBUSY,
                     "cannot replace the files in " + folder + ": another process has been replacing files there for "
                         + std::to_string(ReplacementFile::kLockWaitSeconds) + " s");
            }
            if (fd >= 0)
                held_.push_back({lock, fd});
        }
    }
    ~SetLocks() { Release(); }
    SetLocks(const SetLocks&) = delete;
    SetLocks& operator=(const SetLocks&) = delete;

private:
    static constexpr int kBusy = -2;

    // The lock's descriptor; -1 when none can be had here, kBusy when another process
    // held it for the whole wait.
    static int Take(const std::string& lock, const std::string& folder)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(ReplacementFile::kLockWaitSeconds);
        bool waited = false;
        for (;;) {
            const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return -1;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat held {};
                struct stat named {};
                if (fstat(fd, &held) == 0 && lstat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev
                    && held.st_ino == named.st_ino)
                    return fd;
                close(fd);
                continue;
            }
            const int error = errno;
            close(fd);
            if (error != EWOULDBLOCK)
                return -1;
            if (!waited && ReplacementFile::beforeLockWait)
                ReplacementFile::beforeLockWait(folder);
            waited = true;
            if (std::chrono::steady_clock::now() >= deadline)
                return kBusy;
            const timespec pause = {0, 20 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    void Release()
    {
        while (!held_.empty()) {
            unlink(held_.back().first.c_str());
            close(held_.back().second);
            held_.pop_back();
        }
    }

    std::vector<std::pair<std::string, int>> held_;
};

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
    // One file takes its name in one rename; only a set needs the others kept out.
    std::vector<std::string> targets;
    if (files.size() > 1)
        for (const ReplacementFile* file : files)
            targets.push_back(file->path_);
    const SetLocks locks(targets);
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
        if (afterRename)
            afterRename(int(i + 1));
    }
    for (Kept& k : kept)
        Release(k, true);
}

} // namespace Native
