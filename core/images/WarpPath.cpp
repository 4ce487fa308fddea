/*
 * Decides which vector path the warp takes. Processor features and identity lead to an automatic
 * choice, worked out once, while a forced path held in one atomic overrides it. CurrentPath joins
 * the two and lowers a forced path the processor cannot run, so its result is never kAuto.
 */
#include "core/images/WarpPath.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define TAVOLIN_WARP_CPUID 1
#endif

namespace Tavolin {

namespace warp {

namespace {

// Relaxed access is enough because no other data is published through this value.
std::atomic<VectorPath> gForced{VectorPath::kAuto};

constexpr VectorPath kNamed[] = {VectorPath::kAuto, VectorPath::kSSE2, VectorPath::kAVX2, VectorPath::kAVX2Halves,
                                 VectorPath::kAVX512};

} // namespace

bool HasAVX2()
{
#if TAVOLIN_WARP_CPUID
    static bool const has = [] {
        __builtin_cpu_init();
        // All three are required: a processor with AVX2 but without FMA or BMI2 counts as lacking
        // it.
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
    }();
    return has;
#else
    return false;
#endif
}

bool HasAVX512()
{
#if TAVOLIN_WARP_CPUID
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

Processor ThisProcessor()
{
    Processor p;
    p.avx2 = HasAVX2();
    p.avx512 = HasAVX512();
#if TAVOLIN_WARP_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d)) {
        char vendor[13] = {};
        // CPUID leaf 0 spreads the vendor text over EBX, EDX, ECX in that order, hence b, d, c;
        // the thirteenth byte stays zero and ends the string.
        std::memcpy(vendor, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        p.amd = std::strcmp(vendor, "AuthenticAMD") == 0 || std::strcmp(vendor, "HygonGenuine") == 0;
    }
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        int const base = static_cast<int>(a >> 8 & 0xF);
        // The extended family counts only when the base is 15: base 0xF plus extended 0x8 gives
        // 0x17.
        p.family = base == 0xF ? base + static_cast<int>(a >> 20 & 0xFF) : base;
        p.model = static_cast<int>(a >> 4 & 0xF);
        if (base == 0xF || base == 6)
            p.model |= static_cast<int>(a >> 16 & 0xF) << 4;
    }
#endif
    return p;
}

bool SplitsWideVectors(Processor const& p)
{
    if (!p.amd)
        return false;
    // Within family 0x17 the model decides: 0x2F splits, 0x31 does not.
    return p.family == 0x15 || p.family == 0x16 || (p.family == 0x17 && p.model < 0x30) || p.family == 0x18;
}

VectorPath AutomaticPath(Processor const& p)
{
    if (p.avx512)
        return VectorPath::kAVX512;
    if (p.avx2)
        return SplitsWideVectors(p) ? VectorPath::kAVX2Halves : VectorPath::kAVX2;
    return VectorPath::kSSE2;
}

VectorPath CurrentPath()
{
    // Detection runs once, but the forced value is read on every call, so forcing takes effect at
    // the next one.
    static VectorPath const automatic = AutomaticPath(ThisProcessor());
    switch (gForced.load(std::memory_order_relaxed)) {
    case VectorPath::kAuto:
        return automatic;
    case VectorPath::kAVX512:
        return HasAVX512() ? VectorPath::kAVX512 : HasAVX2() ? VectorPath::kAVX2 : VectorPath::kSSE2;
    case VectorPath::kAVX2:
        return HasAVX2() ? VectorPath::kAVX2 : VectorPath::kSSE2;
    case VectorPath::kAVX2Halves:
        return HasAVX2() ? VectorPath::kAVX2Halves : VectorPath::kSSE2;
    default:
        return VectorPath::kSSE2;
    }
}

bool UsesAVX2()
{
    // True for kAVX2Halves and kAVX512 too.
    return CurrentPath() != VectorPath::kSSE2;
}

bool UsesAVX512()
{
    return CurrentPath() == VectorPath::kAVX512;
}

void ForceVectorPath(VectorPath path)
{
    gForced.store(path, std::memory_order_relaxed);
}

char const* PathName(VectorPath path)
{
    switch (path) {
    case VectorPath::kAuto:
        return "auto";
    case VectorPath::kSSE2:
        return "sse2";
    case VectorPath::kAVX2:
        return "avx2";
    case VectorPath::kAVX2Halves:
        return "avx2-128";
    case VectorPath::kAVX512:
        return "avx512";
    }
    return "auto";
}

bool ParsePath(std::string_view name, VectorPath& path)
{
    // Names must match exactly, case included; on failure path keeps its value.
    for (VectorPath p : kNamed)
        if (name == PathName(p)) {
            path = p;
            return true;
        }
    return false;
}

} // namespace warp

} // namespace Tavolin
