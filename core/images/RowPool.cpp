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
    Pool() : helpers_(static_cast<int>(std::max(1u, std::min(std::thread::hardware_concurrency(), kMostThreads))) - 1)
    {}

    ~Pool() { Stop(); }

    Pool(Pool const&) = delete;
    Pool& operator=(Pool const&) = delete;

    int Helpers() const { return helpers_; }

    int Running()
    {
        std::lock_guard<std::mutex> busy(busy_);
        return static_cast<int>(threads_.size());
    }

    // False when the pool is busy, has no threads, or this is one of its
    // threads: the caller works alone.
    bool Run(int rows, int grain, std::function<void(int, int)> const& work)
    {
        if (tInPool || helpers_ == 0) {
            return false;
        }
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) {
            return false;
        }
        Start();
        if (threads_.empty()) {
            return false;
        }
        work_ = &work;
        grain_ = grain;
        // Each thread starts on a band of its own, so that it walks
        // neighbouring rows (whose source and destination lines its cache
        // holds) for as long as the others keep up.
        int const shares = helpers_ + 1;
        for (int i = 0; i < shares; ++i) {
            bands_[i].rows.store(Pack(static_cast<int>(static_cast<std::int64_t>(rows) * i / shares),
                                      static_cast<int>(static_cast<std::int64_t>(rows) * (i + 1) / shares)),
                                 std::memory_order_relaxed);
        }
        joined_.store(1, std::memory_order_relaxed);
        failed_.store(false, std::memory_order_relaxed);
        failure_ = nullptr;
        open_.store(true);
        generation_.fetch_add(1);
        if (sleepers_.load() > 0) {
            generation_.notify_all();
        }
        tInPool = true;
        Work(0);
        tInPool = false;
        // A thread that joins after this sees the operation closed; one that
        // joined before is waited for.
        open_.store(false);
        while (active_.load() != 0) {
            Pause();
        }
        work_ = nullptr;
        std::exception_ptr failure = std::move(failure_);
        failure_ = nullptr;
        if (failure) {
            std::rethrow_exception(failure);
        }
        return true;
    }

    void Stop()
    {
        std::lock_guard<std::mutex> busy(busy_);
        if (threads_.empty()) {
            return;
        }
        stop_.store(true);
        generation_.fetch_add(1);
        generation_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
        threads_.clear();
        stop_.store(false);
    }

private:
    // With busy_ held: the threads not yet running are started; as many as the
    // system grants.
    void Start()
    {
        if (static_cast<int>(threads_.size()) == helpers_) {
            return;
        }
        std::uint32_t const seen = generation_.load();
        try {
            threads_.reserve(static_cast<std::size_t>(helpers_));
            while (static_cast<int>(threads_.size()) < helpers_) {
                threads_.emplace_back([this, seen] { Serve(seen); });
            }
        } catch (std::system_error const&) {
        } catch (std::bad_alloc const&) {}
    }

    static std::uint64_t Pack(int first, int end)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32 | static_cast<std::uint32_t>(end);
    }
    static int First(std::uint64_t band) { return static_cast<int>(band >> 32); }
    static int End(std::uint64_t band) { return static_cast<int>(band & 0xFFFFFFFFu); }

    // Takes ranges from the front of band own (a thread that joins with an
    // index past the bands has none) until it is empty, then half of what
    // is left of the fullest band, from its back, as its own band again; so
    // the ranges shrink as the work runs out and the threads end together
    // (or one has failed).
    void Work(int own)
    {
        int const shares = helpers_ + 1;
        for (;;) {
            if (failed_.load(std::memory_order_relaxed)) {
                return;
            }
            int first = 0, end = 0;
            if (own < shares) {
                std::atomic<std::uint64_t>& band = bands_[own].rows;
                std::uint64_t seen = band.load(std::memory_order_relaxed);
                while (First(seen) < End(seen)) {
                    int const left = End(seen) - First(seen);
                    int const take = std::min(left, std::clamp(left / 2, 1, grain_));
                    if (band.compare_exchange_weak(seen, Pack(First(seen) + take, End(seen)),
                                                   std::memory_order_relaxed)) {
                        first = First(seen);
                        end = first + take;
                        break;
                    }
                }
            }
            if (first == end && !Steal(own, first, end)) {
                return;
            }
            if (first == end) {
                continue; // the stolen rows became band own
            }
            try {
                (*work_)(first, end);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
                failed_.store(true, std::memory_order_relaxed);
            }
        }
    }

    // Takes rows from the back of the band with most left: half of them into
    // band own, which is empty, or (for a thread without a band) a range to
    // work at once in [first, end). False when every band is empty.
    bool Steal(int own, int& first, int& end)
    {
        int const shares = helpers_ + 1;
        for (;;) {
            int fullest = -1, most = 0;
            for (int i = 0; i < shares; ++i) {
                std::uint64_t const band = bands_[i].rows.load(std::memory_order_relaxed);
                if (End(band) - First(band) > most) {
                    most = End(band) - First(band);
                    fullest = i;
                }
            }
            if (fullest < 0) {
                return false;
            }
            std::atomic<std::uint64_t>& band = bands_[fullest].rows;
            std::uint64_t seen = band.load(std::memory_order_relaxed);
            int const left = End(seen) - First(seen);
            if (left <= 0) {
                continue;
            }
            int const take = own < shares ? (left + 1) / 2 : std::min(left, std::clamp(left / 2, 1, grain_));
            if (band.compare_exchange_weak(seen, Pack(First(seen), End(seen) - take), std::memory_order_relaxed)) {
                if (own < shares) {
                    // Band own is empty, and others take only from a band
                    // with rows: one holding an older value of it fails.
                    bands_[own].rows.store(Pack(End(seen) - take, End(seen)), std::memory_order_relaxed);
                    first = end = 0;
                } else {
                    first = End(seen) - take;
                    end = End(seen);
                }
                return true;
            }
        }
    }

    // Waits for a generation other than seen: watching for a while, then asleep.
    std::uint32_t Await(std::uint32_t seen)
    {
        auto const until = std::chrono::steady_clock::now() + kWatch;
        for (int i = 0;; ++i) {
            std::uint32_t const now = generation_.load();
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
        sleepers_.fetch_add(1);
        for (;;) {
            std::uint32_t const now = generation_.load();
            if (now != seen) {
                sleepers_.fetch_sub(1);
                return now;
            }
            generation_.wait(seen);
        }
    }

    void Serve(std::uint32_t seen)
    {
        tInPool = true;
        for (;;) {
            seen = Await(seen);
            if (stop_.load()) {
                return;
            }
            active_.fetch_add(1);
            if (open_.load()) {
                Work(joined_.fetch_add(1, std::memory_order_relaxed));
            }
            active_.fetch_sub(1);
        }
    }

    int const helpers_;
    std::vector<std::thread> threads_; // changed only with busy_ held
    std::mutex busy_; // held by the operation that has the pool
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<bool> open_{false};
    std::atomic<int> active_{0};
    // The operation, set while no thread works on one.
    std::function<void(int, int)> const* work_ = nullptr;
    int grain_ = 1;
    // The rows not yet taken of each thread's band, first << 32 | end, a
    // line each so that taking from one never slows the others.
    struct alignas(64) Band {
        std::atomic<std::uint64_t> rows{0};
    };
    Band bands_[kMostThreads];
    std::atomic<int> joined_{0}; // the next thread's band
    std::atomic<bool> failed_{false};
    std::mutex failureLock_;
    std::exception_ptr failure_;
    std::atomic<bool> stop_{false};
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
