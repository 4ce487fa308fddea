#include "core/images/RowPool.h"

#include <atomic>
#include <chrono>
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
                                       [&](int first, int) {
                                           ++running;
                                           std::this_thread::sleep_for(std::chrono::microseconds(50));
                                           --running;
                                           if (first == 40)
                                               throw std::runtime_error("row");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
    // The pool still works afterwards.
    Tally tally(300);
    RowPool::ForEachRange(300, 3, [&](int first, int end) { tally.Work(first, end, 3); });
    EXPECT_TRUE(tally.EachOnce());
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
    std::thread second([&] {
        RowPool::ForEachRange(5000, 5, [&](int first, int end) { other.Work(first, end, 5); });
    });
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
