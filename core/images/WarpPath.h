#pragma once
// The instruction set the perspective warp runs on: AVX2 with FMA where the
// processor has both, SSE2 otherwise. Every path gives the same pixels; tests
// force each in turn.

namespace Tavolin {

namespace warp {

enum class VectorPath {
    kAuto, // AVX2 where the processor has it
    kSSE2,
    kAVX2, // taken as kSSE2 on a processor without AVX2, FMA and BMI2
};

// Whether the warps now take the AVX2 path.
bool UsesAVX2();
// Whether this processor can take it.
bool HasAVX2();
// Sets the path for the warps that start afterwards.
void ForceVectorPath(VectorPath path);

} // namespace warp

} // namespace Tavolin
