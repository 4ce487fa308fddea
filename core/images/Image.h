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

    Point<int> Size() const { return mSize; }
    Rect<int> Bounds() const { return Rect<int>(0, 0, mSize.x, mSize.y); }

    T Get(int x, int y) const { return Inside(x, y) ? *At(x, y) : mOutside; }
    void Set(T pixel, int x, int y)
    {
        if (Inside(x, y))
            *At(x, y) = pixel;
    }
    // No test: the caller guarantees that (x, y) lies inside.
    T* At(int x, int y) const
    {
        return reinterpret_cast<T*>(mBase + static_cast<std::ptrdiff_t>(y) * mRowBytes
                                    + static_cast<std::ptrdiff_t>(x) * sizeof(T));
    }

    PlatformImage* GetPlatformImage() const { return mBuffer.get(); }
    std::uint32_t RowBytes() const { return mRowBytes; }

    // Atomic: threads sharing the rows of one operation read the same images.
    void AddReference() const { mUseCount.fetch_add(1, std::memory_order_relaxed); }
    void RemoveReference() const { mUseCount.fetch_sub(1, std::memory_order_relaxed); }
    // Whether the use count is zero.
    bool RefCount() const { return mUseCount.load(std::memory_order_relaxed) == 0; }

    static unsigned int PixelsToBytes(unsigned int n) { return n * sizeof(T); }
    static unsigned int BytesToPixels(unsigned int n) { return n / sizeof(T); }
    static Point<int> LastPixelPosition(Rect<int> const& r) { return LastPixelOf(r); }

    // Iterators over r clipped to the image, row by row.
    Iterator begin(Rect<int> const& r)
    {
        Rect<int> clipped = ClipToSize(r, mSize);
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
        return static_cast<unsigned>(x) < static_cast<unsigned>(mSize.x)
            && static_cast<unsigned>(y) < static_cast<unsigned>(mSize.y);
    }
    void Adopt(std::unique_ptr<PlatformImage> buffer)
    {
        mBuffer = std::move(buffer);
        mBase = mBuffer ? mBuffer->BaseAddress() : nullptr;
        mRowBytes = mBuffer ? mBuffer->RowBytes() : 0;
    }

    std::unique_ptr<PlatformImage> mBuffer;
    Point<int> mSize;
    unsigned char* mBase = nullptr;
    std::uint32_t mRowBytes = 0;
    mutable std::atomic<std::uint32_t> mUseCount{0};
    T mOutside = PixelTraits<T>::Default();

public:
    // Walks a rectangle in row-major order by pointer steps. operator* is the
    // address of the current pixel; an iterator at the end holds none.
    class Iterator {
    public:
        // r is used as given (not clipped); start is the first position. An
        // empty r gives an iterator already at the end.
        Iterator(Image* image, Rect<int> const& r, Point<int> const& start) : Iterator(image, r, start.x, start.y) {}
        Iterator(Iterator const& o)
            : mImage(o.mImage), mBounds(o.mBounds), mRowBytes(o.mRowBytes), mRowFirst(o.mRowFirst),
              mRowLast(o.mRowLast), mLastPixel(o.mLastPixel), mCurrent(o.mCurrent), mScratch(o.mScratch)
        {
            if (mImage)
                mImage->AddReference();
        }
        Iterator& operator=(Iterator const& o)
        {
            if (o.mImage)
                o.mImage->AddReference();
            if (mImage)
                mImage->RemoveReference();
            mImage = o.mImage;
            mBounds = o.mBounds;
            mRowBytes = o.mRowBytes;
            mRowFirst = o.mRowFirst;
            mRowLast = o.mRowLast;
            mLastPixel = o.mLastPixel;
            mCurrent = o.mCurrent;
            mScratch = o.mScratch;
            return *this;
        }
        ~Iterator()
        {
            if (mImage)
                mImage->RemoveReference();
        }

        T* operator*() const { return reinterpret_cast<T*>(mCurrent); }
        Iterator& operator++()
        {
            if (mCurrent != mRowLast)
                mCurrent += sizeof(T);
            else
                NextRow();
            return *this;
        }
        // Skips the rest of the row.
        void NextRow()
        {
            if (mCurrent == nullptr)
                return;
            if (mRowLast != mLastPixel) {
                mRowFirst += mRowBytes;
                mRowLast += mRowBytes;
                mCurrent = mRowFirst;
            } else {
                mCurrent = nullptr;
            }
        }
        bool operator==(Iterator const& o) const { return mCurrent == o.mCurrent; }
        bool operator!=(Iterator const& o) const { return mCurrent != o.mCurrent; }
        Rect<int> Bounds() const { return mBounds; }

    private:
        friend class Image;
        Iterator(Image* image, Rect<int> const& r, int startX, int startY)
            : mImage(image), mBounds(r), mRowBytes(image ? image->mRowBytes : 0), mScratch(PixelTraits<T>::Default())
        {
            if (mImage)
                mImage->AddReference();
            if (IsEmptyRect(r) || mImage == nullptr || mImage->mBase == nullptr)
                return;
            auto at = [&](int x, int y) { return reinterpret_cast<unsigned char*>(mImage->At(x, y)); };
            mRowFirst = at(r.x, startY);
            mRowLast = at(r.x + r.width - 1, startY);
            mLastPixel = at(r.x + r.width - 1, r.y + r.height - 1);
            mCurrent = at(startX, startY);
        }

        Image* mImage;
        Rect<int> mBounds;
        std::uint32_t mRowBytes;
        unsigned char* mRowFirst = nullptr;
        unsigned char* mRowLast = nullptr;
        unsigned char* mLastPixel = nullptr;
        unsigned char* mCurrent = nullptr;
        T mScratch;
    };
};

template <class T>
Image<T>::Image(Point<int> const& size, bool clear) : mSize(size)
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
Image<T>::Image(Image const& other) : mSize(other.mSize)
{
    if (!other.mBuffer)
        return;
    try {
        Adopt(std::make_unique<PlatformImage>(*other.mBuffer));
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
    if (other.mBuffer && !(other.mSize.x == 0 && other.mSize.y == 0)) {
        try {
            copy = std::make_unique<PlatformImage>(*other.mBuffer);
        } catch (std::bad_alloc const&) {
            throw bad_alloc_image();
        }
    }
    Adopt(std::move(copy));
    mSize = other.mSize;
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
