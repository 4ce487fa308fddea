#pragma once
// Tile memory of the virtual heap from the host's buffer suite, so that the pixels of
// a filter live in the host's buffers. The allocator holds the suite from its
// acquisition until it is deleted, after the heap has given back every block.
#include "framework/pixels/CVirtualBlock.h"
#include "hostapi/HostSuites.h"

namespace Kalvex {

class CBufferSuiteAllocator : public CVirtualAllocator {
public:
    explicit CBufferSuiteAllocator(HostBasic* basic) : basic_(basic) {}
    ~CBufferSuiteAllocator() override;
    CBufferSuiteAllocator(const CBufferSuiteAllocator&) = delete;
    CBufferSuiteAllocator& operator=(const CBufferSuiteAllocator&) = delete;

    // Acquires the host's buffer suite 1; false when the host has none.
    bool AcquireSuite();
    const BufferSuite1* GetSuite() const { return suite_; }

    // Null when the host has no buffer of that size, or gives less than was asked.
    void* AllocateBlock(unsigned int bytes) override;
    void FreeBlock(void* block) override;

private:
    HostBasic* basic_ = nullptr;
    const BufferSuite1* suite_ = nullptr;
};

} // namespace Kalvex
