#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
bool gFailNext = false;
}

void testing_support::FailNextArrayAllocation() { gFailNext = true; }

// Replacements of the array forms for the whole test program (pixel buffers are
// arrays); the scalar forms stay the library's.
void* operator new[](std::size_t n)
{
    if (gFailNext) {
        gFailNext = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
