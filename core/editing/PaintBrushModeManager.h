#pragma once
// The brush manager of the paint brush (tool 9): it paints its current colour
// through the brush tip, a dab of constant size on the plane, so that the dab
// is foreshortened with the plane. It keeps no copy of the image.
#include "core/editing/BrushModeManager.h"
#include "core/images/ImagePixel.h"
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"

#include <memory>

namespace Tavolin {

// The new paint colour, valid only during the broadcast.
struct ChangeBrushColorMessage {
    RGBColor const& color;
};

class PaintBrushModeManager : public BrushModeManager {
public:
    PaintBrushModeManager(Document* document, RGBColor const& color);
    ~PaintBrushModeManager() override;

    RGBColor const& GetCurrentBrushColor() const { return color_; }
    // Stores and announces a colour that differs from the current one in any byte.
    void SetCurrentBrushColor(RGBColor const& color);
    // The paint-colour listeners (the shell's colour swatch).
    void RegisterForChangeBrushColor(Listener<ChangeBrushColorMessage const&>* listener);

    // Stores the width (clamped) and re-sizes the brush selection's area.
    void SetBrushWidth(int width) override;

    std::unique_ptr<BrushDeed> CreatePreviewDeed() override;
    std::unique_ptr<BrushDeed> CreateBrushingDeed() override;
    std::unique_ptr<BrushDeed> CreateContinueBrushingDeed() override;

private:
    std::unique_ptr<BrushDeed> MakeDeed(bool preview);

    std::unique_ptr<Broadcaster<ChangeBrushColorMessage const&>> colorBroadcaster_;
    RGBColor color_;
};

} // namespace Tavolin
