#pragma once
// Framework start-up and shut-down, the framework's resource file and version, the
// main-thread test, and the few operating-system queries the framework makes.

#include <string>

#include "framework/foundation/MainThread.h"

namespace Kalvex {

// Finds the framework's resource file (the one holding 'Klvx' 0, else the current
// file), records the calling thread as the main thread and registers the layout
// builders. Calling it again only records the thread and registers again.
void KalvexInitialize();
// Forgets the resource file, disposes every service and removes the process's
// temporary items.
void KalvexDispose();

// The framework's resource file, looked up when none is known and then kept.
short GetResourceRefNum();
void ClearResourceRefNum();

unsigned int KalvexVersion();
unsigned int KalvexVersionNumber();
unsigned int KalvexVersionMajor();
unsigned int KalvexVersionMinor();
unsigned int KalvexVersionBuild();
const char* KalvexVersionStr();

constexpr bool UIMacClassic()
{
    return false;
}
constexpr bool UIMacAqua()
{
    return true;
}
constexpr bool UIWinClassic()
{
    return false;
}
constexpr bool UIWinXP()
{
    return false;
}

// Whether the host process is of the flavour 2; a flavour that cannot be read counts
// as not, and is asked again next time.
bool HostIsCarbon();
// Whether the desktop's theme is the graphite appearance; not cached.
bool GAquaGraphite();
// The operating system's version as major << 16 | minor << 8 | patch (each capped at
// 255), read once.
unsigned int GSystemVersion();

// The system framework bundles. This platform has none: loading fails with -4960,
// and the getters throw that as a CSystemError.
using CBundleRef = void*;
void* GetCoreFoundationBundle();
void* GetApplicationServicesBundle();
int LoadFrameworkBundle(const std::string& name, CBundleRef& bundle);
CBundleRef LoadPrivateFrameworkBundle(const std::string& name);

} // namespace Kalvex
