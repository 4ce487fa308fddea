// A view scrolled in a window on the desktop back end: the pixel copy and the
// repainted strip show on the display as a fresh render of the scrolled view does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/drawing/CBrush.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

// A root view drawing straight into its window's backing surface, turned to run
// downwards, as a scroll outside the window's display pass does.
class SurfaceContext : public CContext {
public:
    // Takes its size from the window's frame with the origin at 0, 0. The flip maps a y counted
    // down from the top to height less y: in a window 120 high, 10 becomes 110. The saved state
    // stays pushed until the destructor restores it.
    explicit SurfaceContext(Native::Window& window)
        : CContext(nullptr, CRectL(0, 0, int(window.Frame().size.width), int(window.Frame().size.height)),
                   CFlags<unsigned int>(kView_Target), kID_NULL),
          window_(window)
    {
        Native::GraphicsContext* g = window.BackingContext();
        g->SaveGState();
        g->TranslateCTM(0, window.Frame().size.height);
        g->ScaleCTM(1, -1);
        // The empty deleter leaves the context with the window: dropping the port must not free
        // it.
        SetOSPort(std::shared_ptr<Native::GraphicsContext>(g, [](Native::GraphicsContext*) {}));
    }
    ~SurfaceContext() override
    {
        // Children go first, while the port is still set; the port is dropped before the state is
        // restored. The window must outlive this object, as its context is used last.
        DeleteAllChildren();
        SetOSPort(nullptr);
        window_.BackingContext()->RestoreGState();
    }
    Native::Window* GetOSWindow() const override { return &window_; }
    void PaintAll()
    {
        CRectL all;
        GetPortBounds(all);
        InvalidateContext(CRegion(all));
        UpdateContext(CRegion(all));
    }

private:
    Native::Window& window_;
};

// Bands of colour that count from the content's top, so a scroll shows in them.
struct Bands : CPane {
    using CPane::CPane;
    void Draw(const CViewState& s) override
    {
        const CRectL r = s.GetDrawArea().GetBounds();
        const CRectL b = GetBounds();
        // Rounds the start down to a band's edge, so a partial repaint matches a full one. With
        // b.top 10 and r.top 37, 27 / 8 * 8 is 24 and drawing starts at 34.
        for (int y = b.top + ((r.top - b.top) / 8) * 8; y < r.bottom; y += 8) {
            const unsigned int k = unsigned((y - b.top) / 8);
            // Band 3 gets red 120 and green 300 & 255 = 44. The 50 bands of a 400-high content all
            // differ in colour.
            const CColor c(0xFF000000u | ((k * 40u) & 0xFFu) << 16 | ((k * 90u + 30u) & 0xFFu) << 8 | 0x60u);
            GetPort()->FillRect(CRectL(r.left, y, r.right, y + 8), CBrush(c, kDrawCopy));
        }
    }
};

void Settle()
{
    // One pass of the loop may return early, so passes repeat until the half second is over.
    const double until = Native::RunLoop::Main().Now() + 0.5;
    while (Native::RunLoop::Main().Now() < until)
        Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, until);
}

TEST(ViewsOnTheDesktop, ScrolledViewIsShownAsAFreshRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    Native::Window canvas({{80, 480}, {160, 120}});
    SurfaceContext root(canvas);
    root.SetBackgroundColor(CBrush(CColor(0xE0E0E0), kDrawCopy), true);
    auto* list = new Bands(root, CRectL(20, 10, 140, 110), 0, kBind_YScrollable, 120, 400, kID_NULL);
    root.SetSeen(true);
    root.SetCapable(true);
    canvas.OrderFront();
    root.PaintAll();
    canvas.Display();
    Settle();
    // 13 is no multiple of 8, so the newly exposed strip starts inside a band: content row 100
    // lies in the band from 96 to 104.
    list->ScrollView(0, 13, true, false);
    canvas.Display();
    Settle();

    // Both pictures must be taken before the full repaint below, which draws over the surface the
    // scroll left.
    const Native::Picture scrolled = Native::WindowPicture(canvas);
    const Native::Picture shown = Native::CaptureScreen(canvas.Frame());
    const std::string dir = ORTH_BUILD_DIR;
    Native::WritePNG(dir + "/scroll-desktop.png", shown);
    Native::WritePNG(dir + "/scroll-desktop-surface.png", scrolled);
    root.PaintAll();
    const Native::Picture fresh = Native::WindowPicture(canvas);
    // Without this, a scroll that did nothing would pass the comparisons.
    EXPECT_EQ(list->GetScrollYPos(), 13);
    ASSERT_EQ(scrolled.pixels.size(), fresh.pixels.size());
    int stale = 0, differing = 0;
    for (std::size_t i = 0; i < fresh.pixels.size(); ++i) {
        if (scrolled.pixels[i] != fresh.pixels[i])
            ++stale;
        // The index is checked because the size of the display's picture is asserted only after
        // the loop. A stale pixel points to the scroll's copy or repaint, a differing one to what
        // reached the display.
        if (i < shown.pixels.size() && shown.pixels[i] != scrolled.pixels[i])
            ++differing;
    }
    EXPECT_EQ(stale, 0);
    ASSERT_EQ(shown.pixels.size(), scrolled.pixels.size());
    EXPECT_EQ(differing, 0);
}

} // namespace
