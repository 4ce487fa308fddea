#pragma once
// A plain rectangular array of one channel's samples, the scratch data of the
// blur, circle drawing and heal operations. Rows are allocated separately and
// addressed as map[row][column], row 0 at the top. New samples are undefined.
// Copying transfers ownership (the source keeps no rows); every allocation
// failure is bad_alloc_image.

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/images/bad_alloc_image.h"
#include "core/model/Point.h"

namespace Tavolin {

template <class T>
class PixelMap {
public:
    using Sample = T;

    PixelMap() = default;
    // Zero width or height gives a map without samples; a negative height, or a
    // negative width with rows, cannot be had: bad_alloc_image, nothing leaked.
    explicit PixelMap(Point<int> size);
    // Transfer of ownership: other is left 0 x 0 without rows.
    PixelMap(PixelMap& other) noexcept { Take(other); }
    PixelMap(PixelMap&& other) noexcept { Take(other); }
    PixelMap& operator=(PixelMap& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    PixelMap& operator=(PixelMap&& other) noexcept { return *this = other; }
    ~PixelMap() { Release(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Point<int> Size() const { return Point<int>(width_, height_); }
    T** Rows() const { return rows_; }
    T* operator[](int row) const { return rows_[row]; }

    // Sets every sample.
    void Fill(T value);
    // This map's samples from the same positions of other; only the part both
    // maps have is copied.
    void Copy(PixelMap& other);
    // Every sample into the matte at the same position (float samples truncated
    // toward zero, modulo 256); absent tiles stay absent. Only the part both
    // have is written.
    void CopyToMatte(Image<MattePixel>& matte) const;
    void CopyToMatte(TiledImage<MattePixel>& matte) const;
    // Reduced by scale (below 1) through block averages over the samples that
    // the mask (same size as this map, may be null) marks non-zero.
    std::unique_ptr<PixelMap> CreateScaledPixelMap(double scale, PixelMap<unsigned char>* mask) const;
    // Enlarges this map by scale (above 1) into target by bilinear
    // interpolation with 8 fraction bits, writing only where mask (target's
    // size, may be null) is non-zero.
    void ScalePixelMap(double scale, PixelMap& target, PixelMap<unsigned char>* mask) const;

private:
    void Take(PixelMap& other) noexcept
    {
        width_ = other.width_;
        height_ = other.height_;
        rows_ = other.rows_;
        other.width_ = 0;
        other.height_ = 0;
        other.rows_ = nullptr;
    }
    void Release() noexcept;
    template <class MatteT>
    void WriteMatte(MatteT& matte) const;

    int width_ = 0;
    int height_ = 0;
    T** rows_ = nullptr;
};

// A float sample as the byte a matte stores: truncated toward zero, modulo 256.
inline MattePixel FloatToMatteByte(float v)
{
    double t = std::trunc(static_cast<double>(v));
    if (!(std::fabs(t) < 2147483648.0))
        t = std::isnan(t) ? 0.0 : std::fmod(t, 256.0);
    return static_cast<MattePixel>(static_cast<std::int64_t>(t) & 255);
}

extern template class PixelMap<float>;
extern template class PixelMap<unsigned char>;
extern template class PixelMap<unsigned short>;

} // namespace Tavolin
