#pragma once
// Files that change together or not at all. Each target is checked, and its temporary
// file made beside it, when it is added, so that a target that cannot be written is
// found before any work goes into it (a folder that lets no file be removed, chattr +a,
// among them; CheckSizeLimit refuses a file-size limit below what a file may need). The
// bytes then go to every temporary file, and only when all are written do they take
// their targets' places, one after another: the commit's entry goes into the journal
// first, each replaced file is kept by a second link, then the new one is renamed over
// it, so that the name always holds the one or the other (where the file system has no
// links, FAT or exFAT, the old file is renamed aside first); the last, after which
// nothing can fail, is renamed over its target at once. A failure on the way puts back
// the files already replaced, and the caller keeps what was written where it replaces
// nothing (CopyWritten).
//
// What the host trusts lives where only the user can write: the journal is a file per
// commit in the user's private folder (checked to be the user's own, and written to by
// no one else), naming every file the commit sets aside or places, by folder (real path,
// device and inode) and name, with the identity, owner and birth each had and will have;
// it is written whole under a name of its own and renamed to its entry's name before the
// first rename, and removed after the last. A run killed on the way leaves its entry, and
// the next run completes the commit from the entry alone, in the folder where it now is
// (found by its device and inode when it has moved, or, when the folder comes back with
// other numbers, a copy or a disk mounted anew, by the names the commit gave its files,
// once a run works in it), but only on files that are still the ones the entry names, or
// like them in size, time and owner where the numbers changed: a name that has taken
// another file since (a later commit's, the user's) keeps it, and where a file cannot be
// told nothing of the commit is changed. Nothing found in another folder is acted on: a
// commit record there (an earlier build wrote them) is named once and left.
//
// Commits that share a folder run one at a time: each holds the folder's lock, a file of
// the user's own in it (".marrowick-host-lock-UID"), and the other users' locks there
// shared (FolderLocks), for its whole commit, so that the files of one commit come from
// one run, whatever private folder or user each run has. A file whose
// folder every run of the user's writes to (the state file) has its folder locked only
// around its own rename, the commit's last, so runs in other folders wait for no more
// than that, and where it cannot take its place the commit is made without it; a file
// that another folder's lock covers (an image's layer list in the private folder) takes
// none. A wait for a lock says which process holds it (FolderLocks), and ends after a
// bound (MARROWICK_HOST_LOCK_WAIT seconds, 90 without it): the commit is then not made.
// Temporary files are named ".NAME.marrowick-host-PID-XXXXXX" and held locked while their
// run lives; those whose lock is free (a killed run's, here or on another machine) are
// removed from a folder when it is tidied, but never a kept old file, nor one a journal
// entry not yet settled names (wherever its folder is now), nor, while an entry cannot be
// read, one of its process or of a folder it names, nor any in a folder that holds a
// commit record or another user's commit lock (FolderLocks: a killed commit of theirs
// may have left a temporary there that is this user's file, as root keeps the owner of a
// file it replaces). A killed commit's lock file stays until the commit is settled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/CommitRecord.h"
#include "host/FileIdentity.h"

namespace Host {

class FolderLocks;

// Writes all the bytes to the descriptor, then syncs it; false, with errno, when either fails.
bool WriteAllTo(int fd, const std::string& bytes);

class FileCommit {
public:
    // How the folder of a file is locked: for the whole commit, only around the file's
    // own rename, or not at all, another folder's lock covering it. A file locked around
    // its own rename alone is renamed after all the others and fails none of them: where
    // it cannot take its place (its lock not had in time, the rename refused) it stays as
    // it was, and the commit is made without it.
    enum class Guard { kCommit, kOwnRename, kCovered };

