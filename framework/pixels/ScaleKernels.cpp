/*
 * Resamples rows and whole planes by precomputed hints: growing blends two samples, shrinking
 * scales a weighted sum. Row templates do the arithmetic of one row, while YCopy, YShrink and
 * YGrow walk planes and rows and take the x pass as a functor. The x pass runs first, and its
 * result, already converted to the sample type, feeds the y pass. With AVX2, byte rows start in a
 * vector routine that returns how many samples it did, and a plain loop finishes the row. Where an
 * axis has hints, the source pointer addresses the sample or row its first hint names.
 */
#include "framework/pixels/ScaleKernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

namespace Kalvex {

namespace {

// Filled at compile time, so the entries exist before any code runs and no initialisation order
// matters. Entry i is i as a double, such as v[200] = 200.0.
constexpr auto MakeTable()
{
    struct Table {
        double v[256];
    } t{};
    for (int i = 0; i < 256; ++i)
        t.v[i] = i;
    return t;
}

constexpr auto kTable = MakeTable();

} // namespace

// R16(b) spells out b to b + 15, so R16(16.0) gives entries 16 to 31 and the sixteen uses fill all
// 256 in order. Entry i equals kTable.v[i], which is the one Widen reads.
const double gTable_unum8_To_floatT[256] = {
#define R16(b)                                                                                                         \
    b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12, b + 13, b + 14, b + 15
    R16(0.0),   R16(16.0),  R16(32.0),  R16(48.0),  R16(64.0),  R16(80.0),  R16(96.0), R16(112.0), R16(128.0),
    R16(144.0), R16(160.0), R16(176.0), R16(192.0), R16(208.0), R16(224.0), R16(240.0)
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
    // Adds a half and truncates, so 12.5 becomes 13 and 12.49 becomes 12. Nothing is clamped: x
    // has to lie between 0 and just under 255.5, as an average of bytes does. A slight excess from
    // rounding, such as 255.00001, still gives 255.
    static unsigned char Convert(double x) { return static_cast<unsigned char>(static_cast<int>(x + 0.5)); }
};

template <>
struct Sample<unsigned short> {
    static double Widen(unsigned short v) { return v; }
    static double WidenFast(unsigned short v) { return v; }
    // The same rounding as for bytes, with the same need for x to be in range: 65535.0 becomes
    // 65535.5 and truncates back to 65535.
    static unsigned short Convert(double x) { return static_cast<unsigned short>(static_cast<int>(x + 0.5)); }
};

template <>
struct Sample<float> {
    static double Widen(float v) { return v; }
    static double WidenFast(float v) { return v; }
    // Floats are neither rounded to whole numbers nor clamped, so negative values and values above
    // 1 pass through.
    static float Convert(double x) { return static_cast<float>(x); }
};

// AVX2 forms of the 8-bit row loops. They do the same double operations in the same
// order (products, their sum, the half, truncation; no fused multiply-add), four
// samples at a time, so their results are those of the plain loops.
bool HasAVX2()
{
    // Asked once: a function-local static is initialised on the first call, even when threads race
    // for it, and later calls only read it.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

__attribute__((target("avx2"))) inline __m256d Widen4(const unsigned char* p)
{
    // Reads exactly four bytes, since those after the fourth may lie past the row; memcpy lets p
    // have any alignment.
    int v;
    std::memcpy(&v, p, 4);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
}

// Truncates four doubles and writes exactly four bytes; the caller has already added the half. The
// packs narrow 32 bits to 16 and then to 8, repeating the four values, and only the lowest dword
// is kept.
__attribute__((target("avx2"))) inline void Store4(unsigned char* p, __m256d x)
{
    const __m128i i = _mm256_cvttpd_epi32(x);
    const int v = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128()));
    std::memcpy(p, &v, 4);
}

// Eight samples of a blend b wb + a wa + 1/2, settled from a single-precision
// estimate where that is enough. With samples up to 255 and weights that are
// floats, the estimate's two products, sum and half are off by at most
// 4 * 2^-24 * 256.5 = 2^-14 from the real value, and the double sum by far less,
// so where both ends of [estimate - 2^-10, estimate + 2^-10] truncate to the same
// integer, that integer is what the double form gives. Otherwise (a result within
// 2^-10 of a rounding step, rare outside crafted rows) the group is redone in double.
constexpr float kBlendSlack = 0x1p-10f;

// Reads exactly eight bytes. Samples up to 255 are exact in single precision, so an estimate's
// error comes from its arithmetic alone.
__attribute__((target("avx2"))) inline __m256 Widen8f(const unsigned char* p)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

__attribute__((target("avx2"))) inline void Store8(unsigned char* p, __m256i v)
{
    // Packing the two halves of v as separate operands keeps the eight values in order; a 256-bit
    // pack works within each half and would interleave them.
    const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
}

// The settled integers of an estimate, or false when a lane is too close to call.
__attribute__((target("avx2"))) inline bool Settle8(__m256 estimate, __m256i& out, float within = kBlendSlack)
{
    const __m256 slack = _mm256_set1_ps(within);
    const __m256i low = _mm256_cvttps_epi32(_mm256_sub_ps(estimate, slack));
    const __m256i high = _mm256_cvttps_epi32(_mm256_add_ps(estimate, slack));
    // A blend of exactly 12.5 gives the estimate 13.0, whose ends truncate to 12 and 13, so the
    // group is refused; 13.25 gives 13 twice and settles. One refused lane refuses all eight. out
    // is written either way and means something only when the result is true.
    out = low;
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(low, high)) == -1;
}

