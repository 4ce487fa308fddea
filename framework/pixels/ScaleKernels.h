#pragma once
// Separable resampling kernels for 8-bit, 16-bit and float samples: the row kernels
// of one axis, and the two-axis kernels that resample a window of planes through an
// x pass into an intermediate row (rounded to the sample type) and a y pass. The
// source view stands at the first sample the hints name (or the first of W columns
// or H rows on a copy axis); W, H and the planes come from the destination view.
// Scratch rows are the caller's: acc holds W doubles, row, rowA and rowB W samples.
#include "framework/pixels/CPixels.h"
#include "framework/pixels/ScaleHints.h"

namespace Kalvex {

// Entry v is v.
extern const double gTable_unum8_To_floatT[256];

#define KALVEX_SCALE_KERNELS(T, S)                                                                                     \
    void Scale_XShrink_##S(T* dst, const T* src, const FScaleHint* hints, double scale, int count);                    \
    void Scale_XGrow_##S(T* dst, const T* src, const FScaleHint* hints, int count);                                    \
    void Scale_YShrink_##S(T* dst, const T* src, double* acc, double weight, double scale, int count, bool clear,      \
                           bool emit);                                                                                 \
    void Scale_YGrow_##S(T* dst, const T* a, const T* b, double weightA, double weightB, int count);                   \
    void Scale_YCopy_XCopy_##S(CPixels& dst, const CPixels& src);                                                      \
    void Scale_YCopy_XShrink_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints, double xScale);           \
    void Scale_YCopy_XGrow_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints);                            \
    void Scale_YShrink_XCopy_##S(CPixels& dst, const CPixels& src, double* acc, const FScaleHint* yHints,              \
                                 double yScale);                                                                       \
    void Scale_YShrink_XShrink_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints,    \
                                   const FScaleHint* yHints, double xScale, double yScale);                            \
    void Scale_YShrink_XGrow_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints,      \
                                 const FScaleHint* yHints, double yScale);                                             \
    void Scale_YGrow_XCopy_##S(CPixels& dst, const CPixels& src, const FScaleHint* yHints);                            \
    void Scale_YGrow_XShrink_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,         \
                                 const FScaleHint* yHints, double xScale);                                             \
    void Scale_YGrow_XGrow_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,           \
                               const FScaleHint* yHints);

KALVEX_SCALE_KERNELS(unsigned char, 8)
KALVEX_SCALE_KERNELS(unsigned short, 16)
KALVEX_SCALE_KERNELS(float, F32)

#undef KALVEX_SCALE_KERNELS

} // namespace Kalvex
