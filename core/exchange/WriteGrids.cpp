#include "core/exchange/WriteGrids.h"

#include "core/images/ColorConversion.h"
#include "core/images/ImageLine.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/DocumentData.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

namespace Tavolin {

void WriteGrids(Document& document, double scale)
{
    DocumentData& hub = *document.GetDocumentData();
    if (hub.GetSourceImage() == nullptr)
        return;
    ImageReference<TiledImage>& image = *hub.GetSourceImage()->GetImage();
    RGBColor const planeBlue{255, 79, 128, 255};
    ImagePixel const gridColour{255, 128, 79, 255};
    auto pixel = [scale](Point<double> const& p) {
        return Point<int>(RoundToInt(p.x * scale), RoundToInt(p.y * scale));
    };

    for (Surface* plane : *hub.GetSurfacesModeManager()) {
        SurfaceGeometry const geometry(*plane, CreateTransMatrix::Identity(), CreateTransMatrix::Identity());
        SurfaceProjectionData const& data = *plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
        SurfaceGeometry::NodeList nodes;
        Box<double> const quad = geometry.GetSelectionBox(nodes);
        RGBColor const outline = AdjustColor(planeBlue, 0.6);
        ImagePixel const outlineColour{outline.b, outline.g, outline.r, outline.flag};
        if (!data.valid)
            continue;
        ImageLine(pixel(quad.c0), pixel(quad.c1), image, outlineColour, 1);
        ImageLine(pixel(quad.c1), pixel(quad.c3), image, outlineColour, 1);
        ImageLine(pixel(quad.c3), pixel(quad.c2), image, outlineColour, 1);
        ImageLine(pixel(quad.c2), pixel(quad.c0), image, outlineColour, 1);
        for (auto const& [direction, lines] : data.gridLines)
            for (Line<double> const& line : lines)
                ImageLine(pixel(line.start), pixel(line.end), image, gridColour, 1);
    }
    if (auto* tiled8 = image.Get8())
        tiled8->RemoveReference();
    else if (auto* tiled16 = image.Get16())
        tiled16->RemoveReference();
}

} // namespace Tavolin