// Works from the left in eights, then in fours that go straight to double, and returns the count
// done, a multiple of four. With count 23 it does 16 samples in eights and 4 more in one group of
// four, returns 20, and leaves the last 3 to the caller's loop.
__attribute__((target("avx2"))) int YGrowRow8_AVX2(unsigned char* dst, const unsigned char* a, const unsigned char* b,
                                                   double weightA, double weightB, int count)
{
    const __m256d wa = _mm256_set1_pd(weightA), wb = _mm256_set1_pd(weightB), half = _mm256_set1_pd(0.5);
    // The weights are floats widened, so these hold them exactly.
    const __m256 fa = _mm256_set1_ps(static_cast<float>(weightA)), fb = _mm256_set1_ps(static_cast<float>(weightB));
    const __m256 fhalf = _mm256_set1_ps(0.5f);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256 e =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(Widen8f(b + x), fb), _mm256_mul_ps(Widen8f(a + x), fa)), fhalf);
        __m256i settled;
        if (Settle8(e, settled)) [[likely]] {
            Store8(dst + x, settled);
            continue;
        }
        // At least one lane was undecided, so all eight are redone. The two products are summed
        // before the half is added, as in the plain loop, because another grouping could round
        // differently.
        const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(Widen4(b + x), wb), _mm256_mul_pd(Widen4(a + x), wa));
        const __m256d s1 = _mm256_add_pd(_mm256_mul_pd(Widen4(b + x + 4), wb), _mm256_mul_pd(Widen4(a + x + 4), wa));
        const __m128i i0 = _mm256_cvttpd_epi32(_mm256_add_pd(s0, half));
        const __m128i i1 = _mm256_cvttpd_epi32(_mm256_add_pd(s1, half));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x),
                         _mm_packus_epi16(_mm_packs_epi32(i0, i1), _mm_setzero_si128()));
    }
    for (; x + 4 <= count; x += 4) {
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(Widen4(b + x), wb), _mm256_mul_pd(Widen4(a + x), wa));
        Store4(dst + x, _mm256_add_pd(sum, half));
    }
    return x;
}

// Adds the row to acc in fours and returns how many samples it did. It splits on weight < 1 as the
// caller's plain loop does, so a weight of 1 or more counts as exactly 1 in both.
__attribute__((target("avx2"))) int AccumulateRow8_AVX2(double* acc, const unsigned char* s, double weight, int count)
{
    int x = 0;
    if (weight < 1) {
        const __m256d w = _mm256_set1_pd(weight);
        for (; x + 4 <= count; x += 4)
            _mm256_storeu_pd(acc + x, _mm256_add_pd(_mm256_loadu_pd(acc + x), _mm256_mul_pd(Widen4(s + x), w)));
    } else {
        for (; x + 4 <= count; x += 4)
            _mm256_storeu_pd(acc + x, _mm256_add_pd(_mm256_loadu_pd(acc + x), Widen4(s + x)));
    }
    return x;
}

// Applies the formula of Convert(acc[x] * scale) to four sums at a time. The loads are unaligned,
// so acc needs no special alignment, and its sums are left as they were.
__attribute__((target("avx2"))) int EmitRow8_AVX2(unsigned char* dst, const double* acc, double scale, int count)
{
    const __m256d k = _mm256_set1_pd(scale), half = _mm256_set1_pd(0.5);
    int x = 0;
    for (; x + 4 <= count; x += 4)
        Store4(dst + x, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(acc + x), k), half));
    return x;
}

// Four destination samples from one gather of the four bytes at each first index:
// the first byte is s[i0], the second s[i0 + 1], which a one-tap hint weighs 0
// (w0 = 1, w1 = 0), giving s[i0] exactly. Returns how many samples it did; it stops
// where a 4-byte read would pass the last sample the hints name.
__attribute__((target("avx2"))) int XGrowRow8_AVX2(unsigned char* dst, const unsigned char* src,
                                                   const FScaleHint* hints, int count)
{
    const int base = hints[0].i0;
    // Offset of the rightmost sample the hints name. This and the trimming below rely on i0 and i1
    // never falling from one hint to the next.
    const int last = hints[count - 1].i1 - base;
    int end = count;
    // With ten source samples last is 9, so columns with offsets up to 6 stay, as 6 + 3 = 9. The
    // trimmed columns are left to the plain loop.
    while (end > 0 && hints[end - 1].i0 - base + 3 > last)
        --end;
    const __m128i lane = _mm_setr_epi32(0, 4, 8, 12); // in floats: one hint is four
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m256d half = _mm256_set1_pd(0.5);
    // Reads each 16-byte hint as four dwords: w0 at words, w1 at words + 1, i0 at words + 2.
    // Reordering or adding fields in FScaleHint would break the gathers.
    const float* words = reinterpret_cast<const float*>(hints);
    int d = 0;
    for (; d + 4 <= end; d += 4) {
        const __m128i at = _mm_add_epi32(lane, _mm_set1_epi32(4 * d));
        const __m128 w0 = _mm_i32gather_ps(words, at, 4);
        const __m128 w1 = _mm_i32gather_ps(words + 1, at, 4);
        const __m128i i0 =
            _mm_sub_epi32(_mm_i32gather_epi32(reinterpret_cast<const int*>(words + 2), at, 4), _mm_set1_epi32(base));
        // Scale 1 makes i0 a byte offset, so each lane reads four bytes from wherever its column
        // starts. x86 is little-endian, which puts s[i0] in the lowest byte and s[i0 + 1] in the
        // next.
        const __m128i bytes = _mm_i32gather_epi32(reinterpret_cast<const int*>(src), i0, 1);
        const __m256d s0 = _mm256_cvtepi32_pd(_mm_and_si128(bytes, low));
        const __m256d s1 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(bytes, 8), low));
        const __m256d sum =
            _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(w1), s1), _mm256_mul_pd(_mm256_cvtps_pd(w0), s0));
        Store4(dst + d, _mm256_add_pd(sum, half));
    }
    return d;
}

// The end products of an x shrink: widened weights for integer types, single
// precision products widened for float.
template <typename T>
inline double EndTerm(float w, T s)
{
    // A float sample is multiplied in single precision and the rounded product widened, whereas a
    // float weight times an 8-bit or 16-bit sample is exact in double.
    if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(w * s);
    } else {
        return static_cast<double>(w) * Sample<T>::Widen(s);
    }
}

