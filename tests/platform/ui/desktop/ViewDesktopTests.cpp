// A view tree painted into a window on the desktop back end: the display shows what
// the headless render of the same window holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/drawing/CBrush.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

// A root view over a native window that paints its invalid area whenever the
// window draws, through the window's context turned to run downwards.
class WindowContext : public CContext {
public:
    // The root has no parent and takes its bounds from the window's frame size, moved to a zero
    // origin: the 160 by 120 window of the test gives (0, 0, 160, 120), wherever it stands on the
    // screen.
    explicit WindowContext(Native::Window& window)
        : CContext(nullptr, CRectL(0, 0, int(window.Frame().size.width), int(window.Frame().size.height)),
                   CFlags<unsigned int>(kView_Target), kID_NULL),
          window_(window)
    {
        // The handler holds this object's address, so it must be taken off the window before the
        // object goes; the destructor does that.
        window_.SetDrawHandler([this](Native::GraphicsContext& g, const Native::Rect&) {
            g.SaveGState();
            // The window's context has y running up from the bottom. Moving by the height and then
            // flipping puts view row v at height - v: in a window 120 high, row 10 lands at 110.
            // The other order would move the picture out of the window.
            g.TranslateCTM(0, g.Height());
            g.ScaleCTM(1, -1);
            // The deleter does nothing because the context belongs to the caller and is only
            // borrowed for this draw; the port is cleared again below, before the handler returns.
            SetOSPort(std::shared_ptr<Native::GraphicsContext>(&g, [](Native::GraphicsContext*) {}));
            CRectL all;
            GetPortBounds(all);
            // The rectangle the window passes is ignored: the whole port is marked invalid first,
            // so the update that follows has the entire tree to paint on every draw.
            InvalidateContext(CRegion(all));
            UpdateContext(CRegion(all));
            SetOSPort(nullptr);
            g.RestoreGState();
        });
    }
    ~WindowContext() override
    {
        // The handler goes first, so that no draw can reach a half-destroyed tree. The children go
        // here and not in the base destructor, where GetOSWindow would no longer resolve to this
        // class's override.
        window_.SetDrawHandler(nullptr);
        DeleteAllChildren();
    }
    Native::Window* GetOSWindow() const override { return &window_; }

private:
    Native::Window& window_;
};

// Draws through CView and skips CPane's own Draw; the pixel checks below expect its background to
// be painted, where a plain CPane's is not.
struct Opaque : CPane {
    using CPane::CPane;
    void Draw(const CViewState& s) override { CView::Draw(s); }
};

TEST(ViewsOnTheDesktop, PaintedTreeIsShownAsRendered)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    // Declared before the root, so it is destroyed after it: the root's destructor still calls the
    // window.
    Native::Window canvas({{80, 480}, {160, 120}});
    WindowContext root(canvas);
    root.SetBackgroundColor(CBrush(CColor(0xC03020), kDrawCopy), true);
    // Overlaps the next pane in x 60 to 90, y 40 to 70. The pane made first is the one expected on
    // top.
    auto* front = new Opaque(root, CRectL(10, 10, 90, 70), 0, 0, kID_NULL);
    front->SetBackgroundColor(CBrush(CColor(0x2050D0), kDrawCopy), true);
    auto* behind = new Opaque(root, CRectL(60, 40, 150, 110), 0, 0, kID_NULL);
    behind->SetBackgroundColor(CBrush(CColor(0x30A040), kDrawCopy), true);
    auto* glass = new CPane(root, CRectL(100, 5, 150, 30), 0, 0, kID_NULL); // transparent
    glass->SetBackgroundColor(CBrush(CColor(0xFFFFFF), kDrawCopy), true);
    root.SetSeen(true);
    root.SetCapable(true);
    canvas.OrderFront();
    canvas.Display();
    const double until = Native::RunLoop::Main().Now() + 0.5;
    // Runs the loop for half a second so that the display can put the window up before the screen
    // is captured.
    while (Native::RunLoop::Main().Now() < until)
        Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, until);

    const Native::Picture drawn = Native::WindowPicture(canvas);
    const Native::Picture shown = Native::CaptureScreen(canvas.Frame());
    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/views-desktop.png", shown);
    Native::WritePNG(dir + "/views-desktop-surface.png", drawn);
    // The lookup below does no bounds check, so a picture of the wrong width must stop the test
    // here.
    ASSERT_EQ(drawn.width, 160);
    auto at = [&](int x, int y) { return drawn.pixels[std::size_t(y) * std::size_t(drawn.width) + std::size_t(x)]; };
    EXPECT_EQ(at(2, 2), 0xFFC03020u); // the root
    EXPECT_EQ(at(70, 50), 0xFF2050D0u); // the overlap belongs to the front pane
    EXPECT_EQ(at(120, 100), 0xFF30A040u);
    EXPECT_EQ(at(120, 20), 0xFFC03020u); // the plain pane shows its parent
    // Equal sizes are required before the two pictures are compared pixel by pixel.
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_EQ(support::DifferingPixels(drawn, shown), 0);
}

} // namespace
