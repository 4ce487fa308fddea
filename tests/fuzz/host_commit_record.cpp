// The reader of the journal's commit entries on arbitrary bytes: an entry it accepts
// formats back to itself (one of the earlier version to one that reads as the same), and
// names only plain names with temporaries made beside them, in folders of its own; one it
// refuses tells only folders and files of that kind too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/CommitRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Host::CommitRecordRead read = Host::ParseCommitRecord(bytes);
    const Host::CommitRecord& record = read.readable ? read.record : read.found;
    for (const Host::CommitEntry& e : record.entries)
        if (e.name.find('/') != std::string::npos || e.temporary.find('/') != std::string::npos
            || e.folder >= record.folders.size())
            std::abort();
    if (!read.readable)
        return 0;
    const std::string again = Host::FormatCommitRecord(read.record);
    // The earlier version has no checksum, the eight bytes that end the current one.
    if (again != bytes && (again.size() != bytes.size() + 8 || Host::ParseCommitRecord(again).record != read.record))
        std::abort();
    return 0;
}
