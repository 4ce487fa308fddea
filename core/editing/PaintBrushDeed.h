#pragma once
// A paint-brush dab: the brush tip's coverage laid onto the destination square
// in perspective, clipped to each plane piece, limited by the host selection
// and filled with the paint colour.
#include "core/editing/BrushDeed.h"
#include "core/images/ImagePixel.h"

namespace Tavolin {

class PaintBrushDeed : public BrushDeed {
public:
    PaintBrushDeed(RGBColor const& color, Document& document, SurfaceSelection const& selection,
                   ImageReference<TiledImage>* target, ImageFilterType filter, bool preview,
                   ImageReference<TiledImage>* strokeRecord, ImageReference<TiledImage>* sourceCopy,
                   ImageReference<TiledImage>* healImage, int width, int hardness, int opacity, int blending);
    ~PaintBrushDeed() override;

    void DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination) override;
    // Limits the coverage by the host selection, fills in the colour and
    // collects the painted colours, opaque, into the heal image.
    void CompleteImageOperation() override;
    // 0.05 with a heal image, else 0.
    double CompleteImageOperationComplexity() const override;

    RGBColor const& GetColor() const { return color_; }

private:
    RGBColor color_;
};

} // namespace Tavolin
