/*
 * Checks how controls attached to a window are painted, clipped, redrawn and given events, on the
 * headless back end. Coloured test controls are placed in a 100 by 60 window; a test then either
 * reads pixels back or sends events through the application and compares one shared log. That log
 * records order as well as content, so the sequence of sends matters. Frames and pixels count y
 * down from the top, while event locations count y up from the bottom.
 */
#include "platform/ui/ControlView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

// A control that fills its bounds in one colour and logs what reaches it.
class Swatch : public ControlView {
public:
    // The log is borrowed, not owned, and must outlive the control; the fixture's log does, since
    // the controls are locals of the test bodies.
    Swatch(const Rect& frame, Color colour, std::vector<std::string>* log, const char* name)
        : ControlView(frame), colour_(colour), log_(log), name_(name)
    {}
    void Draw(GraphicsContext& c, const Rect& bounds) override
    {
        c.SetFillColor(colour_);
        // Wider than the frame: the clip keeps it inside.
        c.FillRect({{-20, -20}, {bounds.size.width + 40, bounds.size.height + 40}});
        c.SetFillColor(Color::Black());
        c.FillRect({{0, 0}, {1, 1}}); // marks the top-left corner
        ++draws;
    }
    void MouseDown(const Event& e) override
    {
        // Event locations are in window base coordinates. With a frame at (30, 10), base (35, 45)
        // is content (35, 15) and so (5, 5) here.
        const Point p = ConvertFromBase(e.location);
        log_->push_back(name_ + " down " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " mods "
                        + std::to_string(DispatchedEventModifiers()));
    }
    void MouseUp(const Event&) override { log_->push_back(name_ + " up"); }
    bool KeyDown(const Event& e) override
    {
        log_->push_back(name_ + " key " + std::to_string(e.keyCode));
        return true;
    }
    // Without this a click could not make the control first responder, and the later key would not
    // reach it.
    bool AcceptsFirstResponder() const override { return true; }
    int draws = 0;

private:
    Color colour_;
    std::vector<std::string>* log_;
    std::string name_;
};

class NativeControls : public ::testing::Test {
protected:
    // Declared before the window because members are initialised in order: the headless back end
    // must be chosen before a window is made.
    Application& app = Application::UseHeadless();
    void Send(EventType type, Point base, unsigned mods = 0)
    {
        auto e = std::make_shared<Event>();
        e->type = type;
        e->location = base;
        e->windowNumber = window.Number();
        e->modifiers = mods;
        e->timestamp = 4.5;
        app.SendEvent(e);
    }
    Window window{{{0, 0}, {100, 60}}};
    std::vector<std::string> log;
};

// Pixels read back as alpha, red, green, blue from the high byte down.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST_F(NativeControls, PaintAfterTheContentInChildOrderEachClippedToItsFrame)
{
    window.SetDrawHandler([](GraphicsContext& c, const Rect&) {
        c.SetFillColor(Color::White());
        c.FillRect({{0, 0}, {100, 60}});
    });
    Swatch red({{10, 5}, {30, 20}}, {1, 0, 0, 1}, &log, "red");
    Swatch blue({{30, 10}, {30, 20}}, {0, 0, 1, 1}, &log, "blue");
    red.AddToWindow(&window);
    blue.AddToWindow(&window);
    window.Display();
    EXPECT_EQ(kRed, window.PixelAt(15, 15));
    EXPECT_EQ(kBlue, window.PixelAt(35, 15)); // later child on top
    EXPECT_EQ(kWhite, window.PixelAt(5, 15)); // outside every frame
    // Three rows below red's bottom edge at y 25 and left of blue. Red's fill reaches 20 past its
    // frame, so only the clip keeps this white.
    EXPECT_EQ(kWhite, window.PixelAt(15, 28));
    EXPECT_EQ(0xFF000000u, window.PixelAt(10, 5)); // the content's top-left is y down
    EXPECT_FALSE(red.NeedsDisplay());
    blue.SetHidden(true);
    window.DisplayIfNeeded();
    // Hiding blue must mark the window for redrawing, or this conditional display would leave
    // blue's old pixels over red.
    EXPECT_EQ(kRed, window.PixelAt(35, 15));
    EXPECT_EQ(kWhite, window.PixelAt(50, 15));
}

