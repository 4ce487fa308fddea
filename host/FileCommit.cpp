#include "host/FileCommit.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

#include "host/ByteRecords.h"
#include "host/HostFailure.h"
#include "host/PrivateFiles.h"
#include "tempfiles/TempFiles.h"

namespace Host {

namespace {

constexpr const char* kMarker = ".marrowick-host-";
constexpr const char* kBackupSuffix = "-old";
constexpr const char* kRecordPrefix = ".marrowick-host-commit-";
constexpr char kRecordMagic[8] = {'M', 'R', 'W', 'K', 'C', 'O', 'M', 'T'};
constexpr std::uint32_t kRecordVersion = 1;
constexpr std::size_t kMaxRecordBytes = 1u << 20;
constexpr std::uint32_t kMaxRecordFolders = 64;
constexpr std::uint32_t kMaxRecordEntries = 4096;
constexpr int kRecordTries = 20;

std::string Reason(int error)
{
    return strerror(error);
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

bool IsRecordName(const std::string& name)
{
    const std::size_t prefix = std::strlen(kRecordPrefix);
    if (name.size() != prefix + 6 || name.compare(0, prefix, kRecordPrefix) != 0)
        return false;
    for (std::size_t i = prefix; i < name.size(); ++i)
        if (!std::isalnum(std::uint8_t(name[i])))
            return false;
    return true;
}

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".."
        && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool IsOwnTemporary(const std::string& name)
{
    std::string suffix;
    return TempFiles::IsTemporaryName(name, kMarker, &suffix) && suffix.empty();
}

// A regular file at the path, not a link. Whose it is matters not: a record of this
// user's names it (a file kept for its owner may be another user's).
bool IsFile(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> RealFolder(const std::string& folder)
{
    char* real = realpath(folder.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string s = real;
    free(real);
    return s;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

// A commit record: the folders of the commit, each of which holds a record of the same
// name, and the files of the record's own folder, by name and temporary name.
struct RecordContents {
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> entries;
};

std::string FormatRecord(const RecordContents& r)
{
    std::string out(kRecordMagic, 8);
    PutU32(out, kRecordVersion);
    auto text = [&](const std::string& s) {
        PutU32(out, std::uint32_t(s.size()));
        out += s;
    };
    PutU32(out, std::uint32_t(r.folders.size()));
    for (const std::string& folder : r.folders)
        text(folder);
    PutU32(out, std::uint32_t(r.entries.size()));
    for (const auto& [name, temporary] : r.entries) {
        text(name);
        text(temporary);
    }
    return out;
}

// Nothing for a record that does not read as one: its run died while writing it, before
// anything was renamed.
std::optional<RecordContents> ParseRecord(const std::string& bytes)
{
    try {
        ByteReader in(bytes, "a commit record");
        in.Magic(kRecordMagic);
        if (in.U32() != kRecordVersion)
            return std::nullopt;
        auto text = [&](std::size_t max) {
            const std::uint32_t n = in.U32();
            if (n > max)
                in.Fail("a name too long");
            return in.Bytes(n);
        };
        RecordContents r;
        const std::uint32_t folders = in.U32();
        if (folders == 0 || folders > kMaxRecordFolders)
            return std::nullopt;
        for (std::uint32_t i = 0; i < folders; ++i) {
            std::string folder = text(PATH_MAX);
            if (folder.empty() || folder[0] != '/' || folder.find('\0') != std::string::npos)
                return std::nullopt;
            r.folders.push_back(folder);
        }
        const std::uint32_t entries = in.U32();
        if (entries > kMaxRecordEntries)
            return std::nullopt;
        for (std::uint32_t i = 0; i < entries; ++i) {
            std::string name = text(NAME_MAX);
            std::string temporary = text(NAME_MAX);
            if (!IsPlainName(name) || !IsOwnTemporary(temporary))
                return std::nullopt;
            r.entries.emplace_back(name, temporary);
        }
        in.End();
        return r;
    } catch (const HostFailure&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadAllFrom(int fd)
{
    std::string bytes;
    char chunk[65536];
    for (off_t offset = 0;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        if (bytes.size() + std::size_t(n) > kMaxRecordBytes)
            return std::nullopt;
        bytes.append(chunk, std::size_t(n));
        offset += n;
    }
}

bool WriteAllTo(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += std::size_t(n);
    }
    return fsync(fd) == 0;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A record no run holds, found in `folder`: the commit is completed in every folder when
// every folder still has its record (all were written before the first rename, and the
// last is removed first when a commit ends or gives up); otherwise what the record's
// folder kept aside is put back. Names of files a record still stands for go to keep.
void Recover(const std::string& folder, int folderFd, const std::string& recordName, int recordFd,
             std::set<std::string>& keep)
{
    std::optional<std::string> bytes = ReadAllFrom(recordFd);
    std::optional<RecordContents> record = bytes ? ParseRecord(*bytes) : std::nullopt;
    if (!record) {
        if (bytes)
            unlinkat(folderFd, recordName.c_str(), 0);
        return;
    }
    auto protect = [&](const RecordContents& r) {
        for (const auto& entry : r.entries)
            keep.insert(entry.second);
    };
    struct Other {
        std::string folder;
        int fd;
    };
    std::vector<Other> others;
    auto release = [&] {
        for (const Other& o : others)
            close(o.fd);
    };
    bool decided = true;
    for (const std::string& other : record->folders) {
        if (SameFolder(other, folder))
            continue;
        const std::string path = Join(other, recordName);
        int otherFolder = open(other.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int fd = otherFolder >= 0 ? TempFiles::TakeAbandoned(otherFolder, recordName) : -1;
        if (otherFolder >= 0)
            close(otherFolder);
        if (fd >= 0) {
            others.push_back({other, fd});
            continue;
        }
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
            // Another run holds it, or it cannot be told: the commit waits for a later run.
            protect(*record);
            release();
            return;
        }
        decided = false;
    }
    if (!decided) {
        for (const auto& [name, temporary] : record->entries) {
            const std::string backup = Join(folder, temporary + kBackupSuffix);
            if (IsFile(backup) && rename(backup.c_str(), Join(folder, name).c_str()) != 0) {
                protect(*record);
                release();
                return;
            }
        }
        SyncFolder(folder);
        unlinkat(folderFd, recordName.c_str(), 0);
        release();
        return;
    }
    auto complete = [&](const std::string& where, const RecordContents& r) {
        bool done = true;
        for (const auto& [name, temporary] : r.entries) {
            const std::string from = Join(where, temporary);
            const std::string to = Join(where, name);
            const std::string backup = Join(where, temporary + kBackupSuffix);
            if (IsFile(from) && rename(from.c_str(), to.c_str()) != 0) {
                done = false;
                continue;
            }
            // The old file goes only when a new one holds its name: a new file that never
            // took it may be gone (a run of its owner's, which could not read this record,
            // took it for abandoned), and then the old one is all there is.
            if (TempFiles::Settle(to, backup) != 0)
                done = false;
        }
        SyncFolder(where);
        return done;
    };
    for (const Other& o : others) {
        std::optional<std::string> otherBytes = ReadAllFrom(o.fd);
        std::optional<RecordContents> otherRecord = otherBytes ? ParseRecord(*otherBytes) : std::nullopt;
        if (otherRecord && complete(o.folder, *otherRecord))
            unlink(Join(o.folder, recordName).c_str());
    }
    if (complete(folder, *record))
        unlinkat(folderFd, recordName.c_str(), 0);
    else
        protect(*record);
    release();
}

} // namespace

std::string FileCommit::TemporaryPrefix(const std::string& path)
{
    return TempFiles::Prefix(path, kMarker);
}

bool FileCommit::IsTemporaryName(const std::string& name, int* pid)
{
    std::string suffix;
    int found = 0;
    if (!TempFiles::IsTemporaryName(name, kMarker, &suffix, &found) || (!suffix.empty() && suffix != kBackupSuffix))
        return false;
    if (pid)
        *pid = found;
    return true;
}

void FileCommit::Tidy(const std::string& folder)
{
    std::optional<std::string> real = RealFolder(folder);
    if (!real)
        return;
    DIR* d = opendir(real->c_str());
    if (!d)
        return;
    std::vector<std::string> records;
    while (dirent* e = readdir(d))
        if (IsRecordName(e->d_name))
            records.push_back(e->d_name);
    std::set<std::string> keep;
    for (const std::string& name : records) {
        const int fd = TempFiles::TakeAbandoned(dirfd(d), name);
        if (fd < 0)
            continue; // its run is alive, and holds its temporaries too
        Recover(*real, dirfd(d), name, fd, keep);
        close(fd);
    }
    closedir(d);
    TempFiles::RemoveAbandoned(*real, kMarker, [&](const std::string& name) { return keep.count(name) != 0; });
}

void FileCommit::TidyOnce(const std::string& folder)
{
    std::optional<std::string> real = RealFolder(folder);
    if (real && tidied_.insert(*real).second)
        Tidy(*real);
}

FileCommit::~FileCommit()
{
    for (File& f : files_) {
        if (!f.replaced && !f.temporary.empty())
            unlink(f.temporary.c_str());
        if (f.fd >= 0)
            close(f.fd);
    }
    // A record still here stands for old files that could not be put back: a later run
    // puts them back.
    for (Record& r : records_)
        close(r.fd);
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
    // In a sticky folder (/tmp) only the file's owner, or the folder's, may rename it or
    // over it: found now, not after the dialog.
    struct stat folderStat;
    if (exists && st.st_uid != geteuid() && geteuid() != 0 && stat(FolderOf(path).c_str(), &folderStat) == 0
        && (folderStat.st_mode & S_ISVTX) && folderStat.st_uid != geteuid())
        fail("another user's file, in a folder where only its owner may replace it");
    File f;
    f.path = path;
    f.name = BaseName(path);
    std::optional<std::string> folder = RealFolder(FolderOf(path));
    if (!folder)
        fail(Reason(errno));
    f.folder = *folder;
    for (const File& other : files_)
        if (other.folder == f.folder && other.name == f.name)
            throw HostFailure(path + ": refused, it is the same file as " + other.path + ", which this run writes too");
    TidyOnce(f.folder);
    f.fd = TempFiles::Make(path, kMarker, &f.temporary);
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

void FileCommit::DropFrom(std::size_t first)
{
    while (files_.size() > first) {
        File& f = files_.back();
        unlink(f.temporary.c_str());
        if (f.fd >= 0)
            close(f.fd);
        files_.pop_back();
    }
}

void FileCommit::Write(std::size_t file, const std::string& bytes)
{
    File& f = files_.at(file);
    // The descriptor stays open: its lock tells other runs that the file is in use.
    if (!WriteAllTo(f.fd, bytes))
        throw HostFailure(f.path + ": cannot write: " + Reason(errno));
    f.written = true;
}

void FileCommit::WriteRecords()
{
    std::vector<std::string> folders;
    for (const File& f : files_)
        if (std::find(folders.begin(), folders.end(), f.folder) == folders.end())
            folders.push_back(f.folder);
    auto fail = [&](const std::string& folder, int error) {
        RemoveRecords();
        throw HostFailure(folder + ": cannot write the commit record: " + Reason(error));
    };
    // One name in every folder, so that each record leads to the others.
    std::string name;
    for (int tries = 0; tries < kRecordTries && records_.size() < folders.size(); ++tries) {
        RemoveRecords();
        std::string first = Join(folders[0], std::string(kRecordPrefix) + "XXXXXX");
        const int fd = TempFiles::MakeFromPattern(&first);
        if (fd < 0)
            fail(folders[0], errno);
        records_.push_back({first, fd});
        name = BaseName(first);
        for (std::size_t i = 1; i < folders.size(); ++i) {
            const std::string path = Join(folders[i], name);
            const int other = TempFiles::MakeExact(path);
            if (other < 0 && errno != EEXIST)
                fail(folders[i], errno);
            if (other < 0)
                break;
            records_.push_back({path, other});
        }
    }
    if (records_.size() < folders.size())
        fail(folders.back(), EEXIST);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        RecordContents contents;
        contents.folders = folders;
        for (const File& f : files_)
            if (f.folder == folders[i])
                contents.entries.emplace_back(f.name, BaseName(f.temporary));
        if (!WriteAllTo(records_[i].fd, FormatRecord(contents)))
            fail(folders[i], errno);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

void FileCommit::RemoveRecords()
{
    // The last first: a commit without all its records is one that never began.
    while (!records_.empty()) {
        unlink(records_.back().path.c_str());
        close(records_.back().fd);
        records_.pop_back();
    }
}

void FileCommit::Renamed()
{
    ++renames_;
    if (afterRename)
        afterRename(renames_);
}

void FileCommit::Commit()
{
    for (const File& f : files_)
        if (!f.written)
            throw HostFailure(f.path + ": nothing was written");
    WriteRecords();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        File& f = files_[i];
        // The old file keeps a name of its own until every file is in place.
        const std::string backup = f.temporary + kBackupSuffix;
        const int setAside = TempFiles::SetAside(f.path, backup);
        if (setAside < 0) {
            const int error = errno;
            PutBack(i);
            throw HostFailure(f.path + ": cannot replace: " + Reason(error));
        }
        if (setAside > 0) {
            f.backup = backup;
            Renamed();
        }
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const int error = errno;
            PutBack(i);
            throw HostFailure(f.path + ": cannot replace: " + Reason(error));
        }
        f.replaced = true;
        Renamed();
    }
    std::set<std::string> folders;
    for (File& f : files_) {
        folders.insert(f.folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    for (File& f : files_)
        if (!f.backup.empty() && unlink(f.backup.c_str()) == 0)
            f.backup.clear();
    RemoveRecords();
    for (const std::string& folder : folders)
        SyncFolder(folder);
}

void FileCommit::PutBack(std::size_t failed)
{
    // Without its last record the commit reads as one that never began.
    if (!records_.empty()) {
        unlink(records_.back().path.c_str());
        close(records_.back().fd);
        records_.pop_back();
    }
    std::set<std::string> folders;
    bool keptAll = true;
    for (std::size_t j = 0; j <= failed && j < files_.size(); ++j) {
        File& f = files_[j];
        if (!f.backup.empty()) {
            if (TempFiles::PutBack(f.path, f.backup) == 0)
                f.backup.clear();
            else
                keptAll = false;
        } else if (f.replaced) {
            (void)TempFiles::PutBack(f.path, {});
        }
        f.replaced = false;
        folders.insert(f.folder);
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (keptAll)
        RemoveRecords();
}

} // namespace Host
