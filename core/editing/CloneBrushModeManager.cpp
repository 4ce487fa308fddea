#include "core/editing/CloneBrushModeManager.h"

#include "core/editing/CloneBrushDeed.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

namespace {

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
    mSavedStrokeStartSelection.reset();
    mStrokeStartCopy.reset();
    mStrokeStartSelection.reset();
    mOriginSelection.reset();
}

void CloneBrushModeManager::ResetSelection()
{
    BrushModeManager::ResetSelection();
    mStrokeMade = false;
    mOriginSelection.reset();
    mStrokeStartSelection.reset();
    mStrokeStartCopy.reset();
    mSavedStrokeStartSelection.reset();
}

void CloneBrushModeManager::SetBrushWidth(int width)
{
    StoreWidth(width);
    SurfaceSelection* const selection = GetSelection();
    if (selection == nullptr) {
        return;
    }
    PreParamEdit();
    if (mOriginSelection && mOriginSelection->GetSourceSurface() != nullptr) {
        Surface* const plane = mOriginSelection->GetSourceSurface();
        Point<double> p;
        Transform(mOriginSelection->GetSourceSurfaceAreaPos(), p, plane->SurfaceToDataXForm(nullptr));
        Point<double> const size = CalcBrushSizeOnSurface(p, GetBrushWidth(), plane);
        selection->SetOriginSurfaceArea(CentredOn(selection->GetSourceSurfaceAreaPos(), size));
        if (mStrokeStartSelection) {
            mStrokeStartSelection->SetOriginSurfaceArea(
                CentredOn(mStrokeStartSelection->GetSourceSurfaceAreaPos(), size));
        }
    }
    PostParamEdit();
    BroadcastParams();
}

void CloneBrushModeManager::SaveState()
{
    BrushModeManager::SaveState();
    mSavedStrokeStartSelection = CopyOf(mStrokeStartSelection.get());
}

void CloneBrushModeManager::RestoreState()
{
    BrushModeManager::RestoreState();
    if (mSavedStrokeStartSelection && GetSelection() != nullptr) {
        mStrokeStartSelection = CopyOf(mSavedStrokeStartSelection.get());
    }
}

void CloneBrushModeManager::FollowDestinationPlane()
{
    SurfaceSelection* const selection = GetSelection();
    if (mStrokeStartSelection && selection != nullptr
        && mStrokeStartSelection->GetDestSurface() != selection->GetDestSurface()) {
        mStrokeStartSelection->SwitchDestSurfaceReorientPosition(selection->GetDestSurface());
    }
}

void CloneBrushModeManager::PlaceSourceFromStrokeStart()
{
    SurfaceSelection* const selection = GetSelection();
    SurfaceSelection const& start = *mStrokeStartSelection;
    Point<double> const moved = selection->GetDestLocation() - start.GetDestLocation();
    Point<double> const scale = selection->GetDestScale() * selection->GetInterSurfaceScaleFactor();
    Point<double> const source = start.GetSourceSurfaceAreaPos();
    selection->SetSourceSurfaceAreaPos(Point<double>(source.x + moved.x / scale.x, source.y + moved.y / scale.y));
}

void CloneBrushModeManager::DoBrushingContinue()
{
    if (!mStrokeStartSelection || GetSelection() == nullptr) {
        return;
    }
    FollowDestinationPlane();
    PlaceSourceFromStrokeStart();
}

void CloneBrushModeManager::AlignToPreviousStroke()
{
    SurfaceSelection* const selection = GetSelection();
    if (!mStrokeMade || !mStrokeStartSelection || selection == nullptr) {
        return;
    }
    FollowDestinationPlane();
    if (mAligned && mStrokeStartSelection->GetDestSurface() == selection->GetDestSurface()) {
        PlaceSourceFromStrokeStart();
    }
}

void CloneBrushModeManager::DoBrushingExit()
{
    if (!mAligned && mStrokeStartCopy) {
        SetSelection(*mStrokeStartCopy);
    }
}

void CloneBrushModeManager::DoSelectionCreated()
{
    mOriginSelection = CopyOf(GetSelection());
    mStrokeMade = false;
}

void CloneBrushModeManager::SetAligned(bool aligned)
{
    SurfaceSelection* const selection = GetSelection();
    if (mStrokeMade && selection != nullptr) {
        if (!aligned && mAligned) {
            ReleasePreview(true, false);
            mSavedSourcePosition = selection->GetSourceSurfaceAreaPos();
            selection->ResetSourceToOrigin();
        } else if (aligned && !mAligned) {
            ReleasePreview(true, false);
            selection->SetSourceSurfaceAreaPos(mSavedSourcePosition);
        }
    }
    mAligned = aligned;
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
    AlignToPreviousStroke();
    mStrokeMade = true;
    mStrokeStartCopy = CopyOf(GetSelection());
    mStrokeStartSelection = CopyOf(GetSelection());
    return MakeDeed(kBicubicFilter, false);
}

std::unique_ptr<BrushDeed> CloneBrushModeManager::CreateContinueBrushingDeed()
{
    FollowDestinationPlane();
    return MakeDeed(kBicubicFilter, false);
}

} // namespace Tavolin
