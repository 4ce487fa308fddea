/*
 * Holds the paint colour and turns the manager's current brush settings into paint deeds. A colour
 * change is stored and then broadcast, while a width change also re-sizes the brush selection
 * around its present position. The preview, the first dab and the continuing dabs all go through
 * MakeDeed and differ only in the preview flag, so a stroke is built from the same settings as its
 * preview.
 */
#include "core/editing/PaintBrushModeManager.h"

#include "core/editing/PaintBrushDeed.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

PaintBrushModeManager::PaintBrushModeManager(Document* document, RGBColor const& color)
    : BrushModeManager(document), colorBroadcaster_(std::make_unique<Broadcaster<ChangeBrushColorMessage const&>>()),
      color_(color)
{}

PaintBrushModeManager::~PaintBrushModeManager() = default;

void PaintBrushModeManager::SetCurrentBrushColor(RGBColor const& color)
{
    if (color == color_) {
        return;
    }
    color_ = color;
    // The message carries a reference to the member, so the new colour has to be stored before
    // listeners are told.
    colorBroadcaster_->BroadcastMessage(ChangeBrushColorMessage{color_});
}

void PaintBrushModeManager::RegisterForChangeBrushColor(Listener<ChangeBrushColorMessage const&>* listener)
{
    colorBroadcaster_->AddListener(listener);
}

void PaintBrushModeManager::SetBrushWidth(int width)
{
    // Stored first, because the size calculation below reads it back through GetBrushWidth. With
    // no selection the width is still kept for the next one.
    StoreWidth(width);
    SurfaceSelection* const selection = GetSelection();
    if (selection == nullptr || selection->GetSourceSurface() == nullptr) {
        return;
    }
    PreParamEdit();
    Point<double> const position = selection->GetSourceSurfaceAreaPos();
    Point<double> size;
    Surface* const dest = selection->GetDestSurface();
    Surface* const root = dest != nullptr ? dest->GetRelations()->GetRootSurface() : nullptr;
    // The size is measured at the first corner of the group's root plane, so it doesn't vary with
    // where the brush stands. Only without a root is it measured at the brush's own position,
    // mapped to data coordinates first.
    if (root != nullptr) {
        size = CalcBrushSizeOnSurface(root->GetSurfaceBox().GetBox().c0, GetBrushWidth(), root);
    } else {
        Point<double> p;
        Transform(position, p, selection->GetSourceSurfaceToDataXForm());
        size = CalcBrushSizeOnSurface(p, GetBrushWidth(), selection->GetSourceSurface());
    }
    // The position is treated as the centre of the area. A position of (10, 10) with a size of 4
    // by 6 gives a rectangle at (8, 7).
    selection->SetOriginSurfaceArea(Rect<double>(position.x - size.x / 2, position.y - size.y / 2, size.x, size.y));
    PostParamEdit();
    BroadcastParams();
}

std::unique_ptr<BrushDeed> PaintBrushModeManager::MakeDeed(bool preview)
{
    // Both the document and the selection are dereferenced here, so a brush selection must exist
    // before any deed is requested.
    return std::make_unique<PaintBrushDeed>(color_, *GetDocument(), *GetSelection(), WorkingImage(), kBilinearFilter,
                                            preview, StrokeRecord().get(), SourceCopy(), HealImage(), GetBrushWidth(),
                                            GetHardness(), GetOpacity(), GetBlending());
}

std::unique_ptr<BrushDeed> PaintBrushModeManager::CreatePreviewDeed()
{
    return MakeDeed(true);
}

std::unique_ptr<BrushDeed> PaintBrushModeManager::CreateBrushingDeed()
{
    return MakeDeed(false);
}

std::unique_ptr<BrushDeed> PaintBrushModeManager::CreateContinueBrushingDeed()
{
    return MakeDeed(false);
}

} // namespace Tavolin
