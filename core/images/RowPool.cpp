#include "core/images/RowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tavolin {

namespace {

// More threads than this gain little on a dab and cost wake-ups.
constexpr unsigned kMostThreads = 8;

// How long a thread that has finished its ranges watches for the next
// operation before it sleeps: the operations of one dab follow each other
// within this, while the dabs of a stroke come further apart, so that between
// them the threads sleep rather than burn the processor the user paints with.
constexpr auto kWatch = std::chrono::microseconds(50);

thread_local bool tInPool = false;

// One turn of a wait loop that leaves the core's other hyperthread the pipeline.
inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

class Pool {
public:
    Pool() : mHelpers(static_cast<int>(std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads))) - 1)
    {}

    ~Pool() { Stop(); }

    Pool(Pool const&) = delete;
    Pool& operator=(Pool const&) = delete;

    int Helpers() const { return mHelpers; }

    int Running()
    {
        std::lock_guard<std::mutex> busy(mBusy);
        return static_cast<int>(mThreads.size());
    }

    // False when the pool is busy, has no threads, or this is one of its
    // threads: the caller works alone.
    bool Run(int rows, int grain, std::function<void(int, int)> const& work)
    {
        if (tInPool || mHelpers == 0) {
            return false;
        }
        std::unique_lock<std::mutex> busy(mBusy, std::try_to_lock);
        if (!busy.owns_lock()) {
            return false;
        }
        Start();
        if (mThreads.empty()) {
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
            mGeneration.notify_all();
        }
        tInPool = true;
        Work();
        tInPool = false;
        // A thread that joins after this sees the operation closed; one that
        // joined before is waited for.
        mOpen.store(false);
        while (mActive.load() != 0) {
            Pause();
        }
        mWork = nullptr;
        std::exception_ptr failure = std::move(mFailure);
        mFailure = nullptr;
        if (failure) {
            std::rethrow_exception(failure);
        }
        return true;
    }

    void Stop()
    {
        std::lock_guard<std::mutex> busy(mBusy);
        if (mThreads.empty()) {
            return;
        }
        mStop.store(true);
        mGeneration.fetch_add(1);
        mGeneration.notify_all();
        for (std::thread& t : mThreads) {
            t.join();
        }
        mThreads.clear();
        mStop.store(false);
    }

private:
    // With mBusy held: the threads not yet running are started; as many as the
    // system grants.
    void Start()
    {
        if (static_cast<int>(mThreads.size()) == mHelpers) {
            return;
        }
        std::uint32_t const seen = mGeneration.load();
        try {
            mThreads.reserve(static_cast<std::size_t>(mHelpers));
            while (static_cast<int>(mThreads.size()) < mHelpers) {
                mThreads.emplace_back([this, seen] { Serve(seen); });
            }
        } catch (std::system_error const&) {
        } catch (std::bad_alloc const&) {}
    }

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
    std::uint32_t Await(std::uint32_t seen)
    {
        auto const until = std::chrono::steady_clock::now() + kWatch;
        for (int i = 0;; ++i) {
            std::uint32_t const now = mGeneration.load();
            if (now != seen) {
                return now;
            }
            if ((i & 15) == 15 && std::chrono::steady_clock::now() >= until) {
                break;
            }
            Pause();
        }
        // The count is raised before the generation is read again, and the
        // caller reads it after raising the generation: one of the two sees
        // the other, so no wake-up is lost.
        mSleepers.fetch_add(1);
        for (;;) {
            std::uint32_t const now = mGeneration.load();
            if (now != seen) {
                mSleepers.fetch_sub(1);
                return now;
            }
            mGeneration.wait(seen);
        }
    }

    void Serve(std::uint32_t seen)
    {
        tInPool = true;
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

    int const mHelpers;
    std::vector<std::thread> mThreads; // changed only with mBusy held
    std::mutex mBusy; // held by the operation that has the pool
    std::atomic<std::uint32_t> mGeneration{0};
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

// Destroyed, its threads joined, when the library is unloaded or the process ends.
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

void RowPool::Shutdown()
{
    ThePool().Stop();
}

int RowPool::RunningThreads()
{
    return ThePool().Running();
}

} // namespace Tavolin
