/*
 * Exercises reading, writing, positioning and resizing of a file's data fork through an integer
 * handle. Each test gets a fresh scratch folder with a ten-byte file whose digits equal their own
 * offsets, so the bytes read show where the position stood. A fork is opened from a FileRef, used
 * and then closed; the calls share one position per handle, which reads and writes move forward.
 * The refusal cases check that a failed open hands out no handle.
 */
#include "platform/system/FileFork.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

using namespace Native;

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. After a failure the test goes on with whatever ref holds.
FileRef Ref(const std::string& path)
{
    FileRef ref;
    EXPECT_EQ(MakeRef(path, ref), 0) << path;
    return ref;
}

class NativeFork : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream is closed at the end of this statement, so all ten bytes are in the
        // file before a test opens it.
        std::ofstream(dir / "f", std::ios::binary) << "0123456789";
        file = Ref(dir / "f");
    }
    ScratchFolder dir;
    FileRef file;
};

TEST_F(NativeFork, ReadWriteLengthAndPosition)
{
    std::int32_t fork = -1;
    ASSERT_EQ(OpenFork(file, kDataFork, true, fork), 0);
    // Low 16 bits of all ones would read as -1 if a caller kept the handle in a short, and so look
    // like no fork.
    EXPECT_NE(fork & 0xFFFF, 0xFFFF);
    // Starts at 99 so that the 0 expected below proves the call wrote its result.
    std::uint64_t size = 0, at = 99;
    ASSERT_EQ(GetForkSize(fork, size), 0);
    EXPECT_EQ(size, 10u);
    ASSERT_EQ(GetForkPosition(fork, at), 0);
    EXPECT_EQ(at, 0u);

    char got[4] = {};
    ASSERT_EQ(SetForkPosition(fork, 3), 0);
    ASSERT_EQ(ReadFork(fork, got, 4, ForkCaching::kDefault), 0);
    EXPECT_EQ(std::string(got, 4), "3456");
    // The read ended at 3 + 4 = 7, so this moves to 1. "AB" then replaces the digits 1 and 2 and
    // leaves the position at 3.
    ASSERT_EQ(MoveForkPosition(fork, -6), 0);
    ASSERT_EQ(WriteFork(fork, "AB", 2, ForkCaching::kNoCache), 0);
    ASSERT_EQ(GetForkPosition(fork, at), 0);
    EXPECT_EQ(at, 3u);
    // 3 - 4 would lie before the start of the fork, which is an error and not a move to 0.
    EXPECT_EQ(MoveForkPosition(fork, -4), kErrPosition);
    ASSERT_EQ(SetForkSize(fork, 5), 0);
    ASSERT_EQ(FlushFork(fork), 0);
    ASSERT_EQ(CloseFork(fork), 0);

    std::ifstream in(dir / "f", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "0AB34");
}

TEST_F(NativeFork, ReadingPastTheEndAnswersEndOfFileWithWhatItGot)
{
    std::int32_t fork = -1;
    ASSERT_EQ(OpenFork(file, kDataFork, false, fork), 0);
    ASSERT_EQ(SetForkPosition(fork, 7), 0);
    char got[8] = {};
    std::size_t actual = 0;
    // From position 7 only three of the ten bytes are left. They are delivered together with the
    // error, so a caller has to look at the actual count too.
    EXPECT_EQ(ReadFork(fork, got, 8, ForkCaching::kCache, &actual), kErrEndOfFile);
    EXPECT_EQ(actual, 3u);
    EXPECT_EQ(std::string(got, 3), "789");
    // A position beyond the end does not grow the fork.
    ASSERT_EQ(SetForkPosition(fork, 50), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(GetForkSize(fork, size), 0);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(ReadFork(fork, got, 1, ForkCaching::kDefault, &actual), kErrEndOfFile);
    EXPECT_EQ(actual, 0u);
    // Read-only forks refuse writes.
    EXPECT_EQ(WriteFork(fork, "x", 1, ForkCaching::kDefault), kErrWritePermission);
    EXPECT_EQ(CloseFork(fork), 0);
}

TEST_F(NativeFork, OpeningRefusesWhatIsNoDataForkOfAFile)
{
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* what;
        FileRef ref;
        int fork;
        bool writable;
        int expected;
    };
    FileRef stale = file;
    // The path still leads to the file but the inode no longer matches, so the reference must
    // count as not found.
    stale.inode += 1;
    const Case cases[] = {
        {"resource fork", file, kResourceFork, false, kErrForkNotFound},
        {"folder", Ref(dir / "folder"), kDataFork, false, kErrNotAFile},
        {"folder for writing", Ref(dir / "folder"), kDataFork, true, kErrNotAFile},
        {"pipe, which must not block", Ref(dir / "pipe"), kDataFork, false, kErrNotAFile},
        {"stale reference", stale, kDataFork, false, kErrNotFound},
        {"nothing", FileRef{}, kDataFork, false, kErrNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t fork = -1;
        EXPECT_EQ(OpenFork(c.ref, c.fork, c.writable, fork), c.expected);
        // A refused open leaves the caller's handle as it was.
        EXPECT_EQ(fork, -1);
    }
}

TEST_F(NativeFork, WritingPastTheEndGrowsTheFork)
{
    std::int32_t fork = -1;
    ASSERT_EQ(OpenFork(file, kDataFork, true, fork), 0);
    // One byte written at 20 makes the size 21. The gap from 10 to 19 reads as zero bytes.
    ASSERT_EQ(SetForkPosition(fork, 20), 0);
    ASSERT_EQ(WriteFork(fork, "Z", 1, ForkCaching::kDefault), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(GetForkSize(fork, size), 0);
    EXPECT_EQ(size, 21u);
    std::vector<char> all(21);
    ASSERT_EQ(SetForkPosition(fork, 0), 0);
    ASSERT_EQ(ReadFork(fork, all.data(), all.size(), ForkCaching::kDefault), 0);
    EXPECT_EQ(all[10], '\0');
    EXPECT_EQ(all[20], 'Z');
    EXPECT_EQ(CloseFork(fork), 0);
}

} // namespace
