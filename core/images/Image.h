#pragma once
// A flat picture in one pixel buffer, for ImagePixel (32 bits), MattePixel (8)
// and ImagePixel16 (64). Reads outside return the outside pixel (the type's
// default); writes outside are ignored. The use count tracks the iterators and
// readers pointing into the pixels; it does not govern the lifetime.

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "core/images/ImagePixel.h"
#include "core/images/ImageRect.h"
#include "core/images/PlatformImage.h"
#include "core/images/bad_alloc_image.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class T>
class Image {
public:
    using PixelType = T;
    class Iterator;

    // With clear every byte is 0; otherwise the pixels are for the caller to
    // fill. A 0 x 0 image has no buffer. Any failure: bad_alloc_image.
    Image(Point<int> const& size, bool clear);
    // Deep copy; memory exhaustion becomes bad_alloc_image.
    Image(Image const& other);
    // Deep copy into a new buffer first: a failure leaves this image as it was.
    Image& operator=(Image const& other);
    ~Image() = default;

    Point<int> Size() const { return size_; }
    Rect<int> Bounds() const { return Rect<int>(0, 0, size_.x, size_.y); }

    T Get(int x, int y) const { return Inside(x, y) ? *At(x, y) : outside_; }
    void Set(T pixel, int x, int y)
    {
        if (Inside(x, y))
            *At(x, y) = pixel;
    }
    // No test: the caller guarantees that (x, y) lies inside.
    T* At(int x, int y) const
    {
        return reinterpret_cast<T*>(base_ + static_cast<std::ptrdiff_t>(y) * rowBytes_
                                    + static_cast<std::ptrdiff_t>(x) * sizeof(T));
    }

    PlatformImage* GetPlatformImage() const { return buffer_.get(); }
    std::uint32_t RowBytes() const { return rowBytes_; }

    // Atomic: threads sharing the rows of one operation read the same images.
    void AddReference() const { useCount_.fetch_add(1, std::memory_order_relaxed); }
    void RemoveReference() const { useCount_.fetch_sub(1, std::memory_order_relaxed); }
    // Whether the use count is zero.
    bool RefCount() const { return useCount_.load(std::memory_order_relaxed) == 0; }

    static unsigned int PixelsToBytes(unsigned int n) { return n * sizeof(T); }
    static unsigned int BytesToPixels(unsigned int n) { return n / sizeof(T); }
    static Point<int> LastPixelPosition(Rect<int> const& r) { return LastPixelOf(r); }

    // Iterators over r clipped to the image, row by row.
    Iterator begin(Rect<int> const& r)
    {
        Rect<int> clipped = ClipToSize(r, size_);
        return Iterator(this, clipped, Point<int>(clipped.x, clipped.y));
    }
    Iterator begin() { return begin(Bounds()); }
    Iterator end(Rect<int> const&) { return Iterator(this, Rect<int>(), Point<int>()); }
    Iterator end() { return end(Bounds()); }

    // Bilinear sample at a fractional position (pixel (i, j) sits at (i, j)).
    T Get(double x, double y) const;
    // Bicubic for colour; a matte answers with the bilinear sample.
    T BicubicGet(double x, double y) const;

private:
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(size_.x)
            && static_cast<unsigned>(y) < static_cast<unsigned>(size_.y);
    }
    void Adopt(std::unique_ptr<PlatformImage> buffer)
    {
        buffer_ = std::move(buffer);
        base_ = buffer_ ? buffer_->BaseAddress() : nullptr;
        rowBytes_ = buffer_ ? buffer_->RowBytes() : 0;
    }

    std::unique_ptr<PlatformImage> buffer_;
    Point<int> size_;
    unsigned char* base_ = nullptr;
    std::uint32_t rowBytes_ = 0;
    mutable std::atomic<std::uint32_t> useCount_{0};
    T outside_ = PixelTraits<T>::Default();

