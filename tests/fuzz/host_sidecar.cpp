// The host's sidecar reader on arbitrary bytes: a file it accepts formats back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostFailure.h"
#include "host/HostFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        Host::SidecarContents c = Host::ParseSidecar(bytes);
        if (Host::FormatSidecar(c) != bytes)
            std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