    // Messages for the user (a record left alone, a wait for another run, a file that
    // stays) go to report. The journal goes into privateFolder; a commit without one is
    // put back on failure but, when killed, not completed by a later run. Throws
    // HostFailure when MARROWICK_HOST_LOCK_WAIT is not a number of seconds.
    explicit FileCommit(std::function<void(const std::string&)> report = {}, std::string privateFolder = {});
    // Removes whatever temporary files are left: nothing is replaced without Commit.
    ~FileCommit();
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Checks the target (not a link, not a folder, in a folder that exists, takes a new
    // file and lets one go, not the same file as one added before) and makes its
    // temporary file; throws HostFailure naming the target. A new file gets `mode`; with
    // keepOwnership a file replaced keeps its mode, owner and group. Answers the file's
    // number for Write.
    std::size_t Add(const std::string& path, unsigned mode, bool keepOwnership, Guard guard = Guard::kCommit);
    // The file at path goes with the commit, when it is still the file `expected` then.
    void Remove(const std::string& path, const FileIdentity& expected);
    // Refuses the file (throwing HostFailure naming it) when this process may not write
    // a file of maxBytes (its hard file-size limit, ulimit -f), which no folder would
    // change. A soft limit alone is raised for the host's own writes, whose size it knows.
    void CheckSizeLimit(std::size_t file, std::uint64_t maxBytes) const;
    // Writes and syncs the file's temporary. Throws HostFailure naming the target.
    void Write(std::size_t file, const std::string& bytes);
    // The file Write made: what its target is once the commit is done.
    FileIdentity Written(std::size_t file) const;
    // Copies what Write gave the file into the open file fd, or the bytes `instead`
    // (what Write was given, where it failed), and syncs it. False with errno set.
    bool CopyWritten(std::size_t file, int fd, const std::string* instead = nullptr) const;
    // Takes the lock of every folder of the files added so far that is locked for the
    // whole commit, waiting within the bound while another run commits there, and
    // settles first what a killed commit left there; throws HostFailure, holding none,
    // when a lock is not had within the bound or a folder is no longer the one the file
    // was added in. Commit takes it when it is not held; a caller takes it sooner to look
    // at the files the commit is to replace and know that no other run changes them first.
    void Lock();
    // The commit goes on without the file, one locked around its own rename alone (which
    // could not be written, say): it stays as it was, its temporary removed. WhyLeft
    // answers why, or nothing for a file that took its place.
    void Leave(std::size_t file, const std::string& why);
    std::string WhyLeft(std::size_t file) const { return files_.at(file).left; }
    // Every file must have been written. Throws HostFailure naming the target that
    // failed, after putting back the ones replaced before it. Releases the lock.
    void Commit();
    // How many files were added; the ones from `first` on are given up, their
    // temporaries removed.
    std::size_t Count() const { return files_.size(); }
    void DropFrom(std::size_t first);
    // Gives the commit up: removes its temporary files, and reports those of its files
    // that cannot be removed (a folder that lets none go), saying where they are and why.
    void Discard();

    // Settles, from the journal, what killed commits left (once per run, and again for a
    // folder that a commit not yet settled had before it moved), then removes the
    // abandoned temporary files of the folders; once for this commit: a folder it tidied
    // already is not read again. The folders a run meets first are given together, so that
    // a commit found in any of them (moved or copied there) is settled without a word about
    // its missing folder. Does nothing for a folder that cannot be read. Throws HostFailure
    // when the private folder is not the user's own.
    void TidyOnce(const std::vector<std::string>& folders);

    // Tells the user the message, unless the private folder has kept that it was said.
    void ReportOnce(const std::string& message);
    // Why the file at path, a file of the private folder (`what` says which), is not the
    // user's own (NotOwnFile), naming it once as left alone: no run acts on it. Null when
    // it is the user's own, or there is none.
    const char* LeftAlone(const std::string& path, const std::string& what);

    // The name a temporary file of this process gets beside path, less its last six
    // characters; and whether a name in a folder is one of the host's temporary files
    // (or the old file a commit keeps under the temporary's name and "-old").
    static std::string TemporaryPrefix(const std::string& path);
    static bool IsTemporaryName(const std::string& name, int* pid = nullptr);

    // Called, when set, after each rename of a commit (and each second link it makes of a
    // file it replaces) with the number made so far, after each file a run settles of a
    // killed commit and after it removes that commit's entry, with the number of those
    // steps, when a commit's lock is held by another
    // run, before it waits, before it looks up which process holds it, and after each
    // opening of a folder's lock file, before it is looked at and tried: the tests stop the
    // process there as a kill would, or hold it.
    static inline void (*afterRename)(int renames) = nullptr;
    static inline void (*afterRecoveryStep)(int steps) = nullptr;
    static inline void (*beforeLockWait)(const std::string& folder) = nullptr;
    static inline void (*beforeHolderLookup)(const std::string& folder) = nullptr;
    static inline void (*afterLockOpen)(const std::string& folder) = nullptr;
    // Called, when set, once a commit's journal entry is written and synced under the name
    // it has until it is whole, before it takes its entry's name: a test cuts it short there.
    static inline void (*beforeJournalPlaced)(const std::string& path) = nullptr;

private:
    struct File {
        std::string path;
        std::string folder; // its folder's real path
        std::uint64_t folderDevice = 0;
        std::uint64_t folderInode = 0;
        std::string name;
        std::string temporary;
        std::string backup; // the replaced file, renamed aside while the commit runs
        Guard guard = Guard::kCommit;
        int dir = -1; // its folder's descriptor, the commit's own
        int fd = -1;
        bool written = false;
        bool replaced = false;
        bool linked = false; // the backup is a second link of the replaced file
        bool remove = false;
        FileIdentity expected; // of the file removed
        std::optional<FileSeen> old; // what stood at path when the journal entry was written
        std::string left; // why the commit goes on without it
    };
    using FolderKey = std::pair<std::uint64_t, std::uint64_t>;
    std::size_t Make(const std::string& path, unsigned mode, bool keepOwnership, bool remove, Guard guard);
    void Tidy(const std::string& folder);
    void Settle();
    bool SettleEntry(int privateFd, const std::string& name, int pid, int entryFd);
    void KeepUnreadable(const std::string& path, const std::string& key, int pid, const CommitRecordRead& read);
    // The temporaries and kept old files of the record that stand in its folders, which
    // are where `where` says, by path and what each is, for a message.
    std::string KeptFiles(const CommitRecord& record, const std::vector<std::string>& where) const;
    bool NameOnce(const std::string& key);
    void Report(const std::string& message);
    void Left(const std::string& path, int error);
    void WriteJournal();
    void RemoveJournal();
    std::vector<std::string> PutBack();
    bool PutBackOld(const File& f);
    void RemoveTemporary(const File& f);
    void Renamed();
    // What a wait for a folder's lock tells the user, and the hook.
    std::function<void(const std::string&, const std::string&, bool)> Waiting();
    // Whether a folder's lock file stays as its lock goes: while an entry names the folder.
    std::function<bool(FolderKey)> KeepLocks() const;
    void Unlock();

    std::function<void(const std::string&)> report_;
    std::string private_;
    int waitSeconds_ = 90;
    std::vector<File> files_;
    std::map<std::string, int> folderFds_;
    std::string journal_; // the entry's path while the commit runs
    int journalFd_ = -1;
    std::set<std::string> tidied_;
    std::map<FolderKey, std::string> known_; // folders tidied, by identity, where they are now
    std::set<std::string> reported_;
    std::set<std::string> settled_; // folders tidied again under this commit's lock
    bool journalRead_ = false;
    std::set<FolderKey> missing_; // folders of unsettled entries that are not where they were
    std::unique_ptr<FolderLocks> locks_;
    std::unique_ptr<FolderLocks> renameLocks_;
    int renames_ = 0;
};

} // namespace Host
