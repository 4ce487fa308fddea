#include "core/images/RowPool.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Tavolin;

namespace {

// How often each row was worked, and whether any range broke the grain.
struct Tally {
    explicit Tally(int rows) : counts(static_cast<std::size_t>(rows)) {}
    void Work(int first, int end, int grain)
    {
        if (first < 0 || end > static_cast<int>(counts.size()) || end <= first || end - first > grain)
            bad = true;
        for (int r = first; r < end; ++r)
            ++counts[static_cast<std::size_t>(r)];
    }
    bool EachOnce() const
    {
        for (auto const& c : counts)
            if (c != 1)
                return false;
        return !bad;
    }
    std::vector<std::atomic<int>> counts;
    std::atomic<bool> bad{false};
};

// The threads of this process, as the system lists them.
int ProcessThreads()
{
    int n = 0;
    for ([[maybe_unused]] auto const& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

} // namespace

TEST(RowPool, EveryRowIsWorkedExactlyOnceInRangesOfAtMostTheGrain)
{
    struct Case {
        int rows, grain;
    };
    for (Case c : {Case{1, 4}, Case{3, 4}, Case{4, 4}, Case{5, 4}, Case{257, 4}, Case{1000, 7}, Case{64, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows by " << c.grain);
        Tally tally(c.rows);
        RowPool::ForEachRange(c.rows, c.grain, [&](int first, int end) { tally.Work(first, end, c.grain); });
        EXPECT_TRUE(tally.EachOnce());
    }
    bool called = false;
    RowPool::ForEachRange(0, 4, [&](int, int) { called = true; });
    EXPECT_FALSE(called);
}

TEST(RowPool, AFailureIsPassedOnAfterTheStartedRangesEnd)
{
    std::atomic<int> running{0};
    EXPECT_THROW(RowPool::ForEachRange(400, 2,
                                       [&](int first, int end) {
                                           ++running;
                                           std::this_thread::sleep_for(std::chrono::microseconds(50));
                                           --running;
                                           // Ranges need not start on a multiple of the grain
                                           // (a thread may take half of another's rows).
                                           if (first <= 40 && 40 < end)
                                               throw std::runtime_error("row");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
    // The pool still works afterwards.
    Tally tally(300);
    RowPool::ForEachRange(300, 3, [&](int first, int end) { tally.Work(first, end, 3); });
    EXPECT_TRUE(tally.EachOnce());
}

// The range holding row 0 waits until every other row is done: the threads
// that finish their own rows first must take the rest of its thread's rows.
// (A deadline turns a pool that left them waiting into a failure, not a hang.)
TEST(RowPool, RowsBehindARangeThatWaitsAreTakenByTheOtherThreads)
{
    if (RowPool::Helpers() == 0)
        GTEST_SKIP() << "one core: no threads";
    for (int grain : {1, 3, 32}) {
        SCOPED_TRACE(::testing::Message() << "grain " << grain);
        int const rows = 2000;
        Tally tally(rows);
        std::atomic<int> done{0};
        std::atomic<bool> waited{false};
        RowPool::ForEachRange(rows, grain, [&](int first, int end) {
            if (first == 0) {
                auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (done.load() < rows - end && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
                waited = done.load() == rows - end;
            }
            tally.Work(first, end, grain);
            done += end - first;
        });
        EXPECT_TRUE(waited.load());
        EXPECT_TRUE(tally.EachOnce());
    }
}

// Work that itself shares out rows, and two callers at once: every row is
// still worked once (the inner and the second caller's on their own thread).
TEST(RowPool, NestedAndSimultaneousCallersEachWorkTheirOwnRows)
{
    Tally outer(64);
    std::vector<std::unique_ptr<Tally>> inner;
    for (int i = 0; i < 64; ++i)
        inner.push_back(std::make_unique<Tally>(50));
    Tally other(5000);
    std::thread second([&] { RowPool::ForEachRange(5000, 5, [&](int first, int end) { other.Work(first, end, 5); }); });
    RowPool::ForEachRange(64, 1, [&](int first, int end) {
        outer.Work(first, end, 1);
        RowPool::ForEachRange(50, 4, [&](int a, int b) { inner[static_cast<std::size_t>(first)]->Work(a, b, 4); });
    });
    second.join();
    EXPECT_TRUE(outer.EachOnce());
    EXPECT_TRUE(other.EachOnce());
    for (auto const& t : inner)
        EXPECT_TRUE(t->EachOnce());
}

TEST(RowPool, ShutdownEndsEveryThreadAndTheNextOperationStartsThemAgain)
{
    RowPool::Shutdown();
    int const alone = ProcessThreads();
    EXPECT_EQ(RowPool::RunningThreads(), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tally tally(400);
        RowPool::ForEachRange(400, 2, [&](int first, int end) { tally.Work(first, end, 2); });
        EXPECT_TRUE(tally.EachOnce());
        EXPECT_EQ(RowPool::RunningThreads(), RowPool::Helpers());
        EXPECT_EQ(ProcessThreads(), alone + RowPool::Helpers());
        RowPool::Shutdown();
        EXPECT_EQ(RowPool::RunningThreads(), 0);
        EXPECT_EQ(ProcessThreads(), alone);
    }
    // Shutting down a pool that is not running does nothing.
    RowPool::Shutdown();
    EXPECT_EQ(ProcessThreads(), alone);
}

// A shutdown asked for while an operation has the pool waits for it: every
// row is still worked once, and afterwards no thread is left.
TEST(RowPool, ShutdownDuringAnOperationWaitsForIt)
{
    Tally tally(200);
    std::atomic<bool> started{false};
    std::thread stopper;
    RowPool::ForEachRange(200, 1, [&](int first, int end) {
        if (first == 0) {
            started = true;
            stopper = std::thread([] { RowPool::Shutdown(); });
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        tally.Work(first, end, 1);
    });
    stopper.join();
    EXPECT_TRUE(started.load());
    EXPECT_TRUE(tally.EachOnce());
    EXPECT_EQ(RowPool::RunningThreads(), 0);
}

// Threads that find no operation for a moment sleep instead of watching for
// one: over operations as far apart as the dabs of a slow stroke, the pool
// uses a small part of the processor time that watching throughout the
// pauses would take (its helpers times the pauses); watching for a third of
// a millisecond after each operation took a sixth of it. Only the pauses are
// counted: waking the threads for an operation is not watching, and under the
// sanitizers it alone came near the bound on a loaded machine.
TEST(RowPool, IdleThreadsSleepBetweenOperationsThatComeApart)
{
    if (RowPool::Helpers() == 0)
        GTEST_SKIP() << "one core: no threads";
    constexpr int kOperations = 20;
    constexpr auto kPause = std::chrono::milliseconds(2);
    std::clock_t pausing = 0;
    for (int i = 0; i < kOperations; ++i) {
        Tally tally(64);
        RowPool::ForEachRange(64, 1, [&](int first, int end) { tally.Work(first, end, 1); });
        ASSERT_TRUE(tally.EachOnce());
        std::clock_t const before = std::clock();
        std::this_thread::sleep_for(kPause);
        pausing += std::clock() - before;
    }
    double const used = static_cast<double>(pausing) / CLOCKS_PER_SEC;
    double const watchingThroughout = RowPool::Helpers() * kOperations * 0.002;
    EXPECT_LT(used, watchingThroughout / 10) << "seconds of processor time";
    RowPool::Shutdown();
}
