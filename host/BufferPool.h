#pragma once
// The host's buffers: those of the record's buffer procs and those of buffer suite 1,
// both counted against one allowance. A buffer the pool did not make answers an error
// or nothing and changes nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hostapi/HostProcs.h"

namespace Host {

class BufferPool {
public:
    explicit BufferPool(std::int64_t allowance) : allowance_(allowance < 0 ? 0 : allowance) {}
    ~BufferPool();
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // Buffer procs.
    std::int16_t Allocate(std::int32_t size, QXBuffer** buffer);
    char* Lock(QXBuffer* buffer);
    void Unlock(QXBuffer* buffer);
    void Free(QXBuffer* buffer);

    // Buffer suite: a block of the requested size, or of less down to the minimum when
    // that is all the allowance has; null when not even the minimum fits.
    char* NewBlock(std::uint32_t* requested, std::uint32_t minimum);
    void DisposeBlock(char** block); // clears the pointer
    std::uint32_t BlockSize(char* block) const;

    // What the allowance has left.
    std::int64_t Space() const { return allowance_ - used_; }
    std::int64_t Used() const { return used_; }
    std::size_t Buffers() const { return buffers_.size(); }
    std::size_t Blocks() const { return blocks_.size(); }
    int BlocksMade() const { return blocksMade_; }
    int BlocksDisposed() const { return blocksDisposed_; }

private:
    std::int64_t allowance_;
    std::int64_t used_ = 0;
    std::unordered_map<QXBuffer*, std::unique_ptr<std::vector<char>>> buffers_;
    std::unordered_map<char*, std::unique_ptr<std::vector<char>>> blocks_;
    int blocksMade_ = 0;
    int blocksDisposed_ = 0;
};

} // namespace Host
