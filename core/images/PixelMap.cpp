/*
 * Stores a map of samples as separately allocated rows and writes it into mattes or resamples it.
 * A null row pointer means there are no samples, whatever the stored width and height say, so the
 * filling and copying methods test it. CreateScaledPixelMap reduces by averaging blocks into a new
 * map, while ScalePixelMap interpolates into a map the caller supplies. Masks select samples by
 * being nonzero and do not weight them.
 */
#include "core/images/PixelMap.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Tavolin {

namespace {

// A mask smaller than its map counts as 0 beyond its edges.
inline unsigned char MaskAt(PixelMap<unsigned char> const& mask, int x, int y)
{
    return x < mask.Width() && y < mask.Height() ? mask[y][x] : 0;
}

} // namespace

template <class T>
PixelMap<T>::PixelMap(Point<int> size)
{
    // A negative width passes when the height is 0: (-3, 0) keeps its width and gets no rows, so
    // ScalePixelMap limits the target's width at 0 before sizing its tables.
    if (size.y < 0 || (size.x < 0 && size.y > 0))
        throw bad_alloc_image();
    if (size.y == 0) {
        width_ = size.x;
        return;
    }
    // The rows stay in locals until all exist. A constructor that throws gets no destructor call,
    // so the handler must free them: if allocating row 3 fails, made is 3 and rows 0 to 2 are
    // deleted. Pointers from made on are uninitialized, as are the samples of a finished map.
    T** rows = nullptr;
    int made = 0;
    try {
        rows = new T*[static_cast<std::size_t>(size.y)];
        for (; made < size.y; ++made)
            rows[made] = new T[static_cast<std::size_t>(size.x)];
    } catch (...) {
        if (rows) {
            for (int i = 0; i < made; ++i)
                delete[] rows[i];
            delete[] rows;
        }
        throw bad_alloc_image();
    }
    width_ = size.x;
    height_ = size.y;
    rows_ = rows;
}

// Needs height_ to still equal the number of rows allocated. The sizes stay as they were; only the
// null pointer marks the map as released and makes a second call do nothing.
template <class T>
void PixelMap<T>::Release() noexcept
{
    if (rows_) {
        for (int i = 0; i < height_; ++i)
            delete[] rows_[i];
        delete[] rows_;
    }
    rows_ = nullptr;
}

template <class T>
void PixelMap<T>::Fill(T value)
{
    for (int y = 0; y < height_ && rows_; ++y)
        std::fill_n(rows_[y], width_, value);
}

// Copies from other into this map over their common top left part; the rest keeps its values. A 4
// x 3 map given a 2 x 5 one changes only in its first 2 columns.
template <class T>
void PixelMap<T>::Copy(PixelMap& other)
{
    if (!rows_ || !other.rows_)
        return;
    int const w = std::min(width_, other.width_);
    int const h = std::min(height_, other.height_);
    for (int y = 0; y < h; ++y)
        std::copy_n(other.rows_[y], w, rows_[y]);
}

template <class T>
template <class MatteT>
void PixelMap<T>::WriteMatte(MatteT& matte) const
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, unsigned char>,
                  "only float and byte maps go into mattes");
    if (!rows_)
        return;
    int const w = std::min(width_, matte.Size().x);
    int const h = std::min(height_, matte.Size().y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            // Runs end at tile borders: with w 600 and x 300, n is min(300, 256 - 44) = 212, so
            // the next run starts at 512 in a new tile. Samples over absent tiles are dropped.
            int n = std::min(w - x, 256 - (x & 255));
            MattePixel* out = nullptr;
            if constexpr (std::is_same_v<MatteT, Image<MattePixel>>) {
                n = w - x;
                out = matte.At(x, y);
            } else if (Image<MattePixel>* tile = matte.GetTile(x, y)) {
                out = tile->At(x & 255, y & 255);
            }
            if (out) {
                T const* in = rows_[y] + x;
                for (int i = 0; i < n; ++i) {
                    if constexpr (std::is_same_v<T, float>)
                        out[i] = FloatToMatteByte(in[i]);
                    else
                        out[i] = in[i];
                }
            }
            x += n;
        }
}

template <class T>
void PixelMap<T>::CopyToMatte(Image<MattePixel>& matte) const
{
    // The discarded branch is not instantiated, so a 16-bit map can have this method without
    // meeting the assertion in WriteMatte.
    if constexpr (std::is_same_v<T, unsigned short>)
        (void)matte;
    else
        WriteMatte(matte);
}

