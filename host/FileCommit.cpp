#include "host/FileCommit.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <set>

#include "host/HostFailure.h"
#include "host/PrivateFiles.h"

namespace Host {

namespace {

constexpr const char* kMarker = ".marrowick-host-";
constexpr const char* kBackupSuffix = "-old";
// Room for the rest of a temporary name within the 255 bytes a name may have.
constexpr std::size_t kMaxNameKept = 200;

std::string Reason(int error)
{
    return strerror(error);
}

bool ProcessIsGone(int pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// The host's temporary files of processes that are no more: a killed run's.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const int self = int(getpid());
    while (dirent* e = readdir(d)) {
        int pid = 0;
        if (!FileCommit::IsTemporaryName(e->d_name, &pid) || pid == self || !ProcessIsGone(pid))
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == geteuid())
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Nothing to do about a folder that cannot be synced: the files are in place.
    (void)fsync(fd);
    close(fd);
}

} // namespace

std::string FileCommit::TemporaryPrefix(const std::string& path)
{
    std::string name = BaseName(path);
    if (name.size() > kMaxNameKept) {
        std::size_t cut = kMaxNameKept;
        while (cut > 0 && (std::uint8_t(name[cut]) & 0xC0) == 0x80) // not inside a UTF-8 character
            --cut;
        name.resize(cut);
    }
    std::string folder = FolderOf(path);
    return (folder == "/" ? "" : folder) + "/." + name + kMarker + std::to_string(getpid()) + "-";
}

bool FileCommit::IsTemporaryName(const std::string& name, int* pid)
{
    const std::size_t marker = name.rfind(kMarker);
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || marker < 2)
        return false;
    std::size_t at = marker + std::strlen(kMarker);
    const std::size_t digits = at;
    long value = 0;
    while (at < name.size() && std::isdigit(std::uint8_t(name[at])) && at - digits < 10)
        value = value * 10 + (name[at++] - '0');
    if (at == digits || at >= name.size() || name[at] != '-')
        return false;
    ++at;
    for (int i = 0; i < 6; ++i, ++at)
        if (at >= name.size() || !std::isalnum(std::uint8_t(name[at])))
            return false;
    if (at != name.size() && name.compare(at, std::string::npos, kBackupSuffix) != 0)
        return false;
    if (value <= 0 || value > 0x7FFFFFFF)
        return false;
    if (pid)
        *pid = int(value);
    return true;
}

FileCommit::~FileCommit()
{
    for (File& f : files_) {
        if (f.fd >= 0)
            close(f.fd);
        if (!f.replaced && !f.temporary.empty())
            unlink(f.temporary.c_str());
        if (!f.backup.empty())
            unlink(f.backup.c_str());
    }
}

std::size_t FileCommit::Add(const std::string& path, unsigned mode, bool keepOwnership)
{
    auto fail = [&](const std::string& why) { throw HostFailure(path + ": cannot be written: " + why); };
    struct stat st;
    bool exists = false;
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw HostFailure(path + ": refused, the path is a symbolic link");
        if (S_ISDIR(st.st_mode))
            fail("it is a folder");
        if (!S_ISREG(st.st_mode))
            fail("it is not a regular file");
        exists = true;
    } else if (errno != ENOENT) {
        fail(Reason(errno));
    }
    RemoveStaleTemporaries(FolderOf(path));
    File f;
    f.path = path;
    f.existed = exists;
    f.temporary = TemporaryPrefix(path) + "XXXXXX";
    f.fd = mkostemp(f.temporary.data(), O_CLOEXEC);
    if (f.fd < 0)
        fail(Reason(errno));
    files_.push_back(f);
    if (exists && keepOwnership) {
        mode = st.st_mode & 0777;
        // Only a privileged user may give a file away; the group alone may still be kept.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(f.fd, st.st_uid, st.st_gid) != 0)
            (void)fchown(f.fd, uid_t(-1), st.st_gid);
    }
    if (fchmod(f.fd, mode) != 0)
        fail(Reason(errno));
    return files_.size() - 1;
}

void FileCommit::Write(std::size_t file, const std::string& bytes)
{
    File& f = files_.at(file);
    auto fail = [&](int error) { throw HostFailure(f.path + ": cannot write: " + Reason(error)); };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += std::size_t(n);
    }
    if (fsync(f.fd) != 0)
        fail(errno);
    int closed = close(f.fd);
    f.fd = -1;
    if (closed != 0)
        fail(errno);
    f.written = true;
}

void FileCommit::Commit()
{
    for (const File& f : files_)
        if (!f.written)
            throw HostFailure(f.path + ": nothing was written");
    for (std::size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        struct stat st;
        if (lstat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // A second name keeps the old file while the others are replaced.
            std::string backup = f.temporary + kBackupSuffix;
            if (link(f.path.c_str(), backup.c_str()) == 0)
                f.backup = backup;
        }
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const int error = errno;
            PutBack(i);
            throw HostFailure(f.path + ": cannot replace: " + Reason(error));
        }
        f.replaced = true;
    }
    std::set<std::string> folders;
    for (File& f : files_) {
        if (!f.backup.empty() && unlink(f.backup.c_str()) == 0)
            f.backup.clear();
        folders.insert(FolderOf(f.path));
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

void FileCommit::PutBack(std::size_t failed)
{
    std::set<std::string> folders;
    for (std::size_t j = 0; j < failed; ++j) {
        File& f = files_[j];
        if (!f.backup.empty()) {
            if (rename(f.backup.c_str(), f.path.c_str()) == 0)
                f.backup.clear();
        } else {
            // There was no file before, or none could be kept: a new file goes.
            struct stat st;
            if (lstat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !f.existed)
                unlink(f.path.c_str());
        }
        folders.insert(FolderOf(f.path));
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

} // namespace Host
