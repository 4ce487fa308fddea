#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CSystemError.h"
#include "framework/foundation/Memory.h"
#include "platform/system/Memory.h"

namespace {

using namespace Kalvex;

// Stands in for the virtual heap: records what it was asked to give back.
class FakeVirtualHeap : public CMemoryReliever {
public:
    FakeVirtualHeap() { Install(this); }
    void MemoryNeeded(std::uint64_t size) override { requests.push_back(size); }
    std::vector<std::uint64_t> requests;
};

class Memory : public ::testing::Test {
protected:
    void TearDown() override { Native::FailNextMemoryRequests(0); }
};

int CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CSystemError& e) {
        return e.Code();
    }
    return 0;
}

// Each growing request, with the block it needs made beforehand and freed after.
struct Request {
    const char* name;
    std::uint64_t size;
    std::function<void*(std::uint64_t)> make; // what is grown (or null)
    std::function<void*(void*, std::uint64_t)> grow;
    std::function<void(void*)> release;
};

std::vector<Request> GrowingRequests()
{
    auto none = [](std::uint64_t) -> void* { return nullptr; };
    return {
        {"MemAlloc", 100, none, [](void*, std::uint64_t n) { return MemAlloc(n, false); }, MemFree},
        {"MemResize", 1 << 20, [](std::uint64_t) { return MemAlloc(8, false); },
         [](void* p, std::uint64_t n) { return MemResize(p, n); }, MemFree},
        {"PtrAlloc", 100, none, [](void*, std::uint64_t n) { return PtrAlloc(n, true); }, PtrFree},
        {"PtrResize", 1 << 20, [](std::uint64_t) { return PtrAlloc(8, false); },
         [](void* p, std::uint64_t n) { return PtrResize(p, n); }, PtrFree},
        {"HandleAlloc", 100, none, [](void*, std::uint64_t n) { return static_cast<void*>(HandleAlloc(n)); },
         [](void* h) { HandleFree(static_cast<Handle>(h)); }},
        {"HandleResize", 1 << 20, [](std::uint64_t) { return static_cast<void*>(HandleAlloc(8)); },
         [](void* h, std::uint64_t n) { return static_cast<void*>(HandleResize(static_cast<Handle>(h), n)); },
         [](void* h) { HandleFree(static_cast<Handle>(h)); }},
    };
}

TEST_F(Memory, RetryAsksTheVirtualHeapExactlyOnceWithTheRequestedSize)
{
    for (const Request& r : GrowingRequests()) {
        SCOPED_TRACE(r.name);
        FakeVirtualHeap heap;
        void* block = r.make(0);
        Native::FailNextMemoryRequests(1);
        void* result = nullptr;
        EXPECT_NO_THROW(result = r.grow(block, r.size));
        EXPECT_NE(result, nullptr);
        EXPECT_EQ(heap.requests, std::vector<std::uint64_t>{r.size});
        r.release(result);
    }
}

TEST_F(Memory, WithoutAVirtualHeapOneFailedAttemptThrows)
{
    for (const Request& r : GrowingRequests()) {
        SCOPED_TRACE(r.name);
        void* block = r.make(0);
        Native::FailNextMemoryRequests(2);
        EXPECT_EQ(CodeOf([&] { r.grow(block, r.size); }), -108);
        EXPECT_EQ(Native::PendingMemoryFailures(), 1u); // a single attempt was made
        Native::FailNextMemoryRequests(0);
        r.release(block);
    }
}

TEST_F(Memory, ASecondFailureEscapesAfterOneRetry)
{
    for (const Request& r : GrowingRequests()) {
        SCOPED_TRACE(r.name);
        FakeVirtualHeap heap;
        void* block = r.make(0);
        Native::FailNextMemoryRequests(3);
        EXPECT_EQ(CodeOf([&] { r.grow(block, r.size); }), -108);
        EXPECT_EQ(heap.requests.size(), 1u);
        EXPECT_EQ(Native::PendingMemoryFailures(), 1u);
        Native::FailNextMemoryRequests(0);
        r.release(block);
    }
}

