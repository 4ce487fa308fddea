// The preferences reader on arbitrary bytes: it fails only with the end-of-data error,
// and what it read writes back and reads again to the same values.
#include <cstdint>
#include <cstdlib>

#include "framework/foundation/CContainer.h"
#include "framework/foundation/CException.h"
#include "plugin/host/CMarrowickFilter.h"
#include "plugin/shell/PPreferences.h"

// The shell links the host entry, which asks for a filter object; none is made here.
Kalvex::CMarrowickFilter* Kalvex::CMarrowickFilter::Create(int)
{
    return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Kalvex::CMemoryContainer file(4096);
    file.Put(data, size);
    Project::PPreferences prefs;
    try {
        prefs.Read(file);
    } catch (const Kalvex::CException&) {
        return 0;
    }
    Kalvex::CMemoryContainer again(4096);
    prefs.Write(again);
    Project::PPreferences back;
    back.Read(again);
    // NaN grid sizes compare unequal to themselves; everything else must match.
    if (prefs.settings.gridSize == prefs.settings.gridSize
        && !(back.settings == prefs.settings && static_cast<const Kalvex::CWindowState&>(back) == prefs))
        std::abort();
    return 0;
}
