/*
 * Draws a line of text into an offscreen pixmap through the framework's port, then copies the
 * pixels into a core image that the caller owns. A renderer is in effect for its own lifetime:
 * construction installs it and keeps the one it displaced, destruction puts that one back. Nested
 * renderers must therefore go in reverse order of their making.
 */
#include "plugin/host/MeasurementLabels.h"

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPen.h"
#include "framework/foundation/CString.h"
#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CImagePort.h"

namespace Project {

namespace {

const Kalvex::CColor kWhite(0xFFFFFFFFu);
const Kalvex::CColor kOutline(0xFF4F80FFu); // red 79, green 128, blue 255
const Kalvex::CColor kBlack(0xFF000000u);

} // namespace

KalvexLabelRenderer::KalvexLabelRenderer() : previous_(Install(this)) {}

KalvexLabelRenderer::~KalvexLabelRenderer()
{
    Install(previous_);
}

std::unique_ptr<Tavolin::Image<Tavolin::ImagePixel>> KalvexLabelRenderer::RenderLabel(const std::wstring& text)
{
    Kalvex::CImagePort port(Kalvex::kImageFormatRGB, 32, 0, 0);
    const Kalvex::CFont& font = Kalvex::CDrawTools::Get()->Font_UIMicro();
    Kalvex::CFontMetrics metrics;
    port.FontMetrics(font, metrics);
    const Kalvex::CString label(text.c_str());
    // Centred text gets 2 pixels on either side: a text 30 wide makes a box 34 wide.
    const int w = port.StringWidth(label, font, 0) + 4;
    const int h = metrics.ascent + metrics.descent + metrics.leading + 1;
    if (w <= 0 || h <= 0)
        return nullptr;
    Kalvex::CDisplayPixmap pixmap(port, w, h);
    Kalvex::CPen pen(1, -1, Kalvex::kDrawCopy);
    Kalvex::CBrush brush(Kalvex::kDrawCopy);
    const Kalvex::CRectL box(0, 0, w, h);
    auto use = [&](const Kalvex::CColor& c) {
        pen.SetForeground(c);
        brush.SetForeground(c);
        port.SetPen(pen, true, 1.0f);
        port.SetBrush(brush);
    };
    // Fill, frame, text, in that order: each is drawn over the one before.
    use(kWhite);
    port.FillRect(box);
    use(kOutline);
    port.StrokeRect(box);
    use(kBlack);
    port.DrawString(label, Kalvex::CPointL(w / 2, h / 2), font, Kalvex::kAlign_Center, 2, 0);

    auto image = std::make_unique<Tavolin::Image<Tavolin::ImagePixel>>(Tavolin::Point<int>(w, h), false);
    const unsigned char* base = pixmap.Base();
    const int rowBytes = pixmap.GetRowBytes();
    // Rows are stepped by rowBytes, which need not equal w * 4. The drawn alpha p[0] is dropped
    // for 255; an outline pixel FF 4F 80 FF becomes {255, 128, 79, 255}.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Display pixels are A, R, G, B bytes.
            const unsigned char* p = base + std::size_t(y) * std::size_t(rowBytes) + std::size_t(x) * 4;
            *image->At(x, y) = Tavolin::ImagePixel{p[3], p[2], p[1], 255};
        }
    return image;
}

} // namespace Project
