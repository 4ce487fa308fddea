#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/foundation/CMutex.h"
#include "framework/foundation/CSystemError.h"
#include "platform/system/CriticalRegion.h"

namespace {

using namespace Kalvex;

TEST(Mutex, GuardsACounterAcrossThreads)
{
    CMutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CMutexScope outer(mutex);
                CMutexScope inner(mutex); // the owner may enter again
                ++counter;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(Mutex, ARegionThatCannotBeMadeIsAnError)
{
    Native::FailNextRegionCreations(1);
    EXPECT_THROW(CMutex mutex, CSystemError);
}

TEST(Mutex, AFailedEntryThrowsInsteadOfLettingTheCallerIn)
{
    CMutex mutex;
    Native::FailNextRegionEntries(1);
    EXPECT_THROW(mutex.Enter(), CSystemError);
    EXPECT_NO_THROW(mutex.Enter());
    mutex.Leave();
}

} // namespace
