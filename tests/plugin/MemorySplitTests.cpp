/*
 * Drives the memory handling of the filter and the plug-in base, and compares the record's fields,
 * the virtual heap's maximum and the installed block allocator with expected values. A test fills
 * the script and the record first, because the split and the heap set-up read them during the
 * dispatch. Prepare divides the record's maximum space, the heap set-up takes over the buffer
 * part, and an allocator over the host's buffer suite can then supply the tile blocks. Heap and
 * allocator are shared by the whole process, so the tests that set them up also take them down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "PluginFixture.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualHeap.h"
#include "plugin/host/CBufferSuiteAllocator.h"

using namespace PluginTest;

namespace {

constexpr std::int64_t MiB = 1 << 20;
// The cast comes before the shift so that products such as 8 * GiB are computed in 64 bits; in a
// 32-bit int they would overflow.
constexpr std::int64_t GiB = std::int64_t(1) << 30;

class MemorySplit : public PluginFixture {
protected:
    // The order matters. The framework stops while the allocator is still installed, so that
    // blocks the heap holds can go back through it. The allocator goes next, because deleting it
    // releases the host's buffer suite, and the base class destroys the host last.
    void TearDown() override
    {
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    // Runs prepare on a new filter and keeps the answer in result without checking it, so that a
    // test can expect a failure. The new object is built before the assignment deletes an old one;
    // a test that calls this twice therefore resets filter in between.
    TestFilter& Prepared()
    {
        filter = std::make_unique<TestFilter>();
        result = filter->DispatchPrepare(&Record(), &Session().DataSlot());
        return *filter;
    }
    std::uint64_t HeapMaximum() { return Kalvex::CVirtualHeap::Get(true)->GetVirtualMaximum(); }

    std::unique_ptr<TestFilter> filter;
    // Starts at a value that neither a successful prepare (0) nor a refused one (1) gives.
    short result = -1;
};

// One row of the split table: what the host and the script offer, then the record as the heap
// set-up finds it, the heap's maximum, and the record after prepare. In the rows seenMax is the
// buffer share plus the plug-in share. With host buffers on, finalMax is seenMax minus seenBuffer,
// for example 513 MiB - 512 MiB = 1 MiB.
struct SplitCase {
    const char* name;
    std::int64_t total; // the record's maximum space, as 32 bits
    bool shellSplit;
    std::uint64_t physical;
    bool hostBuffers;
    std::int64_t seenMax, seenBuffer; // before the heap is set up
    std::uint64_t heapMaximum;
    std::int64_t finalMax, finalBuffer;
};

// Lets the test framework print a failing row by its name instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const SplitCase& c)
{
    return os << c.name;
}

// Traced for 1 GiB with the shell's split: half, 512 MiB, is the buffer share and 1 MiB the
// plug-in share, so the record first shows 513 MiB. The heap takes the 512 MiB, which leaves 1 MiB
// and a buffer space of 0. The heap's maximum does not fall below 32 MiB, which is why 500000
// bytes still give 32 MiB.
const SplitCase kSplitCases[] = {
    // Below 1048578 bytes the minimum is half the total.
    {"OneMillionBytes", 1000000, true, 8 * GiB, true, 1000000, 500000, 32 * MiB, 500000, 0},
    {"OneGibOnEightGib", GiB, true, 8 * GiB, true, 512 * MiB + MiB, 512 * MiB, 512 * MiB, MiB, 0},
    {"TwoGib", 2 * GiB, true, 8 * GiB, true, GiB + MiB, GiB, GiB, MiB, 0},
    {"BaseSplitHalves", 100 * MiB, false, 8 * GiB, true, 100 * MiB, 50 * MiB, 50 * MiB, 50 * MiB, 0},
    {"WithoutHostBuffersTheRecordKeepsTheSplit", GiB, true, 8 * GiB, false, 512 * MiB + MiB, 512 * MiB, 512 * MiB,
     512 * MiB + MiB, 512 * MiB},
    {"FourGibMachine", 2 * GiB, true, 4 * GiB, true, GiB + MiB, GiB, GiB, MiB, 0},
    {"SixteenGibMachine", 2 * GiB, true, 16 * GiB, true, GiB + MiB, GiB, GiB, MiB, 0},
    {"SmallMachine", GiB, true, 48 * MiB, true, 512 * MiB + MiB, 512 * MiB, 32 * MiB, MiB, 0},
    // The shell's plug-in share (1 MiB) is raised to the minimum of a small total.
    {"TinyTotal", 1000, true, 8 * GiB, true, 1000, 500, 32 * MiB, 500, 0},
};

class SplitTable : public MemorySplit, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTable, RecordAndHeapMaximum)
{
    const SplitCase& c = GetParam();
    // The script has to be filled before the dispatch, since ConfigureMemory and PhysicalMemory
    // read it from inside prepare.
    TheScript().shellSplit = c.shellSplit;
    TheScript().physicalMemory = c.physical;
    // 2 GiB does not fit a signed 32-bit field. Going through the unsigned type keeps the bit
    // pattern, so the record holds a negative number that reads as 2147483648 again once it is
    // taken as unsigned.
    Record().maxSpace = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.total));
    filter = std::make_unique<TestFilter>();
    // Must come before the dispatch, because the heap set-up inside prepare decides whether to
    // install the host's allocator.
    filter->SetUsesHostBufferSuite(c.hostBuffers);
    ASSERT_EQ(filter->DispatchPrepare(&Record(), &Session().DataSlot()), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(TheScript().seenMaxSpace), static_cast<std::uint32_t>(c.seenMax));
    EXPECT_EQ(TheScript().seenBufferSpace, c.seenBuffer);
    EXPECT_EQ(HeapMaximum(), c.heapMaximum);
    EXPECT_EQ(Record().maxSpace, c.finalMax);
    EXPECT_EQ(Record().bufferSpace, c.finalBuffer);
    EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator() != nullptr, c.hostBuffers);
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Memory, SplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeapCase {
    const char* name;
    std::uint64_t physical;
    std::int32_t bufferSpace;
    std::uint64_t maximum;
};

// Without prepare there is no split, and the heap's maximum follows the record's buffer space as
// it stands. The rows also show the other limits: half the physical memory (4 GiB gives 2 GiB), at
// most 3 GiB (16 GiB would give 8), and at least 32 MiB. A negative buffer space does not lower
// the maximum.
TEST_F(MemorySplit, StartWithoutPrepareTakesTheHostsBufferSpace)
{
    const HeapCase table[] = {
        {"FourGibOneGib", std::uint64_t(4 * GiB), std::int32_t(GiB), std::uint64_t(GiB)},
        {"NegativeBufferSpace", std::uint64_t(16 * GiB), -1, std::uint64_t(3 * GiB)},
        {"NegativeOnFourGib", std::uint64_t(4 * GiB), -5, std::uint64_t(2 * GiB)},
        {"SmallBufferSpace", std::uint64_t(8 * GiB), 1000, std::uint64_t(32 * MiB)},
        {"TinyMachine", std::uint64_t(10 * MiB), std::int32_t(GiB), std::uint64_t(32 * MiB)},
    };
    for (const HeapCase& c : table) {
        TheScript().physicalMemory = c.physical;
        Record().bufferSpace = c.bufferSpace;
        filter = std::make_unique<TestFilter>();
        ASSERT_EQ(filter->DispatchStart(&Record(), &Session().DataSlot()), 0) << c.name;
        EXPECT_EQ(HeapMaximum(), c.maximum) << c.name;
        // Filter and framework both go before the next row, so that each row sets up a heap of its
        // own.
        filter.reset();
        Kalvex::KalvexDispose();
    }
}

TEST_F(MemorySplit, ASecondSetUpChangesNothing)
{
    TheScript().shellSplit = true;
    Record().maxSpace = std::int32_t(GiB);
    TestFilter& f = Prepared();
    ASSERT_EQ(result, 0);
    Kalvex::CVirtualAllocator* allocator = Kalvex::CVirtualBlock::GetAllocator();
    const std::uint64_t maximum = HeapMaximum();
    ASSERT_NE(allocator, nullptr);
    EXPECT_TRUE(f.IsVirtualHeapConfigured());
    // These values would give a maximum of 32 MiB if the heap were set up afresh, as half of 48
    // MiB is below the minimum. The 512 MiB from prepare staying in place therefore shows that the
    // second set-up was skipped.
    TheScript().physicalMemory = 48 * MiB;
    Record().bufferSpace = std::int32_t(64 * MiB);
    ASSERT_EQ(f.DispatchStart(&Record(), &Session().DataSlot()), 0);
    EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), allocator);
    EXPECT_EQ(HeapMaximum(), maximum);
    EXPECT_EQ(Session().Acquisitions(kBufferSuiteName, 1), 1);
    EXPECT_EQ(TheScript().heapSetUps, 2); // asked again, and it did nothing
}

// The inner braces end the block's life inside the test, so that both the taking and the giving
// back can be counted. Usage is compared with its level after prepare rather than with zero.
TEST_F(MemorySplit, TileBlocksComeFromTheHostsBufferSuite)
{
    Prepared();
    ASSERT_NE(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    const std::int64_t before = Session().Buffers().Used();
    {
        Kalvex::CVirtualBlock block(2); // 1024 bytes
        EXPECT_EQ(Session().Buffers().BlocksMade(), 1);
        EXPECT_EQ(Session().Buffers().Used() - before, 1024);
        EXPECT_EQ(Session().Buffers().BlockSize(reinterpret_cast<char*>(block.GetData())), 1024u);
    }
    EXPECT_EQ(Session().Buffers().BlocksDisposed(), 1);
    EXPECT_EQ(Session().Buffers().Used(), before);
}

// Installing null deletes the allocator in place, and its destructor gives the suite back. The
// counts before the call show that prepare itself keeps the suite acquired.
TEST_F(MemorySplit, TheAllocatorReleasesTheBufferSuiteWhenDeleted)
{
    Prepared();
    EXPECT_EQ(Session().Acquisitions(kBufferSuiteName, 1), 1);
    EXPECT_EQ(Session().Releases(kBufferSuiteName, 1), 0);
    Kalvex::CVirtualBlock::SetAllocator(nullptr);
    EXPECT_EQ(Session().Releases(kBufferSuiteName, 1), 1);
}

TEST_F(MemorySplit, TheEntryReleasesTheBufferSuiteAfterTheHeapGaveItsBlocksBack)
{
    // These calls go through the plug-in's entry, so the filter comes from the factory and not
    // from the fixture's filter member. The block has to be deleted before the last call, which
    // removes the allocator that the block's memory came from.
    ASSERT_EQ(Call(2), 0);
    ASSERT_EQ(Call(3), 0);
    auto* block = new Kalvex::CVirtualBlock(0);
    // The heap's blocks die at shut-down; this one stands for them.
    delete block;
    ASSERT_EQ(Call(5), 0);
    EXPECT_EQ(Session().Releases(kBufferSuiteName, 1), 1);
    EXPECT_EQ(Session().Buffers().Blocks(), 0u);
    EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
}

TEST_F(MemorySplit, AFilterObjectTakesItsHostBuffersAlongWhenItGoesOutsideTheEntry)
{
    Prepared();
    ASSERT_NE(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    // The heap keeps a block of the host's buffers on its free list.
    Kalvex::CVirtualHeap* heap = Kalvex::CVirtualHeap::Get(true);
    // Acquiring, allocating and releasing a tile leaves its block with the heap, on the free list
    // for the same size index 2. Deleting the filter must return that block before the buffer
    // suite is released.
    Kalvex::CVirtualTile* tile = heap->AcquireTile(2, 0, 1);
    heap->AllocateTileBlock(tile);
    heap->ReleaseTile(tile);
    ASSERT_NE(heap->GetFreeBlocks(2), nullptr);
    ASSERT_EQ(Session().Buffers().Blocks(), 1u);
    filter.reset();
    EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    EXPECT_EQ(Session().Buffers().Blocks(), 0u);
    EXPECT_EQ(Session().Releases(kBufferSuiteName, 1), 1);
    // The next session's object installs its own allocator; nothing of the ended
    // session is touched (the sanitizers see any use of it).
    MakeSession(settings_);
    Prepared();
    ASSERT_EQ(result, 0);
    EXPECT_NE(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    EXPECT_EQ(Session().Acquisitions(kBufferSuiteName, 1), 1);
    // One block in the new session's count shows that the memory comes from the new host. The
    // block dies at the end of the body, before TearDown removes the allocator.
    Kalvex::CVirtualBlock block(2);
    EXPECT_EQ(Session().Buffers().Blocks(), 1u);
}

// A host that refuses the suite does not make prepare fail; the heap merely gets no allocator.
// Unlike the case with host buffers switched off, the record's buffer space still ends at 0.
TEST_F(MemorySplit, WithoutABufferSuiteTheHeapUsesTheProcessHeap)
{
    HostBasic none = Session().Basic();
    none.acquireSuite = [](const char*, std::int32_t, const void** suite) -> std::int32_t {
        *suite = nullptr;
        return -50;
    };
    Record().basicSuite = &none;
    Prepared();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
    EXPECT_EQ(Record().bufferSpace, 0);
}

// The refusal comes from ConfigureMemory. Prepare answers 1 after a single alert, and the heap
// set-up is not reached.
TEST_F(MemorySplit, ARefusedSplitIsTheNotEnoughMemoryAlert)
{
    TheScript().refuseSplit = true;
    Prepared();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].message,
              "$$$/Kalvex/MarrowickPlugin/Error/NotEnoughMemory=This plugin requires more memory than the host can "
              "currently supply.");
    EXPECT_EQ(TheScript().heapSetUps, 0);
}

// The suite writes the size it really got back into the request: 16 where 64 was asked. The
// allocator must notice this, answer null and dispose of the short buffer, or the buffer would be
// lost.
TEST(BufferSuiteAllocator, ABufferSmallerThanAskedIsRefused)
{
    // Static, because the suite's routines are plain function pointers; the lambdas cannot
    // capture, but they can use statics.
    static int disposed = 0;
    static char block[64];
    BufferSuite1 suite{1,
                       4,
                       [](std::uint32_t* requested, std::uint32_t) -> char* {
                           *requested = 16; // less than the minimum
                           return block;
                       },
                       [](char** b) {
                           ++disposed;
                           *b = nullptr;
                       },
                       nullptr,
                       nullptr};
    HostBasic basic{1, 2,
                    [](const char*, std::int32_t, const void** out) -> std::int32_t {
                        *out = nullptr;
                        return 0;
                    },
                    [](const char*, std::int32_t) -> std::int32_t { return 0; }};
    static const BufferSuite1* offered = nullptr;
    offered = &suite;
    basic.acquireSuite = [](const char*, std::int32_t, const void** out) -> std::int32_t {
        *out = offered;
        return 0;
    };
    Kalvex::CBufferSuiteAllocator allocator(&basic);
    ASSERT_TRUE(allocator.AcquireSuite());
    EXPECT_EQ(allocator.AllocateBlock(64), nullptr);
    EXPECT_EQ(disposed, 1);
}

// The plug-in base without a record: half the memory, between 32 MiB and 1 GiB.
class BasePlugin : public Kalvex::CMarrowickPlugin {
public:
    explicit BasePlugin(std::uint64_t physical) : CMarrowickPlugin(0u), physical_(physical) {}
    std::uint64_t PhysicalMemory() const override { return physical_; }

private:
    std::uint64_t physical_;
};

// Shows the rule in numbers: 16 GiB halves to 8 and is cut to 1 GiB, 48 MiB halves to 24 and is
// raised to 32 MiB. An odd size of 104857601 bytes halves to 52428800.5 and gives 52428801. The
// plug-in's scope closes before the framework is stopped, so each row starts with a new heap.
TEST(PluginHeap, HalfThePhysicalMemoryBetweenThirtyTwoMibAndOneGib)
{
    const struct {
        std::uint64_t physical, maximum;
    } table[] = {
        {std::uint64_t(16 * GiB), std::uint64_t(GiB)},
        {std::uint64_t(48 * MiB), std::uint64_t(32 * MiB)},
        {std::uint64_t(1 * GiB), std::uint64_t(512 * MiB)},
        {std::uint64_t(100 * MiB) + 1, std::uint64_t(50 * MiB) + 1}, // the half rounded away from zero
    };
    for (const auto& row : table) {
        {
            BasePlugin plugin(row.physical);
            plugin.ConfigureVirtualHeap();
            EXPECT_EQ(Kalvex::CVirtualHeap::Get(true)->GetVirtualMaximum(), row.maximum) << row.physical;
            EXPECT_EQ(Kalvex::CVirtualBlock::GetAllocator(), nullptr);
        }
        Kalvex::KalvexDispose();
    }
}

} // namespace
