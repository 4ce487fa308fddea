#pragma once
// A clone-stamp dab: the source square of the brush selection resampled in
// perspective onto the destination square through the brush tip, limited to
// each plane pair's part of the dab and to the host selection. Stroke dabs
// read from the stroke's copy of the image as it was when the stroke began.
#include "core/editing/BrushDeed.h"

namespace Tavolin {

class CloneBrushDeed : public BrushDeed {
public:
    using BrushDeed::BrushDeed;
    ~CloneBrushDeed() override;

    void DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination) override;
    // Collects the cloned colours, unblended and opaque, into the heal image.
    void CompleteImageOperation() override;
    // 0.05 with a heal image, else 0.
    double CompleteImageOperationComplexity() const override;
};

} // namespace Tavolin
