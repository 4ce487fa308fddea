/*
 * Writes debug lines to a log from the main thread only. A call from another thread is packed into
 * an event whose Execute calls DebugMessage again, this time on the main thread, so the writing
 * and any throw happen there. The path has its own lock because it can be read and changed from
 * different threads.
 */
#include "framework/foundation/DebugMessage.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "framework/foundation/CDebugError.h"
#include "framework/foundation/CProcessInterface.h"
#include "framework/foundation/MainThread.h"
#include "platform/system/PrivateFile.h"

namespace Kalvex {

namespace {
std::mutex gPathLock;
std::string gPath = "/tmp/DebugLog.txt";
std::atomic<bool> gCleared{false};
} // namespace

std::string DebugLogPath()
{
    std::lock_guard lock(gPathLock);
    return gPath;
}

void SetDebugLogPath(const std::string& path)
{
    std::lock_guard lock(gPathLock);
    gPath = path;
}

void DebugMessage(const char* message, const char* file, int line, bool throwIt)
{
    if (!IsMainThread()) {
        CDebugEvent::Post(message, file, line, throwIt);
        return;
    }
    CDebugError error(message, file, line);
    std::string path = DebugLogPath();
    // The exchange lets one caller alone remove the old log; a path set later is appended to
    // without being cleared.
    if (!gCleared.exchange(true))
        Native::RemovePrivateFile(path.c_str());
    // The log lives in a shared folder: the platform refuses a link or a file of
    // another user in its place, and makes a new one readable by its owner only.
    char text[2048];
    int n = std::snprintf(text, sizeof text, "%s,%s,%d\n", message ? message : "(null)", file ? file : "(null)", line);
    if (n > 0) {
        // snprintf returns the full length even when it cuts the text: 3000 becomes 2047, the
        // bytes before the closing zero.
        std::size_t length = static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1;
        Native::AppendToPrivateFile(path.c_str(), text, length);
    }
    if (throwIt)
        throw CDebugError(error);
}

// Keeps the pointers, not copies, so both texts must live until Execute has run, as string
// literals do.
CDebugEvent::CDebugEvent(const char* message, const char* file, int line, bool throwIt)
    : CProcessEvent(50), message_(message), file_(file), line_(line), throw_(throwIt)
{}

CDebugEvent::~CDebugEvent() = default;

CDebugEvent* CDebugEvent::Post(const char* message, const char* file, int line, bool throwIt)
{
    CProcessInterface* process = CProcessInterface::Get();
    if (!process)
        return nullptr;
    auto* event = new CDebugEvent(message, file, line, throwIt);
    process->PostProcessEvent(event);
    return event;
}

void CDebugEvent::Execute()
{
    DebugMessage(message_, file_, line_, throw_);
}

} // namespace Kalvex
