/*
 * Creates drawing contexts, keeps their graphics state and fills rectangles, with cairo doing the
 * rasterising. Setters only record values in the current state; a drawing call reads them, maps
 * user space to device pixels and hands the matrix and colour to cairo at that moment. The clip is
 * held twice, by cairo as the real one and in the state as a list of whole pixels, so saving and
 * restoring must move both together. FillRect first tries a direct write into caller memory and
 * otherwise goes through Impl::Paint. Over caller memory the cairo surface is only a working area,
 * so readers of pixels go to the caller's bytes instead.
 */
#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/ColorList.h"
#include "platform/graphics/GraphicsContextImpl.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelLayout.h"

namespace Native {

// Maps all four corners and returns the box around them, since a transform may swap, mirror or
// rotate edges. With (1, 0, 0, -1, 0, 100) the rectangle at (10, 20) sized 30 x 40 has corner y
// values 80 and 40, giving origin (10, 40) and the same size. Under rotation the box is larger
// than the shape.
Rect AffineTransform::ApplyToRect(const Rect& r) const
{
    const Point p[4] = {Apply(r.origin), Apply({r.origin.x + r.size.width, r.origin.y}),
                        Apply({r.origin.x, r.origin.y + r.size.height}),
                        Apply({r.origin.x + r.size.width, r.origin.y + r.size.height})};
    double x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
    for (const Point& q : p) {
        x1 = std::min(x1, q.x);
        x2 = std::max(x2, q.x);
        y1 = std::min(y1, q.y);
        y2 = std::max(y2, q.y);
    }
    return {{x1, y1}, {x2 - x1, y2 - y1}};
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Releases only the cairo objects; the memory under a bitmap context stays the caller's.
GraphicsContext::~GraphicsContext()
{
    if (impl_->cr)
        cairo_destroy(impl_->cr);
    if (impl_->surface)
        cairo_surface_destroy(impl_->surface);
}

std::shared_ptr<GraphicsContext> GraphicsContext::MakeBitmap(void* data, std::size_t byteCount, int width, int height,
                                                             int bitsPerComponent, int bitsPerPixel,
                                                             std::size_t bytesPerRow, ColorSpace space, AlphaInfo alpha)
{
    const PixelLayout::Kind kind = PixelLayout::ForContext(bitsPerComponent, bitsPerPixel, space, alpha);
    if (!data || kind == PixelLayout::Kind::Invalid || width > kMaxPixels || height > kMaxPixels)
        return nullptr;
    if (!PixelLayout::Fits(kind, byteCount, width, height, bytesPerRow))
        return nullptr;
    // This surface has its own pixels and does not wrap data. Impl::SyncIn and SyncOut carry
    // pixels between the two.
    cairo_surface_t* surface = cairo_image_surface_create(
        PixelLayout::HasAlpha(kind) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // On failure cairo returns an error surface rather than null, so the status has to be asked,
    // and destroying that surface is allowed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The scale stays 1 here, so points and pixels are the same for a bitmap context.
    impl->widthPoints = impl->pixelWidth = width;
    impl->heightPoints = impl->pixelHeight = height;
    impl->kind = kind;
    impl->data = static_cast<unsigned char*>(data);
    impl->bytesPerRow = bytesPerRow;
    impl->bitsPerComponent = bitsPerComponent;
    impl->bitsPerPixel = bitsPerPixel;
    impl->space = space;
    impl->alpha = alpha;
    impl->surface = surface;
    impl->cr = cairo_create(surface);
    // The clip list starts as one rectangle over everything; an empty list would mean that nothing
    // shows.
    impl->state.clip = {impl->Bounds()};
    return std::shared_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

std::shared_ptr<GraphicsContext> GraphicsContext::MakeSurface(int widthPoints, int heightPoints, double backingScale,
                                                              bool flipped)
{
    if (widthPoints <= 0 || heightPoints <= 0 || !std::isfinite(backingScale) || backingScale <= 0)
        return nullptr;
    // The small subtraction keeps floating-point noise from adding a pixel: 100 x 1.1 comes out
    // just above 110, and a plain ceil would give 111. True fractions still round up, so 101
    // points at 1.5 make 151.5 and then 152 pixels.
    const double pw = std::ceil(widthPoints * backingScale - 1e-9), ph = std::ceil(heightPoints * backingScale - 1e-9);
    // Compared as doubles, before the conversion to int, so a huge product cannot overflow.
    if (pw > kMaxPixels || ph > kMaxPixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->widthPoints = widthPoints;
    impl->heightPoints = heightPoints;
    impl->scale = backingScale;
    impl->pixelWidth = int(pw);
    impl->pixelHeight = int(ph);
    impl->kind = PixelLayout::Kind::ARGBPremultiplied;
    impl->surface = surface;
    impl->cr = cairo_create(surface);
    impl->state.clip = {impl->Bounds()};
    impl->flipped = flipped;
    // User y = 0 then maps to base y = heightPoints, the top edge.
    if (flipped)
        impl->state.ctm = {1, 0, 0, -1, 0, double(heightPoints)};
    return std::shared_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

std::shared_ptr<GraphicsContext> GraphicsContext::Current()
{
    return Currents().current;
}

void GraphicsContext::SetCurrent(std::shared_ptr<GraphicsContext> context)
{
    Currents().current = std::move(context);
}

// Pushes a copy, so the current context stays current; a null one is kept as well and comes back
// as null.
void GraphicsContext::SaveCurrent()
{
    Currents().saved.push_back(Currents().current);
}

// With nothing saved, the current context stays as it is.
void GraphicsContext::RestoreCurrent()
{
    auto& c = Currents();
    if (c.saved.empty())
        return;
    c.current = std::move(c.saved.back());
    c.saved.pop_back();
}

int GraphicsContext::Width() const
{
    return impl_->widthPoints;
}
int GraphicsContext::Height() const
{
    return impl_->heightPoints;
}
double GraphicsContext::BackingScale() const
{
    return impl_->scale;
}
int GraphicsContext::PixelWidth() const
{
    return impl_->pixelWidth;
}
int GraphicsContext::PixelHeight() const
{
    return impl_->pixelHeight;
}
bool GraphicsContext::IsFlipped() const
{
    return impl_->flipped;
}
// Changes the flag alone. The current transform is left as it was, so this does not turn the
// drawing over.
void GraphicsContext::SetFlipped(bool flipped)
{
    impl_->flipped = flipped;
}
bool GraphicsContext::IsBitmap() const
{
    return impl_->Bitmap();
}

// Pushes the state and cairo's own state side by side, because cairo holds the exact clip. The
// path under construction lives outside State and is not saved.
void GraphicsContext::SaveGState()
{
    impl_->stack.push_back(impl_->state);
    cairo_save(impl_->cr);
}

void GraphicsContext::RestoreGState()
{
    // An unmatched cairo_restore would put the cairo context into an error state, after which it
    // ignores drawing, so the check covers both stacks.
    if (impl_->stack.empty())
        return;
    impl_->state = std::move(impl_->stack.back());
    impl_->stack.pop_back();
    cairo_restore(impl_->cr);
}

int GraphicsContext::GStateDepth() const
{
    return int(impl_->stack.size());
}

AffineTransform GraphicsContext::GetCTM() const
{
    return impl_->state.ctm;
}

// The translation is applied to user points before the existing transform: after a scale by 2,
// moving by 10 shifts drawing by 20 points of base space.
void GraphicsContext::TranslateCTM(double dx, double dy)
{
    impl_->state.ctm = impl_->state.ctm.After(AffineTransform{1, 0, 0, 1, dx, dy});
}

void GraphicsContext::ScaleCTM(double sx, double sy)
{
    ConcatCTM({sx, 0, 0, sy, 0, 0});
}

void GraphicsContext::ConcatCTM(const AffineTransform& t)
{
    impl_->state.ctm = impl_->state.ctm.After(t);
}

// Unlike Impl::Device, this keeps y growing upward. For a surface 100 points high at scale 2 with
// the identity transform, user (0, 0) gives (0, 0) here but (0, 200) in Device, which counts rows
// from the top.
AffineTransform GraphicsContext::GetUserSpaceToDeviceSpaceTransform() const
{
    const double s = impl_->scale;
    return AffineTransform{s, 0, 0, s, 0, 0}.After(impl_->state.ctm);
}

Rect GraphicsContext::ConvertRectToDeviceSpace(const Rect& r) const
{
    return GetUserSpaceToDeviceSpaceTransform().ApplyToRect(r);
}

// Narrows cairo's clip and, while it can, the matching list of whole pixel rectangles that
// Impl::DirectFill depends on. Both can only shrink; a wider clip comes back through
// RestoreGState.
void GraphicsContext::ClipToRects(const Rect* rects, std::size_t count)
{
    Impl& m = *impl_;
    State& s = m.state;
    const AffineTransform dev = m.Device();
    std::vector<Rect> usable;
    for (std::size_t i = 0; i < count && rects; ++i) {
        // Normalising first lets a rectangle with a negative size count as the area it spans;
        // empty and non-finite ones are dropped. A null rects is treated as no rectangles.
        const Rect n = Normalized(rects[i]);
        if (Usable(n))
            usable.push_back(n);
    }
    // Clipping to a zero-sized path hides everything. The result is known even if the earlier clip
    // was not, because nothing intersected with anything is still nothing.
    if (!Invertible(dev) || usable.empty()) {
        cairo_identity_matrix(m.cr);
        cairo_new_path(m.cr);
        cairo_rectangle(m.cr, 0, 0, 0, 0);
        cairo_clip(m.cr);
        s.clipKnown = true;
        s.clip.clear();
        return;
    }
    if (s.clipKnown) {
        std::vector<PixelRect> added;
        // A rotated or skewed rectangle is not a pixel rectangle, so it ends the exact list at
        // once.
        bool whole = dev.b == 0 && dev.c == 0;
        for (const Rect& r : usable) {
            if (!whole)
                break;
            const Rect d = dev.ApplyToRect(r);
            const double x2 = d.origin.x + d.size.width, y2 = d.origin.y + d.size.height;
            // At scale 2 an edge at 0.5 points lands on pixel 1 and passes, while one at 0.25
            // lands on 0.5 and makes the whole list unusable.
            if (!Integral(d.origin.x) || !Integral(d.origin.y) || !Integral(x2) || !Integral(y2)) {
                whole = false;
                break;
            }
            // Edges are rounded before RoundOut, which would otherwise turn an edge at 10.0000001
            // into 11 and widen the clip by a pixel.
            added.push_back(
                Impl::RoundOut({{std::round(d.origin.x), std::round(d.origin.y)},
                                {std::round(x2) - std::round(d.origin.x), std::round(y2) - std::round(d.origin.y)}}));
        }
        // Old and new clips are both unions, so their intersection is the union of all pairwise
        // intersections. The pieces may overlap.
        std::vector<PixelRect> next;
        if (whole) {
            for (const PixelRect& a : s.clip)
                for (const PixelRect& b : added) {
                    const PixelRect c = a.Intersect(b);
                    if (!c.Empty())
                        next.push_back(c);
                }
        }
        // Pairing can multiply the number of pieces, so the list is given up beyond 256.
        if (whole && next.size() <= 256) {
            s.clip = std::move(next);
        } else {
            // Only the list is lost; cairo still clips exactly. DirectFill then declines until a
            // restore or an empty clip makes the list known again.
            s.clipKnown = false;
            s.clip.clear();
        }
    }
    // Cairo transforms points as they are added to its path, so the matrix has to be set before
    // the rectangles.
    m.SetMatrix(dev);
    cairo_new_path(m.cr);
    for (const Rect& r : usable)
        cairo_rectangle(m.cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    // The rectangles all have positive sizes and so wind the same way, which makes overlaps part
    // of the union. The even-odd rule would cut holes there.
    cairo_set_fill_rule(m.cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m.cr);
}

// Works from whole device pixels, so the result can be slightly larger than the rectangles that
// were clipped to. It is a zero rectangle when nothing shows or the transform cannot be inverted.
Rect GraphicsContext::GetClipBoundingBox() const
{
    Impl& m = *impl_;
    const PixelRect c = m.ClipExtents();
    const AffineTransform dev = m.Device();
    if (c.Empty() || !Invertible(dev))
        return {};
    return Inverse(dev).ApplyToRect(
        {{double(c.left), double(c.top)}, {double(c.right - c.left), double(c.bottom - c.top)}});
}

// Stored as given; components are clamped to 0..1 when drawing uses them, so the getter returns
// exactly what was set.
void GraphicsContext::SetFillColor(const Color& c)
{
    impl_->state.fill = c;
}
Color GraphicsContext::GetFillColor() const
{
    return impl_->state.fill;
}
void GraphicsContext::SetStrokeColor(const Color& c)
{
    impl_->state.stroke = c;
}
Color GraphicsContext::GetStrokeColor() const
{
    return impl_->state.stroke;
}
void GraphicsContext::SetLineWidth(double width)
{
    impl_->state.lineWidth = width;
}
double GraphicsContext::GetLineWidth() const
{
    return impl_->state.lineWidth;
}

void GraphicsContext::SetLineDash(double phase, const double* lengths, std::size_t count)
{
    impl_->state.dashPhase = phase;
    // Copies the lengths. With a null pointer both ends of the range are null and the dash becomes
    // empty, whatever count says.
    impl_->state.dash.assign(lengths, lengths ? lengths + count : lengths);
}

double GraphicsContext::GetLineDashPhase() const
{
    return impl_->state.dashPhase;
}
std::vector<double> GraphicsContext::GetLineDash() const
{
    return impl_->state.dash;
}
// Any number is kept. Impl::SetOperator draws modes it does not list as normal blending.
void GraphicsContext::SetBlendMode(int mode)
{
    impl_->state.blend = mode;
}
int GraphicsContext::GetBlendMode() const
{
    return impl_->state.blend;
}
void GraphicsContext::SetShouldAntialias(bool on)
{
    impl_->state.antialias = on;
}
bool GraphicsContext::GetShouldAntialias() const
{
    return impl_->state.antialias;
}
void GraphicsContext::SetFont(std::shared_ptr<const Font> font)
{
    impl_->state.font = std::move(font);
}
std::shared_ptr<const Font> GraphicsContext::GetFont() const
{
    return impl_->state.font;
}
void GraphicsContext::SetPatternPhase(Size phase)
{
    impl_->state.patternPhase = phase;
}
Size GraphicsContext::GetPatternPhase() const
{
    return impl_->state.patternPhase;
}

// Only kind matters here. If the colour list or the key is absent, the fill colour also stays as
// it was.
void GraphicsContext::ApplyThemeBackground(const Rect&, unsigned int, unsigned int kind)
{
    const char* key = nullptr;
    if (kind == 1 || kind == 2 || kind == 5)
        key = "windowBackgroundColor";
    if (kind == 3 || kind == 4 || kind == 6)
        key = "windowFrameColor";
    if (!key)
        return;
    const ColorList* list = ColorList::Named("System");
    if (!list)
        return;
    if (auto c = list->ColorWithKey(key))
        SetFillColor(*c);
}

void GraphicsContext::FillRect(const Rect& r)
{
    Impl& m = *impl_;
    const AffineTransform dev = m.Device();
    const Rect n = Normalized(r);
    if (!Invertible(dev) || !Usable(n))
        return;
    const Rect d = dev.ApplyToRect(n);
    // Rounds outward so that partly covered pixels count: edges at 10.5 and 20.5 give pixels 10 up
    // to 21.
    const PixelRect area = Impl::RoundOut(d).Intersect(m.ClipExtents());
    if (area.Empty())
        return;
    // DirectFill fills the bounding box it is given, which is the rectangle itself only without
    // rotation or skew.
    if (dev.b == 0 && dev.c == 0 && m.DirectFill(d))
        return;
    // The callback sets matrix, source and antialiasing itself, since earlier calls such as
    // ClipExtents leave the cairo matrix changed.
    m.Paint(area, [&] {
        m.SetMatrix(dev);
        m.SetSource(m.state.fill, m.state.blend);
        cairo_set_antialias(m.cr, m.state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_new_path(m.cr);
        cairo_rectangle(m.cr, n.origin.x, n.origin.y, n.size.width, n.size.height);
        cairo_fill(m.cr);
    });
}

// Finishes cairo's pending work first, so a handler that reads the surface finds complete pixels.
// The handler runs even if nothing was drawn.
void GraphicsContext::Flush()
{
    cairo_surface_flush(impl_->surface);
    if (impl_->flush)
        impl_->flush();
}

// Reports one box, so drawing in columns 0 to 10 and 90 to 100 gives 0 to 100. When it returns
// false the arguments are untouched.
bool GraphicsContext::TakeDrawnPixels(int& left, int& top, int& right, int& bottom)
{
    const PixelRect d = impl_->drawn;
    impl_->drawn = PixelRect();
    if (d.Empty())
        return false;
    left = d.left;
    top = d.top;
    right = d.right;
    bottom = d.bottom;
    return true;
}

void GraphicsContext::SetFlushHandler(std::function<void()> handler)
{
    impl_->flush = std::move(handler);
}

std::shared_ptr<Image> GraphicsContext::CreateImage() const
{
    Impl& m = *impl_;
    if (m.Bitmap()) {
        // Copies whole rows with their padding, so the image can keep the same bytesPerRow.
        const std::size_t bytes = m.bytesPerRow * std::size_t(m.pixelHeight);
        auto copy = std::make_shared<std::vector<unsigned char>>(m.data, m.data + bytes);
        return Image::Adopt(copy, copy->data(), m.pixelWidth, m.pixelHeight, m.bitsPerComponent, m.bitsPerPixel,
                            m.bytesPerRow, m.space, m.alpha);
    }
    cairo_surface_flush(m.surface);
    // The copy is packed at 4 bytes per pixel, so its row offsets are worked out apart from the
    // surface's stride.
    const std::size_t rowBytes = std::size_t(m.pixelWidth) * 4;
    auto copy = std::make_shared<std::vector<unsigned char>>(rowBytes * std::size_t(m.pixelHeight));
    for (int y = 0; y < m.pixelHeight; ++y)
        PixelLayout::FromWords(PixelLayout::Kind::ARGBPremultiplied, m.SurfaceRow(y), copy->data() + rowBytes * y,
                               m.pixelWidth);
    return Image::Adopt(copy, copy->data(), m.pixelWidth, m.pixelHeight, 8, 32, rowBytes, ColorSpace::RGB,
                        AlphaInfo::PremultipliedFirst);
}

// A bitmap context gives null because its surface may be out of date: DirectFill writes to the
// caller's memory alone. The pointer belongs to the surface and ends with the context; ask again
// after drawing so that pending work is flushed.
const std::uint32_t* GraphicsContext::SurfacePixels() const
{
    if (impl_->Bitmap())
        return nullptr;
    cairo_surface_flush(impl_->surface);
    return impl_->SurfaceRow(0);
}

std::size_t GraphicsContext::SurfaceStride() const
{
    return impl_->Bitmap() ? 0 : std::size_t(cairo_image_surface_get_stride(impl_->surface));
}

std::uint32_t GraphicsContext::PixelAt(int x, int y) const
{
    Impl& m = *impl_;
    if (x < 0 || y < 0 || x >= m.pixelWidth || y >= m.pixelHeight)
        return 0;
    // Reads the caller's bytes, so direct writes by the caller are seen too.
    if (m.Bitmap())
        return PixelLayout::Read(m.kind, m.PixelAddress(x, y));
    cairo_surface_flush(m.surface);
    return m.SurfaceRow(y)[x];
}

} // namespace Native
