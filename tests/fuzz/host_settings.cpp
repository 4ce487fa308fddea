// The host's settings reader on arbitrary text: settings or a HostFailure naming the
// line, never a crash or a value outside its range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostFailure.h"
#include "host/HostSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Host::HostSettings s = Host::ParseSettings(text);
        if (s.maxSpace < 0 || s.bufferSpace < 0 || s.scratchVolumes.size() > Host::kMaxScratchVolumes)
            std::abort();
        if (s.version && (*s.version < 0 || *s.version > 0xFFFFFF))
            std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
