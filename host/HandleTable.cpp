/*
 * Hands out handles that are the addresses of master pointers inside heap blocks the table owns,
 * and finds a block again by looking the handle up in one map. A call that is given a handle does
 * that lookup before it touches memory, so a null or unknown one is never dereferenced. New and
 * SetSize hold total_, the sum of the live sizes, within its limit, and the locked flag bars
 * resizing and disposal until Unlock.
 */
#include "host/HandleTable.h"

#include <cstdlib>
#include <cstring>

namespace Host {

// A Block holds its bytes by a raw pointer, so its unique_ptr would free the record but not them.
// Locked blocks go too.
HandleTable::~HandleTable()
{
    for (auto& entry : blocks_)
        std::free(entry.second->data);
}

HostHandle HandleTable::New(std::int32_t size)
{
    if (size < 0 || size > kMaxHandleSize || total_ + size > kMaxTotalSize)
        return nullptr;
    auto block = std::make_unique<Block>();
    // One byte at least, so that an empty handle still has a master pointer.
    block->data = static_cast<char*>(std::calloc(std::size_t(size) + 1, 1));
    if (!block->data)
        return nullptr;
    block->size = size;
    // This is the address of a field in the heap Block, so it stays the same when the map rehashes
    // or SetSize moves the bytes.
    HostHandle h = &block->data;
    total_ += size;
    blocks_.emplace(h, std::move(block));
    return h;
}

HostHandle HandleTable::NewWithBytes(const std::string& bytes)
{
    if (bytes.size() > std::size_t(kMaxHandleSize))
        return nullptr;
    HostHandle h = New(std::int32_t(bytes.size()));
    if (h && !bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::int16_t HandleTable::Dispose(HostHandle h)
{
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return kHostNilHandle;
    if (it->second->locked)
        return kHostFreeBlock;
    total_ -= it->second->size;
    std::free(it->second->data);
    blocks_.erase(it);
    return kHostNoError;
}

std::int32_t HandleTable::Size(HostHandle h) const
{
    auto it = blocks_.find(h);
    return it == blocks_.end() ? 0 : it->second->size;
}

std::int16_t HandleTable::SetSize(HostHandle h, std::int32_t size)
{
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return kHostNilHandle;
    Block& b = *it->second;
    // realloc may move the bytes, and the caller of Lock still holds a pointer to them.
    if (b.locked)
        return kHostFreeBlock;
    if (size < 0 || size > kMaxHandleSize || total_ - b.size + size > kMaxTotalSize)
        return kHostMemoryFull;
    char* grown = static_cast<char*>(std::realloc(b.data, std::size_t(size) + 1));
    // A failed realloc leaves the old bytes in place, so the block and total_ still agree.
    if (!grown)
        return kHostMemoryFull;
    // Growing from 4 to 10 clears bytes 4 to 10, the spare one at the end included.
    if (size > b.size)
        std::memset(grown + b.size, 0, std::size_t(size - b.size) + 1);
    total_ += size - b.size;
    b.data = grown;
    b.size = size;
    return kHostNoError;
}

char* HandleTable::Lock(HostHandle h)
{
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return nullptr;
    // A flag, not a count: one Unlock undoes several Locks.
    it->second->locked = true;
    return it->second->data;
}

std::int16_t HandleTable::Unlock(HostHandle h)
{
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return kHostNilHandle;
    it->second->locked = false;
    return kHostNoError;
}

bool HandleTable::IsLocked(HostHandle h) const
{
    auto it = blocks_.find(h);
    return it != blocks_.end() && it->second->locked;
}

std::string HandleTable::Bytes(HostHandle h) const
{
    auto it = blocks_.find(h);
    if (it == blocks_.end())
        return {};
    return std::string(it->second->data, std::size_t(it->second->size));
}

} // namespace Host
