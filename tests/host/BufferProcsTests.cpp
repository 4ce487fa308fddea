/*
 * Checks the two ways a filter gets memory from the host, the record's buffer procs and the
 * acquired buffer suite, which draw on one allowance, set to 1000 bytes here. What either hands
 * out lowers the space the other can use, and giving it back restores that space. The remaining
 * tests follow the slvs setting from its text to a list of numbers and on to the bytes of a
 * property handle.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostFixtures.h"
#include "host/HostFailure.h"
#include "host/HostSettings.h"

namespace {

using HostTest::SessionOver;

Host::HostSettings Allowance(std::int32_t bytes)
{
    Host::HostSettings s;
    s.maxSpace = bytes;
    return s;
}

// Declaration order matters: procs and suite are initialised from the record of s, so s must come
// first. GoogleTest builds a new fixture for each test, which gives each one the full allowance.
class BufferProcsTest : public ::testing::Test {
protected:
    SessionOver s{HostTest::Pattern(4, 3, 3, 8), false, nullptr, nullptr, "picture.png", Allowance(1000)};
    BufferProcs& procs = *s.Record().bufferProcs;
    const BufferSuite1* suite = HostTest::Acquire<BufferSuite1>(s.Record(), kBufferSuiteName, 1);
};

TEST_F(BufferProcsTest, TablesBeginWithVersionAndCount)
{
    EXPECT_EQ(procs.version, BUFFER_PROCS_VERSION);
    EXPECT_EQ(procs.routineCount, 5);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->routineCount, BUFFER_SUITE_COUNT);
    EXPECT_EQ(HostTest::Acquire<BufferSuite1>(s.Record(), kBufferSuiteName, 2), nullptr);
}

TEST_F(BufferProcsTest, ProcsAndSuiteShareTheAllowance)
{
    QXBuffer* b = nullptr;
    ASSERT_EQ(procs.allocate(600, &b), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(procs.lock(b, 1), nullptr);
    EXPECT_EQ(procs.space(), 400);
    // Starts non-null, so the null seen after the refusal must have been written by allocate. With
    // 600 of 1000 bytes taken, 401 is one too many.
    QXBuffer* refused = reinterpret_cast<QXBuffer*>(&b);
    EXPECT_EQ(procs.allocate(401, &refused), -108);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(procs.allocate(-1, &refused), -50);

    // The suite lowers a request towards its minimum when the allowance is short.
    std::uint32_t requested = 500;
    // The 400 bytes left are fewer than the 500 asked for but above the minimum of 300, so the
    // block gets all 400 and requested is rewritten to match.
    char* block = suite->newBuffer(&requested, 300);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(requested, 400u);
    EXPECT_EQ(suite->getSize(block), 400u);
    EXPECT_EQ(suite->getSpace(), 0u);
    requested = 10;
    EXPECT_EQ(suite->newBuffer(&requested, 1), nullptr);
    requested = 10;
    EXPECT_EQ(suite->newBuffer(&requested, 20), nullptr); // a minimum above the request

    suite->disposeBuffer(&block);
    EXPECT_EQ(block, nullptr);
    procs.free(b);
    EXPECT_EQ(procs.space(), 1000);
    // Two allocations succeeded but the count is 1: the buffer from procs is not part of it, nor
    // are the refused requests.
    EXPECT_EQ(s.session->Buffers().BlocksMade(), 1);
    EXPECT_EQ(s.session->Buffers().BlocksDisposed(), 1);
}

TEST_F(BufferProcsTest, BuffersTheHostDidNotMakeChangeNothing)
{
    char stranger[8] = {};
    QXBuffer* foreign = reinterpret_cast<QXBuffer*>(stranger);
    EXPECT_EQ(procs.lock(foreign, 0), nullptr);
    procs.free(foreign);
    procs.unlock(foreign);
    char* block = stranger;
    // The pointer is set to null only when the block was really disposed of, so here it must keep
    // its value.
    suite->disposeBuffer(&block);
    EXPECT_EQ(block, stranger);
    EXPECT_EQ(suite->getSize(stranger), 0u);
    EXPECT_EQ(procs.space(), 1000);
}

TEST(ScratchVolumeSettings, ListsAndMistakes)
{
    Host::HostSettings s = Host::ParseSettings("slvs = 1, -2 ,3\n");
    EXPECT_TRUE(s.hasScratchVolumes);
    EXPECT_EQ(s.scratchVolumes, (std::vector<std::int32_t>{1, -2, 3}));
    // An empty list still counts as given, unlike a missing slvs line; the flag keeps the two
    // apart.
    s = Host::ParseSettings("slvs =\n");
    EXPECT_TRUE(s.hasScratchVolumes);
    EXPECT_TRUE(s.scratchVolumes.empty());
    EXPECT_FALSE(Host::ParseSettings("TSiz = 3\n").hasScratchVolumes);
    for (const char* bad : {"slvs = 1,,2\n", "slvs = one\n", "slvs = 99999999999\n"})
        EXPECT_THROW(Host::ParseSettings(bad), Host::HostFailure) << bad;
    // The numbers 0 to 64 make 65 entries, more than a list may have.
    std::string many = "slvs = 0";
    for (int i = 1; i <= 64; ++i)
        many += "," + std::to_string(i);
    EXPECT_THROW(Host::ParseSettings(many + "\n"), Host::HostFailure);
}

TEST(ScratchVolumeProperty, BigEndianNumbersOrNoneWithoutTheSetting)
{
    SessionOver plain{HostTest::Pattern(2, 2, 3, 8)};
    HostHandle h = nullptr;
    std::intptr_t v = 0;
    PropertyProcs& p = *plain.Record().propertyProcs;
    EXPECT_NE(p.getProperty(kMarrowickSignature, kPropScratchVolumes, 0, &v, &h), 0);
    EXPECT_EQ(h, nullptr);

    SessionOver named{HostTest::Pattern(2, 2, 3, 8),        false, nullptr, nullptr, "picture.png",
                      Host::ParseSettings("slvs = 1, -2\n")};
    PropertyProcs& q = *named.Record().propertyProcs;
    ASSERT_EQ(q.getProperty(kMarrowickSignature, kPropScratchVolumes, 0, &v, &h), 0);
    ASSERT_NE(h, nullptr);
    // The explicit length 8 is needed because the expected bytes contain zeros, at which a plain C
    // string would end. Each number takes four bytes, highest first, and -2 is FF FF FF FE.
    EXPECT_EQ(named.session->Handles().Bytes(h), std::string("\x00\x00\x00\x01\xFF\xFF\xFF\xFE", 8));
}

} // namespace
