#include "core/images/RowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavolin {

namespace {

// More threads than this gain little on a dab and cost wake-ups.
constexpr unsigned kMostThreads = 8;

// How long a thread that has finished its ranges keeps watching for the next
// operation before it sleeps: the operations of one dab follow each other
// within this, and waking a sleeping thread costs tens of microseconds.
constexpr auto kWatch = std::chrono::microseconds(300);

thread_local bool tInPool = false;

// Gives the processor to any thread that is ready to run (the caller's, on a
// busy machine) while waiting.
inline void Relax()
{
    std::this_thread::yield();
}

class Pool {
public:
    Pool()
    {
        unsigned const cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads));
        for (unsigned i = 1; i < cores; ++i) {
            mThreads.emplace_back([this] { Serve(); });
        }
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop.store(true);
            mGeneration.fetch_add(1);
        }
        mWake.notify_all();
        for (std::thread& t : mThreads) {
            t.join();
        }
    }

    int Helpers() const { return static_cast<int>(mThreads.size()); }

    // False when the pool is busy (or this is one of its threads): the caller
    // works alone.
    bool Run(int rows, int grain, std::function<void(int, int)> const& work)
    {
        if (tInPool || mThreads.empty()) {
            return false;
        }
        std::unique_lock<std::mutex> busy(mBusy, std::try_to_lock);
        if (!busy.owns_lock()) {
            return false;
        }
        mWork = &work;
        mRows = rows;
        mGrain = grain;
        mNext.store(0, std::memory_order_relaxed);
        mFailed.store(false, std::memory_order_relaxed);
        mFailure = nullptr;
        mOpen.store(true);
        mGeneration.fetch_add(1);
        if (mSleepers.load() > 0) {
            { std::lock_guard<std::mutex> lock(mMutex); }
            mWake.notify_all();
        }
        tInPool = true;
        Work();
        tInPool = false;
        // A thread that joins after this sees the operation closed; one that
        // joined before is waited for.
        mOpen.store(false);
        while (mActive.load() != 0) {
            Relax();
        }
        mWork = nullptr;
        std::exception_ptr failure = std::move(mFailure);
        mFailure = nullptr;
        if (failure) {
            std::rethrow_exception(failure);
        }
        return true;
    }

private:
    // Takes ranges until none is left (or one has failed).
    void Work()
    {
        for (;;) {
            if (mFailed.load(std::memory_order_relaxed)) {
                return;
            }
            int const first = mNext.fetch_add(mGrain, std::memory_order_relaxed);
            if (first >= mRows) {
                return;
            }
            try {
                (*mWork)(first, std::min(mRows, first + mGrain));
            } catch (...) {
                std::lock_guard<std::mutex> lock(mFailureLock);
                if (!mFailure) {
                    mFailure = std::current_exception();
                }
                mFailed.store(true, std::memory_order_relaxed);
            }
        }
    }

    // Waits for a generation other than seen: watching for a while, then asleep.
    std::uint64_t Await(std::uint64_t seen)
    {
        auto const until = std::chrono::steady_clock::now() + kWatch;
        for (int i = 0;; ++i) {
            std::uint64_t const now = mGeneration.load();
            if (now != seen) {
                return now;
            }
            if ((i & 7) == 7 && std::chrono::steady_clock::now() >= until) {
                break;
            }
            Relax();
        }
        std::unique_lock<std::mutex> lock(mMutex);
        mSleepers.fetch_add(1);
        mWake.wait(lock, [&] { return mGeneration.load() != seen; });
        mSleepers.fetch_sub(1);
        return mGeneration.load();
    }

    void Serve()
    {
        tInPool = true;
        std::uint64_t seen = 0;
        for (;;) {
            seen = Await(seen);
            if (mStop.load()) {
                return;
            }
            mActive.fetch_add(1);
            if (mOpen.load()) {
                Work();
            }
            mActive.fetch_sub(1);
        }
    }

    std::vector<std::thread> mThreads;
    std::mutex mBusy; // held by the operation that has the pool
    std::mutex mMutex; // for sleeping and for stopping
    std::condition_variable mWake;
    std::atomic<std::uint64_t> mGeneration{0};
    std::atomic<int> mSleepers{0};
    std::atomic<bool> mOpen{false};
    std::atomic<int> mActive{0};
    // The operation, set while no thread works on one.
    std::function<void(int, int)> const* mWork = nullptr;
    int mRows = 0;
    int mGrain = 1;
    std::atomic<int> mNext{0};
    std::atomic<bool> mFailed{false};
    std::mutex mFailureLock;
    std::exception_ptr mFailure;
    std::atomic<bool> mStop{false};
};


Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

void RowPool::ForEachRange(int rows, int grain, std::function<void(int, int)> const& work)
{
    grain = std::max(1, grain);
    if (rows <= 0) {
        return;
    }
    if (rows > grain && ThePool().Run(rows, grain, work)) {
        return;
    }
    for (int first = 0; first < rows; first += grain) {
        work(first, std::min(rows, first + grain));
    }
}

int RowPool::Helpers()
{
    return ThePool().Helpers();
}

} // namespace Tavolin