// Sums the first sample by w0, those between whole and the last by w1, then scales. Sources 30,
// 60, 90 shrunk to two give the sums 30 + 30 = 60 and 30 + 90 = 120, which times 2/3 are 40 and
// 80.
template <typename T>
inline void XShrinkRow(T* dst, const T* src, const FScaleHint* hints, double scale, int count)
{
    const int base = hints[0].i0;
    for (int d = 0; d < count; ++d) {
        const FScaleHint& h = hints[d];
        const T* s = src + (h.i0 - base);
        double sum = EndTerm(h.w0, s[0]);
        // When both ends are the same sample, w0 alone counts it; adding the w1 term as well would
        // count it twice.
        if (h.i1 > h.i0) {
            const int span = h.i1 - h.i0;
            for (int m = 1; m < span; ++m)
                sum += Sample<T>::Widen(s[m]);
            sum += EndTerm(h.w1, s[span]);
        }
        dst[d] = Sample<T>::Convert(sum * scale);
    }
}

// Blends s[0] by w0 with s[1] by w1 for each column. For byte rows the vector routine covers a
// leading stretch, possibly empty, and the loop goes on from the column it returns.
template <typename T>
inline void XGrowRow(T* dst, const T* src, const FScaleHint* hints, int count)
{
    const int base = hints[0].i0;
    int first = 0;
    if constexpr (std::is_same_v<T, unsigned char>) {
        if (HasAVX2())
            first = XGrowRow8_AVX2(dst, src, hints, count);
    }
    for (int d = first; d < count; ++d) {
        const FScaleHint& h = hints[d];
        const T* s = src + (h.i0 - base);
        if (h.i0 < h.i1) {
            if constexpr (std::is_same_v<T, float>) {
                // Float blends stay in single precision, without the step through double that the
                // integer types take.
                dst[d] = h.w1 * s[1] + h.w0 * s[0];
            } else {
                dst[d] = Sample<T>::Convert(static_cast<double>(h.w1) * Sample<T>::Widen(s[1])
                                            + static_cast<double>(h.w0) * Sample<T>::Widen(s[0]));
            }
        } else {
            // A one-tap column copies its sample unchanged and does not read s[1], which for the
            // last column would lie past the samples the hints name.
            dst[d] = s[0];
        }
    }
}

template <typename T>
inline void AccumulateRow(double* acc, const T* s, double weight, int count)
{
    // A row without weight adds nothing: s is not read and acc keeps its sums.
    if (weight <= 0)
        return;
    int first = 0;
    if constexpr (std::is_same_v<T, unsigned char>) {
        if (HasAVX2())
            first = AccumulateRow8_AVX2(acc, s, weight, count);
    }
    // A row lying wholly inside a destination row has weight 1, so its samples are added without a
    // multiplication.
    if (weight < 1) {
        for (int x = first; x < count; ++x)
            acc[x] += Sample<T>::WidenFast(s[x]) * weight;
    } else {
        for (int x = first; x < count; ++x)
            acc[x] += Sample<T>::WidenFast(s[x]);
    }
}

// acc is only read here, so whoever reuses it for the next destination row has to clear it first,
// as YShrink does itself and YShrinkRow does on clear.
template <typename T>
inline void EmitRow(T* dst, const double* acc, double scale, int count)
{
    int first = 0;
    if constexpr (std::is_same_v<T, unsigned char>) {
        if (HasAVX2())
            first = EmitRow8_AVX2(dst, acc, scale, count);
    }
    for (int x = first; x < count; ++x)
        dst[x] = Sample<T>::Convert(acc[x] * scale);
}

// Adds one source row's share to a destination row, keeping the state between calls in acc. The
// caller sets clear with the first source row of a destination row and emit with the last; one
// call may do both. dst is written only on emit. A source row shared by two destination rows has
// to be passed twice, once with each weight.
template <typename T>
inline void YShrinkRow(T* dst, const T* src, double* acc, double weight, double scale, int count, bool clear, bool emit)
{
    // All-zero bytes are 0.0 in an IEEE double, so memset can clear the sums.
    if (clear)
        std::memset(acc, 0, sizeof(double) * static_cast<std::size_t>(count));
    AccumulateRow(acc, src, weight, count);
    if (emit)
        EmitRow(dst, acc, scale, count);
}

template <typename T>
inline void YGrowRow(T* dst, const T* a, const T* b, double weightA, double weightB, int count)
{
    // Equal pointers or a full weight on a mean that the destination row falls on a single source
    // row: b is not read and a is copied bit for bit. dst must not overlap a in that case, as
    // memcpy does not allow it.
    if (a != b && weightA < 1) {
        int first = 0;
        if constexpr (std::is_same_v<T, unsigned char>) {
            if (HasAVX2())
                first = YGrowRow8_AVX2(dst, a, b, weightA, weightB, count);
        }
        for (int x = first; x < count; ++x)
            dst[x] = Sample<T>::Convert(Sample<T>::WidenFast(b[x]) * weightB + Sample<T>::WidenFast(a[x]) * weightA);
    } else {
        std::memcpy(dst, a, sizeof(T) * static_cast<std::size_t>(count));
    }
}

// The x pass of the two-axis kernels: a row as it is, or resampled into a buffer.
template <typename T>
struct XCopy {
    // Hands back the source row itself and ignores the buffer, so the two-axis kernels can pass
    // null buffers with this x pass.
    const T* operator()(const T* src, T*, int) const { return src; }
    void Into(T* dst, const T* src, int count) const
    {
        std::memcpy(dst, src, sizeof(T) * static_cast<std::size_t>(count));
    }
};

// Keeps a pointer to the hints, which must outlive the functor. The call form fills the buffer and
// returns it, so the result lasts until the next call with the same buffer; Into writes straight
// to the destination row.
template <typename T>
struct XShrink {
    const FScaleHint* hints;
    double scale;
    const T* operator()(const T* src, T* buffer, int count) const
    {
        XShrinkRow(buffer, src, hints, scale, count);
        return buffer;
    }
    void Into(T* dst, const T* src, int count) const { XShrinkRow(dst, src, hints, scale, count); }
};

