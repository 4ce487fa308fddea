#pragma once
// The host's selection as a tiled matte, with a restricted replacement the
// marquee may install and a scaled-down proxy for interactive drags.

#include <memory>

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"

namespace Tavolin {

class SelectionMatte {
public:
    explicit SelectionMatte(std::unique_ptr<TiledImage<MattePixel>> hostMatte);
    virtual ~SelectionMatte();

    SelectionMatte(SelectionMatte const&) = delete;
    SelectionMatte& operator=(SelectionMatte const&) = delete;

    // Replaces the restricted matte (the previous one is deleted).
    void UpdateWithSelection(std::unique_ptr<TiledImage<MattePixel>> restricted);
    // The host matte applies again; the proxy stays.
    void RestoreOriginalMatte();

    // The proxy, else the restricted matte, else the host matte (may be null).
    TiledImage<MattePixel>* GetMatte() const;
    // The restricted matte, else the host matte.
    TiledImage<MattePixel>* GetUnscaledMatte() const;
    Point<int> GetSize() const;

    bool HasProxy() const { return proxy_ != nullptr; }
    // Without any matte nothing happens. Never throws: a failure leaves no proxy.
    void CreateProxy(double scale);
    void DeleteProxy();
    double GetProxyScale() const { return proxyScale_; }

private:
    std::unique_ptr<TiledImage<MattePixel>> hostMatte_;
    std::unique_ptr<TiledImage<MattePixel>> restricted_;
    std::unique_ptr<TiledImage<MattePixel>> proxy_;
    double proxyScale_ = 1.0;
};

} // namespace Tavolin
