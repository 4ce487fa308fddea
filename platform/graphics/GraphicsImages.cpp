// Images drawn scaled into rectangles, and gray images as clipping masks.
#include <cairo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsContextImpl.h"
#include "platform/graphics/Image.h"

namespace Native {

namespace {

PixelLayout::Kind KindOf(const Image& image)
{
    const PixelLayout::Kind kind =
        PixelLayout::ForImage(image.BitsPerComponent(), image.BitsPerPixel(), image.Space(), image.Alpha());
    if (kind != PixelLayout::Kind::Invalid)
        return kind;
    return PixelLayout::ForContext(image.BitsPerComponent(), image.BitsPerPixel(), image.Space(), image.Alpha());
}

// The image in the drawing library's layout, or null.
cairo_surface_t* Surface(const Image& image)
{
    const PixelLayout::Kind kind = KindOf(image);
    if (kind == PixelLayout::Kind::Invalid || image.Width() <= 0 || image.Height() <= 0 || !image.Data())
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(
        PixelLayout::HasAlpha(kind) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* base = cairo_image_surface_get_data(s);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(s));
    for (int y = 0; y < image.Height(); ++y)
        PixelLayout::ToWords(kind, image.Data() + std::size_t(y) * image.BytesPerRow(),
                             reinterpret_cast<std::uint32_t*>(base + stride * std::size_t(y)), image.Width());
    cairo_surface_mark_dirty(s);
    return s;
}

// The gray of the image as an alpha-only surface: light shows.
cairo_surface_t* MaskSurface(const Image& image)
{
    const PixelLayout::Kind kind = KindOf(image);
    if (kind == PixelLayout::Kind::Invalid || image.Width() <= 0 || image.Height() <= 0 || !image.Data())
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, image.Width(), image.Height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* base = cairo_image_surface_get_data(s);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(s));
    std::vector<std::uint32_t> words(std::size_t(image.Width()));
    for (int y = 0; y < image.Height(); ++y) {
        const unsigned char* row = image.Data() + std::size_t(y) * image.BytesPerRow();
        unsigned char* out = base + stride * std::size_t(y);
        if (kind == PixelLayout::Kind::Gray) {
            std::memcpy(out, row, std::size_t(image.Width()));
            continue;
        }
        PixelLayout::ToWords(kind, row, words.data(), image.Width());
        for (int x = 0; x < image.Width(); ++x)
            out[x] = static_cast<unsigned char>((words[x] >> 8) & 0xFF);
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The matrix from device space to the image's pixels laid over r, first row at
// r's y-up top; false when it cannot be formed.
bool ImageMatrix(const AffineTransform& dev, const Rect& r, int width, int height, cairo_matrix_t& out)
{
    // image (u, v) -> user (x + u w / W, y + h - v h / H) -> device
    const AffineTransform place{r.size.width / width,    0,          0,
                                -r.size.height / height, r.origin.x, r.origin.y + r.size.height};
    const AffineTransform toDevice = dev.After(place);
    if (!Invertible(toDevice))
        return false;
    const AffineTransform back = Inverse(toDevice);
    cairo_matrix_init(&out, back.a, back.b, back.c, back.d, back.tx, back.ty);
    return true;
}

// Whether every pixel of a 32-bit image with alpha first is opaque.
bool Opaque(const Image& image)
{
    for (int y = 0; y < image.Height(); ++y) {
        const unsigned char* row = image.Data() + std::size_t(y) * image.BytesPerRow();
        std::uint32_t all = 0xFF;
        for (int x = 0; x < image.Width(); ++x) {
            std::uint32_t w;
            std::memcpy(&w, row + 4 * x, 4);
            all &= w; // the alpha byte comes first in memory
        }
        if ((all & 0xFF) != 0xFF)
            return false;
    }
    return true;
}

// n four-byte pixels with the bits of set added to each.
void CopyWords(const unsigned char* from, unsigned char* to, int n, std::uint32_t set)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i bits = _mm_set1_epi32(static_cast<int>(set));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * i),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i)), bits));
#endif
    for (; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, from + 4 * i, 4);
        w |= set;
        std::memcpy(to + 4 * i, &w, 4);
    }
}

