/*
 * Builds pointer blocks and handles on malloc by putting a BlockPrefix in front of the data. The
 * calls step back from the data address to that prefix, check its magic, and only then act on the
 * block. A handle adds a separately allocated MasterRecord that stays put while its block may
 * move. Results go to a per-thread error code, while the injected failures and the resize count
 * are shared by all threads.
 */
#include "platform/system/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Native {
namespace {

thread_local int gLastError = 0;
std::atomic<unsigned> gFailures{0};
std::atomic<std::uint64_t> gResizeRequests{0};

// Every block carries this prefix; its size keeps the data 16-byte aligned.
struct BlockPrefix {
    // The size last asked for, which may be less than what the allocator gave.
    std::uint64_t size;
    // Tells a pointer block from a handle's block, so that neither kind's calls accept the other.
    std::uint32_t magic;
    std::uint32_t reserved;
    struct MasterRecord* master; // the owning handle's record, or null
    void* pad;
};
static_assert(sizeof(BlockPrefix) == 32);

// A handle is the address of `block`, the first member.
struct MasterRecord {
    // Must stay the first member: MasterOf casts the handle straight back to the record.
    char* block;
    bool locked;
};

constexpr std::uint32_t kPointerMagic = 0x50747242; // "PtrB"
constexpr std::uint32_t kHandleMagic = 0x486e6442; // "HndB"
// The largest data size to which the prefix can be added without wrapping.
constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max() - sizeof(BlockPrefix);

// Takes one injected failure if any is left. A failed exchange reloads n, so threads that race
// here never take the counter below zero: with a count of 2, exactly two requests fail.
bool ConsumeFailure()
{
    unsigned n = gFailures.load();
    while (n > 0) {
        if (gFailures.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

BlockPrefix* PrefixOf(const void* block)
{
    return reinterpret_cast<BlockPrefix*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockPrefix));
}

char* DataOf(BlockPrefix* prefix)
{
    return reinterpret_cast<char*>(prefix) + sizeof(BlockPrefix);
}

// Answers the prefix, not the data; callers go through DataOf. Without clear the data are
// uninitialised.
BlockPrefix* NewBlock(std::uint64_t size, bool clear, std::uint32_t magic)
{
    if (size > kLargest || ConsumeFailure())
        return nullptr;
    void* raw = clear ? std::calloc(1, sizeof(BlockPrefix) + size) : std::malloc(sizeof(BlockPrefix) + size);
    if (!raw)
        return nullptr;
    auto* prefix = static_cast<BlockPrefix*>(raw);
    prefix->size = size;
    prefix->magic = magic;
    prefix->reserved = 0;
    prefix->master = nullptr;
    prefix->pad = nullptr;
    return prefix;
}

// The data bytes the allocation can really hold: if the allocator gave 136 bytes for a block of
// 100, that is 136 - 32 = 104.
std::uint64_t UsableSize(BlockPrefix* prefix)
{
    return malloc_usable_size(prefix) - sizeof(BlockPrefix);
}

} // namespace

int MemoryError()
{
    return gLastError;
}

void* HeapAllocate(std::uint64_t size, bool clear)
{
    // A request for zero bytes uses up no injected failure. The heap calls do not set MemoryError.
    if (size != 0 && ConsumeFailure())
        return nullptr;
    if (size > std::numeric_limits<std::size_t>::max() / 2)
        return nullptr;
    return clear ? std::calloc(size, 1) : std::malloc(size);
}

// When this answers null for a size other than 0, the old block is still valid and still the
// caller's.
void* HeapResize(void* block, std::uint64_t size)
{
    if (size != 0 && ConsumeFailure())
        return nullptr;
    if (size > std::numeric_limits<std::size_t>::max() / 2)
        return nullptr;
    return std::realloc(block, size);
}

void HeapFree(void* block)
{
    std::free(block);
}

char* NewPointer(std::uint64_t size, bool clear)
{
    BlockPrefix* prefix = NewBlock(size, clear, kPointerMagic);
    gLastError = prefix ? 0 : kMemoryFull;
    return prefix ? DataOf(prefix) : nullptr;
}

// The address must be one that NewPointer gave, since the bytes just before it are read as the
// prefix. Null is accepted and counts as success.
void DisposePointer(void* block)
{
    if (!block) {
        gLastError = 0;
        return;
    }
    BlockPrefix* prefix = PrefixOf(block);
    if (prefix->magic != kPointerMagic) {
        gLastError = kBadBlock;
        return;
    }
    prefix->magic = 0;
    std::free(prefix);
    gLastError = 0;
}

std::uint64_t PointerSize(const void* block)
{
    if (!block || PrefixOf(block)->magic != kPointerMagic) {
        gLastError = kBadBlock;
        return 0;
    }
    gLastError = 0;
    return PrefixOf(block)->size;
}

void SetPointerSize(void* block, std::uint64_t size)
{
    // Counted before the checks, so refused requests count too.
    ++gResizeRequests;
    if (!block || PrefixOf(block)->magic != kPointerMagic) {
        gLastError = kBadBlock;
        return;
    }
    // Shrinking changes only the recorded size and returns no memory, so a block cut from 100 to
    // 40 bytes can grow back to 100. A request too large for the slack fails without using up an
    // injected failure.
    BlockPrefix* prefix = PrefixOf(block);
    // A pointer block never moves: it grows only into the slack of its allocation.
    if ((size > prefix->size && size > UsableSize(prefix)) || ConsumeFailure()) {
        gLastError = kMemoryFull;
        return;
    }
    prefix->size = size;
    gLastError = 0;
}

Handle NewHandle(std::uint64_t size)
{
    auto* master = static_cast<MasterRecord*>(std::malloc(sizeof(MasterRecord)));
    BlockPrefix* prefix = master ? NewBlock(size, false, kHandleMagic) : nullptr;
    if (!prefix) {
        // Reached when either allocation failed; the record may be null here, which free accepts.
        std::free(master);
        gLastError = kMemoryFull;
        return nullptr;
    }
    prefix->master = master;
    master->block = DataOf(prefix);
    master->locked = false;
    gLastError = 0;
    return &master->block;
}

namespace {
// Checks the link both ways: the handle leads to a block, and the block's prefix must name the
// same record. The record itself is read first, so the handle must not have been disposed of.
MasterRecord* MasterOf(Handle handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto* master = reinterpret_cast<MasterRecord*>(handle);
    BlockPrefix* prefix = PrefixOf(master->block);
    return prefix->magic == kHandleMagic && prefix->master == master ? master : nullptr;
}
} // namespace

// Frees the block and then the record, so the handle itself is dangling afterwards.
void DisposeHandle(Handle handle)
{
    MasterRecord* master = MasterOf(handle);
    if (!master) {
        gLastError = kNullHandle;
        return;
    }
    BlockPrefix* prefix = PrefixOf(master->block);
    prefix->magic = 0;
    std::free(prefix);
    master->block = nullptr;
    std::free(master);
    gLastError = 0;
}

std::uint64_t HandleSize(Handle handle)
{
    MasterRecord* master = MasterOf(handle);
    if (!master) {
        gLastError = kNullHandle;
        return 0;
    }
    gLastError = 0;
    return PrefixOf(master->block)->size;
}

void SetHandleSize(Handle handle, std::uint64_t size)
{
    ++gResizeRequests;
    MasterRecord* master = MasterOf(handle);
    if (!master) {
        gLastError = kNullHandle;
        return;
    }
    BlockPrefix* prefix = PrefixOf(master->block);
    if (ConsumeFailure() || size > kLargest) {
        gLastError = kMemoryFull;
        return;
    }
    // This comes before the lock test because a locked block may still change size where it
    // stands.
    if (size <= prefix->size || size <= UsableSize(prefix)) {
        prefix->size = size;
        gLastError = 0;
        return;
    }
    if (master->locked) {
        gLastError = kMemoryFull; // a locked block cannot move
        return;
    }
    // realloc carries the prefix along, so the magic and master stay right and only the size and
    // the record's address need updating. The handle stays valid, but addresses read from it
    // earlier do not. On failure the old block is untouched.
    auto* moved = static_cast<BlockPrefix*>(std::realloc(prefix, sizeof(BlockPrefix) + size));
    if (!moved) {
        gLastError = kMemoryFull;
        return;
    }
    moved->size = size;
    master->block = DataOf(moved);
    gLastError = 0;
}

// The lock is a flag, not a count: one UnlockHandle undoes any number of locks.
void LockHandle(Handle handle)
{
    MasterRecord* master = MasterOf(handle);
    gLastError = master ? 0 : kNullHandle;
    if (master)
        master->locked = true;
}

void UnlockHandle(Handle handle)
{
    MasterRecord* master = MasterOf(handle);
    gLastError = master ? 0 : kNullHandle;
    if (master)
        master->locked = false;
}

// Answers false for a bad handle and leaves MemoryError as it was.
bool HandleIsLocked(Handle handle)
{
    MasterRecord* master = MasterOf(handle);
    return master && master->locked;
}

// Takes the start of a handle's data, not an address inside it, and finds the handle through the
// prefix.
Handle RecoverHandle(const void* block)
{
    if (!block) {
        gLastError = kNullHandle;
        return nullptr;
    }
    BlockPrefix* prefix = PrefixOf(block);
    if (prefix->magic != kHandleMagic || !prefix->master || prefix->master->block != block) {
        gLastError = kBadBlock;
        return nullptr;
    }
    gLastError = 0;
    return &prefix->master->block;
}

std::uint64_t PhysicalMemorySize()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot give.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

void FailNextMemoryRequests(unsigned count)
{
    // Replaces the count still pending; 0 cancels it.
    gFailures = count;
}
unsigned PendingMemoryFailures()
{
    return gFailures;
}
std::uint64_t MemoryResizeRequests()
{
    return gResizeRequests;
}

} // namespace Native
