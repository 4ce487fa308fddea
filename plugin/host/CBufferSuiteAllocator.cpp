#include "plugin/host/CBufferSuiteAllocator.h"

#include <cstdint>

namespace Kalvex {

CBufferSuiteAllocator::~CBufferSuiteAllocator()
{
    if (suite_ && basic_ && basic_->routineCount >= 2 && basic_->releaseSuite)
        basic_->releaseSuite(kBufferSuiteName, kBufferSuiteVersion);
}

bool CBufferSuiteAllocator::AcquireSuite()
{
    if (suite_)
        return true;
    if (!basic_ || basic_->routineCount < 1 || !basic_->acquireSuite)
        return false;
    const void* suite = nullptr;
    if (basic_->acquireSuite(kBufferSuiteName, kBufferSuiteVersion, &suite) != 0 || !suite)
        return false;
    suite_ = static_cast<const BufferSuite1*>(suite);
    return true;
}

void* CBufferSuiteAllocator::AllocateBlock(unsigned int bytes)
{
    if (!suite_ || suite_->routineCount < 1 || !suite_->newBuffer)
        return nullptr;
    std::uint32_t requested = bytes;
    char* block = suite_->newBuffer(&requested, bytes);
    if (block && requested < bytes) {
        // A smaller buffer than the minimum would be written past its end.
        FreeBlock(block);
        return nullptr;
    }
    return block;
}

void CBufferSuiteAllocator::FreeBlock(void* block)
{
    if (!block || !suite_ || suite_->routineCount < 2 || !suite_->disposeBuffer)
        return;
    char* copy = static_cast<char*>(block);
    suite_->disposeBuffer(&copy);
}

} // namespace Kalvex
