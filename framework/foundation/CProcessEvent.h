#pragma once
// Deferred work posted to the process's queue and run later by the event loop, one
// event per pass, highest priority first and, among equals, in posting order.

#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

class CMessenger;

class CProcessEvent {
public:
    CProcessEvent() : time_(CSystemTime::Now()) {}
    explicit CProcessEvent(signed char priority) : time_(CSystemTime::Now()), priority_(priority) {}
    CProcessEvent(const CProcessEvent&) = default;
    CProcessEvent& operator=(const CProcessEvent&) = default;
    virtual ~CProcessEvent() = default;

    // False once the event has nothing left to do; the queue then drops it.
    virtual bool IsValid() const { return true; }
    // A messenger is going away: forget it.
    virtual void VoidMessenger(CMessenger*) {}
    virtual void Execute() = 0;

    const CSystemTime& GetTime() const { return time_; }
    signed char GetPriority() const { return priority_; }

private:
    CSystemTime time_;
    signed char priority_ = 0;
};

} // namespace Kalvex