// The general grow, which reads each column's weights from the hints for each row. Bytes use the
// specialisation further down, which gathers them once beforehand.
template <typename T>
struct XGrow {
    const FScaleHint* hints;
    const T* operator()(const T* src, T* buffer, int count) const
    {
        XGrowRow(buffer, src, hints, count);
        return buffer;
    }
    void Into(T* dst, const T* src, int count) const { XGrowRow(dst, src, hints, count); }
};

// The 8-bit x grow of the two-axis kernels: the weights of up to 128 columns (one
// cell) and their offsets taken once per call, then each row in eights, the two
// samples of a column read together, settled as the y grow settles its blends and
// otherwise with the same products, sum and half as XGrowRow.
constexpr int kPreparedColumns = 128;

// end has to be a multiple of eight, as the constructor of XGrow<unsigned char> makes it. Both
// ways of reading leave a column's first sample in bits 0 to 7 of its lane and the second in bits
// 8 to 15, so the arithmetic after them is shared.
__attribute__((target("avx2"))) int XGrowPrepared8_AVX2(unsigned char* dst, const unsigned char* src, const float* w0,
                                                        const float* w1, const int* offsets,
                                                        const unsigned char (*masks)[16], const bool* shuffled, int end)
{
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256 fhalf = _mm256_set1_ps(0.5f);
    // Reads just two bytes, since the second sample may be the last one the hints name.
    auto pair = [src](int at) {
        std::uint16_t v;
        std::memcpy(&v, src + at, 2);
        return static_cast<int>(v);
    };
    int d = 0;
    for (; d + 8 <= end; d += 8) {
        __m256i bytes;
        if (shuffled[d / 8]) {
            // The eight pairs lie in 16 bytes from the first: one read, one shuffle
            // that puts the first samples low and the second ones high.
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + offsets[d]));
            // The mask holds positions counted from the group's first offset: eight for the first
            // samples, then eight for the second ones. The aligned load relies on the alignas(16)
            // of masks.
            const __m128i both =
                _mm_shuffle_epi8(chunk, _mm_load_si128(reinterpret_cast<const __m128i*>(masks[d / 8])));
            bytes = _mm256_or_si256(_mm256_cvtepu8_epi32(both),
                                    _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(both, 8)), 8));
        } else {
            bytes = _mm256_setr_epi32(pair(offsets[d]), pair(offsets[d + 1]), pair(offsets[d + 2]),
                                      pair(offsets[d + 3]), pair(offsets[d + 4]), pair(offsets[d + 5]),
                                      pair(offsets[d + 6]), pair(offsets[d + 7]));
        }
        const __m256 s0 = _mm256_cvtepi32_ps(_mm256_and_si256(bytes, low));
        // The second sample needs no mask, as the upper two bytes of each lane are zero.
        const __m256 s1 = _mm256_cvtepi32_ps(_mm256_srli_epi32(bytes, 8));
        const __m256 v0 = _mm256_loadu_ps(w0 + d), v1 = _mm256_loadu_ps(w1 + d);
        const __m256 e = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v1, s1), _mm256_mul_ps(v0, s0)), fhalf);
        __m256i settled;
        if (Settle8(e, settled)) [[likely]] {
            Store8(dst + d, settled);
            continue;
        }
        // Doubles fit four to a register, so an undecided group is redone in halves: k = 0 takes
        // the lower lanes for columns d to d + 3, k = 4 the upper ones for d + 4 to d + 7.
        for (int k = 0; k < 8; k += 4) {
            const __m128i part = k ? _mm256_extracti128_si256(bytes, 1) : _mm256_castsi256_si128(bytes);
            const __m256d p0 = _mm256_cvtepi32_pd(_mm_and_si128(part, _mm_set1_epi32(0xFF)));
            const __m256d p1 = _mm256_cvtepi32_pd(_mm_srli_epi32(part, 8));
            const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(w1 + d + k)), p1),
                                              _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(w0 + d + k)), p0));
            Store4(dst + d + k, _mm256_add_pd(sum, half));
        }
    }
    return d;
}

// The fused 8-bit grow keeps its x-pass rows as floats (the rounded samples, exact
// in single precision), so the y pass reads them without widening. Its estimates
// are two fused multiply-adds with weights in [0, 1]: each rounds once, by at most
// half a unit of a result below 512, 2^-16, so they are within 2^-15 of the real
// value, and the slack, four times that, still leaves the slack's own additions
// (2^-16 each) inside it. The double forms stay in their own functions, compiled
// without FMA, so that their products and sums are never contracted.
constexpr float kFusedSlack = 0x1p-13f;
// Redoes eight columns in double; bytes holds each column's first sample in bits 0 to 7 and the
// second in bits 8 to 15. The truncated integers are stored as floats, so the row holds the whole
// numbers a byte row would.
__attribute__((target("avx2"), noinline)) void XGrowDouble8F_AVX2(float* dst, __m256i bytes, const float* w0,
                                                                  const float* w1)
{
    const __m256d half = _mm256_set1_pd(0.5);
    for (int k = 0; k < 8; k += 4) {
        const __m128i part = k ? _mm256_extracti128_si256(bytes, 1) : _mm256_castsi256_si128(bytes);
        const __m256d p0 = _mm256_cvtepi32_pd(_mm_and_si128(part, _mm_set1_epi32(0xFF)));
        const __m256d p1 = _mm256_cvtepi32_pd(_mm_srli_epi32(part, 8));
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(w1 + k)), p1),
                                          _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(w0 + k)), p0));
        _mm_storeu_ps(dst + k, _mm_cvtepi32_ps(_mm256_cvttpd_epi32(_mm256_add_pd(sum, half))));
    }
}

