#include "framework/pixels/ScaleKernels.h"

#include <cstddef>
#include <cstring>

namespace Kalvex {

namespace {

constexpr auto MakeTable() {
  struct Table {
    double v[256];
  } t{};
  for (int i = 0; i < 256; ++i) t.v[i] = i;
  return t;
}

constexpr auto kTable = MakeTable();

}  // namespace

const double gTable_unum8_To_floatT[256] = {
#define R16(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12, b + 13, b + 14, b + 15
    R16(0.0), R16(16.0), R16(32.0), R16(48.0), R16(64.0), R16(80.0), R16(96.0), R16(112.0),
    R16(128.0), R16(144.0), R16(160.0), R16(176.0), R16(192.0), R16(208.0), R16(224.0), R16(240.0)
#undef R16
};

namespace {

// Widening to double and the output conversion of each sample type.
template <typename T>
struct Sample;

template <>
struct Sample<unsigned char> {
  static double Widen(unsigned char v) { return kTable.v[v]; }
  // The rows of the y pass widen by conversion: the same values as the table, and a
  // loop the compiler can vectorise.
  static double WidenFast(unsigned char v) { return static_cast<double>(v); }
  static unsigned char Convert(double x) { return static_cast<unsigned char>(static_cast<int>(x + 0.5)); }
};

template <>
struct Sample<unsigned short> {
  static double Widen(unsigned short v) { return v; }
  static double WidenFast(unsigned short v) { return v; }
  static unsigned short Convert(double x) { return static_cast<unsigned short>(static_cast<int>(x + 0.5)); }
};

template <>
struct Sample<float> {
  static double Widen(float v) { return v; }
  static double WidenFast(float v) { return v; }
  static float Convert(double x) { return static_cast<float>(x); }
};

// The end products of an x shrink: widened weights for integer types, single
// precision products widened for float.
template <typename T>
inline double EndTerm(float w, T s) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<double>(w * s);
  } else {
    return static_cast<double>(w) * Sample<T>::Widen(s);
  }
}

template <typename T>
inline void XShrinkRow(T* dst, const T* src, const FScaleHint* hints, double scale, int count) {
  const int base = hints[0].i0;
  for (int d = 0; d < count; ++d) {
    const FScaleHint& h = hints[d];
    const T* s = src + (h.i0 - base);
    double sum = EndTerm(h.w0, s[0]);
    if (h.i1 > h.i0) {
      const int span = h.i1 - h.i0;
      for (int m = 1; m < span; ++m) sum += Sample<T>::Widen(s[m]);
      sum += EndTerm(h.w1, s[span]);
    }
    dst[d] = Sample<T>::Convert(sum * scale);
  }
}

template <typename T>
inline void XGrowRow(T* dst, const T* src, const FScaleHint* hints, int count) {
  const int base = hints[0].i0;
  for (int d = 0; d < count; ++d) {
    const FScaleHint& h = hints[d];
    const T* s = src + (h.i0 - base);
    if (h.i0 < h.i1) {
      if constexpr (std::is_same_v<T, float>) {
        dst[d] = h.w1 * s[1] + h.w0 * s[0];
      } else {
        dst[d] = Sample<T>::Convert(static_cast<double>(h.w1) * Sample<T>::Widen(s[1]) +
                                    static_cast<double>(h.w0) * Sample<T>::Widen(s[0]));
      }
    } else {
      dst[d] = s[0];
    }
  }
}

template <typename T>
inline void AccumulateRow(double* acc, const T* s, double weight, int count) {
  if (weight <= 0) return;
  if (weight < 1) {
    for (int x = 0; x < count; ++x) acc[x] += Sample<T>::WidenFast(s[x]) * weight;
  } else {
    for (int x = 0; x < count; ++x) acc[x] += Sample<T>::WidenFast(s[x]);
  }
}

template <typename T>
inline void EmitRow(T* dst, const double* acc, double scale, int count) {
  for (int x = 0; x < count; ++x) dst[x] = Sample<T>::Convert(acc[x] * scale);
}

template <typename T>
inline void YShrinkRow(T* dst, const T* src, double* acc, double weight, double scale, int count, bool clear,
                       bool emit) {
  if (clear) std::memset(acc, 0, sizeof(double) * static_cast<std::size_t>(count));
  AccumulateRow(acc, src, weight, count);
  if (emit) EmitRow(dst, acc, scale, count);
}

