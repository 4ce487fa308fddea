/*
 * Stores resources in a session and reads them back by type and index, through the record's
 * resource procs and again through the acquired suite. The fixture copies the four routines of the
 * chosen route into function pointers, so the test bodies don't know which one they exercise.
 * Handles come from the same record's handle procs, since add refuses those made elsewhere. The
 * last test covers the suite's own bookkeeping, where a release needs an earlier acquire.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "HostFixtures.h"

namespace {

using HostTest::SessionOver;

constexpr std::uint32_t kTvln = HOST_FOURCC('T', 'v', 'l', 'n');
constexpr std::uint32_t kOther = HOST_FOURCC('A', 'b', 'c', 'd');

// The size leaves out a terminator, so an empty text gives a handle of zero bytes. The caller owns
// the result.
HostHandle HandleWith(FilterRecord& r, const std::string& text)
{
    HostHandle h = r.handleProcs->newHandle(std::int32_t(text.size()));
    std::memcpy(*h, text.data(), text.size());
    return h;
}

std::string Text(FilterRecord& r, HostHandle h)
{
    return std::string(*h, std::size_t(r.handleProcs->getSize(h)));
}

// The record's procs and suite 3 answer alike; each case runs on both.
class ResourceRoutesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // True takes the suite, false the record. A failed ASSERT here ends the set-up, and
        // GoogleTest then skips the test body, so no null pointer is called.
        if (GetParam()) {
            auto* suite = HostTest::Acquire<ResourceSuite3>(s.Record(), kResourceSuiteName, 3);
            ASSERT_NE(suite, nullptr);
            EXPECT_EQ(suite->routineCount, 4);
            count = suite->count, get = suite->get, remove = suite->remove, add = suite->add;
        } else {
            ResourceProcs& p = *s.Record().resourceProcs;
            EXPECT_EQ(p.routineCount, 4);
            count = p.count, get = p.get, remove = p.remove, add = p.add;
        }
    }
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    std::int16_t (*count)(std::uint32_t) = nullptr;
    HostHandle (*get)(std::uint32_t, std::int16_t) = nullptr;
    std::int16_t (*remove)(std::uint32_t, std::int16_t) = nullptr;
    std::int16_t (*add)(std::uint32_t, HostHandle) = nullptr;
};

TEST_P(ResourceRoutesTest, ResourcesAreCountedAndFetchedByTypeFromOne)
{
    FilterRecord& r = s.Record();
    EXPECT_EQ(count(kTvln), 0);
    EXPECT_EQ(add(kTvln, HandleWith(r, "first")), 0);
    EXPECT_EQ(add(kTvln, HandleWith(r, "")), 0);
    EXPECT_EQ(add(kOther, HandleWith(r, "other")), 0);
    EXPECT_EQ(count(kTvln), 2);
    EXPECT_EQ(count(kOther), 1);
    EXPECT_EQ(Text(r, get(kTvln, 1)), "first");
    // An empty resource still has a handle, unlike an index out of range, which gives null.
    EXPECT_EQ(Text(r, get(kTvln, 2)), "");
    EXPECT_EQ(get(kTvln, 0), nullptr);
    EXPECT_EQ(get(kTvln, 3), nullptr);
    EXPECT_EQ(get(kTvln, -1), nullptr);
    EXPECT_EQ(remove(kTvln, 1), 0);
    EXPECT_EQ(count(kTvln), 1);
    // Removing the first moves the later ones of its type down: the empty resource, until now 2,
    // answers to 1, and index 2 is refused below.
    EXPECT_EQ(Text(r, get(kTvln, 1)), "");
    EXPECT_EQ(remove(kTvln, 2), kHostParamError);
    EXPECT_EQ(remove(kOther, 0), kHostParamError);
}

TEST_P(ResourceRoutesTest, AddedBytesAreCopiedAndHandedOutCopiesDoNotChangeThem)
{
    FilterRecord& r = s.Record();
    HostHandle mine = HandleWith(r, "planes");
    EXPECT_EQ(add(kTvln, mine), 0);
    // Disposed before the resource is read, so the bytes found later can't be those of this
    // handle.
    EXPECT_EQ(r.handleProcs->disposeHandle(mine), 0);
    HostHandle got = get(kTvln, 1);
    (*got)[0] = 'P';
    EXPECT_EQ(Text(r, get(kTvln, 1)), "planes");
}

TEST_P(ResourceRoutesTest, AddingAHandleTheHostDidNotMakeIsRefused)
{
    // Its address has the shape of a handle but did not come from newHandle, so add must tell the
    // two apart.
    char* block = nullptr;
    EXPECT_EQ(add(kTvln, &block), kHostNilHandle);
    EXPECT_EQ(add(kTvln, nullptr), kHostNilHandle);
    EXPECT_EQ(count(kTvln), 0);
}

INSTANTIATE_TEST_SUITE_P(RecordAndSuite, ResourceRoutesTest, ::testing::Bool());

TEST(ResourceSuite, IsAcquiredAndReleasedByNameAndVersionAndCounted)
{
    SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    HostBasic& basic = *s.Record().basicSuite;
    EXPECT_EQ(basic.version, HOST_BASIC_VERSION);
    EXPECT_EQ(basic.routineCount, 2);
    // Not null at first, so the failed acquire must itself clear it.
    const void* suite = reinterpret_cast<const void*>(1);
    EXPECT_NE(basic.acquireSuite(kResourceSuiteName, 2, &suite), 0);
    EXPECT_EQ(suite, nullptr);
    EXPECT_NE(basic.acquireSuite("Marrowick Unknown Suite", 1, &suite), 0);
    EXPECT_NE(basic.releaseSuite(kResourceSuiteName, 3), 0) << "nothing acquired yet";
    EXPECT_EQ(basic.acquireSuite(kResourceSuiteName, 3, &suite), 0);
    EXPECT_NE(suite, nullptr);
    EXPECT_EQ(basic.releaseSuite(kResourceSuiteName, 3), 0);
    EXPECT_NE(basic.releaseSuite(kResourceSuiteName, 3), 0) << "released twice";
    EXPECT_EQ(s.session->Acquisitions(kResourceSuiteName, 3), 1);
    // Of the three releases tried for this version only the one that matched an acquire counts.
    EXPECT_EQ(s.session->Releases(kResourceSuiteName, 3), 1);
}

} // namespace
