#include "framework/foundation/KalvexStartup.h"

#include <cstdio>
#include <sys/utsname.h>

#include "framework/foundation/CService.h"
#include "framework/foundation/CSystemError.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"

namespace Kalvex {

namespace {

constexpr int kBundleNotLoaded = -4960;

short g_resourceRefNum = -1;
std::int32_t g_hostFlavor = 0;

// The file holding 'Klvx' 0 among the open files, else the current one.
short FindResourceFile()
{
    Native::ResourceManager& manager = Native::ResourceManager::Get();
    if (const auto found = manager.GetResource(Native::FourCharCode("Klvx"), 0, true))
        return found->file;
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
    CService::DisposeAll();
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
