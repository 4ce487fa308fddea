#pragma once
// A file written under a temporary name beside the file it is to replace, which takes
// that file's place only when committed: readers never see half a file, and a failed
// write leaves the old file as it was. The temporary is made new under a unique name
// (never an existing file, never through a link), ".NAME.replacing-PID-XXXXXX", and is
// its owner's alone, held by a lock while the owner keeps it; a later replacement in
// the same folder removes the temporaries nobody holds any more (a killed process's),
// and puts back an old file a killed commit had renamed aside before its target took
// the new one.
// Once finished it has the mode a new file gets under the umask or, when asked to keep
// them, the mode of the file it replaces (and, where the user may give them, its owner
// and group).
#include <cstddef>
#include <string>
#include <vector>

namespace Native {

class ReplacementFile {
public:
    enum class Mode { kNew, kKeptFromReplaced };
    // Throws std::system_error naming the path when the temporary cannot be made.
    explicit ReplacementFile(std::string path, Mode mode = Mode::kNew);
    // Removes the temporary unless it was committed; never the target.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Each throws std::system_error naming the target on failure.
    void Write(const void* bytes, std::size_t count);
    // Puts the temporary's bytes on the disk and gives it its final mode; nothing can be
    // written afterwards. Several replacements can be finished before any is committed.
    void Finish();
    // Finishes when that is not done yet, then renames the temporary over the target.
    void Commit();
    // Finishes every file, then renames each over its target in turn. When a rename
    // fails, the targets replaced before it are put back as they were (each old file is
    // renamed aside meanwhile, which works wherever the rename over it does) and the
    // failure is thrown: all of them change, or none. Sets of several files take their
    // names one set at a time in a folder, among the user's processes (those that share
    // the private temporary folder): a set waits while another is renamed there, and
    // when that lasts kLockWaitSeconds it fails (EBUSY) as a failed rename does. The lock
    // records the set while it is renamed, so that the next replacement in the folder
    // completes (or, when it was being put back, puts back) a set whose process was killed.
    static void CommitTogether(const std::vector<ReplacementFile*>& files);

    // Renames take milliseconds: a set held up longer is stopped or hung.
    static constexpr int kLockWaitSeconds = 5;
    // Called, when set, after each rename of a commit with the number made so far, and
    // when another process is renaming a set in a folder of this one, before it waits:
    // the tests hold the process there.
    static inline void (*afterRename)(int renames) = nullptr;
    static inline void (*beforeLockWait)(const std::string& folder) = nullptr;

private:
    std::string path_;
    std::string temporary_;
    Mode mode_;
    int fd_ = -1; // open, and so holding the temporary's lock, until committed
    bool finished_ = false;
    bool committed_ = false;
};

} // namespace Native
