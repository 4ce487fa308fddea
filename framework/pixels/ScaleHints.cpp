/*
 * Turns a pair of sample counts into one recipe per destination sample, for shrinking by area
 * averaging or for growing by linear interpolation. Both functions first size the array to count,
 * or to nothing when count is not positive, then fill it from left to right.
 */
#include "framework/pixels/ScaleHints.h"

namespace Kalvex {

float FCalcAveScaleHints(FScaleHintArray& hints, int count, int size, int offset)
{
    hints.SetCount(count > 0 ? static_cast<std::uint64_t>(count) : 0);
    int k = offset;
    double carry = 0.0;
    float pending = 0.0f;
    double previous = 0.0;
    for (int j = 0; j < count; ++j) {
        FScaleHint& h = hints[j];
        if (pending > 0) {
            h.i0 = k - 1;
            h.w0 = pending;
        } else {
            h.i0 = k;
            h.w0 = 1.0f;
        }
        const double q = static_cast<double>(size) * (j + 1) / count;
        double x = q - previous - carry;
        previous = q;
        // With size 3, count 2 and offset 0, x is 1.5: sample 0 counts whole and 1 by half. The
        // next recipe starts on 1 with the other half.
        while (x > 1.0) {
            x -= 1.0;
            ++k;
        }
        const float l = static_cast<float>(x);
        if (l > 0) {
            h.w1 = l;
            h.i1 = k;
        } else {
            h.w1 = 1.0f;
            h.i1 = k - 1;
        }
        carry = 1.0 - x;
        pending = 1.0f - l;
        ++k;
    }
    return static_cast<float>(static_cast<double>(count) / size);
}

void FCalcIntScaleHints(FScaleHintArray& hints, int count, int size, int offset)
{
    hints.SetCount(count > 0 ? static_cast<std::uint64_t>(count) : 0);
    for (int j = 0; j < count; ++j) {
        FScaleHint& h = hints[j];
        const double q = static_cast<double>(size - 1) * j / (count - 1);
        const int n = static_cast<int>(q);
        const float t = static_cast<float>(q - n);
        int k = n + offset;
        if (t > 0 && t < 1) {
            h.w0 = 1.0f - t;
            h.w1 = t;
            h.i0 = k;
            h.i1 = k + 1;
        } else {
            // A fraction just under 1 can round to 1.0f; the next sample is then taken alone.
            if (t > 0)
                ++k;
            h.w0 = 1.0f;
            h.w1 = 0.0f;
            h.i0 = h.i1 = k;
        }
    }
}

} // namespace Kalvex