TEST_F(Memory, ZeroSizedHeapRequestsNeverThrow)
{
    FakeVirtualHeap heap;
    Native::FailNextMemoryRequests(5);
    void* p = nullptr;
    EXPECT_NO_THROW(p = MemAlloc(0, false));
    MemFree(p);
    void* q = MemAlloc(0, true);
    MemFree(q);
    EXPECT_TRUE(heap.requests.empty());
    Native::FailNextMemoryRequests(0);
    void* r = MemAlloc(16, false);
    EXPECT_NO_THROW(r = MemResize(r, 0));
    MemFree(r);
}

TEST_F(Memory, ResizeOfNullAllocates)
{
    void* m = MemResize(nullptr, 12);
    EXPECT_NE(m, nullptr);
    MemFree(m);
    void* p = PtrResize(nullptr, 12);
    EXPECT_EQ(PtrSize(p), 12u);
    PtrFree(p);
    Handle h = HandleResize(nullptr, 12);
    EXPECT_EQ(HandleSize(h), 12u);
    HandleFree(h);
}

TEST_F(Memory, ResizeToTheCurrentSizeLeavesTheBlockAlone)
{
    void* p = PtrAlloc(24, false);
    Handle h = HandleAlloc(24);
    std::uint64_t before = Native::MemoryResizeRequests();
    EXPECT_EQ(PtrResize(p, 24), p);
    EXPECT_EQ(HandleResize(h, 24), h);
    EXPECT_EQ(Native::MemoryResizeRequests(), before);
    PtrFree(p);
    HandleFree(h);
}

TEST_F(Memory, PointerBlockThatCannotGrowInPlaceMovesWithItsContents)
{
    char* p = static_cast<char*>(PtrAlloc(8, false));
    std::memcpy(p, "01234567", 8);
    char* q = static_cast<char*>(PtrResize(p, 1 << 20));
    ASSERT_EQ(PtrSize(q), 1u << 20);
    EXPECT_EQ(std::memcmp(q, "01234567", 8), 0);
    char* r = static_cast<char*>(OSPtrResize(q, 4));
    EXPECT_EQ(PtrSize(r), 4u);
    EXPECT_EQ(std::memcmp(r, "0123", 4), 0);
    PtrFree(r);
}

TEST_F(Memory, FailedHandleResizeThrowsTheMemoryManagersCode)
{
    Handle h = HandleAlloc(8);
    HandleLock(h);
    EXPECT_EQ(CodeOf([&] { HandleResize(h, 1 << 20); }), Native::kMemoryFull);
    EXPECT_EQ(HandleSize(h), 8u);
    HandleUnlock(h);
    HandleFree(h);
}

TEST_F(Memory, NullArgumentsDoNothing)
{
    MemFree(nullptr);
    ObjFree(nullptr, 16);
    PtrFree(nullptr);
    HandleFree(nullptr);
    HandleUnlock(nullptr);
    EXPECT_EQ(HandleLock(nullptr), nullptr);
    EXPECT_EQ(HandlePtr(nullptr), nullptr);
    EXPECT_EQ(HandleFromPtr(nullptr), nullptr);
    EXPECT_EQ(PtrSize(nullptr), 0u);
    EXPECT_EQ(HandleSize(nullptr), 0u);
}

TEST_F(Memory, HandlesLockAndRecoverTheirBlock)
{
    Handle h = HandleAlloc(4);
    void* block = HandleLock(h, true);
    EXPECT_EQ(block, HandlePtr(h));
    EXPECT_EQ(HandleFromPtr(block), h);
    HandleUnlock(h);
    HandleFree(h);
}

TEST_F(Memory, MovesAreOverlapSafeInBothDirections)
{
    struct Case {
        int from, to, count;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, 5, "ababcdehij"},
        {2, 0, 5, "cdefgfghij"},
        {0, 0, 0, "abcdefghij"},
    };
    for (const Case& c : cases) {
        char text[] = "abcdefghij";
        MoveData(text + c.from, text + c.to, c.count);
        EXPECT_STREQ(text, c.expected);
        char code[] = "abcdefghij";
        MoveCode(code + c.from, code + c.to, c.count);
        EXPECT_STREQ(code, c.expected);
    }
    char untouched[] = "abc";
    MoveCode(untouched, untouched + 1, -3);
    EXPECT_STREQ(untouched, "abc");
    MoveData(nullptr, nullptr, 0);
}

TEST_F(Memory, PhysicalMemoryIsReported)
{
    EXPECT_GT(GetPhysicalRAM(), 0u);
}

} // namespace
