#pragma once
// Renders every enabled measurement into the working picture the way the
// canvas shows one: a two-tone line with its angle indicator, a boxed distance
// label, a boxed angle label and a round handle at each end. The labels' text
// is drawn by the shell, which installs a label renderer.

#include <memory>
#include <string>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/model/Document.h"
#include "core/model/Point.h"

namespace Tavolin {

class MeasurementLabelRenderer {
public:
    virtual ~MeasurementLabelRenderer() = default;
    // The whole opaque label box for text: white, framed in the outline blue,
    // the text centred in black.
    virtual std::unique_ptr<Image<ImagePixel>> RenderLabel(std::wstring const& text) = 0;

    // The installed renderer; null while none is (labels are then left out).
    static MeasurementLabelRenderer* Get();
    // Not owned; null uninstalls. Returns the one installed before.
    static MeasurementLabelRenderer* Install(MeasurementLabelRenderer* renderer);
};

// The labels' texts in the POSIX number form whatever the locale: the
// distance with two decimals, the angle with one and the degree sign.
std::wstring DistanceLabelText(double distance);
std::wstring AngleLabelText(double degrees);

// Paints one label centred on centre (integer halves of its size), opaque.
void RenderMeasurementLabel(Point<int> centre, std::wstring const& text, ImageReference<TiledImage>& image);

// Into the working image (the proxy while there is one); nothing is recorded
// for undo, failures of the services are thrown and what was painted stays.
void WriteMeasurements(Document& document);

} // namespace Tavolin
