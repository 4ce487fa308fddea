/*
 * Exercises the Native pointer and handle blocks through their return values and the status that
 * MemoryError() gives after a call. The tests allocate a block, resize it, then compare size,
 * contents and status. Each status check directly follows the call it judges, because the next
 * request may replace it.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/system/Memory.h"

namespace {

using namespace Native;

class NativeMemory : public ::testing::Test {
protected:
    // Failures still pending from a test that stopped early would otherwise hit the next test's
    // allocations.
    void TearDown() override { FailNextMemoryRequests(0); }
};

TEST_F(NativeMemory, PointerBlockKeepsItsSizeAndShrinksInPlace)
{
    char* p = NewPointer(40, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PointerSize(p), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(p[i], 0);
    SetPointerSize(p, 10);
    EXPECT_EQ(MemoryError(), 0);
    EXPECT_EQ(PointerSize(p), 10u);
    DisposePointer(p);
}

TEST_F(NativeMemory, PointerBlockRefusesToGrowBeyondItsAllocation)
{
    char* p = NewPointer(16, false);
    std::uint64_t before = PointerSize(p);
    SetPointerSize(p, 1 << 20);
    EXPECT_EQ(MemoryError(), kMemoryFull);
    EXPECT_EQ(PointerSize(p), before);
    DisposePointer(p);
}

TEST_F(NativeMemory, UnlockedHandleMovesToGrowAndKeepsItsContents)
{
    Handle h = NewHandle(8);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcdefgh", 8);
    SetHandleSize(h, 1 << 16);
    ASSERT_EQ(MemoryError(), 0);
    EXPECT_EQ(HandleSize(h), 1u << 16);
    EXPECT_EQ(std::memcmp(*h, "abcdefgh", 8), 0);
    // The block may have moved while growing from 8 to 65536 bytes, so *h is read afresh; its
    // current address must still lead back to the same handle.
    EXPECT_EQ(RecoverHandle(*h), h);
    DisposeHandle(h);
}

TEST_F(NativeMemory, LockedHandleDoesNotMove)
{
    Handle h = NewHandle(8);
    LockHandle(h);
    char* block = *h;
    SetHandleSize(h, 1 << 16);
    EXPECT_EQ(MemoryError(), kMemoryFull);
    EXPECT_EQ(*h, block);
    EXPECT_EQ(HandleSize(h), 8u);
    UnlockHandle(h);
    SetHandleSize(h, 1 << 16);
    EXPECT_EQ(MemoryError(), 0);
    DisposeHandle(h);
}

TEST_F(NativeMemory, InjectedFailuresAreConsumedOnePerRequest)
{
    FailNextMemoryRequests(2);
    EXPECT_EQ(NewPointer(8, false), nullptr);
    EXPECT_EQ(MemoryError(), kMemoryFull);
    EXPECT_EQ(NewHandle(8), nullptr);
    // Pointer and handle requests draw on one count: 2, then 1, then 0, so the third request
    // succeeds.
    EXPECT_EQ(PendingMemoryFailures(), 0u);
    char* p = NewPointer(8, false);
    EXPECT_NE(p, nullptr);
    DisposePointer(p);
}

TEST_F(NativeMemory, NullHandleCallsReportAnError)
{
    EXPECT_EQ(HandleSize(nullptr), 0u);
    EXPECT_EQ(MemoryError(), kNullHandle);
    EXPECT_EQ(RecoverHandle(nullptr), nullptr);
}

TEST_F(NativeMemory, PhysicalMemoryIsKnown)
{
    EXPECT_GT(PhysicalMemorySize(), 0u);
}

} // namespace
