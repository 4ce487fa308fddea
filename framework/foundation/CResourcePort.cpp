#include "framework/foundation/CResourcePort.h"

#include <cstring>
#include <string_view>

#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexStartup.h"
#include "platform/resources/ResourceManager.h"

namespace Kalvex {

namespace {

Native::ResourceManager& Manager()
{
    return Native::ResourceManager::Get();
}

// Keeps the current resource file across a request, also when it throws.
class PortScope {
public:
    explicit PortScope(short port) : saved_(CResourcePort::PreparePort(port)) {}
    ~PortScope() { CResourcePort::RestorePort(saved_); }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;

private:
    short saved_;
};

bool CopyInto(CBlock& data, const std::optional<Native::ResourceData>& found)
{
    if (!found) {
        data.BaseFree();
        return false;
    }
    data.BaseAlloc(found->bytes.size(), false);
    if (!found->bytes.empty())
        std::memcpy(data.GetData(), found->bytes.data(), found->bytes.size());
    return true;
}

constexpr std::size_t kMaxNameLength = 254; // a length byte and the characters

} // namespace

short CResourcePort::PreparePort(short port)
{
    if (port == -1)
        return -1;
    const short saved = Manager().CurrentFile();
    Manager().UseFile(port);
    return saved;
}

void CResourcePort::RestorePort(short saved)
{
    if (saved != -1)
        Manager().UseFile(saved);
}

unsigned int CResourcePort::TypeCount() const
{
    PortScope scope(port_);
    return unsigned(Manager().CountTypes(chain_));
}

unsigned int CResourcePort::ResourceCount(unsigned int type) const
{
    PortScope scope(port_);
    return unsigned(Manager().CountResources(type, chain_));
}

unsigned int CResourcePort::GetType(unsigned int index) const
{
    PortScope scope(port_);
    return Manager().IndexedType(std::size_t(index) + 1, chain_);
}

bool CResourcePort::GetByID(CBlock& data, unsigned int type, short id, bool) const
{
    if (CResourceDataProvider::Instance().GetIconByID(data, type, id))
        return true;
    PortScope scope(port_);
    return CopyInto(data, Manager().GetResource(type, id, chain_));
}

bool CResourcePort::GetByName(CBlock& data, unsigned int type, const char* name, bool) const
{
    if (CResourceDataProvider::Instance().GetIconByName(data, type, name ? name : ""))
        return true;
    PortScope scope(port_);
    const std::string_view text = name ? std::string_view(name) : std::string_view();
    // The resource manager takes names of at most 254 characters; longer ones name nothing.
    if (text.size() > kMaxNameLength)
        return CopyInto(data, std::nullopt);
    return CopyInto(data, Manager().GetNamedResource(type, text, chain_));
}

bool CResourcePort::GetByIndex(CBlock& data, unsigned int type, unsigned int index, bool) const
{
    PortScope scope(port_);
    return CopyInto(data, Manager().GetIndexedResource(type, std::size_t(index) + 1, chain_));
}

short GetDefaultResourcePort()
{
    return -1;
}
short GetCurrentResourcePort()
{
    return Manager().CurrentFile();
}
short GetSystemResourcePort()
{
    return 0;
}
short GetProcessResourcePort()
{
    return GetResourceRefNum();
}
short GetModuleResourcePort()
{
    return GetResourceRefNum();
}

} // namespace Kalvex
