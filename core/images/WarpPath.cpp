#include "core/images/WarpPath.h"

#include <atomic>

namespace Tavolin {

namespace warp {

namespace {

std::atomic<VectorPath> gForced{VectorPath::kAuto};

} // namespace

bool HasAVX2()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static bool const has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
    }();
    return has;
#else
    return false;
#endif
}

bool HasAVX512()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The runtime's checks include the system's saving of the 512-bit state.
    static bool const has = [] {
        __builtin_cpu_init();
        return HasAVX2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    }();
    return has;
#else
    return false;
#endif
}

bool UsesAVX2()
{
    return gForced.load(std::memory_order_relaxed) != VectorPath::kSSE2 && HasAVX2();
}

bool UsesAVX512()
{
    VectorPath const path = gForced.load(std::memory_order_relaxed);
    return (path == VectorPath::kAuto || path == VectorPath::kAVX512) && HasAVX512();
}

void ForceVectorPath(VectorPath path)
{
    gForced.store(path, std::memory_order_relaxed);
}

} // namespace warp

} // namespace Tavolin
