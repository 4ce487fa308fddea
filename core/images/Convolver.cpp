#include "core/images/Convolver.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/images/bad_alloc_image.h"

namespace Tavolin {

namespace {

// Wider kernels would not fit in memory nor finish in any useful time.
constexpr double kLargestKernelRadius = 1 << 26;

Rect<int> ClipToMap(Rect<int> const& r, Point<int> const& size)
{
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
    : mSize(size), mImageRows(rows), mMaskRows(mask)
{
    if (size.x < 0 || size.y < 0)
        throw bad_alloc_image();
    int made = 0;
    try {
        mScratchRows = new float*[static_cast<std::size_t>(size.y)];
        for (; made < size.y; ++made)
            mScratchRows[made] = new float[static_cast<std::size_t>(size.x)];
        mColumnSums.reset(new double[static_cast<std::size_t>(size.x) + 1]);
        mRowSums.reset(new float[static_cast<std::size_t>(size.x) + 1]);
    } catch (...) {
        mColumnSums.reset();
        if (mScratchRows) {
            for (int i = 0; i < made; ++i)
                delete[] mScratchRows[i];
            delete[] mScratchRows;
            mScratchRows = nullptr;
        }
        throw bad_alloc_image();
    }
}

Convolver::~Convolver() { ReleaseScratch(); }

void Convolver::ReleaseScratch()
{
    if (!mScratchRows)
        return;
    for (int i = 0; i < mSize.y; ++i)
        delete[] mScratchRows[i];
    delete[] mScratchRows;
    mScratchRows = nullptr;
}

void Convolver::createKernel(float sigma)
{
    if (mKernel && static_cast<double>(sigma) == mKernelSigma)
        return;
    mKernel.reset();
    mCumulative.reset();
    mKernelSigma = sigma;
    // A sigma of 0 or less (or NaN) has no width: the kernel leaves samples alone.
    double const radius = sigma > 0 ? std::floor(static_cast<double>(sigma) + 0.999999999) : 0.0;
    if (radius > kLargestKernelRadius)
        throw bad_alloc_image();
    mKernelRadius = static_cast<int>(radius);
    mKernelLastIndex = 2 * mKernelRadius;
    try {
        mKernel.reset(new float[static_cast<std::size_t>(mKernelLastIndex) + 1]);
        mCumulative.reset(new float[static_cast<std::size_t>(mKernelRadius) + 1]);
    } catch (std::bad_alloc const&) {
        mKernel.reset();
        mCumulative.reset();
        mKernelSigma = 0;
        throw bad_alloc_image();
    }
    if (!(sigma > 0)) {
        mKernel[0] = 1.0f;
        return;
    }
    float sum = 0;
    for (int i = 0; i <= mKernelLastIndex; ++i) {
        float const t = static_cast<float>(i - mKernelRadius) / sigma;
        mKernel[i] = std::exp2(-(t * t));
        sum += mKernel[i];
    }
    for (int i = 0; i <= mKernelLastIndex; ++i)
        mKernel[i] /= sum;
    float running = 0;
    for (int j = 0; j < mKernelRadius; ++j) {
        running += mKernel[j];
        mCumulative[j] = running;
    }
}

float Convolver::hblurpixel(int x, int y) const
{
    float const* row = mImageRows[y];
    int const r = mKernelRadius;
    int const first = x - r; // map column under kernel[0]
    int const over = x + r - (mSize.x - 1);
    int const k0 = first < 0 ? -first : 0;
    int const k1 = over > 0 ? mKernelLastIndex - over : mKernelLastIndex;
    float sum = 0;
    if (first < 0)
        sum += mCumulative[-first - 1] * row[0];
    for (int k = k0; k <= k1; ++k)
        sum += mKernel[k] * row[first + k];
    if (over > 0)
        sum += mCumulative[over - 1] * row[mSize.x - 1];
    return sum;
}

float Convolver::vblurpixel(int x, int y) const
{
    int const r = mKernelRadius;
    int const first = y - r;
    int const over = y + r - (mSize.y - 1);
    int const k0 = first < 0 ? -first : 0;
    int const k1 = over > 0 ? mKernelLastIndex - over : mKernelLastIndex;
    float sum = 0;
    if (first < 0)
        sum += mCumulative[-first - 1] * mScratchRows[0][x];
    for (int k = k0; k <= k1; ++k)
        sum += mKernel[k] * mScratchRows[first + k][x];
    if (over > 0)
        sum += mCumulative[over - 1] * mScratchRows[mSize.y - 1][x];
    return sum;
}

void Convolver::ConvolveNext(Rect<int> area, float sigma)
{
    mLargestChange = 0;
    createKernel(sigma);
    if (mSize.x <= 0 || mSize.y <= 0)
        return;
    for (int y = 0; y < mSize.y; ++y)
        for (int x = 0; x < mSize.x; ++x)
            mScratchRows[y][x] = hblurpixel(x, y);

    Rect<int> const a = ClipToMap(area, mSize);
    // Row by row, adding the terms in vblurpixel's order for every column at
    // once, so that the scratch rows are read along their length.
    float* sums = mRowSums.get();
    int const r = mKernelRadius;
    for (int y = a.y; y < a.y + a.height; ++y) {
        int const first = y - r;
        int const over = y + r - (mSize.y - 1);
        int const k0 = first < 0 ? -first : 0;
        int const k1 = over > 0 ? mKernelLastIndex - over : mKernelLastIndex;
        std::fill_n(sums, a.width, 0.0f);
        if (first < 0) {
            float const w = mCumulative[-first - 1];
            float const* s = mScratchRows[0] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        for (int k = k0; k <= k1; ++k) {
            float const w = mKernel[k];
            float const* s = mScratchRows[first + k] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        if (over > 0) {
            float const w = mCumulative[over - 1];
            float const* s = mScratchRows[mSize.y - 1] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += w * s[i];
        }
        float* out = mImageRows[y] + a.x;
        unsigned char const* m = mMaskRows ? mMaskRows[y] + a.x : nullptr;
        for (int i = 0; i < a.width; ++i) {
            if (m && m[i] == 0)
                continue;
            mLargestChange = std::max(mLargestChange, std::fabs(sums[i] - out[i]));
            out[i] = sums[i];
        }
    }
}

float Convolver::BoxBlurNext(Rect<int> area, int radius)
{
    int const r = std::max(radius, 0);
    int const w = mSize.x, h = mSize.y;
    float largest = 0;
    if (w <= 0 || h <= 0) {
        mLargestChange = 0;
        return 0;
    }
    double const window = 2.0 * r + 1.0;
    for (int y = 0; y < h; ++y) {
        float const* row = mImageRows[y];
        float* out = mScratchRows[y];
        double sum = static_cast<double>(static_cast<float>(r) * row[0]);
        for (std::int64_t i = 0; i <= r; ++i)
            sum += row[std::min<std::int64_t>(i, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<float>(sum / window);
            sum += static_cast<double>(row[std::min<std::int64_t>(std::int64_t(x) + r + 1, w - 1)])
                 - static_cast<double>(row[std::max(x - r, 0)]);
        }
    }

    Rect<int> const a = ClipToMap(area, mSize);
    if (a.width > 0) {
        double* sums = mColumnSums.get();
        float const* top = mScratchRows[0] + a.x;
        for (int i = 0; i < a.width; ++i)
            sums[i] = static_cast<double>(static_cast<float>(r) * top[i]);
        for (std::int64_t j = 0; j <= r; ++j) {
            float const* s = mScratchRows[std::min<std::int64_t>(j, h - 1)] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += s[i];
        }
        auto slide = [&](int y) {
            float const* in = mScratchRows[std::min<std::int64_t>(std::int64_t(y) + r + 1, h - 1)] + a.x;
            float const* outOf = mScratchRows[std::max(y - r, 0)] + a.x;
            for (int i = 0; i < a.width; ++i)
                sums[i] += static_cast<double>(in[i]) - static_cast<double>(outOf[i]);
        };
        for (int y = 0; y < a.y; ++y)
            slide(y);
        for (int y = a.y; y < a.y + a.height; ++y) {
            float* out = mImageRows[y] + a.x;
            unsigned char const* m = mMaskRows ? mMaskRows[y] + a.x : nullptr;
            for (int i = 0; i < a.width; ++i) {
                if (m && m[i] == 0)
                    continue;
                float const v = static_cast<float>(sums[i] / window);
                largest = std::max(largest, std::fabs(out[i] - v));
                out[i] = v;
            }
            slide(y);
        }
    }
    mLargestChange = largest;
    return largest;
}

} // namespace Tavolin
