#pragma once
// A file written under a temporary name beside the file it is to replace, which takes
// that file's place only when committed: readers never see half a file, and a failed
// write leaves the old file as it was. The temporary is made new under a unique name
// (never an existing file, never through a link) and is its owner's alone until it is
// finished; it then gets the mode a new file gets under the process's umask.
#include <cstddef>
#include <string>

namespace Native {

class ReplacementFile {
public:
    // Throws std::system_error naming the path when the temporary cannot be made.
    explicit ReplacementFile(std::string path);
    // Removes the temporary unless it was committed; never the target.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Each throws std::system_error naming the target on failure.
    void Write(const void* bytes, std::size_t count);
    // Closes the temporary and gives it its final mode; several replacements can be
    // finished before any of them is committed.
    void Finish();
    // Finishes when that is not done yet, then renames the temporary over the target.
    void Commit();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool finished_ = false;
    bool committed_ = false;
};

} // namespace Native
