// The reader of the 3D layer's scene on arbitrary bytes: a scene it accepts comes back
// unchanged when its map names are kept, and when they are lengthened and then cut back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostFailure.h"
#include "host/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (Host::RenameSceneMaps(bytes, [](const std::string& name) { return name; }) != bytes)
            std::abort();
        const std::string longer = Host::RenameSceneMaps(bytes, [](const std::string& name) { return name + "-3d"; });
        const std::string back = Host::RenameSceneMaps(longer, [](const std::string& name) {
            if (name.size() < 3 || name.compare(name.size() - 3, 3, "-3d") != 0)
                std::abort();
            return name.substr(0, name.size() - 3);
        });
        if (back != bytes)
            std::abort();
    } catch (const Host::HostFailure&) {}
    return 0;
}
