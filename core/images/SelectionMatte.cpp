/*
 * Chooses which of up to three owned mattes applies. A restricted matte hides the host matte
 * without destroying it, and a proxy, reduced from whichever of the two applied when it was made,
 * hides both from GetMatte. Callers get plain pointers that end with the matte they point to.
 */
#include "core/images/SelectionMatte.h"

#include <algorithm>

#include "core/images/IUQuickScale.h"
#include "core/model/CreateTransMatrix.h"

namespace Tavolin {

SelectionMatte::SelectionMatte(std::unique_ptr<TiledImage<MattePixel>> hostMatte) : hostMatte_(std::move(hostMatte)) {}

SelectionMatte::~SelectionMatte()
{
    proxy_.reset();
    restricted_.reset();
    hostMatte_.reset();
}

void SelectionMatte::UpdateWithSelection(std::unique_ptr<TiledImage<MattePixel>> restricted)
{
    // An existing proxy is not rebuilt here, so GetMatte still returns it until it is deleted or
    // made again.
    restricted_ = std::move(restricted);
}

void SelectionMatte::RestoreOriginalMatte()
{
    restricted_.reset();
}

TiledImage<MattePixel>* SelectionMatte::GetMatte() const
{
    return proxy_ ? proxy_.get() : GetUnscaledMatte();
}

TiledImage<MattePixel>* SelectionMatte::GetUnscaledMatte() const
{
    return restricted_ ? restricted_.get() : hostMatte_.get();
}

Point<int> SelectionMatte::GetSize() const
{
    TiledImage<MattePixel>* matte = GetUnscaledMatte();
    return matte ? matte->Size() : Point<int>();
}

void SelectionMatte::CreateProxy(double scale)
{
    TiledImage<MattePixel>* source = GetUnscaledMatte();
    if (!source)
        return;
    DeleteProxy();
    proxyScale_ = std::min(scale, 1.0);
    // The negated comparison also catches NaN, which std::min hands back when it is the first
    // argument.
    if (proxyScale_ == 1.0 || !(proxyScale_ > 0)) {
        proxyScale_ = 1.0;
        return;
    }
    try {
        Point<int> const full = source->Size();
        // Truncated: 101 x 50 at 0.5 gives 50 x 25, and the matrix below scales by 2.
        Point<int> const size(static_cast<int>(full.x * proxyScale_), static_cast<int>(full.y * proxyScale_));
        auto proxy = std::make_unique<TiledImage<MattePixel>>(size, true);
        IUQuickScale(*source, *proxy, Rect<int>(0, 0, size.x, size.y),
                     CreateTransMatrix::Scale(1 / proxyScale_, 1 / proxyScale_), false, false);
        proxy_ = std::move(proxy);
    } catch (...) {
        DeleteProxy();
    }
}

void SelectionMatte::DeleteProxy()
{
    proxy_.reset();
    proxyScale_ = 1.0;
}

} // namespace Tavolin
