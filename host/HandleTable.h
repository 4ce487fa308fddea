#pragma once
// The host's handles: movable blocks the host allocates and tracks. A handle the table
// did not make, or a locked one where that matters, answers an error and changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "hostapi/HostTypes.h"

namespace Host {

class HandleTable {
public:
    static constexpr std::int32_t kMaxHandleSize = 256 << 20;
    static constexpr std::int64_t kMaxTotalSize = std::int64_t(1) << 30;

    HandleTable() = default;
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Null for a negative or too large size, or when memory runs out.
    HostHandle New(std::int32_t size);
    HostHandle NewWithBytes(const std::string& bytes);
    std::int16_t Dispose(HostHandle h);
    std::int32_t Size(HostHandle h) const; // 0 for an unknown handle
    std::int16_t SetSize(HostHandle h, std::int32_t size);
    char* Lock(HostHandle h); // null for an unknown handle
    std::int16_t Unlock(HostHandle h);

    bool Knows(HostHandle h) const { return blocks_.count(h) != 0; }
    bool IsLocked(HostHandle h) const;
    // The handle's bytes; empty for an unknown handle.
    std::string Bytes(HostHandle h) const;
    std::size_t Count() const { return blocks_.size(); }

private:
    struct Block {
        char* data = nullptr; // the master pointer; the handle points at it
        std::int32_t size = 0;
        bool locked = false;
    };
    std::unordered_map<HostHandle, std::unique_ptr<Block>> blocks_;
    std::int64_t total_ = 0;
};

} // namespace Host
