// Native controls in a real window under a private X server: controls painted over
// the content through the widget painter show on the display exactly as the
// window's backing surface holds them, and a click the display delivers reaches
// the control under it.
#include <gtest/gtest.h>

#include <string>

#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CScreenPort.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

// A window port over the context a control is drawn into.
class ControlPort : public CWindowPort {
public:
    explicit ControlPort(Native::Window& w) : window_(w) {}
    Native::GraphicsContext* GetOSPort() const override { return context_; }
    Native::Window* GetOSWindow() const override { return &window_; }
    void Attach(Native::GraphicsContext* c)
    {
        context_ = c;
        if (c)
            InitOriginAndClip();
    }

private:
    Native::Window& window_;
    Native::GraphicsContext* context_ = nullptr;
};

// A check box drawn in the flat look that toggles on a click.
class CheckBox : public Native::ControlView {
public:
    CheckBox(const Native::Rect& frame, Native::Window& w) : ControlView(frame), port_(w) {}
    void Draw(Native::GraphicsContext& c, const Native::Rect& b) override
    {
        port_.Attach(&c);
        CWidgetSkin skin(nullptr, CRectL(0, 0, int(b.size.width), int(b.size.height)), &port_);
        skin.DrawCheckButton(CRectL(0, 0, int(b.size.width), int(b.size.height)),
                             on ? CWidgetSkin::kCB_On : CWidgetSkin::kCB_Off, true, false, false);
        port_.Attach(nullptr);
    }
    void MouseDown(const Native::Event&) override
    {
        on = !on;
        SetNeedsDisplay(true);
    }
    bool on = false;

private:
    ControlPort port_;
};

class Button : public Native::ControlView {
public:
    Button(const Native::Rect& frame, Native::Window& w) : ControlView(frame), port_(w) {}
    void Draw(Native::GraphicsContext& c, const Native::Rect& b) override
    {
        port_.Attach(&c);
        CWidgetSkin skin(nullptr, CRectL(0, 0, int(b.size.width), int(b.size.height)), &port_);
        skin.DrawCapsuleButton(CRectL(0, 0, int(b.size.width), int(b.size.height)), true, false, false, true, false);
        skin.DrawProgressBar(CRectL(0, 0, 0, 0), 0); // an empty rect draws nothing
        port_.Attach(nullptr);
    }

private:
    ControlPort port_;
};

TEST(ControlDesktop, ControlsShowOverTheContentAndTakeTheDisplaysClicks)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    Native::Window window({{320, 420}, {200, 80}});
    window.SetDrawHandler([](Native::GraphicsContext& c, const Native::Rect&) {
        c.SetFillColor({0x53 / 255.0, 0x53 / 255.0, 0x53 / 255.0, 1});
        c.FillRect({{0, 0}, {200, 80}});
    });
    CheckBox check({{10, 10}, {60, 16}}, window);
    Button button({{90, 10}, {90, 22}}, window);
    check.AddToWindow(&window);
    button.AddToWindow(&window);
    window.OrderFront();
    window.Display();
    support::Settle(app);
    const std::string dir = ORTH_BUILD_DIR;
    Native::Picture drawn = Native::WindowPicture(window);
    Native::Picture shown = Native::CaptureScreen(window.Frame());
    Native::WritePNG(dir + "/controls-desktop.png", shown);
    Native::WritePNG(dir + "/controls-surface.png", drawn);
    EXPECT_EQ(0, support::DifferingPixels(drawn, shown));
    // The box's fill in the default theme, inside the box at (12, 12) to (24, 24).
    EXPECT_EQ(0xFF454545u, drawn.pixels[17 * 200 + 16]);

    // Content (18, 18) is base (18, 62).
    app.DiscardEvents(Native::kAnyEvent);
    for (bool press : {true, false}) {
        ASSERT_TRUE(Native::SimulateButton(window, {18, 62}, 1, press));
        const auto type = press ? Native::EventType::LeftMouseDown : Native::EventType::LeftMouseUp;
        Native::EventRef e =
            app.NextEvent(Native::MaskOf(type), Native::RunLoop::Main().Now() + 2, Native::kDefaultRunLoopMode, true);
        ASSERT_TRUE(e);
        app.SendEvent(e);
    }
    EXPECT_TRUE(check.on);
    window.DisplayIfNeeded();
    support::Settle(app);
    drawn = Native::WindowPicture(window);
    shown = Native::CaptureScreen(window.Frame());
    Native::WritePNG(dir + "/controls-desktop-checked.png", shown);
    EXPECT_EQ(0, support::DifferingPixels(drawn, shown));
    EXPECT_EQ(0xFFB3B3B3u, drawn.pixels[22 * 200 + 22]); // the ticked box's fill
    window.OrderOut();
}

// The indeterminate indicator's stripes move on the display as on its surface: after
// a few of its steps the display shows the surface's picture, and it has changed.
TEST(ControlDesktop, TheIndeterminateIndicatorsStripesMoveOnTheDisplay)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    Native::Window window({{320, 420}, {200, 40}});
    window.SetDrawHandler([](Native::GraphicsContext& c, const Native::Rect&) {
        c.SetFillColor({0x53 / 255.0, 0x53 / 255.0, 0x53 / 255.0, 1});
        c.FillRect({{0, 0}, {200, 40}});
    });
    Native::ProgressIndicator bar({{20, 14}, {160, 12}});
    bar.AddToWindow(&window);
    bar.SetIndeterminate(true);
    bar.StartAnimation();
    window.OrderFront();
    window.Display();
    support::Settle(app);
    const Native::Picture before = Native::WindowPicture(window);
    const int phase = bar.Phase();
    // Steps come from the run loop; each redraws the bar before the loop waits. Three
    // steps' time moves it three, give or take one.
    const double until = Native::RunLoop::Main().Now() + 3 * Native::ProgressIndicator::kStepInterval + 0.02;
    while (Native::RunLoop::Main().Now() < until)
        if (Native::EventRef e = app.NextEvent(Native::kAnyEvent, until, Native::kDefaultRunLoopMode, true))
            app.SendEvent(e);
    const int steps =
        (bar.Phase() - phase + Native::ProgressIndicator::kStripePeriod) % Native::ProgressIndicator::kStripePeriod;
    EXPECT_GE(steps, 2) << "it stepped";
    EXPECT_LE(steps, 4);
    bar.StopAnimation();
    window.DisplayIfNeeded();
    support::Settle(app);
    const Native::Picture drawn = Native::WindowPicture(window);
    const Native::Picture shown = Native::CaptureScreen(window.Frame());
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/progress-indeterminate-desktop.png", shown);
    EXPECT_EQ(0, support::DifferingPixels(drawn, shown));
    EXPECT_GT(support::DifferingPixels(before, drawn), 50) << "the stripes moved";
    window.OrderOut();
}

} // namespace
