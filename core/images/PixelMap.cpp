#include "core/images/PixelMap.h"

#include <algorithm>
#include <type_traits>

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
    if (size.y < 0 || (size.x < 0 && size.y > 0))
        throw bad_alloc_image();
    if (size.y == 0) {
        mWidth = size.x;
        return;
    }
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
    mWidth = size.x;
    mHeight = size.y;
    mRows = rows;
}

template <class T>
void PixelMap<T>::Release() noexcept
{
    if (mRows) {
        for (int i = 0; i < mHeight; ++i)
            delete[] mRows[i];
        delete[] mRows;
    }
    mRows = nullptr;
}

template <class T>
void PixelMap<T>::Fill(T value)
{
    for (int y = 0; y < mHeight && mRows; ++y)
        std::fill_n(mRows[y], mWidth, value);
}

template <class T>
void PixelMap<T>::Copy(PixelMap& other)
{
    if (!mRows || !other.mRows)
        return;
    int const w = std::min(mWidth, other.mWidth);
    int const h = std::min(mHeight, other.mHeight);
    for (int y = 0; y < h; ++y)
        std::copy_n(other.mRows[y], w, mRows[y]);
}

template <class T>
template <class MatteT>
void PixelMap<T>::WriteMatte(MatteT& matte) const
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, unsigned char>,
                  "only float and byte maps go into mattes");
    if (!mRows)
        return;
    int const w = std::min(mWidth, matte.Size().x);
    int const h = std::min(mHeight, matte.Size().y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            int n = std::min(w - x, 256 - (x & 255));
            MattePixel* out = nullptr;
            if constexpr (std::is_same_v<MatteT, Image<MattePixel>>) {
                n = w - x;
                out = matte.At(x, y);
            } else if (Image<MattePixel>* tile = matte.GetTile(x, y)) {
                out = tile->At(x & 255, y & 255);
            }
            if (out) {
                T const* in = mRows[y] + x;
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

template <class T>
std::unique_ptr<PixelMap<T>> PixelMap<T>::CreateScaledPixelMap(double scale, PixelMap<unsigned char>* mask) const
{
    // Sizes and block sides are formed in double and range-checked before they
    // become ints, so that no scale converts out of range.
    double const dw = std::trunc(mWidth * scale);
    double const dh = std::trunc(mHeight * scale);
    double const dn = std::trunc(1.0 / scale);
    if (!(dw >= 0 && dh >= 0 && dw <= mWidth && dh <= mHeight && dn >= 1 && dn < 2147483648.0))
        throw bad_alloc_image();
    int const w = static_cast<int>(dw);
    int const h = static_cast<int>(dh);
    auto const n = static_cast<std::int64_t>(dn);
    auto result = std::make_unique<PixelMap>(Point<int>(w, h));
    for (int y = 0; y < h; ++y) {
        std::int64_t const sy = static_cast<std::int64_t>(y / scale);
        for (int x = 0; x < w; ++x) {
            std::int64_t const sx = static_cast<std::int64_t>(x / scale);
            float sum = 0, count = 0;
            for (std::int64_t j = 0; j < n; ++j) {
                int const row = static_cast<int>(std::min<std::int64_t>(sy + j, mHeight - 1));
                for (std::int64_t i = 0; i < n; ++i) {
                    int const col = static_cast<int>(std::min<std::int64_t>(sx + i, mWidth - 1));
                    if (mask == nullptr || MaskAt(*mask, col, row) != 0) {
                        sum += static_cast<float>(mRows[row][col]);
                        count += 1;
                    }
                }
            }
            float const mean = count != 0 ? sum / count : 0.0f;
            if constexpr (std::is_same_v<T, float>)
                (*result)[y][x] = mean;
            else
                (*result)[y][x] = static_cast<T>(mean);
        }
    }
    return result;
}

template <class T>
void PixelMap<T>::ScalePixelMap(double scale, PixelMap& target, PixelMap<unsigned char>* mask) const
{
    if (mWidth <= 0 || mHeight <= 0 || !mRows || !(scale > 0))
        return;
    auto fixed = [scale](int v) {
        double const f = v / scale * 256.0;
        double const r = f > 0 ? f + 0.5 : f - 0.5;
        return static_cast<std::int64_t>(std::clamp(r, -1.0, 549755813888.0));
    };
    for (int y = 0; y < target.mHeight; ++y) {
        std::int64_t const fy = fixed(y);
        int const r0 = static_cast<int>(std::clamp<std::int64_t>(fy >> 8, 0, mHeight - 1));
        int const r1 = r0 + 1 < mHeight ? r0 + 1 : r0;
        std::uint32_t const wy = static_cast<std::uint32_t>(fy & 255);
        for (int x = 0; x < target.mWidth; ++x) {
            if (mask && MaskAt(*mask, x, y) == 0)
                continue;
            std::int64_t const fx = fixed(x);
            int const c0 = static_cast<int>(std::clamp<std::int64_t>(fx >> 8, 0, mWidth - 1));
            int const c1 = c0 + 1 < mWidth ? c0 + 1 : c0;
            std::uint32_t const wx = static_cast<std::uint32_t>(fx & 255);
            T const s00 = mRows[r0][c0], s10 = mRows[r0][c1], s01 = mRows[r1][c0], s11 = mRows[r1][c1];
            if constexpr (std::is_same_v<T, float>) {
                float const v = s00 * float(256 - wx) * float(256 - wy) + s10 * float(wx) * float(256 - wy)
                              + s01 * float(256 - wx) * float(wy) + s11 * float(wx) * float(wy);
                target.mRows[y][x] = v / 65536.0f;
            } else if constexpr (std::is_same_v<T, unsigned char>) {
                std::uint32_t const v = s00 * (256 - wx) * (256 - wy) + s10 * wx * (256 - wy) + s01 * (256 - wx) * wy
                                      + s11 * wx * wy;
                target.mRows[y][x] = static_cast<T>(static_cast<float>(v) / 65536.0f);
            } else {
                // Each product alone can reach 2^31.
                float const v = static_cast<float>(std::uint64_t(s00) * (256 - wx) * (256 - wy))
                              + static_cast<float>(std::uint64_t(s10) * wx * (256 - wy))
                              + static_cast<float>(std::uint64_t(s01) * (256 - wx) * wy)
                              + static_cast<float>(std::uint64_t(s11) * wx * wy);
                target.mRows[y][x] = static_cast<T>(v / 65536.0f);
            }
        }
    }
}

template class PixelMap<float>;
template class PixelMap<unsigned char>;
template class PixelMap<unsigned short>;

} // namespace Tavolin
