#pragma once
// The instruction set the perspective warp runs on, and its form of the hot
// loops: AVX-512 (with BW, DQ and VL) where the processor has it, else AVX2
// with FMA where it has both, SSE2 otherwise. Of AVX2 there are two walks:
// the one for processors that run 256-bit work whole, and one in 128-bit
// halves for those that split it in two (AMD before Zen 2), whose divider
// and wide shuffles are the slow parts there. Every walk gives the same
// pixels; tests force each in turn.

#include <string_view>

namespace Tavolin {

namespace warp {

enum class VectorPath {
    kAuto, // the fastest for this processor
    kSSE2,
    kAVX2, // taken as kSSE2 on a processor without AVX2, FMA and BMI2
    kAVX512, // taken as kAVX2 (or kSSE2) on a processor without AVX-512 F, BW, DQ and VL
    kAVX2Halves, // AVX2 in 128-bit halves; taken as kSSE2 where kAVX2 would be
};

// What the choice of walk looks at.
struct Processor {
    bool amd = false; // AMD, or Hygon, whose first cores are AMD's
    int family = 0; // base family plus extended family
    int model = 0; // with the extended model
    bool avx2 = false; // with FMA and BMI2
    bool avx512 = false; // F, BW, DQ and VL, with the system saving their state
};

Processor ThisProcessor();
// Whether the processor runs each 256-bit operation as two 128-bit ones:
// AMD's families 15h and 16h, the first Zen cores (17h below model 30h) and
// Hygon's (18h). Zen 2 (17h from model 30h) and later run them whole.
bool SplitsWideVectors(Processor const& p);
// The walk kAuto takes on p: AVX-512, else AVX2 whole or in halves, else SSE2.
VectorPath AutomaticPath(Processor const& p);

// The walk the warps now take (never kAuto).
VectorPath CurrentPath();
// Whether the warps now use AVX2 instructions: on either AVX2 walk, or on the
// AVX-512 one, which is built on them.
bool UsesAVX2();
// Whether the warps now take the AVX-512 path.
bool UsesAVX512();
// Whether this processor can take each path.
bool HasAVX2();
bool HasAVX512();
// Sets the path for the warps that start afterwards.
void ForceVectorPath(VectorPath path);

// "auto", "sse2", "avx2", "avx2-128", "avx512"; ParsePath is false for any
// other name.
char const* PathName(VectorPath path);
bool ParsePath(std::string_view name, VectorPath& path);

} // namespace warp

} // namespace Tavolin
