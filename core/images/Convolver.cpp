/*
 * Blurs the caller's float rows in place, inside an area and where the optional mask is not 0.
 * ConvolveNext uses a bell-shaped kernel, BoxBlurNext a plain mean. Each first blurs horizontally
 * over the whole map into the scratch rows, then vertically from there back into the area, so no
 * result feeds a later one within a pass. Samples beyond an edge count as the edge sample. Both
 * leave the largest change made in largestChange_. Image and mask rows are held by pointer and
 * must outlive their use here, and the shared scratch buffers allow one call at a time.
 */
#include "core/images/Convolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/images/bad_alloc_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

namespace {

// Wider kernels would not fit in memory nor finish in any useful time.
constexpr double kLargestKernelRadius = 1 << 26;

Rect<int> ClipToMap(Rect<int> const& r, Point<int> const& size)
{
    // Sums are taken in 64 bits because x + width may exceed int. A rectangle at x -3 with width
    // 10 becomes x 0 with width 7; one that misses the map becomes the default rectangle.
    std::int64_t const x0 = std::max<std::int64_t>(r.x, 0);
    std::int64_t const y0 = std::max<std::int64_t>(r.y, 0);
    std::int64_t const x1 = std::min<std::int64_t>(std::int64_t(r.x) + r.width, size.x);
    std::int64_t const y1 = std::min<std::int64_t>(std::int64_t(r.y) + r.height, size.y);
    if (x1 <= x0 || y1 <= y0)
        return Rect<int>();
    return Rect<int>(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

} // namespace

Convolver::Convolver(float** rows, Point<int> size, unsigned char** mask)
    : size_(size), imageRows_(rows), maskRows_(mask)
{
    if (size.x < 0 || size.y < 0)
        throw bad_alloc_image();
    // Counts the rows allocated so far, so that a failure part way frees exactly those. The
    // destructor does not run for an object whose constructor throws.
    int made = 0;
    try {
        scratchRows_ = new float*[static_cast<std::size_t>(size.y)];
        for (; made < size.y; ++made)
            scratchRows_[made] = new float[static_cast<std::size_t>(size.x)];
        columnSums_.reset(new double[static_cast<std::size_t>(size.x) + 1]);
        rowSums_.reset(new float[static_cast<std::size_t>(size.x) + 1]);
        across_.reset(new float[4 * static_cast<std::size_t>(size.x) + 4]);
        means_.reset(new float[4 * static_cast<std::size_t>(size.x) + 4]);
    } catch (...) {
        columnSums_.reset();
        rowSums_.reset();
        across_.reset();
        if (scratchRows_) {
            for (int i = 0; i < made; ++i)
                delete[] scratchRows_[i];
            delete[] scratchRows_;
            scratchRows_ = nullptr;
        }
        throw bad_alloc_image();
    }
}

Convolver::~Convolver()
{
    ReleaseScratch();
}

void Convolver::ReleaseScratch()
{
    if (!scratchRows_)
        return;
    for (int i = 0; i < size_.y; ++i)
        delete[] scratchRows_[i];
    delete[] scratchRows_;
    scratchRows_ = nullptr;
}

void Convolver::createKernel(float sigma)
{
    // The kernel is kept between calls with the same sigma. NaN never compares equal and is
    // rebuilt each time.
    if (kernel_ && static_cast<double>(sigma) == kernelSigma_)
        return;
    kernel_.reset();
    cumulative_.reset();
    kernelSigma_ = sigma;
    // A sigma of 0 or less (or NaN) has no width: the kernel leaves samples alone.
    double const radius = sigma > 0 ? std::floor(static_cast<double>(sigma) + 0.999999999) : 0.0;
    // The radius is in effect sigma rounded up, for example 3 for a sigma of 2.5. Both arrays are
    // already empty here, so the next call after this throw cannot take the shortcut above.
    if (radius > kLargestKernelRadius)
        throw bad_alloc_image();
    kernelRadius_ = static_cast<int>(radius);
    kernelLastIndex_ = 2 * kernelRadius_;
    try {
        kernel_.reset(new float[static_cast<std::size_t>(kernelLastIndex_) + 1]);
        cumulative_.reset(new float[static_cast<std::size_t>(kernelRadius_) + 1]);
    } catch (std::bad_alloc const&) {
        kernel_.reset();
        cumulative_.reset();
        kernelSigma_ = 0;
        throw bad_alloc_image();
    }
    if (!(sigma > 0)) {
        kernel_[0] = 1.0f;
        return;
    }
    float sum = 0;
    // The weight halves at a distance of sigma. For sigma 1 the radius is 1 and the raw weights
    // 0.5, 1, 0.5 sum to 2, giving 0.25, 0.5, 0.25, so a flat area keeps its level.
    for (int i = 0; i <= kernelLastIndex_; ++i) {
        float const t = static_cast<float>(i - kernelRadius_) / sigma;
        kernel_[i] = std::exp2(-(t * t));
        sum += kernel_[i];
    }
    for (int i = 0; i <= kernelLastIndex_; ++i)
        kernel_[i] /= sum;
    // cumulative_[j] is the total of the first j + 1 weights, which the edge sample has to carry
    // when that many kernel positions hang over an end. The kernel is symmetric, so the same table
    // serves both ends.
    float running = 0;
    for (int j = 0; j < kernelRadius_; ++j) {
        running += kernel_[j];
        cumulative_[j] = running;
    }
}

// One horizontally blurred sample, each overhanging end being folded into a single product. With
// the sigma 1 kernel at x 0, first is -1 and k0 is 1, so row[0] gets 0.25 from cumulative_[0] plus
// 0.5 from the centre, and row[1] gets 0.25.
float Convolver::hblurpixel(int x, int y) const
{
    float const* row = imageRows_[y];
    int const r = kernelRadius_;
    int const first = x - r; // map column under kernel[0]
    // Number of kernel positions past the last column; both ends can hang over at once when the
    // kernel is wider than the map.
    int const over = x + r - (size_.x - 1);
    int const k0 = first < 0 ? -first : 0;
    int const k1 = over > 0 ? kernelLastIndex_ - over : kernelLastIndex_;
    float sum = 0;
    if (first < 0)
        sum += cumulative_[-first - 1] * row[0];
    for (int k = k0; k <= k1; ++k)
        sum += kernel_[k] * row[first + k];
    if (over > 0)
        sum += cumulative_[over - 1] * row[size_.x - 1];
    return sum;
}

// The same sum down a column. It reads the scratch rows, so the horizontal pass must have filled
// them first.
float Convolver::vblurpixel(int x, int y) const
{
    int const r = kernelRadius_;
    int const first = y - r;
    int const over = y + r - (size_.y - 1);
    int const k0 = first < 0 ? -first : 0;
    int const k1 = over > 0 ? kernelLastIndex_ - over : kernelLastIndex_;
    float sum = 0;
    if (first < 0)
        sum += cumulative_[-first - 1] * scratchRows_[0][x];
    for (int k = k0; k <= k1; ++k)
        sum += kernel_[k] * scratchRows_[first + k][x];
    if (over > 0)
        sum += cumulative_[over - 1] * scratchRows_[size_.y - 1][x];
    return sum;
}

void Convolver::ConvolveNext(Rect<int> area, float sigma)
{
    // Reset first, so an empty map or a kernel that cannot be made leaves no change from an
    // earlier call.
    largestChange_ = 0;
    createKernel(sigma);
    if (size_.x <= 0 || size_.y <= 0)
        return;
    // The whole map is done, not just the area, because the vertical pass also reads rows above
    // and below it.
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x)
            scratchRows_[y][x] = hblurpixel(x, y);

    Rect<int> const a = ClipToMap(area, size_);
    // Row by row, adding the terms in vblurpixel's order for every column at
    // once, so that the scratch rows are read along their length.
    float* sums = rowSums_.get();
    int const r = kernelRadius_;
    for (int y = a.y; y < a.y + a.height; ++y) {
        int const first = y - r;
        int const over = y + r - (size_.y - 1);
        int const k0 = first < 0 ? -first : 0;
        int const k1 = over > 0 ? kernelLastIndex_ - over : kernelLastIndex_;
        std::fill_n(sums, a.width, 0.0f);
        if (first < 0) {
            float const w = cumulative_[-first - 1];
            float const* s = scratchRows_[0] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        for (int k = k0; k <= k1; ++k) {
            float const w = kernel_[k];
            float const* s = scratchRows_[first + k] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        if (over > 0) {
            float const w = cumulative_[over - 1];
            float const* s = scratchRows_[size_.y - 1] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        float* out = imageRows_[y] + a.x;
        unsigned char const* m = maskRows_ ? maskRows_[y] + a.x : nullptr;
        for (int i = 0; i < a.width; ++i) {
            // A masked-out sample is neither written nor counted in the largest change.
            if (m && m[i] == 0)
                continue;
            largestChange_ = std::max(largestChange_, std::fabs(sums[i] - out[i]));
            out[i] = sums[i];
        }
    }
}

namespace {

// The horizontal box pass of one row: running sum in double, each window's
// mean divided in double and stored as float; indices beyond an end stand for
// the end sample.
void BoxRow(float const* row, float* out, int w, int r, double window)
{
    // The window at x 0 holds r copies of the first sample plus samples 0 to r, 2r + 1 in all. For
    // the row 1, 2, 3 and r 1 the sum is 1 + 1 + 2 = 4; sliding adds 3 and drops 1 to give 6, then
    // again to give 8, each divided by 3.
    double sum = static_cast<double>(static_cast<float>(r) * row[0]);
    for (std::int64_t i = 0; i <= r; ++i)
        sum += row[std::min<std::int64_t>(i, w - 1)];
    for (int x = 0; x < w; ++x) {
        out[x] = static_cast<float>(sum / window);
        sum += static_cast<double>(row[std::min<std::int64_t>(std::int64_t(x) + r + 1, w - 1)])
            - static_cast<double>(row[std::max(x - r, 0)]);
    }
}

#if defined(__SSE2__)
// Four rows at once, one in each lane: the rows are transposed into lanes
// (across), summed with the same operations as BoxRow, so with the same
// results, and the means transposed back.
void BoxRows4(float* const* rows, float* const* outs, int w, int r, double window, float* across, float* means)
{
    int x = 0;
    for (; x + 3 < w; x += 4) {
        __m128 a = _mm_loadu_ps(rows[0] + x), b = _mm_loadu_ps(rows[1] + x);
        __m128 c = _mm_loadu_ps(rows[2] + x), d = _mm_loadu_ps(rows[3] + x);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(across + 4 * x, a);
        _mm_storeu_ps(across + 4 * x + 4, b);
        _mm_storeu_ps(across + 4 * x + 8, c);
        _mm_storeu_ps(across + 4 * x + 12, d);
    }
    // Columns left over when the width is not a multiple of 4, put in the same layout: row j of
    // column x at 4 * x + j.
    for (; x < w; ++x)
        for (int j = 0; j < 4; ++j)
            across[4 * x + j] = rows[j][x];

    auto lanes = [across](std::int64_t i) { return _mm_loadu_ps(across + 4 * i); };
    // The product is taken in float before widening, as BoxRow does, or the rounding could differ.
    // lo carries rows 0 and 1, hi rows 2 and 3.
    __m128 const first = _mm_mul_ps(_mm_set1_ps(static_cast<float>(r)), lanes(0));
    __m128d lo = _mm_cvtps_pd(first), hi = _mm_cvtps_pd(_mm_movehl_ps(first, first));
    for (std::int64_t i = 0; i <= r; ++i) {
        __m128 const v = lanes(std::min<std::int64_t>(i, w - 1));
        lo = _mm_add_pd(lo, _mm_cvtps_pd(v));
        hi = _mm_add_pd(hi, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
    }
    __m128d const win = _mm_set1_pd(window);
    for (x = 0; x < w; ++x) {
        _mm_storeu_ps(means + 4 * x,
                      _mm_movelh_ps(_mm_cvtpd_ps(_mm_div_pd(lo, win)), _mm_cvtpd_ps(_mm_div_pd(hi, win))));
        __m128 const in = lanes(std::min<std::int64_t>(std::int64_t(x) + r + 1, w - 1));
        __m128 const out = lanes(std::max(x - r, 0));
        lo = _mm_add_pd(lo, _mm_sub_pd(_mm_cvtps_pd(in), _mm_cvtps_pd(out)));
        hi = _mm_add_pd(hi, _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(in, in)), _mm_cvtps_pd(_mm_movehl_ps(out, out))));
    }

    for (x = 0; x + 3 < w; x += 4) {
        __m128 a = _mm_loadu_ps(means + 4 * x), b = _mm_loadu_ps(means + 4 * x + 4);
        __m128 c = _mm_loadu_ps(means + 4 * x + 8), d = _mm_loadu_ps(means + 4 * x + 12);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_storeu_ps(outs[0] + x, a);
        _mm_storeu_ps(outs[1] + x, b);
        _mm_storeu_ps(outs[2] + x, c);
        _mm_storeu_ps(outs[3] + x, d);
    }
    for (; x < w; ++x)
        for (int j = 0; j < 4; ++j)
            outs[j][x] = means[4 * x + j];
}
#endif

} // namespace

float Convolver::BoxBlurNext(Rect<int> area, int radius)
{
    // A negative radius counts as 0, where the window is 1 and each sample is its own mean.
    int const r = std::max(radius, 0);
    int const w = size_.x, h = size_.y;
    if (w <= 0 || h <= 0) {
        largestChange_ = 0;
        return 0;
    }
    double const window = 2.0 * r + 1.0;
    int y = 0;
#if defined(__SSE2__)
    // With 10 rows, rows 0 to 7 go in two groups of four and rows 8 and 9 singly below.
    for (; y + 3 < h; y += 4)
        BoxRows4(imageRows_ + y, scratchRows_ + y, w, r, window, across_.get(), means_.get());
#endif
    for (; y < h; ++y)
        BoxRow(imageRows_[y], scratchRows_[y], w, r, window);

    // Vertically every column of the area keeps its own running sum; the
    // columns are walked side by side, row after row, each column taking the
    // same steps as if it were walked alone.
    float largest = 0;
    Rect<int> const a = ClipToMap(area, size_);
    if (a.width > 0) {
        double* sums = columnSums_.get();
        int const n = a.width;
        float const* top = scratchRows_[0] + a.x;
        for (int i = 0; i < n; ++i)
            sums[i] = static_cast<double>(static_cast<float>(r) * top[i]);
        for (std::int64_t j = 0; j <= r; ++j) {
            float const* s = scratchRows_[std::min<std::int64_t>(j, h - 1)] + a.x;
            for (int i = 0; i < n; ++i)
                sums[i] += s[i];
        }
        // Moves each column's sum from the window centred on row to the one centred on row + 1.
        auto slide = [&](int row) {
            float const* in = scratchRows_[std::min<std::int64_t>(std::int64_t(row) + r + 1, h - 1)] + a.x;
            float const* outOf = scratchRows_[std::max(row - r, 0)] + a.x;
            int i = 0;
#if defined(__SSE2__)
            for (; i + 1 < n; i += 2) {
                // Loads two floats as one 8-byte value, so nothing past the pair is read.
                __m128d const vin = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<double const*>(in + i))));
                __m128d const vout =
                    _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<double const*>(outOf + i))));
                _mm_storeu_pd(sums + i, _mm_add_pd(_mm_loadu_pd(sums + i), _mm_sub_pd(vin, vout)));
            }
