// The host's state-file reader on arbitrary bytes: a file it accepts formats back to itself.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/HostFailure.h"
#include "host/HostFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::optional<std::string> slot = Host::ParseState(bytes);
        if (Host::FormatState(slot) != bytes)
            std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