// Works as XGrowPrepared8_AVX2 does on the same tables, but with fused estimates and float output.
// The rounding to whole numbers still happens here, before the y pass, because the byte rows of
// the other path are rounded at that point too.
__attribute__((target("avx2,fma"))) int XGrowPrepared8F_AVX2(float* dst, const unsigned char* src, const float* w0,
                                                             const float* w1, const int* offsets,
                                                             const unsigned char (*masks)[16], const bool* shuffled,
                                                             int end)
{
    const __m256 fhalf = _mm256_set1_ps(0.5f);
    auto pair = [src](int at) {
        std::uint16_t v;
        std::memcpy(&v, src + at, 2);
        return static_cast<int>(v);
    };
    int d = 0;
    for (; d + 8 <= end; d += 8) {
        __m256 s0, s1;
        if (shuffled[d / 8]) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + offsets[d]));
            const __m128i both =
                _mm_shuffle_epi8(chunk, _mm_load_si128(reinterpret_cast<const __m128i*>(masks[d / 8])));
            s0 = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(both));
            s1 = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(both, 8)));
        } else {
            const __m256i bytes = _mm256_setr_epi32(pair(offsets[d]), pair(offsets[d + 1]), pair(offsets[d + 2]),
                                                    pair(offsets[d + 3]), pair(offsets[d + 4]), pair(offsets[d + 5]),
                                                    pair(offsets[d + 6]), pair(offsets[d + 7]));
            s0 = _mm256_cvtepi32_ps(_mm256_and_si256(bytes, _mm256_set1_epi32(0xFF)));
            s1 = _mm256_cvtepi32_ps(_mm256_srli_epi32(bytes, 8));
        }
        // Computes w1 * s1 + (w0 * s0 + 1/2). Putting the half into the inner step leaves two
        // roundings in all, the number the slack is reckoned for.
        const __m256 e =
            _mm256_fmadd_ps(_mm256_loadu_ps(w1 + d), s1, _mm256_fmadd_ps(_mm256_loadu_ps(w0 + d), s0, fhalf));
        __m256i settled;
        if (Settle8(e, settled, kFusedSlack)) [[likely]] {
            _mm256_storeu_ps(dst + d, _mm256_cvtepi32_ps(settled));
            continue;
        }
        // s0 and s1 hold whole numbers, so turning them back into integers is exact. This rebuilds
        // the packed layout that the double form expects, whichever way the samples were read.
        const __m256i bytes = _mm256_or_si256(_mm256_cvttps_epi32(s0), _mm256_slli_epi32(_mm256_cvttps_epi32(s1), 8));
        XGrowDouble8F_AVX2(dst + d, bytes, w0 + d, w1 + d);
    }
    return d;
}

// Sixteen blends of float rows, in double as YGrowRow8_AVX2's fallback does.
__attribute__((target("avx2"), noinline)) void YGrowDouble8F_AVX2(unsigned char* dst, const float* a, const float* b,
                                                                  double weightA, double weightB, int count)
{
    const __m256d wa = _mm256_set1_pd(weightA), wb = _mm256_set1_pd(weightB), half = _mm256_set1_pd(0.5);
    // Each step reads and writes four samples, so count has to be a multiple of four; the callers
    // pass 16 or 8.
    for (int k = 0; k < count; k += 4) {
        const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(b + k)), wb),
                                          _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(a + k)), wa));
        Store4(dst + k, _mm256_add_pd(sum, half));
    }
}

// Blends in sixteens, then eights, and returns the count done, a multiple of eight. With count 30
// it does 16 and 8, returns 24 and leaves 6 to the loop in YGrowFloatRows8. A single undecided
// sample sends its whole group to the double form.
__attribute__((target("avx2,fma"))) int YGrowRow8F_AVX2(unsigned char* dst, const float* a, const float* b,
                                                        double weightA, double weightB, int count)
{
    const __m256 fa = _mm256_set1_ps(static_cast<float>(weightA)), fb = _mm256_set1_ps(static_cast<float>(weightB));
    const __m256 fhalf = _mm256_set1_ps(0.5f), slack = _mm256_set1_ps(kFusedSlack);
    // The packs work within each 128-bit half, so after them dword 0 holds samples 0 to 3, dword 4
    // holds 4 to 7, dword 1 holds 8 to 11 and dword 5 holds 12 to 15. Taking 0, 4, 1, 5 lines them
    // up again.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m256 e0 =
            _mm256_fmadd_ps(_mm256_loadu_ps(b + x), fb, _mm256_fmadd_ps(_mm256_loadu_ps(a + x), fa, fhalf));
        const __m256 e1 =
            _mm256_fmadd_ps(_mm256_loadu_ps(b + x + 8), fb, _mm256_fmadd_ps(_mm256_loadu_ps(a + x + 8), fa, fhalf));
        const __m256i low0 = _mm256_cvttps_epi32(_mm256_sub_ps(e0, slack));
        const __m256i low1 = _mm256_cvttps_epi32(_mm256_sub_ps(e1, slack));
        // A lane is all ones where both ends truncate alike; joining the two halves settles
        // sixteen samples with one test and one branch.
        const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi32(low0, _mm256_cvttps_epi32(_mm256_add_ps(e0, slack))),
                                              _mm256_cmpeq_epi32(low1, _mm256_cvttps_epi32(_mm256_add_ps(e1, slack))));
        if (_mm256_movemask_epi8(same) == -1) [[likely]] {
            // Words in lane order, bytes after, then the four dwords put back in order.
            const __m256i words = _mm256_packs_epi32(low0, low1);
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm256_castsi256_si128(bytes));
            continue;
        }
        YGrowDouble8F_AVX2(dst + x, a + x, b + x, weightA, weightB, 16);
    }
    for (; x + 8 <= count; x += 8) {
        const __m256 e =
            _mm256_fmadd_ps(_mm256_loadu_ps(b + x), fb, _mm256_fmadd_ps(_mm256_loadu_ps(a + x), fa, fhalf));
        __m256i settled;
        if (Settle8(e, settled, kFusedSlack)) [[likely]] {
            Store8(dst + x, settled);
            continue;
        }
        YGrowDouble8F_AVX2(dst + x, a + x, b + x, weightA, weightB, 8);
    }
    return x;
}

