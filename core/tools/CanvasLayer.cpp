/*
 * Draws the document's image with its surroundings and frame, hands out trackers for the view
 * tools, and turns keys and document messages into zooms, commands and repaints. Painting works in
 * three spaces: data coordinates come in, the view maps them to local units, and the backing scale
 * turns those into device pixels. The three message handlers draw nothing themselves; they only
 * report data rectangles to the view for repainting. The layer also keeps the little state that
 * held keys need, the tool to return to and whether the temporary zoom is on.
 */
#include "core/tools/CanvasLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/images/IUQuickScale.h"
#include "core/images/ImagePixel.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/tools/ExportCommands.h"
#include "core/tools/EyedropperTracker.h"
#include "core/tools/FrameworkView.h"
#include "core/tools/HandTracker.h"
#include "core/tools/InterfaceColor.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformDrawer.h"
#include "core/tools/RepaintArea.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/ZoomTracker.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tavolin {

namespace {

constexpr std::int32_t kKeySpace = 32;
constexpr std::int32_t kKeyZero = 48;
constexpr std::int32_t kKeyD = 68;
constexpr std::int32_t kKeyE = 69;
constexpr std::int32_t kKeyH = 72;
constexpr std::int32_t kKeyX = 88;
constexpr std::int32_t kKeyZ = 90;
constexpr std::int32_t kKeypadPlus = 107;
constexpr std::int32_t kKeypadMinus = 109;
constexpr std::int32_t kKeyPlus = 187;
constexpr std::int32_t kKeyMinus = 189;

constexpr double kTemporaryZoomFactor = 2.0;

RGBColor const kFrameBlack{255, 0, 0, 0};

// The far edges are rounded, not the size: x = 1.8 with width 2.5 ends at 4.3, giving left 1,
// right 5 and width 4. Rounding the width alone would give 3 and cut off the last part.
Rect<int> Outward(Rect<double> const& r)
{
    int const left = static_cast<int>(std::floor(r.x));
    int const top = static_cast<int>(std::floor(r.y));
    int const right = static_cast<int>(std::ceil(r.x + r.width));
    int const bottom = static_cast<int>(std::ceil(r.y + r.height));
    return Rect<int>(left, top, right - left, bottom - top);
}

Rect<double> WholeUnits(Rect<double> const& r)
{
    return Rect<double>(Outward(r));
}

// Empty (zero size at the first one's origin) when they do not overlap.
template <typename T>
Rect<T> CommonPart(Rect<T> const& a, Rect<T> const& b)
{
    T const left = std::max(a.x, b.x);
    T const top = std::max(a.y, b.y);
    T const right = std::min(a.Right(), b.Right());
    T const bottom = std::min(a.Bottom(), b.Bottom());
    // Rectangles that merely touch count as not overlapping. Written as negated comparisons, the
    // tests also treat a NaN edge as empty.
    if (!(right > left) || !(bottom > top))
        return Rect<T>(a.x, a.y, 0, 0);
    return Rect<T>(left, top, right - left, bottom - top);
}

bool Positive(Rect<int> const& r)
{
    return r.width > 0 && r.height > 0;
}

// One axis of the display's resampling: the device pixel at offset D from the image's
// edge shows the source pixel under its centre, floor((D + 1/2) x source pixels per
// device pixel); a centre on the edge between two pixels shows the right or lower one.
// Quick scale rounds half away from zero, so it is given the centre less half a pixel.
// The step is raised to the next multiple of 2^-28: every position quick scale reaches,
// stepping along a row or starting one, is then exact in a double (up to 2^20 device
// pixels from the edge), so the pixel shown depends on D alone and not on where the
// painted rectangle starts; and a centre that lies on an edge at the zoom asked for
// stays on that edge or just past it, never before it.
struct CentreSampling {
    static constexpr double kGrid = 268435456.0;

    // For firstPixel 3 and half a source pixel per device pixel, step is 0.5 and first is 3.5 x
    // 0.5 - 0.5 = 1.25, which rounds to source pixel 1, the same as floor(1.75). The lower bound
    // of one grid unit keeps the step above zero. The initialiser of first reads step, so step
    // must stay declared before it.
    CentreSampling(double firstPixel, double sourcePerDevice)
        : step(std::max(std::ceil(sourcePerDevice * kGrid), 1.0) / kGrid), first((firstPixel + 0.5) * step - 0.5)
    {}

