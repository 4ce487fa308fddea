#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Array allocations still to pass before one fails; negative: none fails.
// Atomic: the image operations allocate on the row pool's threads too.
std::atomic<int> gPassesLeft{-1};
} // namespace

void testing_support::FailNextArrayAllocation()
{
    gPassesLeft = 0;
}
void testing_support::FailArrayAllocationAfter(int count)
{
    gPassesLeft = count;
}

// Replacements of the array forms for the whole test program (pixel buffers are
// arrays); the scalar forms stay the library's.
void* operator new[](std::size_t n)
{
    int left = gPassesLeft.load();
    while (left >= 0 && !gPassesLeft.compare_exchange_weak(left, left - 1)) {}
    if (left == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