TEST_F(NativeControls, ControlsLandAtTheirFramesWhateverTheContentLeftInTheContext)
{
    // The content's drawing flips and moves the context and does not put it back.
    window.SetDrawHandler([](GraphicsContext& c, const Rect&) {
        c.SetFillColor(Color::White());
        c.FillRect({{0, 0}, {100, 60}});
        // Together with the scale this maps (x, y) to (x + 7, 60 - y). If it leaked, red would
        // cover x 17 to 47 and y 35 to 55.
        c.TranslateCTM(7, 60);
        c.ScaleCTM(1, -1);
    });
    Swatch red({{10, 5}, {30, 20}}, {1, 0, 0, 1}, &log, "red");
    red.AddToWindow(&window);
    window.Display();
    EXPECT_EQ(0xFF000000u, window.PixelAt(10, 5));
    // The last pixel inside the frame: 10 + 30 - 1 across and 5 + 20 - 1 down.
    EXPECT_EQ(kRed, window.PixelAt(39, 24));
    EXPECT_EQ(kWhite, window.PixelAt(39, 54)); // where a flipped frame would land
}

TEST_F(NativeControls, DisplayIfNeededDrawsOnlyAControlThatNeedsIt)
{
    Swatch red({{10, 5}, {30, 20}}, {1, 0, 0, 1}, &log, "red");
    red.AddToWindow(&window);
    // A newly attached control already needs display, so this first call draws without a request.
    red.DisplayIfNeeded();
    EXPECT_EQ(1, red.draws);
    red.DisplayIfNeeded();
    EXPECT_EQ(1, red.draws);
    red.SetNeedsDisplay(true);
    red.DisplayIfNeeded();
    EXPECT_EQ(2, red.draws);
    EXPECT_EQ(kRed, window.PixelAt(20, 10));
}

TEST_F(NativeControls, MouseGoesToTheTopmostVisibleEnabledControlAndKeysToTheResponder)
{
    Swatch red({{10, 5}, {30, 20}}, {1, 0, 0, 1}, &log, "red");
    Swatch blue({{30, 10}, {30, 20}}, {0, 0, 1, 1}, &log, "blue");
    red.AddToWindow(&window);
    blue.AddToWindow(&window);
    bool windowGotIt = false;
    window.SetEventHandler([&](const Event&) { windowGotIt = true; });
    // Content (35, 15) is base (35, 45).
    Send(EventType::LeftMouseDown, {35, 45}, kShiftKey);
    Send(EventType::LeftMouseUp, {35, 45});
    blue.SetEnabled(false);
    // Blue is disabled, so the same point falls through to red beneath, at (35 - 10, 15 - 5) =
    // (25, 10) in its own coordinates.
    Send(EventType::LeftMouseDown, {35, 45});
    blue.SetEnabled(true);
    blue.SetHidden(true);
    Send(EventType::LeftMouseDown, {12, 54});
    EXPECT_FALSE(windowGotIt);
    Send(EventType::LeftMouseDown, {80, 5});
    EXPECT_TRUE(windowGotIt);
    auto key = std::make_shared<Event>();
    key->type = EventType::KeyDown;
    key->keyCode = 49;
    key->windowNumber = window.Number();
    app.SendEvent(key);
    EXPECT_EQ((std::vector<std::string>{"blue down 5,5 mods 1", "blue up", "red down 25,10 mods 0",
                                        "red down 2,1 mods 0", "red key 49"}),
              log);
    // The click on empty content went to the window's handler but did not take the responder role
    // from red.
    EXPECT_EQ(&red, FirstResponder(&window));
    // The modifiers last only while an event is being dispatched; afterwards they read as zero.
    EXPECT_EQ(0u, DispatchedEventModifiers());
}

TEST_F(NativeControls, ANegativeFrameIsKeptAtZeroAndAGoneWindowLeavesItsControlsUnattached)
{
    // Held by pointer so that the window can be destroyed while the control is still attached to
    // it.
    auto w = std::make_unique<Window>(Rect{{0, 0}, {50, 50}});
    Swatch s({{5, 5}, {-4, 10}}, {1, 0, 0, 1}, &log, "s");
    EXPECT_EQ(0, s.Frame().size.width);
    s.SetFrame({{5, 5}, {10, -3}});
    EXPECT_EQ(0, s.Frame().size.height);
    s.AddToWindow(w.get());
    EXPECT_EQ(1u, ControlsOf(w.get()).size());
    w.reset();
    EXPECT_EQ(nullptr, s.GetWindow());
    EXPECT_EQ(11, SmallSystemFontSize());
    EXPECT_EQ(13, SystemFontSize());
}

} // namespace
