#pragma once
// Which file a name leads to, told closely enough that another file put under the same
// name is not taken for it: its device and inode numbers, its size and the time its
// bytes last changed (a rename keeps all four).
#include <cstdint>
#include <optional>
#include <string>

#include "host/ByteRecords.h"

struct stat;

namespace Host {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st);

// What stands at the name in the folder (an open descriptor of it), a link itself and not
// what it leads to; nothing when nothing does. Another failure to look sets *error.
std::optional<FileIdentity> IdentityAt(int folder, const std::string& name, int* error);
std::optional<FileIdentity> IdentityAt(const std::string& path);

void PutIdentity(std::string& out, const FileIdentity& identity);
FileIdentity ReadIdentity(ByteReader& in);

// When a file was made, where its file system keeps that: no one can set it and a rename
// keeps it, so that it tells a file apart from another made to look like it (its size and
// times set, its inode number guessed from the ones the folder gave before).
struct FileBirth {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    bool operator==(const FileBirth&) const = default;
};

// The birth of what stands at the name in the folder (a link itself), or with an empty
// name of the open file `folder`; nothing when nothing stands there or its file system
// does not keep births. Another failure to look sets *error.
std::optional<FileBirth> BirthAt(int folder, const std::string& name, int* error);

void PutBirth(std::string& out, const FileBirth& birth);
FileBirth ReadBirth(ByteReader& in);

} // namespace Host
