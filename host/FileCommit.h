#pragma once
// Files that change together or not at all. Each target is checked, and its temporary
// file made beside it, when it is added, so that a target that cannot be written is
// found before any work goes into it. The bytes then go to every temporary file, and
// only when all are written do they take their targets' places, one after another: a
// commit record is written into each folder first, each replaced file is renamed aside
// (which works wherever the rename over it does, unlike a second link), then the new
// one takes its name. A failure on the way puts back the files already replaced; a run
// killed on the way leaves its records, and the next run that tidies one of those
// folders completes the commit, but only on files that are still the ones the records
// name: a name that has since taken another file (a later commit's) keeps it. A record
// that does not prove it is a commit's of this host's is left alone and reported.
// Commits that share a folder run one at a time: each holds a lock on its folders from
// its first rename to its last, so the files of one commit come from one run. A lock
// another user's process holds is never a run of this user's, and is not waited for.
// Temporary files are named ".NAME.marrowick-host-PID-XXXXXX" and held locked while
// their run lives; those whose lock is free (a killed run's, here or on another machine)
// are removed from a folder when it is tidied, but never a kept old file that no record
// lets a run restore.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/FileIdentity.h"

namespace Host {

class FolderLocks;

class FileCommit {
public:
    // Messages for the user (a record left alone, a wait for another run) go to report.
    explicit FileCommit(std::function<void(const std::string&)> report = {});
    // Removes whatever temporary files are left: nothing is replaced without Commit.
    ~FileCommit();
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Checks the target (not a link, not a folder, in a folder that exists and takes a
    // new file, not the same file as one added before) and makes its temporary file;
    // throws HostFailure naming the target. A new file gets `mode`; with keepOwnership a
    // file replaced keeps its mode, owner and group. Answers the file's number for Write.
    std::size_t Add(const std::string& path, unsigned mode, bool keepOwnership);
    // The file at path goes with the commit, when it is still the file `expected` then.
    void Remove(const std::string& path, const FileIdentity& expected);
    // Writes and syncs the file's temporary. Throws HostFailure naming the target.
    void Write(std::size_t file, const std::string& bytes);
    // The file Write made: what its target is once the commit is done.
    FileIdentity Written(std::size_t file) const;
    // Takes the commit lock of every folder of the files added so far, waiting while
    // another run commits there, and settles first what a killed commit left there.
    // Commit takes it when it is not held; a caller takes it sooner to look at the files
    // the commit is to replace and know that no other run changes them before it does.
    void Lock();
    // Every file must have been written. Throws HostFailure naming the target that
    // failed, after putting back the ones replaced before it. Releases the lock.
    void Commit();
    // How many files were added; the ones from `first` on are given up, their
    // temporaries removed.
    std::size_t Count() const { return files_.size(); }
    void DropFrom(std::size_t first);

    // Completes a commit that a killed run left in the folder (or puts back what it
    // replaced, when it had not written all its records), then removes the abandoned
    // temporary files there; once for this commit: a folder it tidied already, before its
    // files were added or for another file there, is not read again. Does nothing for a
    // folder that cannot be read.
    void TidyOnce(const std::string& folder);

    // The name a temporary file of this process gets beside path, less its last six
    // characters; and whether a name in a folder is one of the host's temporary files
    // (or the old file a commit keeps under the temporary's name and "-old").
    static std::string TemporaryPrefix(const std::string& path);
    static bool IsTemporaryName(const std::string& name, int* pid = nullptr);

    // Called, when set, after each rename of a commit with the number made so far, after
    // each folder a run completes a killed commit in and each of that commit's records it
    // then removes, with the number of those steps, and when a commit's lock is held by
    // another run, before it waits: the tests stop the process there as a kill would, or
    // hold it there.
    static inline void (*afterRename)(int renames) = nullptr;
    static inline void (*afterRecoveryStep)(int steps) = nullptr;
    static inline void (*beforeLockWait)(const std::string& folder) = nullptr;

private:
    struct File {
        std::string path;
        std::string folder; // its folder's real path
        std::string name;
        std::string temporary;
        std::string backup; // the replaced file, renamed aside while the commit runs
        int fd = -1;
        bool written = false;
        bool replaced = false;
        bool remove = false;
        FileIdentity expected; // of the file removed
        std::optional<FileIdentity> old; // what stood at path when the records were written
        std::optional<FileBirth> oldBorn;
    };
    struct Record {
        std::string path;
        int fd = -1;
    };
    std::size_t Make(const std::string& path, unsigned mode, bool keepOwnership, bool remove);
    void Tidy(const std::string& folder);
    bool Recover(const std::string& folder, int folderFd, const std::string& recordName, int recordFd,
                 std::set<std::string>& keep);
    void Report(const std::string& path, const std::string& why);
    void Waiting(const std::string& folder, std::optional<int> stranger);
    void WriteRecords();
    void RemoveRecords();
    void PutBack(std::size_t failed);
    void Renamed();
    void Unlock();

    std::function<void(const std::string&)> report_;
    std::vector<File> files_;
    std::vector<Record> records_;
    std::set<std::string> tidied_;
    std::set<std::string> reported_;
    std::set<std::string> settled_; // folders tidied again under this commit's lock
    std::unique_ptr<FolderLocks> locks_;
    int renames_ = 0;
};

} // namespace Host