    double step; // source pixels per device pixel
    double first; // the destination's first pixel, less half a pixel
};

} // namespace

CanvasLayer::CanvasLayer(Document* document, LayeredView* view)
    : Layer(kBaseLayer, true), document_(document), view_(view)
{
    // A layer without a document registers for nothing, and the methods that can run in that state
    // test document_ again. The view has no such test and must not be null.
    if (document_ == nullptr)
        return;
    DocumentData* const data = document_->GetDocumentData();
    data->RegisterForDocumentSettings(this);
    data->GetMarqueeModeManager()->RegisterForModifyArea(this);
    data->GetSurfacesModeManager()->RegisterForSurfaceSelection(this);
}

CanvasLayer::~CanvasLayer() = default;

// The margin, in data units, added round a changed area before it is repainted. It depends on the
// horizontal zoom only.
double CanvasLayer::Inset() const
{
    return SurfaceGeometry::ComputeInsetVal(view_->GetZoomFactor().x);
}

// The drawing order matters: the image goes first, the bands then cover what lies outside it, and
// the frame comes last because it sits on ground the bands have just filled.
void CanvasLayer::DoImageRect(Rect<double> const& area, PlatformDrawer& drawer) const
{
    RGBColor const content = GetInterfaceColor(kContentColor);
    Rect<double> localArea = area;
    view_->DataToLocal(localArea);
    Rect<int> const U = Outward(localArea);

    SourceImage const* const image = document_ != nullptr ? document_->GetDocumentData()->GetSourceImage() : nullptr;
    if (image == nullptr) {
        drawer.SetPenColor(content);
        drawer.FillRect(U);
        return;
    }

    float const s = drawer.GetBackingScaleFactor();
    Point<int> const size = image->GetSize();
    // The image size is in device pixels, so it is divided by the backing scale to get data units:
    // 2000 pixels at scale 2 are 1000 units.
    Rect<double> const imageData(0, 0, size.x / s, size.y / s);

    // False means memory ran out, perhaps after some tiles were copied; the fill then covers the
    // whole area, so no partial image stays visible.
    if (!PaintImage(area, drawer)) {
        drawer.SetPenColor(content);
        drawer.FillRect(U);
    }

    drawer.SetPenColor(content);
    Rect<double> imageLocal = imageData;
    view_->DataToLocal(imageLocal);
    Rect<int> const G = Outward(imageLocal);
    Rect<double> viewLocal;
    if (FrameworkView const* view = view_->GetFrameworkView())
        viewLocal = view->ViewPortDataArea();
    view_->DataToLocal(viewLocal);
    Rect<int> const V = Outward(viewLocal);
    // Left, top, right and bottom of the image, in that order, made generously large because the
    // loop trims them to U. With V = (0,0,800,600), U the same and G = (100,50,400,300), the
    // trimmed parts measure 100 x 600, 700 x 50, 300 x 600 and 700 x 250. When the image begins
    // left of the view, G.x is negative, so the left band has a negative width and CommonPart
    // makes it empty.
    Rect<int> const bands[] = {
        Rect<int>(V.x, V.y, G.x, V.height),
        Rect<int>(G.x, V.y, V.width, G.y),
        Rect<int>(G.Right(), V.y, V.width, V.height),
        Rect<int>(G.x, G.Bottom(), V.width, V.height),
    };
    for (Rect<int> const& band : bands) {
        Rect<int> const part = CommonPart(band, U);
        if (Positive(part))
            drawer.FillRect(part);
    }

    drawer.SetPenColor(kFrameBlack);
    // One unit larger on each side, so the line surrounds the image instead of covering its edge
    // pixels.
    drawer.StrokeRect(Rect<int>(G.x - 1, G.y - 1, G.width + 2, G.height + 2));
}

