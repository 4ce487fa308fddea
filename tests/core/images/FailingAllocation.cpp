#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
// Array allocations still to pass before one fails; negative: none fails.
int gPassesLeft = -1;
}

void testing_support::FailNextArrayAllocation() { gPassesLeft = 0; }
void testing_support::FailArrayAllocationAfter(int count) { gPassesLeft = count; }

// Replacements of the array forms for the whole test program (pixel buffers are
// arrays); the scalar forms stay the library's.
void* operator new[](std::size_t n)
{
    if (gPassesLeft == 0) {
        gPassesLeft = -1;
        throw std::bad_alloc();
    }
    if (gPassesLeft > 0)
        --gPassesLeft;
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
