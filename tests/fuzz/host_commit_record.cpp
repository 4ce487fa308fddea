// The reader of the host's commit records on arbitrary bytes: a record it accepts formats
// back to itself, and names only plain names with temporaries made beside them.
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
        if (e.name.find('/') != std::string::npos || e.temporary.find('/') != std::string::npos)
            std::abort();
    return 0;
}
