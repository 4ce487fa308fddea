#pragma once
// Memory blocks of the stand-in platform: heap blocks, non-relocatable pointer
// blocks that remember their size, and relocatable handles (the address of a
// master pointer that holds the block's current address). Every call that can
// fail leaves its result code in MemoryError() (0 for success).
#include <cstdint>

namespace Native {

using Handle = char**;

constexpr int kMemoryFull = -108; // not enough memory
constexpr int kNullHandle = -109; // a null handle or master pointer
constexpr int kBadBlock = -111; // not a block of this memory manager

// The last result of a pointer or handle call on this thread.
int MemoryError();

// The system heap, counted by the test seam below.
void* HeapAllocate(std::uint64_t size, bool clear);
void* HeapResize(void* block, std::uint64_t size);
void HeapFree(void* block);

// Pointer blocks: null on failure; a resize happens in place or fails.
char* NewPointer(std::uint64_t size, bool clear);
void DisposePointer(void* block);
std::uint64_t PointerSize(const void* block);
void SetPointerSize(void* block, std::uint64_t size);

// Handles: the block may move on resize unless the handle is locked.
Handle NewHandle(std::uint64_t size);
void DisposeHandle(Handle handle);
std::uint64_t HandleSize(Handle handle);
void SetHandleSize(Handle handle, std::uint64_t size);
void LockHandle(Handle handle);
void UnlockHandle(Handle handle);
bool HandleIsLocked(Handle handle);
Handle RecoverHandle(const void* block);

// Installed physical memory in bytes; 0 when the system cannot tell.
std::uint64_t PhysicalMemorySize();

// Test seams: make the next `count` heap, pointer or handle requests fail as if
// memory ran out, and count the in-place resize requests made so far.
void FailNextMemoryRequests(unsigned count);
unsigned PendingMemoryFailures();
std::uint64_t MemoryResizeRequests();

} // namespace Native