template <class T>
void PixelMap<T>::CopyToMatte(TiledImage<MattePixel>& matte) const
{
    if constexpr (std::is_same_v<T, unsigned short>)
        (void)matte;
    else
        WriteMatte(matte);
}

// Each result sample is the mean of an n x n block starting at trunc(x / scale), trunc(y / scale).
// For width 10 and scale 0.4, w is 4 and n is trunc(2.5) = 2; the blocks start at columns 0, 2, 5
// and 7, so columns 4 and 9 are not read. The mask is in this map's coordinates.
template <class T>
std::unique_ptr<PixelMap<T>> PixelMap<T>::CreateScaledPixelMap(double scale, PixelMap<unsigned char>* mask) const
{
    // Sizes and block sides are formed in double and range-checked before they
    // become ints, so that no scale converts out of range.
    double const dw = std::trunc(width_ * scale);
    double const dh = std::trunc(height_ * scale);
    double const dn = std::trunc(1.0 / scale);
    // The negated form lets NaN fail too. A scale of 0 makes dn infinite and one above 1 makes it
    // 0, so both throw.
    if (!(dw >= 0 && dh >= 0 && dw <= width_ && dh <= height_ && dn >= 1 && dn < 2147483648.0))
        throw bad_alloc_image();
    int const w = static_cast<int>(dw);
    int const h = static_cast<int>(dh);
    auto const n = static_cast<std::int64_t>(dn);
    auto result = std::make_unique<PixelMap>(Point<int>(w, h));
    if (w == 0 || h == 0)
        return result;
    // The blocks' rows and columns, limited to the last row and column, worked
    // out once per row and column of the result.
    std::vector<int> columns, rows;
    try {
        columns.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(n));
        rows.resize(static_cast<std::size_t>(n));
    } catch (std::bad_alloc const&) {
        throw bad_alloc_image();
    } catch (std::length_error const&) {
        throw bad_alloc_image();
    }
    for (int x = 0; x < w; ++x) {
        std::int64_t const sx = static_cast<std::int64_t>(x / scale);
        for (std::int64_t i = 0; i < n; ++i)
            columns[std::size_t(x) * std::size_t(n) + std::size_t(i)] =
                static_cast<int>(std::min<std::int64_t>(sx + i, width_ - 1));
    }
    bool const maskFits = mask == nullptr || (mask->Width() >= width_ && mask->Height() >= height_);
    for (int y = 0; y < h; ++y) {
        std::int64_t const sy = static_cast<std::int64_t>(y / scale);
        for (std::int64_t j = 0; j < n; ++j)
            rows[std::size_t(j)] = static_cast<int>(std::min<std::int64_t>(sy + j, height_ - 1));
        for (int x = 0; x < w; ++x) {
            int const* cols = columns.data() + std::size_t(x) * std::size_t(n);
            float sum = 0, count = 0;
            for (std::int64_t j = 0; j < n; ++j) {
                int const row = rows[std::size_t(j)];
                T const* samples = rows_[row];
                if (mask == nullptr) {
                    for (std::int64_t i = 0; i < n; ++i) {
                        sum += static_cast<float>(samples[cols[i]]);
                        count += 1;
                    }
                    continue;
                }
                unsigned char const* marks = maskFits ? (*mask)[row] : nullptr;
                for (std::int64_t i = 0; i < n; ++i)
                    if ((marks ? marks[cols[i]] : MaskAt(*mask, cols[i], row)) != 0) {
                        sum += static_cast<float>(samples[cols[i]]);
                        count += 1;
                    }
            }
            // A block with all samples masked out gives 0 instead of dividing by zero. Integer
            // maps drop the fraction: 1, 2, 4 and 4 average 2.75 and store 2.
            float const mean = count != 0 ? sum / count : 0.0f;
            if constexpr (std::is_same_v<T, float>)
                (*result)[y][x] = mean;
            else
                (*result)[y][x] = static_cast<T>(mean);
        }
    }
    return result;
}

