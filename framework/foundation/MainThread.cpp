#include "framework/foundation/MainThread.h"

#include <atomic>

#include "platform/system/CriticalRegion.h"

namespace Kalvex {

namespace {
std::atomic<std::uint64_t> gMainTask{0};
}

bool IsMainThread()
{
    std::uint64_t main = gMainTask.load();
    return main != 0 && main == Native::CurrentThreadId();
}

void RecordMainThread()
{
    gMainTask = Native::CurrentThreadId();
}

std::uint64_t MainTask()
{
    return gMainTask.load();
}

} // namespace Kalvex
