#pragma once
// An editable picture as the document sees it: the full-resolution tiled
// picture of either depth, an optional scaled-down 8-bit proxy that interactive
// drags draw and preview on, and a name ("clip" for the private clipboard's
// pictures).

#include <list>
#include <memory>
#include <string>

#include "core/images/ImageReference.h"
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

class SourceImage {
public:
    SourceImage(std::unique_ptr<ImageReference<TiledImage>> image, std::wstring const& name);
    virtual ~SourceImage();

    SourceImage(SourceImage const&) = delete;
    SourceImage& operator=(SourceImage const&) = delete;
    // Takes over everything of other (picture, proxy, name): a picture read
    // into an existing source image replaces what it held.
    SourceImage& operator=(SourceImage&& other) = default;

    // The proxy while there is one, else the full picture.
    ImageReference<TiledImage>* GetImage() const;
    // The full picture's size, (0, 0) without a picture.
    Point<int> GetSize() const;
    Point<int> GetDisplayedSize() const;

    bool HasProxy() const { return proxy_ != nullptr; }
    // Scales below 1 make an 8-bit proxy by nearest-pixel scaling; 1 or more
    // (and any failure) leave no proxy and a scale of 1. Never throws.
    void CreateProxy(double scale);
    void DeleteProxy();
    double GetProxyScale() const { return proxyScale_; }

    // Multiply by the proxy scale in place (the identity without a proxy).
    void ScaleToProxy(Box<double>& box) const;
    void ScaleToProxy(Rect<double>& rect) const;
    void ScaleToProxy(std::list<Point<double>>& points) const;
    // Each product truncated toward zero.
    void ScaleToProxy(Rect<int>& rect) const;
    // m becomes m x S, S scaling by the proxy scale in both axes.
    void ScaleToProxy(TransformMatrix& m) const;

    std::wstring DataRef() const { return name_; }

    // Set on the "clip" picture made from the host clipboard: its proxy keeps
    // its transparency and the marquee will not feather a copy of it.
    bool IsHostClipboard() const { return hostClipboard_; }
    void SetHostClipboard(bool fromHost) { hostClipboard_ = fromHost; }

private:
    std::unique_ptr<ImageReference<TiledImage>> image_;
    std::unique_ptr<ImageReference<TiledImage>> proxy_;
    double proxyScale_ = 1.0;
    std::wstring name_;
    bool hostClipboard_ = false;
};

} // namespace Tavolin
