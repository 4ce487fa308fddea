#pragma once
// The recipe of each destination sample of one axis of a resampling: which source
// samples it takes and the weights of the two at its ends (those between weigh 1).
#include <cstdint>

#include "framework/foundation/CArray.h"
#include "framework/foundation/CBlock.h"

namespace Kalvex {

struct FScaleHint {
    float w0; // weight of source sample i0
    float w1; // weight of source sample i1 (unused when i1 == i0)
    std::int32_t i0;
    std::int32_t i1;
};

using FScaleHintArray = CArray<FScaleHint, CMemoryBlock>;

// Area averaging of size source samples starting at offset into count (< size)
// destination samples; returns count / size, the factor that turns the weighted
// sums into averages.
float FCalcAveScaleHints(FScaleHintArray& hints, int count, int size, int offset);
// Linear interpolation of size (>= 1) source samples into count (> size) samples
// whose first and last fall on the first and last source samples.
void FCalcIntScaleHints(FScaleHintArray& hints, int count, int size, int offset);

} // namespace Kalvex
