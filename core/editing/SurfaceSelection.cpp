#include "core/editing/SurfaceSelection.h"

namespace Tavolin {

namespace {

Rect<double> Normalised(Rect<double> r)
{
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

} // namespace

SurfaceSelection::SurfaceSelection(SourceImage* source, SourceImage* display, Surface* plane,
                                   Rect<double> const& area, std::shared_ptr<PseudoClipboard>& clipboard,
                                   bool multiPlane, bool clip)
    : mSourceImage(source), mDisplayImage(display), mOriginSurface(plane), mSourceSurface(plane),
      mOriginArea(Normalised(area)), mClipboard(clipboard), mMultiSurface(multiPlane), mClipEditsToSurface(clip)
{
}

} // namespace Tavolin
