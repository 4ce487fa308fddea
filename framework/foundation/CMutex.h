#pragma once
// A recursive critical region. A region the platform cannot make, or an entry
// that fails, throws CSystemError: the mutex never lets a caller in unguarded.
#include <memory>

namespace Native {
class CriticalRegion;
}

namespace Kalvex {

class CMutex {
public:
    CMutex();
    explicit CMutex(int); // the argument is not used
    ~CMutex();

    void Enter();
    void Leave();

    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

private:
    std::unique_ptr<Native::CriticalRegion> region_;
    bool valid_ = false;
};

// Holds a mutex for the life of a scope.
class CMutexScope {
public:
    explicit CMutexScope(CMutex& mutex) : mutex_(mutex) { mutex_.Enter(); }
    ~CMutexScope() { mutex_.Leave(); }
    CMutexScope(const CMutexScope&) = delete;
    CMutexScope& operator=(const CMutexScope&) = delete;

private:
    CMutex& mutex_;
};

} // namespace Kalvex