// Needs a document with a source image, which the caller has checked. Returns true also when there
// is nothing to paint; false is kept for a failed allocation, so that the caller fills the area
// only then.
bool CanvasLayer::PaintImage(Rect<double> const& area, PlatformDrawer& drawer) const
{
    SourceImage const* const image = document_->GetDocumentData()->GetSourceImage();
    float const s = drawer.GetBackingScaleFactor();
    Point<int> const size = image->GetSize();
    if (size.x <= 0 || size.y <= 0)
        return true;
    Rect<double> const part = CommonPart(area, Rect<double>(0, 0, size.x / s, size.y / s));
    if (part.width == 0 || part.height == 0)
        return true;
    // Widened to whole data units before the mapping, and L to whole local units after it, so the
    // painted rectangle covers the requested part completely.
    Rect<double> localI = WholeUnits(part);
    view_->DataToLocal(localI);
    if (localI.width == 0 || localI.height == 0)
        return true;
    Rect<int> const L = Outward(localI);

    Point<int> origin;
    Rect<int> clip;
    drawer.GetOrigin(origin);
    drawer.GetClipBounds(clip);
    bool moved = false;
    try {
        // The buffer holds device pixels: an L of 300 x 200 at scale 2 needs 600 x 400.
        TiledImage<ImagePixel> destination(Point<int>(static_cast<int>(s * L.width), static_cast<int>(s * L.height)),
                                           true);
        // Counted from the image's edge, not from the painted rectangle's, so that a
        // place shows the same source pixel in every repaint that reaches it.
        Point<int> const t = view_->GetTranslation();
        Point<double> const z = view_->GetZoomFactor();
        double const p = image->GetProxyScale();
        // L.x - t.x is the distance from the image's edge in local units, and s turns it into
        // device pixels. With p = 1 and z.x = 2 the step is half a source pixel, so each source
        // pixel fills two device pixels.
        CentreSampling const across((L.x - t.x) * static_cast<double>(s), p / z.x);
        CentreSampling const down((L.y - t.y) * static_cast<double>(s), p / z.y);
        // Maps destination pixels to source positions, not the reverse, which is why the step
        // divides by the zoom.
        TransformMatrix const M(across.step, 0, across.first, 0, down.step, down.first, 0, 0, 1);
        ImageReference<TiledImage> const* const pixels = image->GetImage();
        if (pixels->Get8() != nullptr)
            IUQuickScale(*pixels->Get8(), destination, destination.Bounds(), M, true, false);
        else if (pixels->Get16() != nullptr)
            IUQuickScale(*pixels->Get16(), destination, destination.Bounds(), M, true, false);

        // For the copying, coordinates count from the corner of the clip rectangle, so the target
        // rectangles below subtract clip.x and clip.y. The two belong together: changing one
        // without the other shifts the image.
        drawer.SetOrigin(Point<int>(origin.x - clip.x, origin.y - clip.y));
        drawer.SetClipBounds(Rect<int>(0, 0, clip.width, clip.height));
        // Set only after the drawer has been changed, so the handler knows whether there is
        // anything to put back.
        moved = true;
        Rect<int> inTile;
        Rect<int> inImage;
        for (int n = 0;; ++n) {
            Image<ImagePixel> const* const tile = destination.GetTileInRange(destination.Bounds(), n, inTile, inImage);
            if (tile == nullptr)
                break;
            // Back from device pixels to the units the drawer takes, cutting off fractions: 256
            // pixels at scale 2 become 128.
            auto const down = [s](int v) { return static_cast<int>(static_cast<float>(v) / s); };
            Rect<int> const from(down(inTile.x), down(inTile.y), down(inTile.width), down(inTile.height));
            // from is the range within the tile and to is the same range placed on screen, so the
            // tile's position in the buffer is added to that of L.
            Rect<int> const to(down(inImage.x) + (L.x - clip.x), down(inImage.y) + (L.y - clip.y), down(inImage.width),
                               down(inImage.height));
            drawer.CopyImage(*tile, from, to);
        }
        drawer.SetOrigin(origin);
        drawer.SetClipBounds(clip);
    } catch (std::bad_alloc const&) {
        if (moved) {
            drawer.SetOrigin(origin);
            drawer.SetClipBounds(clip);
        }
        return false;
    }
    return true;
}

bool CanvasLayer::DoDoubleClickAction(EKeyModifiers, Point<double> const&)
{
    return false;
}

// The caller owns the returned tracker. Only the three view tools have one here; for every other
// tool, or without a document, the result is null.
std::unique_ptr<Tracker> CanvasLayer::DoAcquireTracker(Point<double> const&, bool)
{
    if (document_ == nullptr)
        return nullptr;
    switch (document_->GetDocumentData()->GetCurTool()) {
    case kToolHand:
        return std::make_unique<HandTracker>(view_);
    case kToolZoom:
        return std::make_unique<ZoomTracker>(view_);
    case kToolEyedropper:
        return std::make_unique<EyedropperTracker>(view_, document_);
    default:
        return nullptr;
    }
}

