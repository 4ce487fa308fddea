/*
 * Makes a plane's texture by laying its area onto a temporary head-on plane and resampling the
 * working picture through the resulting mapping. A selection object carries the geometry: it is
 * built from the plane's area, pointed at the flat plane, moved into place and then asked for its
 * source and destination quads. The destination's bounds give the texture size, and the two quads
 * give the matrix for the resampling.
 */
#include "core/exchange/GetImageForSurface.h"

#include <stdexcept>
#include <string>

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/exchange/export_error.h"
#include "core/images/IUTransformArea.h"
#include "core/images/SourceImage.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/Rounding.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/EditSurfaceUtils.h"

namespace Tavolin {

namespace {} // namespace

std::unique_ptr<ImageReference<Image>> GetImageForSurface(Document& document, Surface& plane,
                                                          PlatformProgress* progress, float)
{
    DocumentData& hub = *document.GetDocumentData();
    SourceImage* source = hub.GetSourceImage();
    if (source == nullptr)
        throw std::logic_error("There is no working image to texture from. (GetImageForSurface)");
    Point<int> const size = source->GetSize();

    // A head-on stand-in for the plane over the whole picture, in a group of
    // its own that belongs to no document list.
    SurfaceBox const matched =
        EditSurfaceUtils::CreateMatchedBox(plane.GetSurfaceBox(), Rect<double>(0, 0, size.x, size.y));
    auto group = std::make_shared<SurfaceRelations>(nullptr, &document, 30, 30, false, nullptr);
    Surface flat(matched, group, nullptr, true);

    Box<double> quad = plane.GetSurfaceBox().GetBox();
    plane.GetSurfaceBox().ModifyBox(quad, flat.GetSurfaceBox());
    Transform(quad, quad, plane.DataToSurfaceXForm(&flat));
    // The selection takes an upright rectangle, so the transformed quad is reduced to its bounds.
    Rect<double> const area = BoundsOf(quad);

    std::shared_ptr<PseudoClipboard> noClip;
    MarqueeModeManager const& marquee = *hub.GetMarqueeModeManager();
    SurfaceSelection selection(source, source, &plane, area, noClip, marquee.GetDoMultiSurfaceSelection(),
                               marquee.GetClipEditsToSurface());
    // This must come before the destination area is measured, as the size wanted is the one on the
    // flat plane. The selection is given the address of flat, which is declared earlier and
    // therefore outlives it.
    selection.SetDestSurface(&flat);
    Rect<double> const placed = BoundsOf(selection.GetDestDataArea(SurfaceSelection::kProxyCoordinates));
    // Half the measured size, (200, 150) for 400 x 300, is a point in data coordinates; the
    // inverse matrix turns it into the surface coordinates in which the location is set.
    Point<double> location(placed.width / 2, placed.height / 2);
    Transform(location, location, CreateInverseMatrix(selection.GetDestSurfaceToDataXForm()));
    selection.SetDestLocation(location);

    // Asked for again because the new location applies from here on; the earlier answer served
    // only to find it.
    Box<double> const destination = selection.GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    Rect<double> const bounds = BoundsOf(destination);
    int const width = RoundToInt(bounds.width);
    int const height = RoundToInt(bounds.height);
    // Both limits are inclusive and apply together: 16384 x 4096 is exactly the pixel limit and
    // passes, while 16384 x 4097 is refused although each side is allowed.
    if (width > kMaxTextureSide || height > kMaxTextureSide
        || static_cast<long long>(width) * height > kMaxTexturePixels)
        throw export_error("a plane texture of " + std::to_string(width) + " x " + std::to_string(height)
                           + " pixels exceeds the texture limit");

    // Destination pixel to the source point at the same place of the unit
    // square, perspective-correct.
    TransformMatrix const toSource = CreateMatrix(selection.GetSourceDataArea(SurfaceSelection::kProxyCoordinates))
        * CreateInverseMatrix(CreateMatrix(destination));

    ImageReference<TiledImage> const& working = *source->GetImage();
    auto texture = std::make_unique<ImageReference<Image>>(working.GetReferenceType(), Point<int>(width, height));
    IUTransformArea(working, *texture, Rect<int>(0, 0, width, height), toSource, kBicubicFilter, false, false,
                    progress);
    return texture;
}

} // namespace Tavolin
