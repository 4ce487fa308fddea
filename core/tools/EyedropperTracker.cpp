/*
 * Turns tracked points into colours and hands them to the paint brush manager. ContinueTracking
 * does the sampling, while BeginTracking just sets the cursor and start point, so a click yields a
 * colour once ContinueTracking is called for it. The sampled flag and last point are kept between
 * calls to skip repeats.
 */
#include "core/tools/EyedropperTracker.h"

#include "core/editing/PaintBrushModeManager.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Rounding.h"
#include "core/model/ShellAccess.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

namespace Tavolin {

namespace {

// 16-bit channels run to 32768; the fraction is dropped.
std::uint8_t Narrow(std::uint32_t v)
{
    // The product is formed first, in 32 bits: 32768 gives 255, and 16384 gives 127 from 127.5.
    return static_cast<std::uint8_t>(v * 255u / 32768u);
}

RGBColor SampleImage(SourceImage const& source, Point<double> const& q)
{
    ImageReference<TiledImage> const* image = source.GetImage();
    if (image == nullptr)
        return RGBColor{};
    if (auto const* image8 = image->Get8()) {
        ImagePixel const p = image8->Get(q.x, q.y);
        return RGBColor{0, p.r, p.g, p.b};
    }
    if (auto const* image16 = image->Get16()) {
        ImagePixel16 const p = image16->Get(q.x, q.y);
        return RGBColor{0, Narrow(p.r), Narrow(p.g), Narrow(p.b)};
    }
    return RGBColor{};
}

bool Inside(Rect<double> const& a, Point<double> const& p)
{
    // All four edges count as inside, so a point exactly on the border reads the image.
    return p.x >= a.x && p.y >= a.y && p.x <= a.x + a.width && p.y <= a.y + a.height;
}

} // namespace

EyedropperTracker::EyedropperTracker(LayeredView* view, Document* document) : Tracker(view), document_(document) {}

void EyedropperTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    if (probe)
        PlatformCursors::SetCursor(kEyedropperCursor);
    startPoint_ = point;
}

void EyedropperTracker::ContinueTracking(EKeyModifiers, Point<double> const& point)
{
    // The flag makes the first point sample whatever lastPoint_ holds, since no earlier sample has
    // set it.
    if (sampled_ && NearlyEqual(point, lastPoint_))
        return;
    FrameworkView* const view = layeredView_->GetFrameworkView();
    if (view == nullptr || document_ == nullptr)
        return;
    RGBColor color{0, 0, 0, 0};
    if (Inside(view->ViewPortDataArea(), point)) {
        if (SourceImage const* source = document_->GetDocumentData()->GetSourceImage()) {
            double const scale = DialogBackingScaleFactor();
            // The image is read in backing pixels: at a scale of 2, the data point (10, 5) reads
            // pixel position (20, 10). Without a source image the colour stays all zero and is
            // still passed on.
            color = SampleImage(*source, Point<double>(point.x * scale, point.y * scale));
        }
    } else {
        Point<double> local = point;
        layeredView_->DataToLocal(local);
        Point<int> screen(RoundToInt(local.x), RoundToInt(local.y));
        view->LocalToScreen(screen);
        color = view->GetScreenColor(screen);
    }
    if (PaintBrushModeManager* paint = document_->GetDocumentData()->GetPaintBrushModeManager())
        paint->SetCurrentBrushColor(color);
    // Recorded after sampling, so a call that returned early for want of a view does not block a
    // retry at the same point.
    lastPoint_ = point;
    sampled_ = true;
}

void EyedropperTracker::EndTracking(EKeyModifiers, Point<double> const&) {}

} // namespace Tavolin
