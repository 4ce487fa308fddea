#pragma once
// Files that change together or not at all. Each target is checked, and its temporary
// file made beside it, when it is added, so that a target that cannot be written is
// found before any work goes into it. The bytes then go to every temporary file, and
// only when all are written do they take their targets' places, one after another; a
// failure on the way puts back the targets already replaced. Temporary files are named
// ".NAME.marrowick-host-PID-XXXXXX"; those of processes that are gone (a killed run)
// are removed from a folder when a file is next added there.
#include <cstddef>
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
    // new file) and makes its temporary file; throws HostFailure naming the target. A
    // new file gets `mode`; with keepOwnership a file replaced keeps its mode, owner
    // and group. Answers the file's number for Write.
    std::size_t Add(const std::string& path, unsigned mode, bool keepOwnership);
    // Writes and syncs the file's temporary. Throws HostFailure naming the target.
    void Write(std::size_t file, const std::string& bytes);
    // Every file must have been written. Throws HostFailure naming the target that
    // failed, after putting back the ones replaced before it.
    void Commit();

    // The name a temporary file of this process gets beside path, less its last six
    // characters; and whether a name in a folder is one of the host's temporary files.
    static std::string TemporaryPrefix(const std::string& path);
    static bool IsTemporaryName(const std::string& name, int* pid = nullptr);

private:
    struct File {
        std::string path;
        std::string temporary;
        std::string backup; // a second name for the replaced file while the commit runs
        int fd = -1;
        bool existed = false;
        bool written = false;
        bool replaced = false;
    };
    void PutBack(std::size_t failed);

    std::vector<File> files_;
};

} // namespace Host
