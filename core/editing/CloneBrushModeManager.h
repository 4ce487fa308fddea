#pragma once
// The brush manager of the clone stamp (tool 4). It places the clone source
// for every dab so that the source moves with the pointer through a stroke,
// keeps the source-to-destination offset from one stroke to the next while
// aligned, and makes the clone deeds, which read from a copy of the image as
// it was when the stroke began.
#include "core/editing/BrushModeManager.h"

#include <memory>

namespace Tavolin {

class CloneBrushModeManager : public BrushModeManager {
public:
    explicit CloneBrushModeManager(Document* document);
    ~CloneBrushModeManager() override;

    void ResetSelection() override;
    // Stores the width (clamped) and re-sizes the source areas around their
    // positions.
    void SetBrushWidth(int width) override;
    void SaveState() override;
    void RestoreState() override;

    std::unique_ptr<BrushDeed> CreatePreviewDeed() override;
    std::unique_ptr<BrushDeed> CreateBrushingDeed() override;
    std::unique_ptr<BrushDeed> CreateContinueBrushingDeed() override;

    // Each stroke continues the source-to-destination offset of the previous one.
    bool GetAligned() const { return aligned_; }
    void SetAligned(bool aligned);

protected:
    void DoBrushingContinue() override;
    void DoBrushingExit() override;
    void DoSelectionCreated() override;
    bool NeedsSourceCopy() const override { return true; }

private:
    // The stroke-start destination follows the selection onto its plane.
    void FollowDestinationPlane();
    // The source position that keeps the stroke-start offset at the selection's destination.
    void PlaceSourceFromStrokeStart();
    void AlignToPreviousStroke();
    std::unique_ptr<BrushDeed> MakeDeed(int filter, bool preview);

    // The selection as it was made (by the source tracker or a flag change).
    std::unique_ptr<SurfaceSelection> originSelection_;
    // The selection when the latest stroke began; its destination follows the
    // stroke across planes.
    std::unique_ptr<SurfaceSelection> strokeStartSelection_;
    bool strokeMade_ = false;
    // An unchanged copy of the selection when the latest stroke began.
    std::unique_ptr<SurfaceSelection> strokeStartCopy_;
    bool aligned_ = true;
    // The source position kept while aligned mode is off (plane units).
    Point<double> savedSourcePosition_{0, 0};
    std::unique_ptr<SurfaceSelection> savedStrokeStartSelection_;
};

} // namespace Tavolin
