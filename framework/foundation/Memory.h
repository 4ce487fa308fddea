#pragma once
// The framework's raw memory: heap blocks (Mem, and Obj for object storage),
// platform pointer blocks (Ptr) and relocatable handles (Handle). The OS forms
// make one attempt; the plain forms, when the first attempt fails and a memory
// reliever (the virtual heap) is installed, ask it to give memory back and try
// once more. Failures throw CSystemError.
#include <cstdint>

#include "platform/system/Memory.h"

namespace Kalvex {

using Handle = Native::Handle;

// The component that can free memory on demand. It installs itself while it
// lives; Get() answers it or null and never creates one.
class CMemoryReliever {
public:
    virtual ~CMemoryReliever();
    // Called after an allocation of `size` bytes failed; its answer is not used.
    virtual void MemoryNeeded(std::uint64_t size) = 0;

    static CMemoryReliever* Get();
    static void Install(CMemoryReliever* reliever);
    static void Remove(CMemoryReliever* reliever);
};

void* OSMemAlloc(std::uint64_t size, bool clear);
void OSMemFree(void* p);
void* OSMemResize(void* p, std::uint64_t size);
void* MemAlloc(std::uint64_t size, bool clear);
void MemFree(void* p);
void* MemReallocate(void* p, std::uint64_t size);
void* MemResize(void* p, std::uint64_t size);

void* ObjAlloc(std::uint64_t size);
void ObjFree(void* p, std::uint64_t size);
void* ObjReallocate(void* p, std::uint64_t oldSize, std::uint64_t newSize);
void* ObjResize(void* p, std::uint64_t oldSize, std::uint64_t newSize);

void* OSPtrAlloc(std::uint64_t size, bool clear);
void OSPtrFree(void* p);
void* OSPtrResize(void* p, std::uint64_t size);
void* PtrAlloc(std::uint64_t size, bool clear);
void PtrFree(void* p);
void* PtrReallocate(void* p, std::uint64_t size);
void* PtrResize(void* p, std::uint64_t size);
std::uint64_t PtrSize(const void* p);

Handle OSHandleAlloc(std::uint64_t size);
void OSHandleFree(Handle h);
Handle OSHandleResize(Handle h, std::uint64_t size);
Handle HandleAlloc(std::uint64_t size);
void HandleFree(Handle h);
Handle HandleReallocate(Handle h, std::uint64_t size);
Handle HandleResize(Handle h, std::uint64_t size);
std::uint64_t HandleSize(Handle h);
void* HandleLock(Handle h, bool moveHigh = false);
void HandleUnlock(Handle h);
void* HandlePtr(Handle h);
Handle HandleFromPtr(void* p);

std::uint64_t GetPhysicalRAM();

// Overlap-safe byte moves; the source comes first.
void MoveData(const void* source, void* destination, std::uint64_t count);
void MoveCode(const void* source, void* destination, std::int64_t count);

} // namespace Kalvex