template <typename T>
inline void YGrowRow(T* dst, const T* a, const T* b, double weightA, double weightB, int count) {
  if (a != b && weightA < 1) {
    for (int x = 0; x < count; ++x)
      dst[x] = Sample<T>::Convert(Sample<T>::WidenFast(b[x]) * weightB + Sample<T>::WidenFast(a[x]) * weightA);
  } else {
    std::memcpy(dst, a, sizeof(T) * static_cast<std::size_t>(count));
  }
}

// The x pass of the two-axis kernels: a row as it is, or resampled into a buffer.
template <typename T>
struct XCopy {
  const T* operator()(const T* src, T*, int) const { return src; }
  void Into(T* dst, const T* src, int count) const { std::memcpy(dst, src, sizeof(T) * static_cast<std::size_t>(count)); }
};

template <typename T>
struct XShrink {
  const FScaleHint* hints;
  double scale;
  const T* operator()(const T* src, T* buffer, int count) const {
    XShrinkRow(buffer, src, hints, scale, count);
    return buffer;
  }
  void Into(T* dst, const T* src, int count) const { XShrinkRow(dst, src, hints, scale, count); }
};

template <typename T>
struct XGrow {
  const FScaleHint* hints;
  const T* operator()(const T* src, T* buffer, int count) const {
    XGrowRow(buffer, src, hints, count);
    return buffer;
  }
  void Into(T* dst, const T* src, int count) const { XGrowRow(dst, src, hints, count); }
};

template <typename T>
inline T* RowOf(const CPixels& v, int plane, std::ptrdiff_t y) {
  return reinterpret_cast<T*>(v.planes[plane] + y * v.rowBytes);
}

template <typename T, typename X>
void YCopy(CPixels& dst, const CPixels& src, X x) {
  const int W = dst.width;
  for (int p = dst.planeCount - 1; p >= 0; --p)
    for (int j = 0; j < dst.height; ++j) x.Into(RowOf<T>(dst, p, j), RowOf<T>(src, p, j), W);
}

template <typename T, typename X>
void YShrink(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* yHints, double yScale, X x) {
  const int W = dst.width;
  const int top = yHints[0].i0;
  for (int p = dst.planeCount - 1; p >= 0; --p) {
    int r = top;
    const T* source = RowOf<T>(src, p, 0);
    const std::ptrdiff_t step = src.rowBytes / static_cast<std::ptrdiff_t>(sizeof(T));
    const T* R = x(source, row, W);
    for (int j = 0; j < dst.height; ++j) {
      const FScaleHint& h = yHints[j];
      if (h.i0 > r) {
        source += (h.i0 - r) * step;
        r = h.i0;
        R = x(source, row, W);
      }
      std::memset(acc, 0, sizeof(double) * static_cast<std::size_t>(W));
      AccumulateRow(acc, R, h.w0, W);
      if (r < h.i1) {
        source += step;
        ++r;
        R = x(source, row, W);
        while (r < h.i1) {
          AccumulateRow(acc, R, 1.0, W);
          source += step;
          ++r;
          R = x(source, row, W);
        }
        AccumulateRow(acc, R, h.w1, W);
      }
      EmitRow(RowOf<T>(dst, p, j), acc, yScale, W);
    }
  }
}

