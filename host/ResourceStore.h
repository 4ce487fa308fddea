#pragma once
// The host document's resources by type, 1-based within a type. A resource handed out
// is a handle the host keeps; an added one is copied from the plug-in's handle.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/HandleTable.h"

namespace Host {

class ResourceStore {
public:
    static constexpr int kMaxPerType = 1000;
    static constexpr int kMaxTypes = 256;

    explicit ResourceStore(HandleTable& handles) : handles_(handles) {}

    std::int16_t Count(std::uint32_t type) const;
    HostHandle Get(std::uint32_t type, std::int16_t index);
    std::int16_t Delete(std::uint32_t type, std::int16_t index);
    std::int16_t Add(std::uint32_t type, HostHandle data);

    // Direct access for the sidecar file.
    using Contents = std::map<std::uint32_t, std::vector<std::string>>;
    const Contents& All() const { return resources_; }
    void Replace(const Contents& contents) { resources_ = contents; }
    void AddBytes(std::uint32_t type, const std::string& bytes) { resources_[type].push_back(bytes); }

private:
    HandleTable& handles_;
    Contents resources_;
};

} // namespace Host
