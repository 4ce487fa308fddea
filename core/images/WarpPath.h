#pragma once
// The instruction set the perspective warp runs on: AVX-512 (with BW, DQ and
// VL) where the processor has it, else AVX2 with FMA where it has both, SSE2
// otherwise. Every path gives the same pixels; tests force each in turn.

namespace Tavolin {

namespace warp {

enum class VectorPath {
    kAuto, // the widest this processor has
    kSSE2,
    kAVX2, // taken as kSSE2 on a processor without AVX2, FMA and BMI2
    kAVX512, // taken as kAVX2 (or kSSE2) on a processor without AVX-512 F, BW, DQ and VL
};

// Whether the warps now use AVX2 instructions: on the AVX2 path, or on the
// AVX-512 one, which is built on them.
bool UsesAVX2();
// Whether the warps now take the AVX-512 path.
bool UsesAVX512();
// Whether this processor can take each path.
bool HasAVX2();
bool HasAVX512();
// Sets the path for the warps that start afterwards.
void ForceVectorPath(VectorPath path);

} // namespace warp

} // namespace Tavolin
