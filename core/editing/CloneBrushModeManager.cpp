/*
 * Keeps the clone source in step with the destination, within a stroke and from one stroke to the
 * next. The first dab of a stroke aligns the selection and then records it as the stroke's start;
 * while the stroke goes on, the source is placed at the recorded source plus the distance the
 * destination has moved. When a stroke ends unaligned, the selection returns to its start. The
 * selection as first created is kept as well, since the brush size on the source plane is worked
 * out from it.
 */
#include "core/editing/CloneBrushModeManager.h"

#include "core/editing/CloneBrushDeed.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

namespace {

// Passes null through, and otherwise makes a separate object, so moving the live selection leaves
// the recorded ones alone.
std::unique_ptr<SurfaceSelection> CopyOf(SurfaceSelection const* selection)
{
    return selection != nullptr ? std::make_unique<SurfaceSelection>(*selection) : nullptr;
}

Rect<double> CentredOn(Point<double> const& centre, Point<double> const& size)
{
    return Rect<double>(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
}

} // namespace

CloneBrushModeManager::CloneBrushModeManager(Document* document) : BrushModeManager(document) {}

CloneBrushModeManager::~CloneBrushModeManager()
{
    savedStrokeStartSelection_.reset();
    strokeStartCopy_.reset();
    strokeStartSelection_.reset();
    originSelection_.reset();
}

void CloneBrushModeManager::ResetSelection()
{
    BrushModeManager::ResetSelection();
    strokeMade_ = false;
    originSelection_.reset();
    strokeStartSelection_.reset();
    strokeStartCopy_.reset();
    savedStrokeStartSelection_.reset();
}

void CloneBrushModeManager::SetBrushWidth(int width)
{
    StoreWidth(width);
    SurfaceSelection* const selection = GetSelection();
    if (selection == nullptr) {
        return;
    }
    PreParamEdit();
    // The size is worked out at the source point where the selection was created, not at the
    // present one, so it does not depend on how far the source has moved. The live and the
    // stroke-start selection get the same size, each around its own position.
    if (originSelection_ && originSelection_->GetSourceSurface() != nullptr) {
        Surface* const plane = originSelection_->GetSourceSurface();
        Point<double> p;
        Transform(originSelection_->GetSourceSurfaceAreaPos(), p, plane->SurfaceToDataXForm(nullptr));
        Point<double> const size = CalcBrushSizeOnSurface(p, GetBrushWidth(), plane);
        selection->SetOriginSurfaceArea(CentredOn(selection->GetSourceSurfaceAreaPos(), size));
        if (strokeStartSelection_) {
            strokeStartSelection_->SetOriginSurfaceArea(
                CentredOn(strokeStartSelection_->GetSourceSurfaceAreaPos(), size));
        }
    }
    PostParamEdit();
    BroadcastParams();
}

void CloneBrushModeManager::SaveState()
{
    BrushModeManager::SaveState();
    savedStrokeStartSelection_ = CopyOf(strokeStartSelection_.get());
}

void CloneBrushModeManager::RestoreState()
{
    BrushModeManager::RestoreState();
    // The base class restores first, because the test needs the live selection as it is
    // afterwards. The saved selection is copied rather than moved, so it can be restored again.
    if (savedStrokeStartSelection_ && GetSelection() != nullptr) {
        strokeStartSelection_ = CopyOf(savedStrokeStartSelection_.get());
    }
}

void CloneBrushModeManager::FollowDestinationPlane()
{
    SurfaceSelection* const selection = GetSelection();
    if (strokeStartSelection_ && selection != nullptr
        && strokeStartSelection_->GetDestSurface() != selection->GetDestSurface()) {
        // The recorded start moves to the new plane too, so that the two destination locations
        // subtracted in PlaceSourceFromStrokeStart() refer to the same plane.
        strokeStartSelection_->SwitchDestSurfaceReorientPosition(selection->GetDestSurface());
    }
}

void CloneBrushModeManager::PlaceSourceFromStrokeStart()
{
    SurfaceSelection* const selection = GetSelection();
    SurfaceSelection const& start = *strokeStartSelection_;
    // Callers check both selections first. Dividing by the scale turns destination movement into
    // source movement: 40 to the right at scale 2 moves a source x of 10 to 10 + 40 / 2 = 30.
    Point<double> const moved = selection->GetDestLocation() - start.GetDestLocation();
    Point<double> const scale = selection->GetDestScale() * selection->GetInterSurfaceScaleFactor();
    Point<double> const source = start.GetSourceSurfaceAreaPos();
    selection->SetSourceSurfaceAreaPos(Point<double>(source.x + moved.x / scale.x, source.y + moved.y / scale.y));
}

void CloneBrushModeManager::DoBrushingContinue()
{
    if (!strokeStartSelection_ || GetSelection() == nullptr) {
        return;
    }
    FollowDestinationPlane();
    PlaceSourceFromStrokeStart();
}

void CloneBrushModeManager::AlignToPreviousStroke()
{
    SurfaceSelection* const selection = GetSelection();
    if (!strokeMade_ || !strokeStartSelection_ || selection == nullptr) {
        return;
    }
    FollowDestinationPlane();
    if (aligned_ && strokeStartSelection_->GetDestSurface() == selection->GetDestSurface()) {
        PlaceSourceFromStrokeStart();
    }
}

void CloneBrushModeManager::DoBrushingExit()
{
    // Uses the untouched copy, because strokeStartSelection_ may have been resized or switched to
    // another plane since the stroke began.
    if (!aligned_ && strokeStartCopy_) {
        SetSelection(*strokeStartCopy_);
    }
}

void CloneBrushModeManager::DoSelectionCreated()
{
    originSelection_ = CopyOf(GetSelection());
    strokeMade_ = false;
}

void CloneBrushModeManager::SetAligned(bool aligned)
{
    SurfaceSelection* const selection = GetSelection();
    if (strokeMade_ && selection != nullptr) {
        // Switching off stores the moved source position and switching on puts it back. Before the
        // first stroke nothing has moved, so just the flag changes; it is set last because these
        // tests need its old value.
        if (!aligned && aligned_) {
            ReleasePreview(true, false);
            savedSourcePosition_ = selection->GetSourceSurfaceAreaPos();
            selection->ResetSourceToOrigin();
        } else if (aligned && !aligned_) {
            ReleasePreview(true, false);
            selection->SetSourceSurfaceAreaPos(savedSourcePosition_);
        }
    }
    aligned_ = aligned;
}

std::unique_ptr<BrushDeed> CloneBrushModeManager::MakeDeed(int filter, bool preview)
{
    return std::make_unique<CloneBrushDeed>(
        *GetDocument(), *GetSelection(), WorkingImage(), static_cast<ImageFilterType>(filter), preview,
        StrokeRecord().get(), SourceCopy(), HealImage(), GetBrushWidth(), GetHardness(), GetOpacity(), GetBlending());
}

std::unique_ptr<BrushDeed> CloneBrushModeManager::CreatePreviewDeed()
{
    AlignToPreviousStroke();
    return MakeDeed(kBilinearFilter, true);
}

std::unique_ptr<BrushDeed> CloneBrushModeManager::CreateBrushingDeed()
{
    // Aligning has to come before the copies, since it measures from the previous stroke's start.
    // Recorded first, the new start would equal the selection and the distance moved would be
    // zero.
    AlignToPreviousStroke();
    strokeMade_ = true;
    strokeStartCopy_ = CopyOf(GetSelection());
    strokeStartSelection_ = CopyOf(GetSelection());
    return MakeDeed(kBicubicFilter, false);
}

std::unique_ptr<BrushDeed> CloneBrushModeManager::CreateContinueBrushingDeed()
{
    // Only the plane is followed here; the source itself is moved by DoBrushingContinue().
    FollowDestinationPlane();
    return MakeDeed(kBicubicFilter, false);
}

} // namespace Tavolin
