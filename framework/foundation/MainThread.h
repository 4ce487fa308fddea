#pragma once
// Which thread is the main one: the thread that last started the framework.
// Before any start no thread is, and IsMainThread answers false everywhere.
#include <cstdint>

namespace Kalvex {

bool IsMainThread();
// Records the calling thread as the main thread (framework start-up does this).
void RecordMainThread();
// The recorded platform thread id; 0 before the first start.
std::uint64_t MainTask();

} // namespace Kalvex
