/*
 * Holds what a context remembers between calls and the helpers that turn user-space shapes into
 * device pixels. Device gives the full mapping, ClipExtents and RoundOut bound the pixels a call
 * can touch, and the drawing goes either through cairo or, for plain opaque fills over caller
 * memory, through DirectFill. Over caller memory, SyncIn has to load an area into the surface
 * before cairo draws there and SyncOut has to store it afterwards. Cairo's matrix is scratch that
 * helpers overwrite, while its clip and save stack must stay in step with state and stack.
 */
#pragma once
// The context's private state, shared by the files that draw through it.
// Internal to platform/graphics.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PixelLayout.h"

namespace Native {

namespace detail {

// The drawing library refuses larger surfaces.
constexpr int kMaxPixels = 32767;

// Right and bottom are exclusive, so the width is right - left. Intersecting rectangles that do
// not meet gives crossed edges, which Empty reports: columns 0 to 10 with 20 to 30 become left 20,
// right 10. Further intersections keep it empty.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    PixelRect Intersect(const PixelRect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
};

inline bool Finite(const AffineTransform& t)
{
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) && std::isfinite(t.tx)
        && std::isfinite(t.ty);
}

// To be checked before Inverse, which divides by the determinant. Near-zero scales are refused
// too: 1e-7 both ways gives 1e-14, below the limit.
inline bool Invertible(const AffineTransform& t)
{
    if (!Finite(t))
        return false;
    const double det = t.a * t.d - t.b * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// Needs an Invertible transform. For (2, 0, 0, -2, 0, 200) the determinant is -4, giving a = 0.5,
// d = -0.5 and ty = 100, so device y = 200 goes back to 0. The translation is computed from the
// already inverted a to d.
inline AffineTransform Inverse(const AffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    AffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    r.tx = -(r.a * t.tx + r.c * t.ty);
    r.ty = -(r.b * t.tx + r.d * t.ty);
    return r;
}

// Tolerates small arithmetic noise, so callers must round and not truncate: 9.9999999 passes but
// would truncate to 9. NaN and infinity fail.
inline bool Integral(double v)
{
    return std::fabs(v - std::round(v)) < 1e-6;
}

// Moves the origin so that negative sizes become positive: x = 10 with width -4 becomes x = 6 with
// width 4.
inline Rect Normalized(const Rect& r)
{
    Rect n = r;
    if (n.size.width < 0) {
        n.origin.x += n.size.width;
        n.size.width = -n.size.width;
    }
    if (n.size.height < 0) {
        n.origin.y += n.size.height;
        n.size.height = -n.size.height;
    }
    return n;
}

// Expects a normalised rectangle, since a negative size is refused here like an empty one.
inline bool Usable(const Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width)
        && std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

// NaN is handled apart because std::clamp would pass it through.
inline double Clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

inline Color Clamped(const Color& c)
{
    return {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue), Clamp01(c.alpha)};
}

// A gray mask laid over device space: mask pixel = matrix x device point.
struct MaskClip {
    // Owned by this object and destroyed once, which is why copying is disabled. Saved states
    // share the mask through a shared_ptr.
    cairo_surface_t* surface = nullptr;
    cairo_matrix_t matrix;
    MaskClip() = default;
    MaskClip(const MaskClip&) = delete;
    MaskClip& operator=(const MaskClip&) = delete;
    ~MaskClip()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

// What SaveGState copies and RestoreGState brings back. The path and the record of drawn pixels
// are outside it and survive a restore.
struct State {
    AffineTransform ctm;
    Color fill = Color::Black();
    Color stroke = Color::Black();
    double lineWidth = 1;
    double dashPhase = 0;
    std::vector<double> dash;
    int blend = kBlendNormal;
    bool antialias = true;
    std::shared_ptr<const Font> font;
    Size patternPhase;
    // The clip as whole device pixels when every clip so far was such rectangles.
    bool clipKnown = true;
    // The visible area is the union of these, and they may overlap. An empty list means nothing
    // shows while clipKnown is true, and carries no meaning when it is false.
    std::vector<PixelRect> clip;
    std::vector<std::shared_ptr<const MaskClip>> masks;
};

// One path element in device space.
struct PathOp {
    enum Kind { Move, Line, Curve, Close } kind;
    Point p[3];
};

struct CurrentContexts {
    std::shared_ptr<GraphicsContext> current;
    std::vector<std::shared_ptr<GraphicsContext>> saved;
};

// A static local in an inline function is one object for the whole program, made on first use, so
// every file that includes this shares the same current context.
inline CurrentContexts& Currents()
{
    static CurrentContexts c;
    return c;
}

} // namespace detail

using namespace detail;