// Nearest sampling straight into caller memory of A, R, G, B bytes, or into the
// drawing library's own surface words, for an upright placement on whole pixels
// of an image that replaces what it covers; false when the drawing library must
// do it. Samples at pixel centres as the library does, edges padded.
bool DirectImage(GraphicsContext::Impl& m, const AffineTransform& toDevice, const Rect& deviceRect, const Image& image)
{
    if (m.kind != PixelLayout::Kind::ARGBPremultiplied || !m.state.masks.empty() || !m.state.clipKnown
        || !m.state.antialias)
        return false;
    if (toDevice.b != 0 || toDevice.c != 0)
        return false;
    const PixelLayout::Kind kind = KindOf(image);
    const bool skipFirst = kind == PixelLayout::Kind::XRGB;
    if (kind != PixelLayout::Kind::ARGBPremultiplied && kind != PixelLayout::Kind::ARGB && !skipFirst)
        return false;
    if (m.state.blend != kBlendCopy && m.state.blend != kBlendNormal)
        return false;
    const double x1 = deviceRect.origin.x, y1 = deviceRect.origin.y;
    const double x2 = x1 + deviceRect.size.width, y2 = y1 + deviceRect.size.height;
    if (!Integral(x1) || !Integral(y1) || !Integral(x2) || !Integral(y2))
        return false;
    // Colours not premultiplied need their alpha to be whole; over what is there,
    // every pixel must be opaque.
    if (!skipFirst && (kind == PixelLayout::Kind::ARGB || m.state.blend == kBlendNormal) && !Opaque(image))
        return false;
    const PixelRect rect =
        PixelRect{int(std::round(x1)), int(std::round(y1)), int(std::round(x2)), int(std::round(y2))}.Intersect(
            m.Bounds());
    if (rect.Empty())
        return true;
    const AffineTransform back = Inverse(toDevice);
    const int w = image.Width(), h = image.Height();
    std::vector<int> columns(std::size_t(rect.right - rect.left));
    for (int x = rect.left; x < rect.right; ++x) {
        const double u = std::floor(back.a * (x + 0.5) + back.tx);
        columns[std::size_t(x - rect.left)] = int(std::clamp(u, 0.0, double(w - 1)));
    }
    const bool bitmap = m.Bitmap();
    if (!bitmap)
        cairo_surface_flush(m.surface);
    for (const PixelRect& c : m.state.clip) {
        const PixelRect area = rect.Intersect(c);
        if (area.Empty())
            continue;
        m.Drew(area);
        int lastRow = -1;
        unsigned char* lastOut = nullptr;
        const std::size_t bytes = std::size_t(area.right - area.left) * 4;
        const int* col = columns.data() + (area.left - rect.left);
        const int n = area.right - area.left;
        // One to one, each row's pixels lie side by side.
        const bool adjacent = col[n - 1] - col[0] == n - 1;
        for (int y = area.top; y < area.bottom; ++y) {
            const double v = std::floor(back.d * (y + 0.5) + back.ty);
            const int row = int(std::clamp(v, 0.0, double(h - 1)));
            unsigned char* out =
                bitmap ? m.PixelAddress(area.left, y) : reinterpret_cast<unsigned char*>(m.SurfaceRow(y) + area.left);
            if (row == lastRow) {
                std::memcpy(out, lastOut, bytes);
                continue;
            }
            const unsigned char* in = image.Data() + std::size_t(row) * image.BytesPerRow();
            auto* o = reinterpret_cast<std::uint32_t*>(out);
            if (!bitmap) {
                // Opaque or copied as they are: the conversion's words are the result.
                if (adjacent) {
                    PixelLayout::ToWords(kind, in + 4 * std::size_t(col[0]), o, n);
                } else {
                    for (int x = 0; x < n; ++x)
                        o[x] = PixelLayout::Read(kind, in + 4 * std::size_t(col[x]));
                }
            } else if (adjacent) {
                CopyWords(in + 4 * std::size_t(col[0]), out, n, skipFirst ? 0xFFu : 0u);
            } else {
                const auto* i32 = reinterpret_cast<const std::uint32_t*>(in);
                // The alpha byte, first in memory, is the word's low byte here.
                const std::uint32_t opaque = skipFirst ? 0xFFu : 0u;
                for (int x = 0; x < n; ++x) {
                    std::uint32_t w;
                    std::memcpy(&w, i32 + col[x], 4);
                    w |= opaque;
                    std::memcpy(o + x, &w, 4);
                }
            }
            lastRow = row;
            lastOut = out;
        }
        if (!bitmap)
            cairo_surface_mark_dirty_rectangle(m.surface, area.left, area.top, area.right - area.left,
                                               area.bottom - area.top);
    }
    return true;
}

} // namespace