// The floats are whole numbers already, so truncation only changes their type and no half is
// added. Returns the count done, a multiple of eight.
__attribute__((target("avx2"))) int FloatsToBytes_AVX2(unsigned char* dst, const float* src, int count)
{
    int x = 0;
    for (; x + 8 <= count; x += 8)
        Store8(dst + x, _mm256_cvttps_epi32(_mm256_loadu_ps(src + x)));
    return x;
}

// Holds the hints' weights and offsets in flat arrays, built once and then used for each row.
// Columns below prepared go through the vector routines and the others through a plain loop over
// hints, so the hints must outlive the object.
template <>
struct XGrow<unsigned char> {
    const FScaleHint* hints;
    int prepared = 0; // columns served from the tables below
    float w0[kPreparedColumns];
    float w1[kPreparedColumns];
    int offsets[kPreparedColumns];
    // Per eight columns: whether their pairs are one 16-byte read, and its shuffle.
    alignas(16) unsigned char masks[kPreparedColumns / 8][16];
    bool shuffled[kPreparedColumns / 8];

    XGrow(const FScaleHint* h, int count) : hints(h)
    {
        // On this return prepared stays 0 and the tables stay unset; Into and IntoFloat test
        // prepared before they pass the tables on.
        if (count > kPreparedColumns || !HasAVX2())
            return;
        const int base = h[0].i0;
        const int last = h[count - 1].i1 - base;
        // Only columns whose 2-byte read stays on samples the hints name.
        int end = count;
        while (end > 0 && h[end - 1].i0 - base + 1 > last)
            --end;
        // Keeps whole groups of eight only. Growing 64 samples to 128 gives last = 63, and just
        // column 127 starts there, so end falls to 127 and then to 120; columns 120 to 127 are
        // left to the plain loop.
        end &= ~7;
        for (int d = 0; d < end; ++d) {
            w0[d] = h[d].w0;
            w1[d] = h[d].w1;
            offsets[d] = h[d].i0 - base;
        }
        for (int g = 0; g < end / 8; ++g) {
            const int from = offsets[8 * g];
            // The first test asks that the group's last second sample lies in the 16 bytes, the
            // other that the read ends on a sample the hints name. With last = 63, a group from
            // offset 48 passes the latter, as 48 + 15 = 63, and one from 49 is read pair by pair.
            shuffled[g] = offsets[8 * g + 7] + 1 - from <= 15 && from + 15 <= last;
            for (int k = 0; k < 8; ++k) {
                // Offsets 5, 5, 6 give positions 0, 0, 1 for the first samples and 1, 1, 2 for the
                // second ones. A group that is not shuffled gets values here too, but they are not
                // read.
                masks[g][k] = static_cast<unsigned char>(offsets[8 * g + k] - from);
                masks[g][k + 8] = static_cast<unsigned char>(offsets[8 * g + k] + 1 - from);
            }
        }
        prepared = end;
    }
    // count has to be at least prepared, since the vector routine writes that many samples
    // whatever count says; the drivers pass the width the tables were built for. With prepared at
    // 0 the loop does the whole row.
    void Into(unsigned char* dst, const unsigned char* src, int count) const
    {
        int first = 0;
        if (prepared)
            first = XGrowPrepared8_AVX2(dst, src, w0, w1, offsets, masks, shuffled, prepared);
        const int base = hints[0].i0;
        for (int d = first; d < count; ++d) {
            const FScaleHint& k = hints[d];
            const unsigned char* s = src + (k.i0 - base);
            if (k.i0 < k.i1) {
                dst[d] =
                    Sample<unsigned char>::Convert(static_cast<double>(k.w1) * Sample<unsigned char>::Widen(s[1])
                                                   + static_cast<double>(k.w0) * Sample<unsigned char>::Widen(s[0]));
            } else {
                dst[d] = s[0];
            }
        }
    }
    const unsigned char* operator()(const unsigned char* src, unsigned char* buffer, int count) const
    {
        Into(buffer, src, count);
        return buffer;
    }
    // The same samples as Into, as floats.
    void IntoFloat(float* dst, const unsigned char* src, int count) const
    {
        int first = 0;
        if (prepared)
            first = XGrowPrepared8F_AVX2(dst, src, w0, w1, offsets, masks, shuffled, prepared);
        const int base = hints[0].i0;
        for (int d = first; d < count; ++d) {
            const FScaleHint& k = hints[d];
            const unsigned char* s = src + (k.i0 - base);
            if (k.i0 < k.i1) {
                // Convert rounds to a byte before the value becomes a float again, so the y pass
                // starts from the same whole numbers on these columns as on the vector ones.
                dst[d] =
                    Sample<unsigned char>::Convert(static_cast<double>(k.w1) * Sample<unsigned char>::Widen(s[1])
                                                   + static_cast<double>(k.w0) * Sample<unsigned char>::Widen(s[0]));
            } else {
                dst[d] = s[0];
            }
        }
    }
};

// The y blend of two x-grown rows held as floats, as YGrowRow blends byte rows.
void YGrowFloatRows8(unsigned char* dst, const float* a, const float* b, double weightA, double weightB, int count)
{
    // The same choice as in YGrowRow: equal pointers or a full weight on a leave nothing to blend,
    // and the whole numbers in a go to bytes unrounded.
    if (a != b && weightA < 1) {
        const int first = YGrowRow8F_AVX2(dst, a, b, weightA, weightB, count);
        for (int x = first; x < count; ++x)
            dst[x] = Sample<unsigned char>::Convert(static_cast<double>(b[x]) * weightB
                                                    + static_cast<double>(a[x]) * weightA);
    } else {
        const int first = FloatsToBytes_AVX2(dst, a, count);
        for (int x = first; x < count; ++x)
            dst[x] = static_cast<unsigned char>(a[x]);
    }
}

