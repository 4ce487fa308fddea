#pragma once
// Files that change together or not at all. Each target is checked, and its temporary
// file made beside it, when it is added, so that a target that cannot be written is
// found before any work goes into it. The bytes then go to every temporary file, and
// only when all are written do they take their targets' places, one after another: a
// commit record is written into each folder first, each replaced file is renamed aside
// (which works wherever the rename over it does, unlike a second link), then the new
// one takes its name. A failure on the way puts back the files already replaced; a run
// killed on the way leaves its records, and the next run that tidies one of those
// folders completes the commit. Temporary files are named
// ".NAME.marrowick-host-PID-XXXXXX" and held locked while their run lives; those whose
// lock is free (a killed run's, here or on another machine) are removed from a folder
// when it is tidied, but never a kept old file that no record lets a run restore.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Host {

class FileCommit {
public:
    FileCommit() = default;
    // Removes whatever temporary files are left: nothing is replaced without Commit.
    ~FileCommit();
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;

    // Checks the target (not a link, not a folder, in a folder that exists and takes a
    // new file, not the same file as one added before) and makes its temporary file;
    // throws HostFailure naming the target. A new file gets `mode`; with keepOwnership a
    // file replaced keeps its mode, owner and group. Answers the file's number for Write.
    std::size_t Add(const std::string& path, unsigned mode, bool keepOwnership);
    // Writes and syncs the file's temporary. Throws HostFailure naming the target.
    void Write(std::size_t file, const std::string& bytes);
    // Every file must have been written. Throws HostFailure naming the target that
    // failed, after putting back the ones replaced before it.
    void Commit();
    // How many files were added; the ones from `first` on are given up, their
    // temporaries removed.
    std::size_t Count() const { return files_.size(); }
    void DropFrom(std::size_t first);

    // Completes a commit that a killed run left in the folder (or puts back what it
    // replaced, when it had not written all its records), then removes the abandoned
    // temporary files there. Does nothing for a folder that cannot be read.
    static void Tidy(const std::string& folder);
    // The same, once for this commit: a folder it tidied already, before its files were
    // added or for another file there, is not read again.
    void TidyOnce(const std::string& folder);

    // The name a temporary file of this process gets beside path, less its last six
    // characters; and whether a name in a folder is one of the host's temporary files
    // (or the old file a commit keeps under the temporary's name and "-old").
    static std::string TemporaryPrefix(const std::string& path);
    static bool IsTemporaryName(const std::string& name, int* pid = nullptr);

    // Called, when set, after each rename of a commit with the number made so far: the
    // tests stop the process there as a kill would.
    static inline void (*afterRename)(int renames) = nullptr;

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
    };
    struct Record {
        std::string path;
        int fd = -1;
    };
    void WriteRecords();
    void RemoveRecords();
    void PutBack(std::size_t failed);
    void Renamed();

    std::vector<File> files_;
    std::vector<Record> records_;
    std::set<std::string> tidied_;
    int renames_ = 0;
};

} // namespace Host
