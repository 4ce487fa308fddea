/*
 * Holds the single host access pointer that the whole program shares; TheHost throws where Get
 * would return null.
 */
#include "core/exchange/HostAccess.h"

#include <stdexcept>

namespace Tavolin {

namespace {

HostAccess* gHostAccess = nullptr;

} // namespace

HostAccess* HostAccess::Get()
{
    return gHostAccess;
}

// Passing the returned pointer back in restores the earlier access.
HostAccess* HostAccess::Install(HostAccess* access)
{
    HostAccess* const previous = gHostAccess;
    gHostAccess = access;
    return previous;
}

HostAccess& TheHost()
{
    if (gHostAccess == nullptr)
        throw std::logic_error("no host access installed");
    return *gHostAccess;
}

} // namespace Tavolin