template <typename T, typename X>
void YGrow(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* yHints, X x) {
  const int W = dst.width;
  const std::ptrdiff_t step = src.rowBytes / static_cast<std::ptrdiff_t>(sizeof(T));
  for (int p = dst.planeCount - 1; p >= 0; --p) {
    T* buffers[2] = {rowA, rowB};
    int r = yHints[0].i0;        // row A
    int reached = r;             // the last row reached
    const T* rowAt = RowOf<T>(src, p, 0);
    const T* reachedAt = rowAt;
    int aBuffer = 0;
    int reachedBuffer = 0;
    const T* A = x(rowAt, buffers[aBuffer], W);
    const T* last = A;           // the x-processed last row reached
    for (int j = 0; j < dst.height; ++j) {
      const FScaleHint& h = yHints[j];
      while (r < h.i0) {
        ++r;
        rowAt += step;
        if (r == reached) {
          A = last;
          aBuffer = reachedBuffer;
        } else {
          aBuffer = 1 - aBuffer;
          A = x(rowAt, buffers[aBuffer], W);
          reached = r;
          reachedAt = rowAt;
          reachedBuffer = aBuffer;
          last = A;
        }
      }
      const T* B = A;
      if (h.i1 > reached) {
        reachedAt += step;
        ++reached;
        reachedBuffer = 1 - aBuffer;
        last = x(reachedAt, buffers[reachedBuffer], W);
        B = last;
      } else if (h.i1 != r) {
        B = last;
      }
      YGrowRow(RowOf<T>(dst, p, j), A, B, h.w0, h.w1, W);
    }
  }
}

}  // namespace

#define KALVEX_SCALE_KERNELS(T, S)                                                                                \
  void Scale_XShrink_##S(T* dst, const T* src, const FScaleHint* hints, double scale, int count) {              \
    XShrinkRow(dst, src, hints, scale, count);                                                                  \
  }                                                                                                             \
  void Scale_XGrow_##S(T* dst, const T* src, const FScaleHint* hints, int count) {                              \
    XGrowRow(dst, src, hints, count);                                                                           \
  }                                                                                                             \
  void Scale_YShrink_##S(T* dst, const T* src, double* acc, double weight, double scale, int count, bool clear, \
                         bool emit) {                                                                           \
    YShrinkRow(dst, src, acc, weight, scale, count, clear, emit);                                               \
  }                                                                                                             \
  void Scale_YGrow_##S(T* dst, const T* a, const T* b, double weightA, double weightB, int count) {            \
    YGrowRow(dst, a, b, weightA, weightB, count);                                                               \
  }                                                                                                             \
  void Scale_YCopy_XCopy_##S(CPixels& dst, const CPixels& src) { YCopy<T>(dst, src, XCopy<T>{}); }             \
  void Scale_YCopy_XShrink_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints, double xScale) {     \
    YCopy<T>(dst, src, XShrink<T>{xHints, xScale});                                                             \
  }                                                                                                             \
  void Scale_YCopy_XGrow_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints) {                      \
    YCopy<T>(dst, src, XGrow<T>{xHints});                                                                       \
  }                                                                                                             \
  void Scale_YShrink_XCopy_##S(CPixels& dst, const CPixels& src, double* acc, const FScaleHint* yHints,         \
                               double yScale) {                                                                 \
    YShrink<T>(dst, src, nullptr, acc, yHints, yScale, XCopy<T>{});                                             \
  }                                                                                                             \
  void Scale_YShrink_XShrink_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints, \
                                 const FScaleHint* yHints, double xScale, double yScale) {                      \
    YShrink<T>(dst, src, row, acc, yHints, yScale, XShrink<T>{xHints, xScale});                                 \
  }                                                                                                             \
  void Scale_YShrink_XGrow_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints,  \
                               const FScaleHint* yHints, double yScale) {                                       \
    YShrink<T>(dst, src, row, acc, yHints, yScale, XGrow<T>{xHints});                                           \
  }                                                                                                             \
  void Scale_YGrow_XCopy_##S(CPixels& dst, const CPixels& src, const FScaleHint* yHints) {                      \
    YGrow<T>(dst, src, nullptr, nullptr, yHints, XCopy<T>{});                                                   \
  }                                                                                                             \
  void Scale_YGrow_XShrink_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,    \
                               const FScaleHint* yHints, double xScale) {                                       \
    YGrow<T>(dst, src, rowA, rowB, yHints, XShrink<T>{xHints, xScale});                                         \
  }                                                                                                             \
  void Scale_YGrow_XGrow_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,      \
                             const FScaleHint* yHints) {                                                        \
    YGrow<T>(dst, src, rowA, rowB, yHints, XGrow<T>{xHints});                                                   \
  }

KALVEX_SCALE_KERNELS(unsigned char, 8)
KALVEX_SCALE_KERNELS(unsigned short, 16)
KALVEX_SCALE_KERNELS(float, F32)

#undef KALVEX_SCALE_KERNELS

}  // namespace Kalvex
