#pragma once
// The framework's catch boundary for calls from the platform: a framework exception
// is reported as it is, a standard one as a CError, anything else as a plain
// CException; when reporting fails, the reporter's ReportUnknown. Nothing leaves but
// the headless loop's endless wait, which is a fault of the test, not of the program.

#include <utility>

#include "framework/foundation/CReporter.h"
#include "platform/ui/RunLoop.h"

namespace Kalvex {

// Runs f and answers true, or reports what it threw and answers false.
template <typename F>
bool GuardedCall(F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Native::EndlessWait&) {
        throw;
    } catch (...) {
        ReportCaughtException();
        return false;
    }
}

} // namespace Kalvex
