// The drawing port in a real window under a private X server: lines, shapes,
// frames, text, a theme button and a pixmap drawn through a window's port show on
// the display exactly as its backing surface holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/drawing/CScreenPort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

// A window port drawing, during the window's display, into the context it is given.
class DrawingPort : public CWindowPort {
public:
    explicit DrawingPort(Native::Window& w) : window_(w) {}
    Native::GraphicsContext* GetOSPort() const override { return context_; }
    Native::Window* GetOSWindow() const override { return &window_; }
    void Attach(Native::GraphicsContext* c)
    {
        context_ = c;
        InitOriginAndClip();
    }

private:
    Native::Window& window_;
    Native::GraphicsContext* context_ = nullptr;
};

void Scene(CSystemPort& port)
{
    port.ClipAll();
    port.EraseRect(CRectL(0, 0, 240, 160), CBrush(CColor(0xF0F0F0), kDrawCopy));
    port.FillRect(CRectL(10, 10, 60, 40), CBrush(CColor(0x1E76E3), kDrawCopy));
    port.StrokeRect(CRectL(70, 10, 120, 40), CPen(CColor(0x000000), 1, -1, kDrawCopy));
    port.DrawLine(10, 50, 120, 50, CPen(CColor(0xCC0000), 1, -1, kDrawCopy));
    port.DrawLine(125, 10, 125, 70, CPen(CColor(0x00AA00), 1, -1, kDrawCopy));
    port.FillOval(CRectL(135, 10, 185, 40), CBrush(CColor(0xE0A000), kDrawCopy));
    port.FillRoundRect(CRectL(135, 50, 230, 66), 0, 0, CBrush(CColor(0x535353), kDrawCopy));
    const CBrush l(CColor(0xFFFFFF), kDrawCopy), d(CColor(0x555555), kDrawCopy);
    port.Frame(CRectL(10, 60, 60, 90), CRectL(2, 2, 2, 2), &l, &l, &d, &d, true);
    port.DrawString(CString("Orthelion"), CRectL(10, 100, 230, 120),
                    CFont(CString("DejaVu Sans"), 13, CFlags<unsigned int>(0), kTextTransparent), kAlign_Left,
                    kAlign_Top, 0);
    port.DrawThemeButton(CRectL(70, 60, 120, 80), 5, 0, 1, 0);
    CMemoryPixmap pix(8, 8, 8, 3, 4, 0);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pix.Base()[std::size_t(p) * pix.GetPlaneBytes() + std::size_t(y) * pix.GetRowBytes() + x] =
                    (unsigned char)(p == 0       ? x * 32
                                        : p == 1 ? y * 32
                                                 : 128);
    port.DrawPixmap(pix, CRectL(0, 0, 8, 8), CRectL(190, 90, 230, 130), nullptr);
}

TEST(PortDrawingDesktop, TheDisplayShowsWhatThePortDrew)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    Native::Window window({{300, 400}, {240, 160}});
    DrawingPort port(window);
    window.SetDrawHandler([&](Native::GraphicsContext& c, const Native::Rect&) {
        c.SaveGState();
        // The content view grows downward from its top-left corner.
        c.TranslateCTM(0, 160);
        c.ScaleCTM(1, -1);
        port.Attach(&c);
        Scene(port);
        port.Attach(nullptr);
        c.RestoreGState();
    });
    window.OrderFront();
    window.Display();
    // Let the display catch up.
    for (int i = 0; i < 20; ++i)
        app.NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now() + 0.05, Native::kDefaultRunLoopMode, true);
    const Native::Picture drawn = Native::WindowPicture(window);
    const Native::Picture shown = Native::CaptureScreen(window.Frame());
    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/port-drawing-desktop.png", shown);
    Native::WritePNG(dir + "/port-drawing-surface.png", drawn);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
    // A few pixels the scene names: the filled rectangle, the line's row, the ring.
    EXPECT_EQ(drawn.pixels[20 * 240 + 20], 0xFF1E76E3u);
    EXPECT_EQ(drawn.pixels[50 * 240 + 60], 0xFFCC0000u);
    EXPECT_EQ(drawn.pixels[10 * 240 + 70], 0xFF000000u);
    EXPECT_EQ(drawn.pixels[39 * 240 + 119], 0xFF000000u);
    EXPECT_EQ(drawn.pixels[40 * 240 + 120], 0xFFF0F0F0u);
    window.OrderOut();
}

} // namespace
