#include "core/images/SourceImage.h"

#include <algorithm>

#include "core/images/IUQuickScale.h"
#include "core/model/CreateTransMatrix.h"

namespace Tavolin {

SourceImage::SourceImage(std::unique_ptr<ImageReference<TiledImage>> image, std::wstring const& name)
    : mImage(std::move(image)), mName(name)
{}

SourceImage::~SourceImage() = default;

ImageReference<TiledImage>* SourceImage::GetImage() const
{
    return mProxy ? mProxy.get() : mImage.get();
}

Point<int> SourceImage::GetSize() const
{
    return mImage ? mImage->Size() : Point<int>();
}

Point<int> SourceImage::GetDisplayedSize() const
{
    return mProxy ? mProxy->Size() : GetSize();
}

void SourceImage::CreateProxy(double scale)
{
    DeleteProxy();
    mProxyScale = std::min(scale, 1.0);
    // A scale of 0, below 0 or NaN cannot give a proxy either.
    if (mProxyScale == 1.0 || !(mProxyScale > 0) || !mImage) {
        mProxyScale = 1.0;
        return;
    }
    try {
        Point<int> const full = GetSize();
        Point<int> const size(static_cast<int>(full.x * mProxyScale), static_cast<int>(full.y * mProxyScale));
        auto proxy =
            std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true), nullptr);
        IUQuickScale(*mImage, *proxy, proxy->Bounds(), CreateTransMatrix::Scale(1 / mProxyScale, 1 / mProxyScale),
                     !mHostClipboard, false);
        mProxy = std::move(proxy);
    } catch (...) {
        // Working without a proxy is always possible.
        DeleteProxy();
    }
}

void SourceImage::DeleteProxy()
{
    mProxy.reset();
    mProxyScale = 1.0;
}

void SourceImage::ScaleToProxy(Box<double>& box) const
{
    for (int i = 0; i < 4; ++i) {
        box[i].x *= mProxyScale;
        box[i].y *= mProxyScale;
    }
}

void SourceImage::ScaleToProxy(Rect<double>& r) const
{
    r.x *= mProxyScale;
    r.y *= mProxyScale;
    r.width *= mProxyScale;
    r.height *= mProxyScale;
}

void SourceImage::ScaleToProxy(std::list<Point<double>>& points) const
{
    for (Point<double>& p : points) {
        p.x *= mProxyScale;
        p.y *= mProxyScale;
    }
}

void SourceImage::ScaleToProxy(Rect<int>& r) const
{
    // The scale never exceeds 1, so every product fits an int again.
    r.x = static_cast<int>(r.x * mProxyScale);
    r.y = static_cast<int>(r.y * mProxyScale);
    r.width = static_cast<int>(r.width * mProxyScale);
    r.height = static_cast<int>(r.height * mProxyScale);
}

void SourceImage::ScaleToProxy(TransformMatrix& m) const
{
    m = m * CreateTransMatrix::Scale(mProxyScale, mProxyScale);
}

} // namespace Tavolin
