/*
 * The handle routines are called through the table in a session's record, just as a caller holding
 * only the record would reach them. Each test gets its own session from the fixture, so the handle
 * count starts afresh. A handle is a pointer to a block pointer: it is made, locked to get at its
 * bytes, unlocked, resized and disposed of, and the tests check the error given when that order is
 * broken.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "HostFixtures.h"

namespace {

using HostTest::SessionOver;

class HandleProcsTest : public ::testing::Test {
protected:
    SessionOver s{HostTest::Pattern(4, 3, 3, 8)};
    HandleProcs& procs = *s.Record().handleProcs;
};

TEST_F(HandleProcsTest, TableBeginsWithVersionAndCountOfEightRoutines)
{
    EXPECT_EQ(procs.version, HANDLE_PROCS_VERSION);
    EXPECT_EQ(procs.routineCount, 8);
    // The members from newHandle on are read as an array of routine pointers, which relies on them
    // lying one after another with nothing between.
    HostRoutine const* routines = reinterpret_cast<HostRoutine const*>(&procs.newHandle);
    for (int i = 0; i < procs.routineCount; ++i)
        EXPECT_NE(routines[i], nullptr) << "routine " << i + 1;
}

TEST_F(HandleProcsTest, NewHandleIsZeroedAndResizesKeepingItsBytes)
{
    HostHandle h = procs.newHandle(40);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(procs.getSize(h), 40);
    char* p = procs.lockHandle(h, 1);
    ASSERT_EQ(p, *h);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(p[i], 0);
    // Four bytes include the terminating NUL, so the text can be compared as a C string after
    // growing. Cut to 2 bytes it has no terminator, and the length must be given.
    std::memcpy(p, "0\n0", 4);
    EXPECT_EQ(procs.unlockHandle(h), 0);
    EXPECT_EQ(procs.setSize(h, 100), 0);
    EXPECT_EQ(procs.getSize(h), 100);
    EXPECT_STREQ(*h, "0\n0");
    EXPECT_EQ((*h)[99], 0);
    EXPECT_EQ(procs.setSize(h, 2), 0);
    EXPECT_EQ(std::string(*h, 2), "0\n");
    EXPECT_EQ(procs.disposeHandle(h), 0);
    EXPECT_EQ(s.session->Handles().Count(), 0u);
}

TEST_F(HandleProcsTest, SizesOutsideTheLimitsGiveNoHandle)
{
    EXPECT_EQ(procs.newHandle(-1), nullptr);
    EXPECT_EQ(procs.newHandle(Host::HandleTable::kMaxHandleSize + 1), nullptr);
    HostHandle empty = procs.newHandle(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(*empty, nullptr);
    EXPECT_EQ(procs.getSize(empty), 0);
    EXPECT_EQ(procs.setSize(empty, -5), kHostMemoryFull);
}

TEST_F(HandleProcsTest, UnknownHandleAnswersAnErrorEverywhere)
{
    char* block = nullptr;
    // It has the shape of a handle but did not come from newHandle. Its size is reported as 0, the
    // same answer an empty handle gives.
    HostHandle stranger = &block;
    EXPECT_EQ(procs.disposeHandle(stranger), kHostNilHandle);
    EXPECT_EQ(procs.disposeRegularHandle(stranger), kHostNilHandle);
    EXPECT_EQ(procs.getSize(stranger), 0);
    EXPECT_EQ(procs.setSize(stranger, 10), kHostNilHandle);
    EXPECT_EQ(procs.lockHandle(stranger, 0), nullptr);
    EXPECT_EQ(procs.unlockHandle(stranger), kHostNilHandle);
    EXPECT_EQ(procs.disposeHandle(nullptr), kHostNilHandle);
}

TEST_F(HandleProcsTest, LockedHandleCannotBeResizedOrDisposed)
{
    HostHandle h = procs.newHandle(8);
    char* p = procs.lockHandle(h, 0);
    ASSERT_NE(p, nullptr);
    // A lock promises that p stays valid, so neither call may move or free the block until the
    // unlock.
    EXPECT_EQ(procs.setSize(h, 16), kHostFreeBlock);
    EXPECT_EQ(procs.disposeHandle(h), kHostFreeBlock);
    EXPECT_EQ(procs.getSize(h), 8);
    EXPECT_EQ(*h, p);
    EXPECT_EQ(procs.unlockHandle(h), 0);
    EXPECT_EQ(procs.setSize(h, 16), 0);
    EXPECT_EQ(procs.disposeHandle(h), 0);
    // Once disposed it is unknown.
    EXPECT_EQ(procs.disposeHandle(h), kHostNilHandle);
}

} // namespace