struct GraphicsContext::Impl {
    int widthPoints = 0, heightPoints = 0;
    double scale = 1;
    int pixelWidth = 0, pixelHeight = 0;
    bool flipped = false;
    // Over caller memory:
    PixelLayout::Kind kind = PixelLayout::Kind::Invalid;
    // Not owned, so it must outlive the context. Being non-null is what marks a bitmap context.
    unsigned char* data = nullptr;
    std::size_t bytesPerRow = 0;
    int bitsPerComponent = 8, bitsPerPixel = 32;
    ColorSpace space = ColorSpace::RGB;
    AlphaInfo alpha = AlphaInfo::PremultipliedFirst;

    // The real pixels of a context that owns them; over caller memory just a working copy, valid
    // only for areas loaded by SyncIn.
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    State state;
    // As deep as cairo's own save stack, so one must not be pushed or popped without the other.
    std::vector<State> stack;
    // The last solid colour worked out for direct fills, and its word.
    bool probeValid = false;
    Color probeColor;
    int probeBlend = -1;
    std::uint32_t probeWord = 0;
    // Scratch for one row of words, kept between fills to save allocations; it only grows.
    std::vector<std::uint32_t> row;
    std::function<void()> flush;
    // The device pixels drawn since they were last taken.
    PixelRect drawn;
    std::vector<PathOp> path;
    bool pathHasCurrent = false;
    Point pathCurrent, pathStart;

    // Defined with the paths: runs paint (which issues the drawing calls on a
    // device-space matrix) over the pixels in area, honouring masks and caller memory.
    void Paint(const PixelRect& area, const std::function<void()>& paint);

    bool Bitmap() const { return data != nullptr; }
    // Grows one bounding box. An empty area is skipped because its coordinates would still stretch
    // the box, for example to the corner (0, 0).
    void Drew(const PixelRect& area)
    {
        if (area.Empty())
            return;
        drawn = drawn.Empty() ? area
                              : PixelRect{std::min(drawn.left, area.left), std::min(drawn.top, area.top),
                                          std::max(drawn.right, area.right), std::max(drawn.bottom, area.bottom)};
    }
    PixelRect Bounds() const { return {0, 0, pixelWidth, pixelHeight}; }

    // Base space (points, y up) to device pixels (y down).
    AffineTransform Base() const { return {scale, 0, 0, -scale, 0, scale * heightPoints}; }
    // The current transform comes first, then the base mapping. At scale 2 and 100 points high, a
    // flipped context takes user y = 10 to base y = 90 and then to device row -2 x 90 + 200 = 20.
    AffineTransform Device() const { return Base().After(state.ctm); }

    void SetMatrix(const AffineTransform& t)
    {
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_set_matrix(cr, &m);
    }