#endif
            for (; i < n; ++i)
                sums[i] += static_cast<double>(in[i]) - static_cast<double>(outOf[i]);
        };
        // The sums start at row 0, so they are slid down to the area's first row before anything
        // is written.
        for (int row = 0; row < a.y; ++row)
            slide(row);
#if defined(__SSE2__)
        __m128 widest = _mm_setzero_ps();
        __m128d const win = _mm_set1_pd(window);
        __m128 const magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
#endif
        for (int row = a.y; row < a.y + a.height; ++row) {
            float* out = imageRows_[row] + a.x;
            unsigned char const* m = maskRows_ ? maskRows_[row] + a.x : nullptr;
            int i = 0;
#if defined(__SSE2__)
            for (; i + 3 < n; i += 4) {
                // Without a mask the bytes count as all set, so all four means are written.
                std::uint32_t bits = 0xffffffffu;
                if (m) {
                    std::memcpy(&bits, m + i, 4);
                    if (bits == 0)
                        continue;
                }
                __m128i const zero = _mm_setzero_si128();
                __m128i const bytes = _mm_cvtsi32_si128(static_cast<int>(bits));
                // All ones in each lane whose mask byte is 0. Those lanes keep the old sample and
                // add 0 to the maximum.
                __m128 const keep =
                    _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero), zero));
                __m128 const mean = _mm_movelh_ps(_mm_cvtpd_ps(_mm_div_pd(_mm_loadu_pd(sums + i), win)),
                                                  _mm_cvtpd_ps(_mm_div_pd(_mm_loadu_pd(sums + i + 2), win)));
                __m128 const old = _mm_loadu_ps(out + i);
                widest = _mm_max_ps(widest, _mm_andnot_ps(keep, _mm_and_ps(_mm_sub_ps(old, mean), magnitude)));
                _mm_storeu_ps(out + i, _mm_or_ps(_mm_and_ps(keep, old), _mm_andnot_ps(keep, mean)));
            }
#endif
            for (; i < n; ++i) {
                if (m && m[i] == 0)
                    continue;
                float const v = static_cast<float>(sums[i] / window);
                largest = std::max(largest, std::fabs(out[i] - v));
                out[i] = v;
            }
            // Needed after fully masked rows as well, since the sums must match the next row
            // whether or not this one was written.
            slide(row);
        }
#if defined(__SSE2__)
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, widest);
        // Joins the vector lanes with the samples done singly at the row ends.
        largest = std::max({largest, lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
    }
    largestChange_ = largest;
    return largest;
}

} // namespace Tavolin
