#pragma once
// A commit's entry in the journal, a file of its own in the user's private folder, which
// no one else can write: the commit's folders, each by its real path and its device and
// inode numbers, and every file it sets aside or places there, with the temporary beside
// it that holds the new bytes and the file that stood there when the commit began, each
// as it was seen (identity, owner and, where the file system keeps it, birth); and
// whether the commit goes forward or is being undone. A later run completes or undoes a
// killed commit from its entry alone, and acts only on files that are still the ones
// the entry names. The entry ends with a checksum over its bytes (the undo flag, turned
// in place, counted as unset), so that one damaged since it was written is told from a
// whole one; an entry of the earlier version, which has none, is read as before.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/FileIdentity.h"

namespace Host {

// The host's temporaries are ".NAME" kCommitMarker "PID-XXXXXX"; the old file a commit
// sets aside keeps its temporary's name with kOldSuffix.
inline constexpr const char* kCommitMarker = ".marrowick-host-";
inline constexpr const char* kOldSuffix = "-old";

// A file as a look at its name found it: another file put there since differs in one of
// these, or in its owner, which no one but root can give away.
struct FileSeen {
    FileIdentity identity;
    std::uint32_t owner = 0;
    std::optional<FileBirth> born;
    bool operator==(const FileSeen&) const = default;
};

struct CommitFolder {
    std::string path; // absolute, as realpath gave it when the commit began
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const CommitFolder&) const = default;
};

struct CommitEntry {
    std::uint32_t folder = 0; // its place in the record's folders
    std::string name;
    std::string temporary;
    // The commit removes the file: its temporary, left empty, holds nothing.
    bool remove = false;
    FileSeen made;
    std::optional<FileSeen> old;
    bool operator==(const CommitEntry&) const = default;
};

struct CommitRecord {
    bool undo = false;
    std::vector<CommitFolder> folders;
    std::vector<CommitEntry> entries;
    bool operator==(const CommitRecord&) const = default;
};

// Where the undo flag stands in a formatted record: a commit that gives up turns its
// record with a write of one byte.
inline constexpr std::size_t kUndoFlagAt = 12;

std::string FormatCommitRecord(const CommitRecord& record);

struct CommitRecordRead {
    // Whether it is a record this build can act on; why says what is wrong when not.
    bool readable = false;
    // Of a version later than this build writes: a newer build's.
    bool newer = false;
    CommitRecord record;
    std::string why;
    // Of one that is not: the folders and files read before what is wrong with it, so
    // that what its commit may have left is kept.
    CommitRecord found;
};

// Every name must be one the host's own naming makes: a plain name, and a temporary
// made beside it. Never throws.
CommitRecordRead ParseCommitRecord(const std::string& bytes);

} // namespace Host
