#pragma once
// The platform's 2-D drawing context. User space is mapped by the current
// transform into a base space in points with y growing upward from the bottom-left
// corner; the backing scale then gives device pixels. A flipped context starts with
// the transform (1, 0, 0, -1, 0, height) so that user space grows downward.
//
// A context either owns its pixels (a window's backing surface) or lies over caller
// memory (a bitmap context). Over caller memory the caller's bytes stay
// authoritative: each drawing operation converts only the pixels it can touch into
// the drawing library's layout and back, so direct writes and drawing interleave.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsTypes.h"

namespace Native {

class Font;
class Image;

class GraphicsContext {
public:
    // A context over width x height pixels at data, or null when the layout is not
    // one of: RGB 8/32 premultiplied first (bytes A, R, G, B); RGB 8/24 no alpha;
    // RGB 5/16 skip first; gray 8/8 and gray 16/16 without alpha; or when byteCount
    // does not hold bytesPerRow x height or a row does not hold width pixels.
    static std::shared_ptr<GraphicsContext> MakeBitmap(void* data, std::size_t byteCount, int width, int height,
                                                       int bitsPerComponent, int bitsPerPixel, std::size_t bytesPerRow,
                                                       ColorSpace space, AlphaInfo alpha);
    // A context that owns its pixels, widthPoints x heightPoints at the backing
    // scale, transparent at first; null for empty or absurd sizes.
    static std::shared_ptr<GraphicsContext> MakeSurface(int widthPoints, int heightPoints, double backingScale,
                                                        bool flipped);

    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The application's current context (null at first).
    static std::shared_ptr<GraphicsContext> Current();
    static void SetCurrent(std::shared_ptr<GraphicsContext> context);
    // Keeps the current context on a stack; Restore makes the kept one current again.
    static void SaveCurrent();
    static void RestoreCurrent();

    // Size in points, the scale to device pixels, and the pixel size.
    int Width() const;
    int Height() const;
    double BackingScale() const;
    int PixelWidth() const;
    int PixelHeight() const;
    bool IsFlipped() const;
    void SetFlipped(bool flipped);
    bool IsBitmap() const;

    // The state stack; a restore without a save does nothing.
    void SaveGState();
    void RestoreGState();
    int GStateDepth() const;

    AffineTransform GetCTM() const;
    void TranslateCTM(double dx, double dy);
    void ScaleCTM(double sx, double sy);
    void ConcatCTM(const AffineTransform& t);
    // The current transform followed by the backing scale.
    AffineTransform GetUserSpaceToDeviceSpaceTransform() const;
    Rect ConvertRectToDeviceSpace(const Rect& r) const;

    // Intersects the clip with the union of the rectangles (in user space); no
    // rectangles, or only empty ones, clip everything away.
    void ClipToRects(const Rect* rects, std::size_t count);
    void ClipToRect(const Rect& r) { ClipToRects(&r, 1); }
    // The clip's bounds in user space (the whole surface when nothing is clipped).
    Rect GetClipBoundingBox() const;

    void SetFillColor(const Color& c);
    Color GetFillColor() const;
    void SetStrokeColor(const Color& c);
    Color GetStrokeColor() const;
    void SetLineWidth(double width);
    double GetLineWidth() const;
    // Lengths alternate painted and skipped; none means solid.
    void SetLineDash(double phase, const double* lengths, std::size_t count);
    double GetLineDashPhase() const;
    std::vector<double> GetLineDash() const;
    void SetBlendMode(int mode);
    int GetBlendMode() const;
    void SetShouldAntialias(bool on);
    bool GetShouldAntialias() const;
    void SetFont(std::shared_ptr<const Font> font);
    std::shared_ptr<const Font> GetFont() const;
    void SetPatternPhase(Size phase);
    Size GetPatternPhase() const;

    // Sets the named colour of a theme background kind as the fill colour; a kind
    // without a colour leaves the fill alone.
    void ApplyThemeBackground(const Rect& bounds, unsigned int state, unsigned int kind);