// Bytes need the column count to build their tables, while the general form holds the hints
// pointer alone. The returned object is constructed in place, so the tables are not copied.
template <typename T>
XGrow<T> MakeXGrow(const FScaleHint* hints, int count)
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return XGrow<T>(hints, count);
    else
        return XGrow<T>{hints};
}

// y is a ptrdiff_t, so the byte offset is computed at pointer width and not in int. For a source
// view, y counts from the view's own first row, not from the row numbers in the hints.
template <typename T>
inline T* RowOf(const CPixels& v, int plane, std::ptrdiff_t y)
{
    return reinterpret_cast<T*>(v.planes[plane] + y * v.rowBytes);
}

// Without y resampling, source row j gives destination row j, and the x pass writes straight into
// the destination. The source has to offer at least as many rows and planes as the destination.
template <typename T, typename X>
void YCopy(CPixels& dst, const CPixels& src, const X& x)
{
    const int W = dst.width;
    for (int p = dst.planeCount - 1; p >= 0; --p)
        for (int j = 0; j < dst.height; ++j)
            x.Into(RowOf<T>(dst, p, j), RowOf<T>(src, p, j), W);
}

// Walks down the source once per plane, with R as the x-processed form of source row r. A row
// shared by two destination rows stays in R and is not resampled again. With three rows shrunk to
// two, the first output sums row 0 and half of row 1; the second takes the other half from the R
// still at hand, then adds row 2.
template <typename T, typename X>
void YShrink(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* yHints, double yScale, const X& x)
{
    const int W = dst.width;
    const int top = yHints[0].i0;
    for (int p = dst.planeCount - 1; p >= 0; --p) {
        int r = top;
        const T* source = RowOf<T>(src, p, 0);
        // source advances in samples and not in bytes, so rowBytes has to be a multiple of the
        // sample size.
        const std::ptrdiff_t step = src.rowBytes / static_cast<std::ptrdiff_t>(sizeof(T));
        const T* R = x(source, row, W);
        for (int j = 0; j < dst.height; ++j) {
            const FScaleHint& h = yHints[j];
            // True when the previous recipe used up its last row, so that this one begins further
            // down. Otherwise the two share row r, which R already holds.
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
                // Rows strictly between the ends count whole, and the loop stops with the end row
                // in R. For i0 = 4 and i1 = 7, rows 5 and 6 are added at 1.0 here and row 7 by w1
                // after it.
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

// Rows of buffer type R: x gives the x pass of a source row into a buffer (or the
// row itself), blend the y pass of two such rows into a destination row.
template <typename T, typename R, typename X, typename Blend>
void YGrowRows(CPixels& dst, const CPixels& src, R* rowA, R* rowB, const FScaleHint* yHints, const X& x,
               const Blend& blend)
{
    const int W = dst.width;
    const std::ptrdiff_t step = src.rowBytes / static_cast<std::ptrdiff_t>(sizeof(T));
    for (int p = dst.planeCount - 1; p >= 0; --p) {
        // Two buffers are enough, as a blend needs no more than two neighbouring rows. Row A is in
        // buffers[aBuffer] and the furthest row read in buffers[reachedBuffer], which may be the
        // same one. With XCopy both may be null, and A and last then point into the source.
        R* buffers[2] = {rowA, rowB};
        int r = yHints[0].i0; // row A
        int reached = r; // the last row reached
        const T* rowAt = RowOf<T>(src, p, 0);
        const T* reachedAt = rowAt;
        int aBuffer = 0;
        int reachedBuffer = 0;
        const R* A = x(rowAt, buffers[aBuffer], W);
        const R* last = A; // the x-processed last row reached
        // Growing two rows to four: j = 0 copies row 0, j = 1 reads row 1 into the other buffer
        // and blends, j = 2 blends the same pair without another x pass, and j = 3 makes row 1 the
        // new A and copies it.
        for (int j = 0; j < dst.height; ++j) {
            const FScaleHint& h = yHints[j];
            while (r < h.i0) {
                ++r;
                rowAt += step;
                // The row A moves to was already read as the lower row of an earlier blend, so its
                // pointer and buffer are taken over and x does not run again.
                if (r == reached) {
                    A = last;
                    aBuffer = reachedBuffer;
                } else {
                    // A row not read so far goes into the buffer A leaves free; what that buffer
                    // held lies above the new row and is no longer needed.
                    aBuffer = 1 - aBuffer;
                    A = x(rowAt, buffers[aBuffer], W);
                    reached = r;
                    reachedAt = rowAt;
                    reachedBuffer = aBuffer;
                    last = A;
                }
            }
            // B stays equal to A for a one-tap hint, and the blends take equal pointers as the
            // sign to copy.
            const R* B = A;
            // Relies on i1 being at most i0 + 1, since reached moves on by a single row. The new
            // row goes into the buffer A does not occupy, because the blend reads both.
            if (h.i1 > reached) {
                reachedAt += step;
                ++reached;
                reachedBuffer = 1 - aBuffer;
                last = x(reachedAt, buffers[reachedBuffer], W);
                B = last;
            } else if (h.i1 != r) {
                B = last;
            }
            blend(RowOf<T>(dst, p, j), A, B, h.w0, h.w1, W);
        }
    }
}

template <typename T, typename X>
void YGrow(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* yHints, const X& x)
{
    if constexpr (std::is_same_v<X, XGrow<unsigned char>>) {
        // Up to 128 columns, both x-grown rows live on the stack as floats, 512 bytes each, and
        // rowA and rowB are not touched.
        if (dst.width <= kPreparedColumns && HasAVX2()) {
            alignas(32) float floatA[kPreparedColumns];
            alignas(32) float floatB[kPreparedColumns];
            // The cell's rows lie a whole row apart, too far for the hardware to see
            // them coming: the next source row and the destination row three on are
            // asked for ahead (a hint, harmless past the window's end).
            const std::ptrdiff_t srcStep = src.rowBytes, dstStep = dst.rowBytes;
            // The address may lie outside the plane, where pointer arithmetic would be undefined,
            // so the sum is done on integers; a negative step wraps round to the right address.
            auto ahead = [](const void* p, std::ptrdiff_t by) {
                return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + by);
            };
            auto xFloat = [&x, srcStep, ahead](const unsigned char* s, float* buffer, int count) {
                __builtin_prefetch(ahead(s, srcStep));
                __builtin_prefetch(ahead(s, srcStep + 63));
                x.IntoFloat(buffer, s, count);
                return static_cast<const float*>(buffer);
            };
            auto blend = [dstStep, ahead](unsigned char* d, const float* a, const float* b, double wa, double wb,
                                          int count) {
                // The second argument 1 announces a write. With 64-byte cache lines the two
                // requests cover the first two lines the row touches.
                __builtin_prefetch(ahead(d, 3 * dstStep), 1);
                __builtin_prefetch(ahead(d, 3 * dstStep + 64), 1);
                YGrowFloatRows8(d, a, b, wa, wb, count);
            };
            YGrowRows<T, float>(dst, src, floatA, floatB, yHints, xFloat, blend);
            return;
        }
    }
    // Other sample types and x passes, wider rows and machines without AVX2 blend in the sample
    // type itself, using the caller's two row buffers.
    YGrowRows<T, T>(dst, src, rowA, rowB, yHints, x,
                    [](T* d, const T* a, const T* b, double wa, double wb, int n) { YGrowRow(d, a, b, wa, wb, n); });
}

} // namespace

// Each use defines thirteen functions for one sample type that only forward to the templates
// above. The kernels that copy in x pass null row buffers. Otherwise up to dst.width samples are
// written to each row buffer, and acc needs room for dst.width doubles. The one-row kernels take
// the width as count and do a single row per call.
#define KALVEX_SCALE_KERNELS(T, S)                                                                                     \
    void Scale_XShrink_##S(T* dst, const T* src, const FScaleHint* hints, double scale, int count)                     \
    {                                                                                                                  \
        XShrinkRow(dst, src, hints, scale, count);                                                                     \
    }                                                                                                                  \
    void Scale_XGrow_##S(T* dst, const T* src, const FScaleHint* hints, int count)                                     \
    {                                                                                                                  \
        XGrowRow(dst, src, hints, count);                                                                              \
    }                                                                                                                  \
    void Scale_YShrink_##S(T* dst, const T* src, double* acc, double weight, double scale, int count, bool clear,      \
                           bool emit)                                                                                  \
    {                                                                                                                  \
        YShrinkRow(dst, src, acc, weight, scale, count, clear, emit);                                                  \
    }                                                                                                                  \
    void Scale_YGrow_##S(T* dst, const T* a, const T* b, double weightA, double weightB, int count)                    \
    {                                                                                                                  \
        YGrowRow(dst, a, b, weightA, weightB, count);                                                                  \
    }                                                                                                                  \
    void Scale_YCopy_XCopy_##S(CPixels& dst, const CPixels& src)                                                       \
    {                                                                                                                  \
        YCopy<T>(dst, src, XCopy<T>{});                                                                                \
    }                                                                                                                  \
    void Scale_YCopy_XShrink_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints, double xScale)            \
    {                                                                                                                  \
        YCopy<T>(dst, src, XShrink<T>{xHints, xScale});                                                                \
    }                                                                                                                  \
    void Scale_YCopy_XGrow_##S(CPixels& dst, const CPixels& src, const FScaleHint* xHints)                             \
    {                                                                                                                  \
        YCopy<T>(dst, src, MakeXGrow<T>(xHints, dst.width));                                                           \
    }                                                                                                                  \
    void Scale_YShrink_XCopy_##S(CPixels& dst, const CPixels& src, double* acc, const FScaleHint* yHints,              \
                                 double yScale)                                                                        \
    {                                                                                                                  \
        YShrink<T>(dst, src, nullptr, acc, yHints, yScale, XCopy<T>{});                                                \
    }                                                                                                                  \
    void Scale_YShrink_XShrink_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints,    \
                                   const FScaleHint* yHints, double xScale, double yScale)                             \
    {                                                                                                                  \
        YShrink<T>(dst, src, row, acc, yHints, yScale, XShrink<T>{xHints, xScale});                                    \
    }                                                                                                                  \
    void Scale_YShrink_XGrow_##S(CPixels& dst, const CPixels& src, T* row, double* acc, const FScaleHint* xHints,      \
                                 const FScaleHint* yHints, double yScale)                                              \
    {                                                                                                                  \
        YShrink<T>(dst, src, row, acc, yHints, yScale, MakeXGrow<T>(xHints, dst.width));                               \
    }                                                                                                                  \
    void Scale_YGrow_XCopy_##S(CPixels& dst, const CPixels& src, const FScaleHint* yHints)                             \
    {                                                                                                                  \
        YGrow<T>(dst, src, nullptr, nullptr, yHints, XCopy<T>{});                                                      \
    }                                                                                                                  \
    void Scale_YGrow_XShrink_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,         \
                                 const FScaleHint* yHints, double xScale)                                              \
    {                                                                                                                  \
        YGrow<T>(dst, src, rowA, rowB, yHints, XShrink<T>{xHints, xScale});                                            \
    }                                                                                                                  \
    void Scale_YGrow_XGrow_##S(CPixels& dst, const CPixels& src, T* rowA, T* rowB, const FScaleHint* xHints,           \
                               const FScaleHint* yHints)                                                               \
    {                                                                                                                  \
        YGrow<T>(dst, src, rowA, rowB, yHints, MakeXGrow<T>(xHints, dst.width));                                       \
    }

// Only the byte kernels reach the AVX2 routines, as the calls to them are compiled in for unsigned
// char alone; the other two types run the plain loops.
KALVEX_SCALE_KERNELS(unsigned char, 8)
KALVEX_SCALE_KERNELS(unsigned short, 16)
KALVEX_SCALE_KERNELS(float, F32)

#undef KALVEX_SCALE_KERNELS

} // namespace Kalvex
