/*
 * Keeps lists of byte strings by type and gives them out and takes them in as handles, copying the
 * bytes both ways. Positions count from 1, and Delete drops a type along with its last resource,
 * so a type not in the map counts as 0.
 */
#include "host/ResourceStore.h"

namespace Host {

std::int16_t ResourceStore::Count(std::uint32_t type) const
{
    auto it = resources_.find(type);
    return it == resources_.end() ? 0 : std::int16_t(it->second.size());
}

HostHandle ResourceStore::Get(std::uint32_t type, std::int16_t index)
{
    auto it = resources_.find(type);
    if (it == resources_.end() || index < 1 || std::size_t(index) > it->second.size())
        return nullptr;
    // A copy the host keeps (and frees when the session ends): the stored bytes stay
    // as they were whatever the plug-in does with the handle.
    return handles_.NewWithBytes(it->second[std::size_t(index) - 1]);
}

std::int16_t ResourceStore::Delete(std::uint32_t type, std::int16_t index)
{
    auto it = resources_.find(type);
    if (it == resources_.end() || index < 1 || std::size_t(index) > it->second.size())
        return kHostParamError;
    // Later resources move down one: after index 1 of three is deleted, the old 2 answers to 1.
    it->second.erase(it->second.begin() + (index - 1));
    if (it->second.empty())
        resources_.erase(it);
    return kHostNoError;
}

std::int16_t ResourceStore::Add(std::uint32_t type, HostHandle data)
{
    if (!handles_.Knows(data))
        return kHostNilHandle;
    auto it = resources_.find(type);
    // A type already present is not held to the type limit, only to its own count below.
    if (it == resources_.end() && resources_.size() >= std::size_t(kMaxTypes))
        return kHostMemoryFull;
    if (it != resources_.end() && it->second.size() >= std::size_t(kMaxPerType))
        return kHostMemoryFull;
    resources_[type].push_back(handles_.Bytes(data));
    return kHostNoError;
}

} // namespace Host
