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

} // namespace Host
