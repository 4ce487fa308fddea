#pragma once
// The measurement labels drawn with the framework's text: an opaque white box framed
// in the outline blue, the text centred in black in the small UI font.
#include "core/exchange/WriteMeasurements.h"

namespace Project {

class KalvexLabelRenderer : public Tavolin::MeasurementLabelRenderer {
public:
    // Installs itself until it goes.
    KalvexLabelRenderer();
    ~KalvexLabelRenderer() override;
    KalvexLabelRenderer(const KalvexLabelRenderer&) = delete;
    KalvexLabelRenderer& operator=(const KalvexLabelRenderer&) = delete;

    std::unique_ptr<Tavolin::Image<Tavolin::ImagePixel>> RenderLabel(const std::wstring& text) override;

private:
    Tavolin::MeasurementLabelRenderer* previous_;
};

} // namespace Project
