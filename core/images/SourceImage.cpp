/*
 * Holds a full-size picture and, after a successful CreateProxy, a reduced copy that GetImage
 * returns in its place. CreateProxy and DeleteProxy set the scale back to 1 when they leave no
 * proxy, so callers can send coordinates through the ScaleToProxy overloads without first asking
 * whether one exists.
 */
#include "core/images/SourceImage.h"

#include <algorithm>

#include "core/images/IUQuickScale.h"
#include "core/model/CreateTransMatrix.h"

namespace Tavolin {

SourceImage::SourceImage(std::unique_ptr<ImageReference<TiledImage>> image, std::wstring const& name)
    : image_(std::move(image)), name_(name)
{}

SourceImage::~SourceImage() = default;

ImageReference<TiledImage>* SourceImage::GetImage() const
{
    return proxy_ ? proxy_.get() : image_.get();
}

Point<int> SourceImage::GetSize() const
{
    // Full size even while a proxy exists; GetDisplayedSize matches what GetImage returns.
    return image_ ? image_->Size() : Point<int>();
}

Point<int> SourceImage::GetDisplayedSize() const
{
    return proxy_ ? proxy_->Size() : GetSize();
}

void SourceImage::CreateProxy(double scale)
{
    // The old proxy goes first, so a call that makes no new one still ends without any.
    DeleteProxy();
    proxyScale_ = std::min(scale, 1.0);
    // A scale of 0, below 0 or NaN cannot give a proxy either.
    if (proxyScale_ == 1.0 || !(proxyScale_ > 0) || !image_) {
        proxyScale_ = 1.0;
        return;
    }
    try {
        Point<int> const full = GetSize();
        Point<int> const size(static_cast<int>(full.x * proxyScale_), static_cast<int>(full.y * proxyScale_));
        auto proxy =
            std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true), nullptr);
        // The matrix holds the inverse factor, from proxy to full-size coordinates: a scale of
        // 0.25 gives 4.
        IUQuickScale(*image_, *proxy, proxy->Bounds(), CreateTransMatrix::Scale(1 / proxyScale_, 1 / proxyScale_),
                     !hostClipboard_, false);
        // Installed only after scaling has finished, so a throw above never exposes a partly
        // filled proxy.
        proxy_ = std::move(proxy);
    } catch (...) {
        // Working without a proxy is always possible.
        DeleteProxy();
    }
}

void SourceImage::DeleteProxy()
{
    proxy_.reset();
    proxyScale_ = 1.0;
}

void SourceImage::ScaleToProxy(Box<double>& box) const
{
    for (int i = 0; i < 4; ++i) {
        box[i].x *= proxyScale_;
        box[i].y *= proxyScale_;
    }
}

void SourceImage::ScaleToProxy(Rect<double>& r) const
{
    r.x *= proxyScale_;
    r.y *= proxyScale_;
    r.width *= proxyScale_;
    r.height *= proxyScale_;
}

void SourceImage::ScaleToProxy(std::list<Point<double>>& points) const
{
    for (Point<double>& p : points) {
        p.x *= proxyScale_;
        p.y *= proxyScale_;
    }
}

void SourceImage::ScaleToProxy(Rect<int>& r) const
{
    // The scale never exceeds 1, so every product fits an int again.
    r.x = static_cast<int>(r.x * proxyScale_);
    // Position and extent are truncated separately: at 0.5, y 3 and height 3 both become 1, so the
    // bottom edge goes from 6 to 2.
    r.y = static_cast<int>(r.y * proxyScale_);
    r.width = static_cast<int>(r.width * proxyScale_);
    r.height = static_cast<int>(r.height * proxyScale_);
}

void SourceImage::ScaleToProxy(TransformMatrix& m) const
{
    // The scale must stay the right-hand factor, since matrix products generally change with their
    // order.
    m = m * CreateTransMatrix::Scale(proxyScale_, proxyScale_);
}

} // namespace Tavolin
