#include "core/images/RowPool.h"

#include <algorithm>
#include <atomic>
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

thread_local bool tInPool = false;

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
            mStop = true;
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
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWork = &work;
            mRows = rows;
            mGrain = grain;
            mNext.store(0, std::memory_order_relaxed);
            mFailed.store(false, std::memory_order_relaxed);
            mFailure = nullptr;
            mOpen = true;
            ++mGeneration;
        }
        mWake.notify_all();
        tInPool = true;
        Work();
        tInPool = false;
        std::exception_ptr failure;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mOpen = false;
            mDone.wait(lock, [this] { return mActive == 0; });
            mWork = nullptr;
            failure = mFailure;
        }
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
                std::lock_guard<std::mutex> lock(mMutex);
                if (!mFailure) {
                    mFailure = std::current_exception();
                }
                mFailed.store(true, std::memory_order_relaxed);
            }
        }
    }

    void Serve()
    {
        tInPool = true;
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
            if (mStop) {
                return;
            }
            seen = mGeneration;
            // A thread that wakes after the caller has finished stays out.
            if (!mOpen) {
                continue;
            }
            ++mActive;
            lock.unlock();
            Work();
            lock.lock();
            if (--mActive == 0) {
                mDone.notify_all();
            }
        }
    }

    std::vector<std::thread> mThreads;
    std::mutex mBusy; // held by the operation that has the pool
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::function<void(int, int)> const* mWork = nullptr;
    int mRows = 0;
    int mGrain = 1;
    std::atomic<int> mNext{0};
    std::atomic<bool> mFailed{false};
    std::exception_ptr mFailure;
    bool mOpen = false;
    bool mStop = false;
    int mActive = 0;
    std::uint64_t mGeneration = 0;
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