// Works back from each target sample to the position x / scale, y / scale in this map and
// interpolates between four neighbours. The mask is in target coordinates, unlike in
// CreateScaledPixelMap, and target samples it leaves out keep their old values.
template <class T>
void PixelMap<T>::ScalePixelMap(double scale, PixelMap& target, PixelMap<unsigned char>* mask) const
{
    if (width_ <= 0 || height_ <= 0 || !rows_ || !(scale > 0))
        return;
    // Position in 1/256 of a source sample, rounded to nearest. With scale 2, v = 3 gives 384:
    // sample 1 and fraction 128, halfway to sample 2. The clamp must precede the cast, because a
    // tiny scale can push the quotient beyond 64 bits.
    auto fixed = [scale](int v) {
        double const f = v / scale * 256.0;
        double const r = f > 0 ? f + 0.5 : f - 0.5;
        return static_cast<std::int64_t>(std::clamp(r, -1.0, 549755813888.0));
    };
    // The source columns and weights of every target column, worked out once.
    std::vector<std::int32_t> c0s, c1s;
    std::vector<std::uint32_t> wxs;
    try {
        c0s.resize(static_cast<std::size_t>(std::max(target.width_, 0)));
        c1s.resize(c0s.size());
        wxs.resize(c0s.size());
    } catch (std::bad_alloc const&) {
        throw bad_alloc_image();
    }
    for (int x = 0; x < target.width_; ++x) {
        std::int64_t const fx = fixed(x);
        // Past the last column both source columns are the last one, so the edge value repeats:
        // width 4 and scale 2 put target column 7 at 3.5, which reads column 3 twice.
        int const c0 = static_cast<int>(std::clamp<std::int64_t>(fx >> 8, 0, width_ - 1));
        c0s[std::size_t(x)] = c0;
        c1s[std::size_t(x)] = c0 + 1 < width_ ? c0 + 1 : c0;
        wxs[std::size_t(x)] = static_cast<std::uint32_t>(fx & 255);
    }
    bool const maskFits = mask == nullptr || (mask->Width() >= target.width_ && mask->Height() >= target.height_);
    for (int y = 0; y < target.height_; ++y) {
        std::int64_t const fy = fixed(y);
        int const r0 = static_cast<int>(std::clamp<std::int64_t>(fy >> 8, 0, height_ - 1));
        int const r1 = r0 + 1 < height_ ? r0 + 1 : r0;
        std::uint32_t const wy = static_cast<std::uint32_t>(fy & 255);
        T const* top = rows_[r0];
        T const* bottom = rows_[r1];
        T* out = target.rows_[y];
        unsigned char const* marks = mask && maskFits ? (*mask)[y] : nullptr;
        for (int x = 0; x < target.width_; ++x) {
            if (mask && (marks ? marks[x] : MaskAt(*mask, x, y)) == 0)
                continue;
            int const c0 = c0s[std::size_t(x)], c1 = c1s[std::size_t(x)];
            std::uint32_t const wx = wxs[std::size_t(x)];
            T const s00 = top[c0], s10 = top[c1], s01 = bottom[c0], s11 = bottom[c1];
            if constexpr (std::is_same_v<T, float>) {
                float const v = s00 * float(256 - wx) * float(256 - wy) + s10 * float(wx) * float(256 - wy)
                    + s01 * float(256 - wx) * float(wy) + s11 * float(wx) * float(wy);
                out[x] = v / 65536.0f;
            } else if constexpr (std::is_same_v<T, unsigned char>) {
                // The four weights sum to 65536, so v is at most 255 * 65536, which fits 32 bits
                // and, being below 2^24, is exact as a float. The cast truncates: 10 and 13 at wx
                // 128, wy 0 give 11.5, stored as 11.
                std::uint32_t const v =
                    s00 * (256 - wx) * (256 - wy) + s10 * wx * (256 - wy) + s01 * (256 - wx) * wy + s11 * wx * wy;
                out[x] = static_cast<T>(static_cast<float>(v) / 65536.0f);
            } else {
                // Each product alone can reach 2^31.
                float const v = static_cast<float>(std::uint64_t(s00) * (256 - wx) * (256 - wy))
                    + static_cast<float>(std::uint64_t(s10) * wx * (256 - wy))
                    + static_cast<float>(std::uint64_t(s01) * (256 - wx) * wy)
                    + static_cast<float>(std::uint64_t(s11) * wx * wy);
                out[x] = static_cast<T>(v / 65536.0f);
            }
        }
    }
}

template class PixelMap<float>;
template class PixelMap<unsigned char>;
template class PixelMap<unsigned short>;

} // namespace Tavolin
