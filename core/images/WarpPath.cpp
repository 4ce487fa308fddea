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

bool UsesAVX2()
{
    return gForced.load(std::memory_order_relaxed) != VectorPath::kSSE2 && HasAVX2();
}

void ForceVectorPath(VectorPath path)
{
    gForced.store(path, std::memory_order_relaxed);
}

} // namespace warp

} // namespace Tavolin