    // Cairo reports extents in the space of its current matrix, so identity is needed to get
    // device pixels. The matrix stays identity afterwards; callers set their own before drawing.
    PixelRect ClipExtents()
    {
        cairo_identity_matrix(cr);
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        PixelRect r{int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
        return r.Intersect(Bounds());
    }

    // Converting an out-of-range double to int is undefined, so values are limited first. The
    // limits lie far beyond any surface, so a later intersection with the bounds is unaffected.
    static PixelRect RoundOut(const Rect& r)
    {
        auto lo = [](double v) { return int(std::clamp(std::floor(v), -1.0e9, 1.0e9)); };
        auto hi = [](double v) { return int(std::clamp(std::ceil(v), -1.0e9, 1.0e9)); };
        return {lo(r.origin.x), lo(r.origin.y), hi(r.origin.x + r.size.width), hi(r.origin.y + r.size.height)};
    }

    // For bitmap contexts only and without a range check: x and y must lie inside Bounds.
    unsigned char* PixelAddress(int x, int y) const
    {
        return data + std::size_t(y) * bytesPerRow + std::size_t(x) * std::size_t(PixelLayout::BytesPerPixel(kind));
    }

    // The stride is in bytes, so the row is found before the cast to words. Flush the surface
    // before using the pointer.
    std::uint32_t* SurfaceRow(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)
                                                + std::size_t(y)
                                                    * std::size_t(cairo_image_surface_get_stride(surface)));
    }

    // Fetches whatever the caller's memory holds now, including bytes written since the last
    // drawing. Cairo must be flushed before its pixels are changed from outside and told of the
    // change afterwards. The area must lie inside Bounds.
    void SyncIn(const PixelRect& area)
    {
        if (!Bitmap() || area.Empty())
            return;
        cairo_surface_flush(surface);
        for (int y = area.top; y < area.bottom; ++y)
            PixelLayout::ToWords(kind, PixelAddress(area.left, y), SurfaceRow(y) + area.left, area.right - area.left);
        cairo_surface_mark_dirty_rectangle(surface, area.left, area.top, area.right - area.left,
                                           area.bottom - area.top);
    }

    // Stores only the given area, which must have been loaded by SyncIn before drawing; otherwise
    // old surface contents would overwrite the caller's pixels.
    void SyncOut(const PixelRect& area)
    {
        if (!Bitmap() || area.Empty())
            return;
        cairo_surface_flush(surface);
        for (int y = area.top; y < area.bottom; ++y)
            PixelLayout::FromWords(kind, SurfaceRow(y) + area.left, PixelAddress(area.left, y), area.right - area.left);
    }

    void SetOperator(int blend)
    {
        switch (blend) {
        case kBlendCopy:
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            break;
        // Difference against the white source from SetSource gives 1 - d on opaque pixels: 0.25
        // becomes 0.75, and a second pass brings 0.25 back.
        case kBlendInvert:
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            break;
        default:
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        }
    }

    void SetSource(const Color& c, int blend)
    {
        if (blend == kBlendInvert) {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            return;
        }
        const Color k = Clamped(c);
        cairo_set_source_rgba(cr, k.red, k.green, k.blue, k.alpha);
    }

    // The word a solid fill leaves on every pixel it covers whatever was there,
    // worked out by the drawing library itself so that both paths agree.
    std::uint32_t SolidWord(const Color& c, int blend)
    {
        // The pixel format is not part of the key because kind is fixed when the context is made.
        if (probeValid && probeColor == c && probeBlend == blend)
            return probeWord;
        // Same format choice as MakeBitmap, so the word is what cairo would leave on the context's
        // own surface.
        cairo_surface_t* one =
            cairo_image_surface_create(PixelLayout::HasAlpha(kind) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 1, 1);
        cairo_t* p = cairo_create(one);
        // The probe pixel starts out blank, which is enough because DirectFill lets normal
        // blending through only at full alpha, where the result does not depend on what lies
        // below.
        cairo_set_operator(p, blend == kBlendCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        const Color k = Clamped(c);
        cairo_set_source_rgba(p, k.red, k.green, k.blue, k.alpha);
        cairo_paint(p);
        cairo_destroy(p);
        cairo_surface_flush(one);
        probeWord = *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(one));
        cairo_surface_destroy(one);
        probeValid = true;
        probeColor = c;
        probeBlend = blend;
        return probeWord;
    }

    // A fill that replaces whole pixels in caller memory without the round trip.
    bool DirectFill(const Rect& deviceRect)
    {
        // Declining must come before any write, because false sends FillRect on to the general
        // path.
        if (!Bitmap() || !state.clipKnown || !state.antialias)
            return false;
        const int blend = state.blend;
        // Copy replaces pixels at any alpha; normal blending does so only when opaque. At alpha
        // 0.5 the old pixel would have to be read.
        if (!(blend == kBlendCopy || (blend == kBlendNormal && Clamp01(state.fill.alpha) == 1.0)))
            return false;
        const double x1 = deviceRect.origin.x, y1 = deviceRect.origin.y;
        const double x2 = x1 + deviceRect.size.width, y2 = y1 + deviceRect.size.height;
        // An edge at 10.5 would need a half-covered pixel, which a plain replacement cannot give.
        if (!Integral(x1) || !Integral(y1) || !Integral(x2) || !Integral(y2))
            return false;
        const PixelRect fill =
            PixelRect{int(std::round(x1)), int(std::round(y1)), int(std::round(x2)), int(std::round(y2))}.Intersect(
                Bounds());
        const std::uint32_t word = SolidWord(state.fill, blend);
        const int bpp = PixelLayout::BytesPerPixel(kind);
        // Overlapping clip pieces do no harm, since the same word is written twice. With no pieces
        // nothing is written, yet the fill still counts as done.
        for (const PixelRect& c : state.clip) {
            const PixelRect area = fill.Intersect(c);
            if (area.Empty())
                continue;
            Drew(area);
            const int n = area.right - area.left;
            if (int(row.size()) < n)
                row.resize(n);
            std::fill_n(row.data(), n, word);
            unsigned char* first = PixelAddress(area.left, area.top);
            // These two kinds are converted afresh for each row; the others convert the first row
            // and repeat its bytes.
            if (kind == PixelLayout::Kind::Gray16 || kind == PixelLayout::Kind::XRGB555) {
                for (int y = area.top; y < area.bottom; ++y)
                    PixelLayout::FromWords(kind, row.data(), PixelAddress(area.left, y), n);
                continue;
            }
            PixelLayout::FromWords(kind, row.data(), first, n);
            // Copies just the n filled pixels, leaving row padding and neighbouring pixels alone.
            for (int y = area.top + 1; y < area.bottom; ++y)
                std::memcpy(PixelAddress(area.left, y), first, std::size_t(n) * std::size_t(bpp));
        }
        return true;
    }
};

} // namespace Native
