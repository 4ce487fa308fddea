// The host's descriptor reader on arbitrary bytes: a descriptor it accepts formats back to
// the same bytes, and so does every object's nested descriptor that reads at all.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/Descriptor.h"

namespace {

void Check(const std::string& bytes, int depth)
{
    std::optional<Host::Descriptor> d = Host::ParseDescriptor(bytes);
    if (!d)
        return;
    if (Host::FormatDescriptor(*d) != bytes || Host::FormattedSize(*d) != bytes.size())
        std::abort();
    if (depth == 0)
        return;
    for (const Host::DescriptorItem& item : d->items)
        if (item.type == Host::kDescObject)
            Check(item.payload.substr(4), depth - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Check(std::string(reinterpret_cast<const char*>(data), size), 8);
    return 0;
}
