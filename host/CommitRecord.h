#pragma once
// The record a commit writes into each folder it changes, every one of the same name
// ".marrowick-host-commit-XXXXXX": the commit's folders, and for the record's own folder
// each file the commit replaces or removes, with the temporary beside it that holds the
// new bytes and the file that stood there when the commit began, each by its identity
// and, where the file system keeps it, its birth.
// A later run completes or undoes a killed commit from its records, and acts only on
// files that are still the ones the record names.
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

struct CommitEntry {
    std::string name;
    std::string temporary;
    // The commit removes the file: its temporary, left empty, only holds the names.
    bool remove = false;
    FileIdentity made;
    std::optional<FileBirth> madeBorn;
    std::optional<FileIdentity> old;
    std::optional<FileBirth> oldBorn;
    bool operator==(const CommitEntry&) const = default;
};

struct CommitRecord {
    std::vector<std::string> folders; // absolute; one of them the record's own
    std::vector<CommitEntry> entries;
    bool operator==(const CommitRecord&) const = default;
};

std::string FormatCommitRecord(const CommitRecord& record);

struct CommitRecordRead {
    enum Kind {
        kRecord,
        // Empty or cut short: its run died writing its records, before any rename.
        kUnfinished,
        // Not a record this build can act on; why says what is wrong with it.
        kForeign,
    };
    Kind kind = kForeign;
    CommitRecord record;
    std::string why;
};

// Every name must be one the host's own naming makes: a plain name, and a temporary
// made beside it. Never throws.
CommitRecordRead ParseCommitRecord(const std::string& bytes);

} // namespace Host
