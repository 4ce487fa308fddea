#include "framework/pixels/CVirtualBlock.h"

#include <cstdlib>

#include "framework/foundation/CSystemError.h"

namespace Kalvex {

namespace {
CVirtualAllocator* gAllocator = nullptr;
} // namespace

CVirtualAllocator::~CVirtualAllocator() = default;

void CVirtualBlock::SetAllocator(CVirtualAllocator* allocator)
{
    if (allocator == gAllocator)
        return;
    CVirtualAllocator* old = gAllocator;
    gAllocator = nullptr;
    delete old;
    gAllocator = allocator;
}

CVirtualAllocator* CVirtualBlock::GetAllocator()
{
    return gAllocator;
}

CVirtualBlock::CVirtualBlock(unsigned char sizeClass) : sizeClass_(sizeClass)
{
    const std::uint32_t bytes = GetBytes();
    if (gAllocator) {
        data_ = static_cast<unsigned char*>(gAllocator->AllocateBlock(bytes));
        ownMemory_ = false;
    } else {
        data_ = static_cast<unsigned char*>(std::malloc(bytes));
        ownMemory_ = true;
    }
    if (!data_)
        throw CSystemError(-108);
}

CVirtualBlock::~CVirtualBlock()
{
    if (!data_)
        return;
    if (ownMemory_) {
        std::free(data_);
    } else if (gAllocator) {
        gAllocator->FreeBlock(data_);
    }
}

} // namespace Kalvex
