// The reader of the journal's commit entries on arbitrary bytes: an entry it accepts
// formats back to itself, and names only plain names with temporaries made beside them,
// in folders of its own.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/CommitRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Host::CommitRecordRead read = Host::ParseCommitRecord(bytes);
    if (read.kind != Host::CommitRecordRead::kRecord)
        return 0;
    if (Host::FormatCommitRecord(read.record) != bytes)
        std::abort();
    for (const Host::CommitEntry& e : read.record.entries)
        if (e.name.find('/') != std::string::npos || e.temporary.find('/') != std::string::npos
            || e.folder >= read.record.folders.size())
            std::abort();
    return 0;
}