void GraphicsContext::DrawImage(const Rect& r, const Image& image)
{
    Impl& m = *impl_;
    const AffineTransform dev = m.Device();
    const Rect n = Normalized(r);
    if (!Invertible(dev) || !Usable(n))
        return;
    cairo_matrix_t matrix;
    if (!ImageMatrix(dev, r, image.Width(), image.Height(), matrix))
        return;
    {
        const AffineTransform place{r.size.width / image.Width(),    0,          0,
                                    -r.size.height / image.Height(), r.origin.x, r.origin.y + r.size.height};
        if (DirectImage(m, dev.After(place), dev.ApplyToRect(n), image))
            return;
    }
    const PixelRect area = Impl::RoundOut(dev.ApplyToRect(n)).Intersect(m.Bounds());
    if (area.Intersect(m.ClipExtents()).Empty())
        return;
    cairo_surface_t* surface = Surface(image);
    if (!surface)
        return;
    m.Paint(area, [&] {
        cairo_identity_matrix(m.cr);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        if (m.state.blend == kBlendInvert) {
            // Inverting under the image's coverage.
            cairo_set_source_rgba(m.cr, 1, 1, 1, 1);
            cairo_new_path(m.cr);
            cairo_rectangle(m.cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
            cairo_clip(m.cr);
            cairo_mask(m.cr, pattern);
        } else {
            cairo_set_source(m.cr, pattern);
            m.SetMatrix(dev);
            cairo_new_path(m.cr);
            cairo_rectangle(m.cr, n.origin.x, n.origin.y, n.size.width, n.size.height);
            cairo_identity_matrix(m.cr);
            cairo_set_antialias(m.cr, CAIRO_ANTIALIAS_NONE);
            cairo_fill(m.cr);
        }
        cairo_pattern_destroy(pattern);
    });
    cairo_surface_destroy(surface);
}

void GraphicsContext::ClipToMask(const Rect& r, const Image& mask)
{
    Impl& m = *impl_;
    const AffineTransform dev = m.Device();
    cairo_matrix_t matrix;
    cairo_surface_t* surface = nullptr;
    if (Invertible(dev) && Usable(Normalized(r)) && ImageMatrix(dev, r, mask.Width(), mask.Height(), matrix))
        surface = MaskSurface(mask);
    if (!surface) {
        // Nothing to let drawing through.
        ClipToRects(nullptr, 0);
        return;
    }
    // Outside the mask's rectangle nothing shows.
    ClipToRect(r);
    auto clip = std::make_shared<MaskClip>();
    clip->surface = surface;
    clip->matrix = matrix;
    m.state.masks.push_back(std::move(clip));
    m.state.clipKnown = false;
    m.state.clip.clear();
}

} // namespace Native
