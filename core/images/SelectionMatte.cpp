#include "core/images/SelectionMatte.h"

#include <algorithm>

#include "core/images/IUQuickScale.h"
#include "core/model/CreateTransMatrix.h"

namespace Tavolin {

SelectionMatte::SelectionMatte(std::unique_ptr<TiledImage<MattePixel>> hostMatte) : mHostMatte(std::move(hostMatte)) {}

SelectionMatte::~SelectionMatte()
{
    mProxy.reset();
    mRestricted.reset();
    mHostMatte.reset();
}

void SelectionMatte::UpdateWithSelection(std::unique_ptr<TiledImage<MattePixel>> restricted)
{
    mRestricted = std::move(restricted);
}

void SelectionMatte::RestoreOriginalMatte()
{
    mRestricted.reset();
}

TiledImage<MattePixel>* SelectionMatte::GetMatte() const
{
    return mProxy ? mProxy.get() : GetUnscaledMatte();
}

TiledImage<MattePixel>* SelectionMatte::GetUnscaledMatte() const
{
    return mRestricted ? mRestricted.get() : mHostMatte.get();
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
    mProxyScale = std::min(scale, 1.0);
    if (mProxyScale == 1.0 || !(mProxyScale > 0)) {
        mProxyScale = 1.0;
        return;
    }
    try {
        Point<int> const full = source->Size();
        Point<int> const size(static_cast<int>(full.x * mProxyScale), static_cast<int>(full.y * mProxyScale));
        auto proxy = std::make_unique<TiledImage<MattePixel>>(size, true);
        IUQuickScale(*source, *proxy, Rect<int>(0, 0, size.x, size.y),
                     CreateTransMatrix::Scale(1 / mProxyScale, 1 / mProxyScale), false, false);
        mProxy = std::move(proxy);
    } catch (...) {
        DeleteProxy();
    }
}

void SelectionMatte::DeleteProxy()
{
    mProxy.reset();
    mProxyScale = 1.0;
}

} // namespace Tavolin