// Space and X are looked at before the filter below because they act on release as well as on
// press. The remaining shortcuts need a key-down with the command key. Space gives false even when
// it has switched the tool.
bool CanvasLayer::DoProcessKeyEvent(KeyEvent const& event)
{
    if (event.code == kKeySpace) {
        ProcessSpaceKey(event);
        return false;
    }
    if (event.code == kKeyX)
        return ProcessTemporaryZoomKey(event);
    if (event.kind != KeyEvent::kKeyDown || !HasModifier(event.modifiers, kCommandKey))
        return false;
    return ProcessCommandKey(event);
}

void CanvasLayer::ProcessSpaceKey(KeyEvent const& event)
{
    if (document_ == nullptr)
        return;
    DocumentData* const data = document_->GetDocumentData();
    // The hand mode flag keeps a repeated key-down from running this again while space is held.
    // Otherwise the second one would remember the hand or zoom tool, and releasing the key could
    // not return to the tool in use before.
    if (event.kind == KeyEvent::kKeyDown && !data->GetHandToolMode()) {
        rememberedTool_ = data->GetCurTool();
        bool const zoom = HasModifier(event.modifiers, kCommandKey) || HasModifier(event.modifiers, kOptionKey);
        data->SetCurTool(zoom ? kToolZoom : kToolHand);
        data->SetHandToolMode(true);
    } else if (event.kind == KeyEvent::kKeyUp) {
        data->SetCurTool(rememberedTool_);
        data->SetHandToolMode(false);
    }
}

// Holding X zooms in by the factor and releasing it zooms out by the same factor, so the two
// cancel in the zoom value. The flag marks the time between them.
bool CanvasLayer::ProcessTemporaryZoomKey(KeyEvent const& event)
{
    bool zoomIn = false;
    if (event.kind == KeyEvent::kKeyDown) {
        // A repeated key-down while X is held is consumed here, or each one would double the zoom
        // again.
        if (temporaryZoom_)
            return true;
        // Command with X is left to others, and the flag stays unset so that the following release
        // does not zoom out.
        if (HasModifier(event.modifiers, kCommandKey))
            return false;
        temporaryZoom_ = true;
        zoomIn = true;
    } else if (event.kind == KeyEvent::kKeyUp) {
        if (!temporaryZoom_)
            return true;
        temporaryZoom_ = false;
    } else {
        return true;
    }
    // A drag that works on the proxy is under way: the view stays as it is.
    SourceImage const* const image = document_ != nullptr ? document_->GetDocumentData()->GetSourceImage() : nullptr;
    if (image != nullptr && !image->HasProxy())
        DoZoomOnCursor(zoomIn, kTemporaryZoomFactor);
    return true;
}

// The commands are split over two switches: those in the first need only the view and work without
// a document, those in the second are reached only with one.
bool CanvasLayer::ProcessCommandKey(KeyEvent const& event)
{
    bool const shift = HasModifier(event.modifiers, kShiftKey);
    switch (event.code) {
    case kKeyZero: {
        Point<int> const data = view_->DataSize();
        if (HasModifier(event.modifiers, kOptionKey)) {
            // With the option key the zoom goes to 1 and the middle of the data is centred;
            // without it the data is fitted to the viewport's size in local units.
            view_->SetZoomFactor(Point<double>(1, 1), Point<double>(data.x / 2.0, data.y / 2.0));
        } else if (FrameworkView const* view = view_->GetFrameworkView()) {
            Rect<double> local = view->ViewPortDataArea();
            view_->DataToLocal(local);
            view_->FitInView(Point<int>(static_cast<int>(local.width), static_cast<int>(local.height)));
        }
        return false;
    }
    case kKeypadPlus:
    case kKeyPlus:
        view_->IncZoom();
        return true;
    case kKeypadMinus:
    case kKeyMinus:
        view_->DecZoom();
        return true;
    default:
        break;
    }
    if (document_ == nullptr)
        return false;
    DocumentData* const data = document_->GetDocumentData();
    switch (event.code) {
    case kKeyD:
        // While the measure tool is active nothing is deleted and the key is reported as not
        // handled.
        if (data->GetCurTool() == kToolMeasure)
            return false;
        data->GetMarqueeModeManager()->DeleteSelection(true);
        return true;
    case kKeyE:
        // Get may return null, in which case nothing is exported but the key still counts as
        // handled.
        if (ExportCommands* commands = ExportCommands::Get()) {
            if (shift)
                commands->DocumentTo3ds(*document_);
            else
                commands->DocumentToDXF(*document_);
        }
        return true;
    case kKeyH:
        if (shift)
            data->SetShowMeasurements(!data->GetShowMeasurements());
        else
            data->SetShowEdges(!data->GetShowEdges());
        return true;
    case kKeyZ:
        if (shift)
            data->GetMultiUndoer()->Redo();
        else
            data->GetMultiUndoer()->Undo();
        return true;
    default:
        return false;
    }
}

