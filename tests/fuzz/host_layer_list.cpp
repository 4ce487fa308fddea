// The reader of an image's 3D layer list on arbitrary bytes: a list it accepts formats back
// to itself, and names only files beside the image.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostFailure.h"
#include "host/HostFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const Host::LayerList list = Host::ParseLayerList(bytes);
        if (Host::FormatLayerList(list) != bytes)
            std::abort();
        for (const Host::LayerFile& f : list.files)
            if (f.name.find('/') != std::string::npos || f.name.empty())
                std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
