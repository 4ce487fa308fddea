/*
 * Hands out zero-filled buffers and blocks from one shared budget, with used_ as the running
 * total. Each is a heap vector kept in a map under the address of its first byte, so a pointer the
 * pool does not know is found missing rather than followed. Every release must take off exactly
 * what was added.
 */
#include "host/BufferPool.h"

#include <new>

namespace Host {

BufferPool::~BufferPool() = default;

std::int16_t BufferPool::Allocate(std::int32_t size, QXBuffer** buffer)
{
    if (!buffer)
        return kHostParamError;
    *buffer = nullptr;
    if (size < 0)
        return kHostParamError;
    if (size > Space())
        return kHostMemoryFull;
    try {
        // One byte at least, so that every buffer has an address of its own.
        auto bytes = std::make_unique<std::vector<char>>(std::size_t(size) + 1, 0);
        // The handle is the data address itself; moving the unique_ptr into the map leaves the
        // vector's storage where it is.
        auto* id = reinterpret_cast<QXBuffer*>(bytes->data());
        buffers_.emplace(id, std::move(bytes));
        used_ += size;
        *buffer = id;
    } catch (const std::bad_alloc&) {
        return kHostMemoryFull;
    }
    return kHostNoError;
}

char* BufferPool::Lock(QXBuffer* buffer)
{
    auto it = buffers_.find(buffer);
    return it == buffers_.end() ? nullptr : it->second->data();
}

// Nothing to undo: Lock keeps no count and the bytes never move.
void BufferPool::Unlock(QXBuffer*) {}

void BufferPool::Free(QXBuffer* buffer)
{
    auto it = buffers_.find(buffer);
    if (it == buffers_.end())
        return;
    // The extra byte was never charged: a request for 100 holds 101 and gives back 100.
    used_ -= std::int64_t(it->second->size()) - 1;
    buffers_.erase(it);
}

char* BufferPool::NewBlock(std::uint32_t* requested, std::uint32_t minimum)
{
    if (!requested || *requested < minimum)
        return nullptr;
    std::int64_t size = *requested;
    // A request may be cut down to what is left: 1000 wanted, minimum 200 and 500 free gives 500,
    // written back to the caller. With 100 free it fails and the request stays unchanged.
    if (size > Space())
        size = Space();
    if (size < std::int64_t(minimum) || size <= 0)
        return nullptr;
    try {
        auto bytes = std::make_unique<std::vector<char>>(std::size_t(size), 0);
        char* block = bytes->data();
        blocks_.emplace(block, std::move(bytes));
        used_ += size;
        ++blocksMade_;
        *requested = std::uint32_t(size);
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void BufferPool::DisposeBlock(char** block)
{
    if (!block)
        return;
    auto it = blocks_.find(*block);
    if (it == blocks_.end())
        return;
    used_ -= std::int64_t(it->second->size());
    blocks_.erase(it);
    ++blocksDisposed_;
    *block = nullptr;
}

std::uint32_t BufferPool::BlockSize(char* block) const
{
    auto it = blocks_.find(block);
    return it == blocks_.end() ? 0 : std::uint32_t(it->second->size());
}

} // namespace Host
