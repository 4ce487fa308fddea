#pragma once
// A snapshot of an entry's attributes, and the present moment as a file time.

#include <cstdint>

namespace Kalvex {

class CVolEntry;

struct CVolEntryInfo {
    CVolEntryInfo() = default;
    explicit CVolEntryInfo(const CVolEntry& entry) { PopulateFrom(entry); }

    // The times, then every catalog field at once; fields keep their defaults when
    // the entry cannot be read.
    void PopulateFrom(const CVolEntry& entry);

    std::uint64_t createTime = 0;
    std::uint64_t modifyTime = 0;
    std::uint64_t accessTime = 0;
    bool isDirectory = false;
    std::uint64_t dataSize = 0; // 0 for a folder
    bool locked = false;
    bool invisible = true;
    unsigned int fileType = 0; // 0 for a folder
    unsigned int creator = 0;
};

// File time (seconds since 1904 in the upper 48 bits, 1/65,536 s in the lower 16);
// 0 when the clock cannot be read.
std::uint64_t CurrentFileTime();

} // namespace Kalvex
