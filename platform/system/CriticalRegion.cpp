/*
 * Wraps a recursive pthread mutex and turns its error numbers into results: 0, a named code or the
 * negated errno. Create hands back a region only once its mutex is set up, so Enter and Exit use
 * the mutex without checking for it. Two process-wide atomic counters, set by the FailNext
 * functions, make Create or Enter fail before they touch a mutex.
 */
#include "platform/system/CriticalRegion.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace Native {
namespace {
std::atomic<unsigned> gFailCreations{0};
std::atomic<unsigned> gFailEntries{0};

bool Consume(std::atomic<unsigned>& counter)
{
    unsigned n = counter.load();
    while (n > 0) {
        // A failed exchange reloads n, so racing callers each take a different unit and the count
        // stops at 0 instead of wrapping.
        if (counter.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}
} // namespace

struct CriticalRegion::State {
    pthread_mutex_t mutex;
};

CriticalRegion::CriticalRegion() : state_(std::make_unique<State>()) {}

std::unique_ptr<CriticalRegion> CriticalRegion::Create(int& error)
{
    error = 0;
    if (Consume(gFailCreations)) {
        error = kRegionUnavailable;
        return nullptr;
    }
    std::unique_ptr<CriticalRegion> region(new CriticalRegion());
    pthread_mutexattr_t attributes;
    int rc = pthread_mutexattr_init(&attributes);
    if (rc == 0) {
        rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (rc == 0)
            rc = pthread_mutex_init(&region->state_->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    if (rc != 0) {
        // The mutex was never initialised; dropping the state keeps the destructor from destroying
        // it.
        region->state_.reset();
        error = -rc;
        return nullptr;
    }
    return region;
}

CriticalRegion::~CriticalRegion()
{
    if (state_)
        pthread_mutex_destroy(&state_->mutex);
}

int CriticalRegion::Enter(std::int64_t timeoutMilliseconds)
{
    if (Consume(gFailEntries))
        return kRegionUnavailable;
    int rc;
    if (timeoutMilliseconds < 0) {
        rc = pthread_mutex_lock(&state_->mutex);
    } else {
        timespec deadline{};
        // pthread_mutex_timedlock takes an absolute CLOCK_REALTIME time, not a duration.
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += static_cast<time_t>(timeoutMilliseconds / 1000);
        deadline.tv_nsec += static_cast<long>(timeoutMilliseconds % 1000) * 1000000L;
        // tv_nsec must stay below one second: 1500 ms added at 700000000 gives 1 s and 1200000000,
        // carried to 2 s and 200000000.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_timedlock(&state_->mutex, &deadline);
    }
    if (rc == ETIMEDOUT)
        return kRegionTimedOut;
    return rc == 0 ? 0 : -rc;
}

int CriticalRegion::Exit()
{
    int rc = pthread_mutex_unlock(&state_->mutex);
    if (rc == EPERM)
        return kRegionNotOwner;
    return rc == 0 ? 0 : -rc;
}

std::uint64_t CurrentThreadId()
{
    return static_cast<std::uint64_t>(syscall(SYS_gettid));
}

void FailNextRegionCreations(unsigned count)
{
    gFailCreations = count;
}
void FailNextRegionEntries(unsigned count)
{
    gFailEntries = count;
}

} // namespace Native