// Zooms so that the data point under the mouse keeps its relative place in the viewport. Does
// nothing without a framework view, which supplies both the viewport and the mouse position.
void CanvasLayer::DoZoomOnCursor(bool zoomIn, double factor)
{
    FrameworkView const* const view = view_->GetFrameworkView();
    if (view == nullptr)
        return;
    double const z = view_->GetZoomFactor().x;
    Rect<double> const a = view->ViewPortDataArea();
    Point<double> const m = view->GetCurMouseDataPos();
    double const f = zoomIn ? factor : 1.0 / factor;
    Point<double> const n(a.width / f, a.height / f);
    // n is the new viewport size and o its new corner. For a viewport from 0 to 400, the mouse at
    // 100 and f = 2, n is 200 and o is 50: the mouse is then 50 of 200 from the edge, a quarter as
    // before. The view is given the centre, here 50 + 100 = 150.
    Point<double> const o(m.x - (m.x - a.x) / f, m.y - (m.y - a.y) / f);
    view_->SetZoomFactor(Point<double>(z * f, z * f), Point<double>(o.x + n.x / 2, o.y + n.y / 2));
}

void CanvasLayer::ListenToMessage(DocumentSettingMessage const& message)
{
    if (!Enabled())
        return;
    // Only these three settings cause a repaint here, and then of the whole visible area, since
    // each can affect things anywhere in it.
    if (message.setting != DocumentSettingMessage::kShowEdges
        && message.setting != DocumentSettingMessage::kShowMeasurements
        && message.setting != DocumentSettingMessage::kCalcProjection)
        return;
    if (FrameworkView const* view = view_->GetFrameworkView())
        view_->UpdateDataRect(view->ViewPortDataArea(), true);
}

// Overlapping rectangles are repainted as one, so their common part is not drawn twice. Separate
// ones are reported one by one: two 10 x 10 areas far apart would otherwise pull in everything
// between them. An empty rectangle is skipped, which also covers a message that carries only one
// area.
void CanvasLayer::ListenToMessage(ModifyAreaMessage const& message)
{
    double const g = Inset();
    Rect<int> const overlap = CommonPart(message.first, message.second);
    if (Positive(overlap)) {
        std::optional<Rect<double>> const both = Unite(Rect<double>(message.first), Rect<double>(message.second));
        view_->UpdateDataRect(Grow(*both, g), message.deferred);
        return;
    }
    for (Rect<int> const& r : {message.first, message.second})
        if (Positive(r))
            view_->UpdateDataRect(Grow(Rect<double>(r), g), message.deferred);
}

// Repaints the planes whose selection changed, and only while edges are shown. Their boxes, each
// grown by the margin, are joined into a single rectangle and reported once.
void CanvasLayer::ListenToMessage(SurfaceSelectionMessage const& message)
{
    if (!Enabled() || document_ == nullptr || !document_->GetDocumentData()->GetShowEdges()
        || message.toggled == nullptr)
        return;
    double const g = Inset();
    std::optional<Rect<double>> all;
    for (Surface const* plane : *message.toggled) {
        Rect<double> const box = BoundsOf(plane->GetSurfaceBox().GetBox());
        // A plane whose bounds have no width or height adds nothing; the negated form drops NaN
        // bounds too, which would otherwise spoil the joined rectangle.
        if (!(box.width > 0) || !(box.height > 0))
            continue;
        all = Unite(all, Grow(box, g));
    }
    // Still empty when the list was empty or every plane was skipped, and then nothing is
    // repainted.
    if (all)
        view_->UpdateDataRect(*all, true);
}

} // namespace Tavolin
