#include "framework/foundation/KalvexStartup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/utsname.h>
#include <system_error>
#include <vector>

#include "framework/foundation/CService.h"
#include "framework/foundation/CSystemError.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/ApplicationDelegate.h"

namespace Kalvex {

namespace {

constexpr int kBundleNotLoaded = -4960;

short g_resourceRefNum = -1;
short g_bundleFile = -1; // the bundle's resource file when we opened it
std::int32_t g_hostFlavor = 0;

// A plug-in bundle carries its resource file in Resources/: the first ".rsrc" by name.
short OpenBundleResourceFile()
{
    const std::string folder = Native::CodeBundleResourcesPath();
    if (folder.empty())
        return -1;
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".rsrc" && it->is_regular_file(error))
            found.push_back(it->path().string());
    if (found.empty())
        return -1;
    std::sort(found.begin(), found.end());
    return Native::ResourceManager::Get().OpenFile(found.front());
}

// The file holding 'Klvx' 0 among the open files (the bundle's, opened when none is
// open), else the current one.
short FindResourceFile()
{
    Native::ResourceManager& manager = Native::ResourceManager::Get();
    if (const auto found = manager.GetResource(Native::FourCharCode("Klvx"), 0, true))
        return found->file;
    if (g_bundleFile <= 0) {
        g_bundleFile = OpenBundleResourceFile();
        if (g_bundleFile > 0)
            if (const auto found = manager.GetResource(Native::FourCharCode("Klvx"), 0, true))
                return found->file;
    }
    return manager.CurrentFile();
}

// The host's flavour; the platform keeps none, so it is never known.
bool ReadHostFlavor(std::int32_t&)
{
    return false;
}

} // namespace

void KalvexInitialize()
{
    if (g_resourceRefNum == -1)
        g_resourceRefNum = FindResourceFile();
    RecordMainThread();
    LumoRegisterClasses();
}

void KalvexDispose()
{
    g_resourceRefNum = -1;
    if (g_bundleFile > 0)
        Native::ResourceManager::Get().CloseFile(g_bundleFile);
    g_bundleFile = -1;
    CService::DisposeAll();
    // The host has taken what it was handed from there (the 3D layer) by now.
    Native::ReleaseRunFolders();
}

short GetResourceRefNum()
{
    if (g_resourceRefNum == -1)
        g_resourceRefNum = FindResourceFile();
    return g_resourceRefNum;
}

void ClearResourceRefNum()
{
    g_resourceRefNum = -1;
}

unsigned int KalvexVersion()
{
    return 0x0100000F;
}
unsigned int KalvexVersionNumber()
{
    return KalvexVersion();
}
unsigned int KalvexVersionMajor()
{
    return KalvexVersion() >> 24;
}
unsigned int KalvexVersionMinor()
{
    return (KalvexVersion() >> 16) & 0xFF;
}
unsigned int KalvexVersionBuild()
{
    return KalvexVersion() & 0xFFFF;
}
const char* KalvexVersionStr()
{
    return "1.0.15";
}

bool HostIsCarbon()
{
    if (g_hostFlavor == 0 && !ReadHostFlavor(g_hostFlavor))
        return false;
    return g_hostFlavor == 2;
}

bool GAquaGraphite()
{
    return false;
}

unsigned int GSystemVersion()
{
    static const unsigned int version = [] {
        unsigned int major = 0, minor = 0, patch = 0;
        struct utsname name {};
        if (::uname(&name) == 0)
            std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
        const auto cap = [](unsigned int v) { return v > 255 ? 255u : v; };
        return (cap(major) << 16) | (cap(minor) << 8) | cap(patch);
    }();
    return version;
}

int LoadFrameworkBundle(const std::string&, CBundleRef& bundle)
{
    bundle = nullptr;
    return kBundleNotLoaded;
}

CBundleRef LoadPrivateFrameworkBundle(const std::string&)
{
    return nullptr;
}

void* GetCoreFoundationBundle()
{
    static CBundleRef bundle = nullptr;
    if (!bundle) {
        const int error = LoadFrameworkBundle("CoreFoundation.framework", bundle);
        if (error)
            RSThrow(error);
    }
    return bundle;
}

void* GetApplicationServicesBundle()
{
    static CBundleRef bundle = nullptr;
    if (!bundle) {
        const int error = LoadFrameworkBundle("ApplicationServices.framework", bundle);
        if (error)
            RSThrow(error);
    }
    return bundle;
}

} // namespace Kalvex