public:
    // Walks a rectangle in row-major order by pointer steps. operator* is the
    // address of the current pixel; an iterator at the end holds none.
    class Iterator {
    public:
        // r is used as given (not clipped); start is the first position. An
        // empty r gives an iterator already at the end.
        Iterator(Image* image, Rect<int> const& r, Point<int> const& start) : Iterator(image, r, start.x, start.y) {}
        Iterator(Iterator const& o)
            : image_(o.image_), bounds_(o.bounds_), rowBytes_(o.rowBytes_), rowFirst_(o.rowFirst_),
              rowLast_(o.rowLast_), lastPixel_(o.lastPixel_), current_(o.current_), scratch_(o.scratch_)
        {
            if (image_)
                image_->AddReference();
        }
        Iterator& operator=(Iterator const& o)
        {
            if (o.image_)
                o.image_->AddReference();
            if (image_)
                image_->RemoveReference();
            image_ = o.image_;
            bounds_ = o.bounds_;
            rowBytes_ = o.rowBytes_;
            rowFirst_ = o.rowFirst_;
            rowLast_ = o.rowLast_;
            lastPixel_ = o.lastPixel_;
            current_ = o.current_;
            scratch_ = o.scratch_;
            return *this;
        }
        ~Iterator()
        {
            if (image_)
                image_->RemoveReference();
        }

        T* operator*() const { return reinterpret_cast<T*>(current_); }
        Iterator& operator++()
        {
            if (current_ != rowLast_)
                current_ += sizeof(T);
            else
                NextRow();
            return *this;
        }
        // Skips the rest of the row.
        void NextRow()
        {
            if (current_ == nullptr)
                return;
            if (rowLast_ != lastPixel_) {
                rowFirst_ += rowBytes_;
                rowLast_ += rowBytes_;
                current_ = rowFirst_;
            } else {
                current_ = nullptr;
            }
        }
        bool operator==(Iterator const& o) const { return current_ == o.current_; }
        bool operator!=(Iterator const& o) const { return current_ != o.current_; }
        Rect<int> Bounds() const { return bounds_; }

    private:
        friend class Image;
        Iterator(Image* image, Rect<int> const& r, int startX, int startY)
            : image_(image), bounds_(r), rowBytes_(image ? image->rowBytes_ : 0), scratch_(PixelTraits<T>::Default())
        {
            if (image_)
                image_->AddReference();
            if (IsEmptyRect(r) || image_ == nullptr || image_->base_ == nullptr)
                return;
            auto at = [&](int x, int y) { return reinterpret_cast<unsigned char*>(image_->At(x, y)); };
            rowFirst_ = at(r.x, startY);
            rowLast_ = at(r.x + r.width - 1, startY);
            lastPixel_ = at(r.x + r.width - 1, r.y + r.height - 1);
            current_ = at(startX, startY);
        }

        Image* image_;
        Rect<int> bounds_;
        std::uint32_t rowBytes_;
        unsigned char* rowFirst_ = nullptr;
        unsigned char* rowLast_ = nullptr;
        unsigned char* lastPixel_ = nullptr;
        unsigned char* current_ = nullptr;
        T scratch_;
    };
};

template <class T>
Image<T>::Image(Point<int> const& size, bool clear) : size_(size)
{
    if (size.x == 0 && size.y == 0)
        return;
    try {
        Adopt(std::make_unique<PlatformImage>(size, 8 * sizeof(T), clear));
    } catch (...) {
        throw bad_alloc_image();
    }
}

template <class T>
Image<T>::Image(Image const& other) : size_(other.size_)
{
    if (!other.buffer_)
        return;
    try {
        Adopt(std::make_unique<PlatformImage>(*other.buffer_));
    } catch (std::bad_alloc const&) {
        throw bad_alloc_image();
    }
}

template <class T>
Image<T>& Image<T>::operator=(Image const& other)
{
    if (this == &other)
        return *this;
    std::unique_ptr<PlatformImage> copy;
    if (other.buffer_ && !(other.size_.x == 0 && other.size_.y == 0)) {
        try {
            copy = std::make_unique<PlatformImage>(*other.buffer_);
        } catch (std::bad_alloc const&) {
            throw bad_alloc_image();
        }
    }
    Adopt(std::move(copy));
    size_ = other.size_;
    return *this;
}

} // namespace Tavolin

#include "core/images/ImageSampling.h"

namespace Tavolin {

template <class T>
T Image<T>::Get(double x, double y) const
{
    if constexpr (std::is_same_v<T, MattePixel>)
        return BilinearGetMatte(*this, x, y);
    else
        return BilinearGet<Image<T>, T>(*this, x, y);
}

template <class T>
T Image<T>::BicubicGet(double x, double y) const
{
    if constexpr (std::is_same_v<T, MattePixel>)
        return BilinearGetMatte(*this, x, y);
    else
        return Tavolin::BicubicGet<Image<T>, T>(*this, x, y);
}

extern template class Image<ImagePixel>;
extern template class Image<ImagePixel16>;
extern template class Image<MattePixel>;

} // namespace Tavolin