    void FillRect(const Rect& r);

    // Paths in user space, each point kept as the transform maps it when it is
    // added. Filling (non-zero winding) and stroking use the path and clear it.
    // Aliased drawing lights the pixels whose centres the shape covers; a centre on
    // a vertical edge goes to the shape on its left, one on a horizontal edge to the
    // shape below it in device space, and a stroke thinner than a device pixel is
    // drawn one device pixel wide.
    void BeginPath();
    void MoveToPoint(double x, double y);
    void AddLineToPoint(double x, double y);
    void AddQuadCurveToPoint(double cx, double cy, double x, double y);
    void AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void ClosePath();
    void AddRect(const Rect& r);
    void AddEllipseInRect(const Rect& r);
    bool IsPathEmpty() const;
    void FillPath();
    void StrokePath();
    void StrokeRect(const Rect& r);
    void FillEllipseInRect(const Rect& r);
    void StrokeEllipseInRect(const Rect& r);

    // Draws the image scaled into r with its first row at r's top in y-up user
    // space (a y-down caller flips first), sampling the nearest pixel.
    void DrawImage(const Rect& r, const Image& image);
    // Intersects the clip with the image laid over r as DrawImage lays it: where
    // its gray is light, drawing shows.
    void ClipToMask(const Rect& r, const Image& mask);

    // Text through the platform's text system. Sizes are in points; the text's top
    // is at r's top, upright whichever way the context is flipped.
    struct TextStyle {
        std::shared_ptr<const Font> font;
        Color color = Color::Black();
        bool underline = false;
    };
    // The platform's paragraph alignments.
    static constexpr int kTextAlignLeft = 0, kTextAlignRight = 1, kTextAlignCenter = 2, kTextAlignJustified = 3,
                         kTextAlignNatural = 4;
    // One line's size; the bounding size of the text wrapped at width.
    static Size TextSize(const std::string& utf8, const Font& font);
    static Size TextBoundingSize(const std::string& utf8, const Font& font, double width);
    // One line in r (clipped to it); wrapped text in r with a paragraph alignment.
    void DrawText(const std::string& utf8, const TextStyle& style, const Rect& r);
    void DrawTextBox(const std::string& utf8, const TextStyle& style, int alignment, const Rect& r);

    // Theme parts in a plain look: frames of the theme kinds 1 to 9 (others draw
    // nothing) and buttons inside the given rectangle.
    void DrawThemeFrame(const Rect& r, int kind, unsigned int state);
    void DrawThemeButton(const Rect& r, unsigned int kind, unsigned int value, unsigned int state);
    // An icon reference (IconReferences.h) as large as fits in r, placed by the
    // alignment and shown by the transform, upright in y-up user space (a y-down caller
    // flips first), at the device's pixels; nothing for null or an empty r.
    void PlotIconRef(const void* iconRef, const Rect& r, int alignment, int transform);

    // Passes what was drawn on to the screen through the owner's handler, if any.
    void Flush();
    // The bounds of the device pixels drawing has changed since the last call (left,
    // top, right, bottom, y down from the top row), then none; false when none were.
    bool TakeDrawnPixels(int& left, int& top, int& right, int& bottom);
    void SetFlushHandler(std::function<void()> handler);

    // A copy of the pixels as an image in the context's layout; null when the
    // context has no pixels to give.
    std::shared_ptr<Image> CreateImage() const;

    // The pixels of a context that owns them: premultiplied native-endian 32-bit
    // words 0xAARRGGBB, stride bytes apart; null for a bitmap context.
    const std::uint32_t* SurfacePixels() const;
    std::size_t SurfaceStride() const;
    // The pixel at device (x, y), y downward from the top row, as premultiplied
    // 0xAARRGGBB; 0 outside. Works for both kinds.
    std::uint32_t PixelAt(int x, int y) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace Native
