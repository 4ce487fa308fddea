#include "framework/foundation/Memory.h"

#include <algorithm>
#include <cstring>

#include "framework/foundation/CSystemError.h"

namespace Kalvex {

namespace {
CMemoryReliever* gReliever = nullptr;

// One attempt, then, when a reliever exists and the attempt threw, one more
// after asking it for `size` bytes. The second failure is the one that escapes.
template <typename Attempt>
auto WithRetry(std::uint64_t size, Attempt attempt) -> decltype(attempt())
{
    CMemoryReliever* reliever = CMemoryReliever::Get();
    if (!reliever)
        return attempt();
    try {
        return attempt();
    } catch (const CSystemError&) {}
    reliever->MemoryNeeded(size);
    return attempt();
}

void* HeapAttempt(std::uint64_t size, bool clear)
{
    void* p = Native::HeapAllocate(size, clear);
    if (size != 0)
        RSThrowNull(p);
    return p;
}

void* HeapResizeAttempt(void* p, std::uint64_t size)
{
    void* q = Native::HeapResize(p, size);
    if (size != 0)
        RSThrowNull(q);
    return q;
}

void* NewPtrAttempt(std::uint64_t size, bool clear)
{
    void* p = Native::NewPointer(size, clear);
    RSThrowMemNull(p);
    return p;
}

// Resize in place, or move into a new block; the old block is released only
// after the copy succeeded.
void* MoveOnFailureResize(void* p, std::uint64_t size)
{
    Native::SetPointerSize(p, size);
    if (Native::MemoryError() == 0)
        return p;
    std::uint64_t old = Native::PointerSize(p);
    void* q = Native::NewPointer(size, false);
    RSThrowMemNull(q);
    MoveData(p, q, std::min(old, size));
    Native::DisposePointer(p);
    return q;
}

Handle NewHandleAttempt(std::uint64_t size)
{
    Handle h = Native::NewHandle(size);
    RSThrowMemNull(h);
    return h;
}

Handle SetHandleSizeAttempt(Handle h, std::uint64_t size)
{
    Native::SetHandleSize(h, size);
    RSThrow(Native::MemoryError());
    return h;
}
} // namespace

CMemoryReliever::~CMemoryReliever()
{
    Remove(this);
}
CMemoryReliever* CMemoryReliever::Get()
{
    return gReliever;
}
void CMemoryReliever::Install(CMemoryReliever* reliever)
{
    gReliever = reliever;
}
void CMemoryReliever::Remove(CMemoryReliever* reliever)
{
    if (gReliever == reliever)
        gReliever = nullptr;
}

void* OSMemAlloc(std::uint64_t size, bool clear)
{
    return HeapAttempt(size, clear);
}
void OSMemFree(void* p)
{
    Native::HeapFree(p);
}
void* OSMemResize(void* p, std::uint64_t size)
{
    return HeapResizeAttempt(p, size);
}

void* MemAlloc(std::uint64_t size, bool clear)
{
    if (size == 0)
        return Native::HeapAllocate(0, clear);
    return WithRetry(size, [&] { return HeapAttempt(size, clear); });
}

void MemFree(void* p)
{
    if (p)
        Native::HeapFree(p);
}

void* MemReallocate(void* p, std::uint64_t size)
{
    return MemResize(p, size);
}

void* MemResize(void* p, std::uint64_t size)
{
    if (!p)
        return MemAlloc(size, false);
    if (size == 0)
        return Native::HeapResize(p, 0);
    return WithRetry(size, [&] { return HeapResizeAttempt(p, size); });
}

void* ObjAlloc(std::uint64_t size)
{
    return MemAlloc(size, false);
}
void ObjFree(void* p, std::uint64_t)
{
    MemFree(p);
}
void* ObjReallocate(void* p, std::uint64_t, std::uint64_t newSize)
{
    return MemResize(p, newSize);
}
void* ObjResize(void* p, std::uint64_t, std::uint64_t newSize)
{
    return MemResize(p, newSize);
}

void* OSPtrAlloc(std::uint64_t size, bool clear)
{
    return NewPtrAttempt(size, clear);
}
void OSPtrFree(void* p)
{
    Native::DisposePointer(p);
}
void* OSPtrResize(void* p, std::uint64_t size)
{
    return MoveOnFailureResize(p, size);
}

void* PtrAlloc(std::uint64_t size, bool clear)
{
    return WithRetry(size, [&] { return NewPtrAttempt(size, clear); });
}

void PtrFree(void* p)
{
    if (p)
        Native::DisposePointer(p);
}

void* PtrReallocate(void* p, std::uint64_t size)
{
    return PtrResize(p, size);
}

void* PtrResize(void* p, std::uint64_t size)
{
    if (!p)
        return PtrAlloc(size, false);
    std::uint64_t old = Native::PointerSize(p);
    if (old == size)
        return p;
    if (old > size)
        return MoveOnFailureResize(p, size);
    return WithRetry(size, [&] { return MoveOnFailureResize(p, size); });
}

std::uint64_t PtrSize(const void* p)
{
    return p ? Native::PointerSize(p) : 0;
}

Handle OSHandleAlloc(std::uint64_t size)
{
    return NewHandleAttempt(size);
}
void OSHandleFree(Handle h)
{
    Native::DisposeHandle(h);
}
Handle OSHandleResize(Handle h, std::uint64_t size)
{
    return SetHandleSizeAttempt(h, size);
}

Handle HandleAlloc(std::uint64_t size)
{
    return WithRetry(size, [&] { return NewHandleAttempt(size); });
}

void HandleFree(Handle h)
{
    if (h)
        Native::DisposeHandle(h);
}

Handle HandleReallocate(Handle h, std::uint64_t size)
{
    return HandleResize(h, size);
}

Handle HandleResize(Handle h, std::uint64_t size)
{
    if (!h)
        return HandleAlloc(size);
    std::uint64_t old = Native::HandleSize(h);
    if (old == size)
        return h;
    if (old > size)
        return SetHandleSizeAttempt(h, size);
    return WithRetry(size, [&] { return SetHandleSizeAttempt(h, size); });
}

std::uint64_t HandleSize(Handle h)
{
    return h ? Native::HandleSize(h) : 0;
}

void* HandleLock(Handle h, bool)
{
    if (!h)
        return nullptr;
    Native::LockHandle(h);
    return *h;
}

void HandleUnlock(Handle h)
{
    if (h)
        Native::UnlockHandle(h);
}

void* HandlePtr(Handle h)
{
    return h ? *h : nullptr;
}

Handle HandleFromPtr(void* p)
{
    return p ? Native::RecoverHandle(p) : nullptr;
}

std::uint64_t GetPhysicalRAM()
{
    return Native::PhysicalMemorySize();
}

void MoveData(const void* source, void* destination, std::uint64_t count)
{
    if (count != 0)
        std::memmove(destination, source, count);
}

void MoveCode(const void* source, void* destination, std::int64_t count)
{
    if (count > 0)
        std::memmove(destination, source, static_cast<std::size_t>(count));
}

} // namespace Kalvex
