// The zoom pane's ladder, limits, wheel steps, clicks and cursors, and the marquee
// tracker of its Command-drag, on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CZoomPane.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CTracker.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CWindowState.h"
#include "platform/ui/Application.h"
#include "platform/ui/NativeCursors.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

const CFlags<unsigned int> kScrollsBoth(kBind_XScrollable | kBind_YScrollable);

// The owner's content starts at global (100, 500); a screen 900 high.
class ZoomPane : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise change the wheel and cursor behaviour of the
        // tests that follow.
        CZoomPane::SetWheelZoomHook(nullptr);
        app->DiscardEvents(Native::kAnyEvent);
        CTracker::SetLastIdlePass(0);
        PaneTest::TearDown();
    }
    // A pane 200 x 150 at the owner's top-left over a base of w x h.
    CZoomPane& Make(int w, int h, double zoom = 1.0, double zoomMax = 16.0)
    {
        pane = new CZoomPane(*owner, CRectL(0, 0, 200, 150), CFlags<unsigned int>(), kScrollsBoth, w, h,
                             CObjID("test/zoom"), CPointD(72, 72), zoom, 0.0625, zoomMax);
        return *pane;
    }
    static Native::Point Screen(double x, double y) { return {100 + x, 900 - (500 + y)}; }
    void Post(Native::EventType type, double x, double y)
    {
        Native::Event e;
        e.type = type;
        e.location = Screen(x, y);
        app->ReceiveEvent(e);
    }
    // A point of the pane in the owner's coordinates: a base smaller than the view
    // sits in its middle.
    CPointD ToOwner(double x, double y) const
    {
        // At zoom 1 a 100 x 100 base in the 200 x 150 view has (200 - 100) / 2 = 50 free on the
        // left and 25 above, so the pane's (0, 0) is the owner's (50, 25). The result depends on
        // the current zoom, so points are converted just before use.
        CPointD p(x, y);
        pane->LocalToGlobal(p);
        owner->GlobalToLocal(p);
        return p;
    }
    // Mouse events at points of the pane.
    void PostAt(Native::EventType type, double x, double y)
    {
        const CPointD p = ToOwner(x, y);
        Post(type, p.h, p.v);
    }
    // The point goes out to screen coordinates for the native event and comes back into the view's
    // own, so the click carries both a real event and the local position a handler expects.
    CMouseClick Click(CView& view, double x, double y, CKeyboardMod mods = CKeyboardMod())
    {
        const CPointD o = ToOwner(x, y);
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = Screen(o.h, o.v);
        e.timestamp = Native::RunLoop::Main().Now();
        CMouseClick c(&e, kMsg_MouseDown);
        CPointD p = c.GetPosition();
        view.GlobalToLocal(p);
        c.SetPosition(p);
        // The native event is made without modifiers, so the wanted ones are put on the click
        // itself.
        c.SetModifiers(mods);
        // The click skips the walk down the view tree, so the origin and clip that drawing needs
        // are set by hand.
        view.Orient();
        view.ClipView();
        return c;
    }
    static CKeyboardMod Mods(unsigned int bits) { return CKeyboardMod(bits); }
    // For wheel and cursor calls, which take a plain state in the pane's own coordinates and no
    // event.
    static CMouseState At(double x, double y, CKeyboardMod mods = CKeyboardMod())
    {
        return CMouseState(CPointD(x, y), mods, CSystemTime::Now());
    }
    // Null until Make or a test sets it. The marquee helper below reuses a pane that is here
    // already.
    CZoomPane* pane = nullptr;
};

TEST_F(ZoomPane, TheLadderStepsInAndOutBetweenItsRungs)
{
    // A zoom between two rungs goes to the nearest rung on the asked side: 0.7 goes in to 1 and
    // out to 2/3. At 16, the maximum, a step in changes nothing.
    struct Case {
        double from, in, out;
    } cases[] = {{1.0, 2.0, 2.0 / 3}, {0.7, 1.0, 2.0 / 3}, {12, 16, 10}, {16, 16, 12}, {0.25, 1.0 / 3, 0.125}};
    CZoomPane& z = Make(100, 100);
    for (const Case& c : cases) {
        z.SetZoom(c.from, nullptr);
        ASSERT_DOUBLE_EQ(c.from, z.GetZoom());
        z.IncZoom(nullptr);
        EXPECT_DOUBLE_EQ(c.in, z.GetZoom()) << c.from;
        // The step in has moved the zoom, so the start is set again before the step out is tried.
        z.SetZoom(c.from, nullptr);
        z.DecZoom(nullptr);
        EXPECT_DOUBLE_EQ(c.out, z.GetZoom()) << c.from;
        // The scale used for drawing must follow the zoom at each step.
        EXPECT_DOUBLE_EQ(z.GetZoom(), z.GetScale().h);
    }
}

// The ladder has rungs above 8, but this pane's maximum is 8, so both the step and a direct
// request for 100 stop there.
TEST_F(ZoomPane, TheOwnersMaximumStopsTheLadder)
{
    CZoomPane& z = Make(100, 100, 8.0, 8.0);
    EXPECT_DOUBLE_EQ(8.0, z.NextIncZoom(8.0));
    z.IncZoom(nullptr);
    EXPECT_DOUBLE_EQ(8.0, z.GetZoom());
    z.SetZoom(100, nullptr);
    EXPECT_DOUBLE_EQ(8.0, z.GetZoom());
    // Comparisons with NaN are false, so ordinary limiting could let it through; it has to end at
    // the current minimum instead.
    z.SetZoom(std::nan(""), nullptr);
    EXPECT_DOUBLE_EQ(z.GetCurrentMin(), z.GetZoom());
}

TEST_F(ZoomPane, AVeryWideBaseIsHeldTo32000PixelsWhenScrollingMovesTheView)
{
    CZoomPane& z = Make(100000, 10);
    // The pixel limit checked below is the one for this way of scrolling, so the test first makes
    // sure that it applies.
    ASSERT_TRUE(z.ScrollingMovesView());
    z.SetZoom(1.0, nullptr);
    EXPECT_LE(100000 * z.GetZoom(), 32000.0 + 1e-9);
    // 32000 / 100000 = 0.32, well under the pane's own maximum of 16. The lower limit comes from
    // the height: 10 pixels x 0.1 = 1.
    EXPECT_DOUBLE_EQ(0.32, z.GetCurrentMax());
    // The smaller side may not shrink below one pixel.
    EXPECT_DOUBLE_EQ(0.1, z.GetCurrentMin());
}

// From 1.0 towards the rung at 2.0 the first notch gives 1.2 and the next 1.3. A negative delta
// zooms in.
TEST_F(ZoomPane, WheelNotchesWithOptionMoveInTenthsBetweenRungs)
{
    CZoomPane& z = Make(100, 100);
    owner->Activate();
    const CKeyboardMod option = Mods(CKeyboardMod::kOption);
    EXPECT_TRUE(z.HandleMouseWheel(At(10, 10, option), kWheelAxis_Vertical, -1));
    EXPECT_DOUBLE_EQ(1.2, z.GetZoom());
    // A single message with a delta of -3 moves no further than one of -1 does: 1.2 to 1.3, as in
    // the run below.
    z.HandleMouseWheel(At(10, 10, option), kWheelAxis_Vertical, -3);
    EXPECT_DOUBLE_EQ(1.3, z.GetZoom());
    // Notch by notch the same: 1.2, then 1.3.
    z.SetZoom(1.0, nullptr);
    z.HandleMouseWheel(At(10, 10, option), kWheelAxis_Vertical, -1);
    z.HandleMouseWheel(At(10, 10, option), kWheelAxis_Vertical, -1);
    EXPECT_DOUBLE_EQ(1.3, z.GetZoom());
    z.SetZoom(1.0, nullptr);
    z.HandleMouseWheel(At(10, 10, option), kWheelAxis_Vertical, 1);
    // The rung below 1 is 2/3. Two tenths of the way there is 1 - 0.2 / 3, about 0.933, which is
    // what the expression comes to; it is compared with a small tolerance because of rounding.
    EXPECT_NEAR(2 - 0.8 * 4.0 / 3, z.GetZoom(), 1e-12);
    // The page-scroll modifier steps whole rungs.
    z.SetZoom(1.0, nullptr);
    z.HandleMouseWheel(At(10, 10, Mods(CKeyboardMod::kOption | CKeyboardMod::kPageScroll)), kWheelAxis_Vertical, -1);
    EXPECT_DOUBLE_EQ(2.0, z.GetZoom());
}

// The same notch is sent twice. Without Option it leaves the zoom alone until the hook answers
// true, and then it acts as it would with Option held.
TEST_F(ZoomPane, WithoutOptionTheWheelZoomsOnlyWhenTheHostPrefersIt)
{
    CZoomPane& z = Make(100, 100);
    z.HandleMouseWheel(At(10, 10), kWheelAxis_Vertical, -1);
    EXPECT_DOUBLE_EQ(1.0, z.GetZoom());
    CZoomPane::SetWheelZoomHook([] { return true; });
    z.HandleMouseWheel(At(10, 10), kWheelAxis_Vertical, -1);
    EXPECT_DOUBLE_EQ(1.2, z.GetZoom());
}

TEST_F(ZoomPane, FitIfBiggerNeverZoomsAbove100Percent)
{
    // The view is 200 x 150: a 100 x 100 base fits at 1.5, a 400 x 300 base at 0.5.
    CZoomPane& small = Make(100, 100);
    small.FitIfBigger();
    EXPECT_DOUBLE_EQ(1.0, small.GetZoom());
    // A plain fit may enlarge: the smaller of 200 / 100 and 150 / 100 is 1.5.
    small.FitZoom();
    EXPECT_DOUBLE_EQ(1.5, small.GetZoom());
    EXPECT_DOUBLE_EQ(1.5, small.GetFitZoom());
    delete pane;
    CZoomPane& big = Make(400, 300);
    big.FitIfBigger();
    EXPECT_DOUBLE_EQ(0.5, big.GetZoom());
}

TEST_F(ZoomPane, ACommandDragZoomsToItsRectangleUnlessItIsTiny)
{
    // The drag's end point counts as inside, so dx 2 makes a rectangle 3 wide. A single short side
    // does not make a drag tiny: 5 x 1 and 50 x 1 still zoom to their rectangle.
    struct Case {
        double dx, dy, zoom;
    } cases[] = {
        // 3 x 3 is a click: one rung in.
        {2, 2, 2.0},
        // 5 x 1 asks for 20 times: held at the maximum.
        {4, 0, 16.0},
        // 50 x 1: 100 / 50 x 200 / 100.
        {49, 0, 4.0},
    };
    for (const Case& c : cases) {
        CZoomPane& z = Make(100, 100);
        // The drag and the release are queued before the press, because Click tracks until it
        // finds the release. They use the zoom of the new pane, which the click has not changed
        // yet.
        PostAt(Native::EventType::LeftMouseDragged, 20 + c.dx, 30 + c.dy);
        PostAt(Native::EventType::LeftMouseUp, 20 + c.dx, 30 + c.dy);
        z.Click(Click(z, 20, 30, Mods(CKeyboardMod::kCommand)));
        EXPECT_DOUBLE_EQ(c.zoom, z.GetZoom()) << c.dx << " x " << c.dy;
        app->DiscardEvents(Native::kAnyEvent);
        delete pane;
    }
}

// No release is queued here: the step out, from 1 to 2/3, comes with the press.
TEST_F(ZoomPane, AnOptionClickStepsOut)
{
    CZoomPane& z = Make(100, 100);
    z.Click(Click(z, 20, 30, Mods(CKeyboardMod::kOption)));
    EXPECT_DOUBLE_EQ(2.0 / 3, z.GetZoom());
}

TEST_F(ZoomPane, CursorsFollowTheModifiersUnlessTheHostPrefersWheelZoom)
{
    CZoomPane& z = Make(100, 100);
    struct Case {
        unsigned int mods;
        bool wheel;
        // A function that returns the cursor, so it is fetched when the case runs and compared by
        // its native cursor.
        CIconCursor& (*cursor)();
    } cases[] = {
        {CKeyboardMod::kOption, false, &MinusMagCursor}, {CKeyboardMod::kCommand, false, &PlusMagCursor},
        {CKeyboardMod::kSpacebar, false, &HandCursor},   {0, false, &CrossCursor},
        {CKeyboardMod::kOption, true, &BlankMagCursor},  {CKeyboardMod::kCommand, true, &BlankMagCursor},
        {CKeyboardMod::kSpacebar, true, &HandCursor},
    };
    for (const Case& c : cases) {
        // The case's flag is captured by value, so the hook kept by the class does not refer to
        // the loop variable.
        CZoomPane::SetWheelZoomHook([w = c.wheel] { return w; });
        z.SetCursor(At(10, 10, Mods(c.mods)));
        EXPECT_EQ(c.cursor().NativeCursor(), Native::CurrentCursor()) << c.mods << " " << c.wheel;
    }
}

// Below 100 percent the preview is the zoomed size, 100 x 50 at 0.5 giving 50 x 25. Above it the
// preview stops at the size of the base.
TEST_F(ZoomPane, PreviewBoundsNeverExceedTheBase)
{
    CZoomPane& z = Make(100, 50, 0.5);
    EXPECT_EQ(CRectL(0, 0, 50, 25), z.GetPreviewBounds());
    z.SetZoom(2.0, nullptr);
    // 200 x 100 content fitted into the 100 x 50 base.
    EXPECT_EQ(CRectL(0, 0, 100, 50), z.GetPreviewBounds());
    // At zoom 2 one preview pixel stands for two content pixels, so (50, 25) goes to (100, 50).
    CPointL p(50, 25);
    z.PreviewToLocal(p, &FloorF);
    EXPECT_EQ(CPointL(100, 50), p);
    CRectL preview, covered;
    // Halving 10 to 20 gives 5 to 10, widened by one pixel on each side to 4 to 11 so that partly
    // covered pixels are included. The covered area is that rectangle taken back to the content, 8
    // to 22, which is larger than the one asked for.
    z.PreviewFit(CRectL(10, 10, 20, 20), preview, covered);
    EXPECT_EQ(CRectL(4, 4, 11, 11), preview);
    EXPECT_EQ(CRectL(8, 8, 22, 22), covered);
}

// --- The marquee tracker

class ZoomMarquee : public ZoomPane {
protected:
    // Runs one whole marquee between two points of the pane and returns the rectangle it chose.
    // With equal points no drag event is sent, so the tracker sees a press and a release alone.
    CRectL Drag(double x0, double y0, double x1, double y1)
    {
        CZoomPane& z = pane ? *pane : Make(100, 100);
        CZoomTracker t(z, CFlags<unsigned int>(51u));
        if (x1 != x0 || y1 != y0)
            PostAt(Native::EventType::LeftMouseDragged, x1, y1);
        // Must be in the queue before Track is called, which does not return until the button is
        // up.
        PostAt(Native::EventType::LeftMouseUp, x1, y1);
        t.Track(Click(z, x0, y0));
        app->DiscardEvents(Native::kAnyEvent);
        CRectL r;
        t.GetZoomRect(r);
        // After the track nothing may remain marked as drawn.
        EXPECT_EQ(CRectD(), t.GetDrawnRect());
        return r;
    }
};

TEST_F(ZoomMarquee, AClickWithoutMovementIsOnePixel)
{
    // The pixel under the pointer counts, so a click without movement still has a width and a
    // height of 1.
    EXPECT_EQ(CRectL(20, 30, 21, 31), Drag(20, 30, 20, 30));
}

TEST_F(ZoomMarquee, DragsEitherWayBetweenTheSamePointsAgree)
{
    // Both end pixels belong to the rectangle, hence 61 and 71 for a drag that ends at 60 and 70.
    // The drag back covers the same pixels with its corners put in order.
    const CRectL down = Drag(20, 30, 60, 70);
    EXPECT_EQ(CRectL(20, 30, 61, 71), down);
    EXPECT_EQ(down, Drag(60, 70, 20, 30));
}

// The idle calls are given made-up times, so nothing here waits. 40 milliseconds are too few for a
// step.
TEST_F(ZoomMarquee, TheAntsStepEvery50MillisecondsAndRepeatAfterEight)
{
    CZoomPane& z = Make(100, 100);
    CZoomTracker t(z, CFlags<unsigned int>(51u));
    const double t0 = CSystemTime::Now().GetSeconds();
    t.TrackIdle(CSystemTime(t0 + 0.04));
    EXPECT_EQ(0, t.GetPhase());
    double now = t0;
    for (int i = 1; i <= 8; ++i) {
        // Slightly more than 50 milliseconds, so that rounding in the sum cannot leave a step just
        // short. The second call of each round, 30 milliseconds on, must not step again, and the
        // eighth step brings the phase back to 0.
        now += 0.0501;
        t.TrackIdle(CSystemTime(now));
        EXPECT_EQ(i % 8, t.GetPhase());
        t.TrackIdle(CSystemTime(now + 0.03));
        EXPECT_EQ(i % 8, t.GetPhase());
    }
}

// Records the pixels under the marquee's left edge while the drag is on.
class SamplingTracker : public CZoomTracker {
public:
    SamplingTracker(CView& view, Native::GraphicsContext* surface, CPointL at)
        : CZoomTracker(view, CFlags<unsigned int>(51u)), surface_(surface), at_(at)
    {}
    // The base class draws the marquee first, and then twenty pixels down its edge are read. The
    // samples of all calls are kept, one after another.
    bool TrackChange(bool moved, bool modifiersChanged) override
    {
        CZoomTracker::TrackChange(moved, modifiersChanged);
        for (int y = 0; y < 20; ++y)
            during.push_back(surface_->PixelAt(at_.h, at_.v + y));
        return true;
    }
    std::vector<std::uint32_t> during;

private:
    Native::GraphicsContext* surface_;
    CPointL at_;
};

TEST_F(ZoomMarquee, TheMarqueeShowsDuringTheDragAndIsGoneAfter)
{
    pane = new CZoomPane(*owner, CRectL(0, 0, 200, 150), CFlags<unsigned int>(kView_DrawParts), kScrollsBoth, 100, 100,
                         CObjID("test/zoom"), CPointD(72, 72), 1.0, 0.0625, 16.0);
    CZoomPane& z = *pane;
    // The pane is painted before the drag, so that there is known content to compare with and to
    // be put back.
    owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
    owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    Native::GraphicsContext* s = owner->GetOSPort();
    // The marquee's left edge is local x = 20, sampled from y = 40 on.
    const CPointD edge = ToOwner(20, 40);
    const int ex = int(edge.h), ey = int(edge.v);
    // A pixel ten to the right has the same colour as the edge before the drag, so any difference
    // seen on the edge later comes from the marquee.
    const std::uint32_t content = s->PixelAt(ex + 10, ey);
    ASSERT_EQ(content, s->PixelAt(ex, ey));
    SamplingTracker t(z, s, CPointL(ex, ey));
    // The drag runs from (20, 30) to (70, 80), so the left edge spans y 30 to 80 and the samples
    // from 40 to 59 lie fully on it.
    PostAt(Native::EventType::LeftMouseDragged, 70, 80);
    PostAt(Native::EventType::LeftMouseUp, 70, 80);
    t.Track(Click(z, 20, 30));
    // White under black dashes of four: both show along the edge.
    ASSERT_FALSE(t.during.empty());
    // Twenty pixels hold more than two rounds of four dark and four light, so both colours turn up
    // at any phase of the ants.
    EXPECT_NE(std::count(t.during.begin(), t.during.end(), 0xFFFFFFFFu), 0);
    EXPECT_NE(std::count(t.during.begin(), t.during.end(), 0xFF000000u), 0);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(content, s->PixelAt(ex, ey + y)) << y;
}

// A document window with its content at global (100, 500), where the fixture's
// events land, 300 x 200.
class MarqueeWindow : public CWindow {
public:
    MarqueeWindow()
        : CWindow(nullptr, kWin_Document, CFlags<unsigned int>(),
                  CWindowState(kWinState_Normal, CRectL(100, 500, 400, 700)), kID_NULL, false)
    {}
    // Called from this destructor, while the object is still complete as a MarqueeWindow.
    ~MarqueeWindow() override { DestructWindow(); }
};

// Samples a column of the window's pixels each time the marquee moves.
class WindowSamplingTracker : public CZoomTracker {
public:
    WindowSamplingTracker(CView& view, const Native::Window& window, CPointL at)
        : CZoomTracker(view, CFlags<unsigned int>(51u)), window_(window), at_(at)
    {}
    bool TrackChange(bool moved, bool modifiersChanged) override
    {
        CZoomTracker::TrackChange(moved, modifiersChanged);
        // Starts over each time, so during holds the twenty pixels of the latest change and no
        // more.
        during.clear();
        for (int y = 0; y < 20; ++y)
            during.push_back(window_.PixelAt(at_.h, at_.v + y));
        return true;
    }
    std::vector<std::uint32_t> during;

private:
    const Native::Window& window_;
    CPointL at_;
};

// A zoom pane whose clicks start a sampling marquee.
class SampledZoomPane : public CZoomPane {
public:
    using CZoomPane::CZoomPane;
    // Takes the place of the usual click, so the zoom stays as it is and the content can be
    // compared afterwards. The tracker lives for this call alone, and its samples are copied out
    // before it goes.
    void Click(const CMouseClick& click) override
    {
        WindowSamplingTracker t(*this, *GetWindow()->GetOSWindow(), at);
        t.Track(click);
        during = t.during;
    }
    // The column to sample, in the window's coordinates. It has to be set before the press
    // arrives.
    CPointL at;
    std::vector<std::uint32_t> during;
};

TEST_F(ZoomMarquee, InAWindowTheMarqueeReachesItsSurfaceWhileTheButtonIsHeldAndGoesAtTheEnd)
{
    MarqueeWindow window;
    window.Open();
    ASSERT_NE(window.GetOSWindow(), nullptr);
    Native::Window& native = *window.GetOSWindow();
    auto* z = new SampledZoomPane(window, CRectL(0, 0, 200, 150), CFlags<unsigned int>(kView_DrawParts), kScrollsBoth,
                                  100, 100, CObjID("test/zoom"), CPointD(72, 72), 1.0, 0.0625, 16.0);
    z->Show();
    // Anything waiting to be painted is painted now. A display still needed at the end would then
    // come from the marquee.
    window.InvalidateAll();
    native.DisplayIfNeeded();
    ASSERT_FALSE(native.NeedsDisplay());
    auto inWindow = [&](double x, double y) {
        CPointD p(x, y);
        z->LocalToGlobal(p);
        window.GlobalToLocal(p);
        return p;
    };
    // The marquee's left edge is the pane's x = 20, sampled from y = 40 on.
    const CPointD edge = inWindow(20, 40);
    const int ex = int(edge.h), ey = int(edge.v);
    const std::uint32_t content = native.PixelAt(ex + 10, ey);
    ASSERT_EQ(content, native.PixelAt(ex, ey));
    // A zero pixel would mean that nothing had been painted there, and the comparisons below would
    // prove little.
    ASSERT_NE(content, 0u);
    z->at = CPointL(ex, ey);

    // The press comes through the window, as the user's does.
    const CPointD to = inWindow(70, 80), from = inWindow(20, 30);
    // Queued ahead of the press: SendEvent does not return until the tracker has read the release,
    // so nothing could be posted in between.
    Post(Native::EventType::LeftMouseDragged, to.h, to.v);
    Post(Native::EventType::LeftMouseUp, to.h, to.v);
    Native::Event e;
    e.type = Native::EventType::LeftMouseDown;
    e.windowNumber = native.Number();
    // The event's position is in the window and counts from the bottom, so the vertical one is
    // taken from the height of the content.
    e.location = {from.h, native.ContentRect().size.height - from.v};
    e.clickCount = 1;
    e.timestamp = Native::RunLoop::Main().Now();
    // Sent and not posted, so the whole drag is over when this returns and the samples can be read
    // at once.
    Native::Application::Shared().SendEvent(std::make_shared<Native::Event>(e));

    // White under black dashes of four, in the window's own pixels.
    ASSERT_EQ(z->during.size(), 20u);
    EXPECT_NE(std::count(z->during.begin(), z->during.end(), 0xFFFFFFFFu), 0);
    EXPECT_NE(std::count(z->during.begin(), z->during.end(), 0xFF000000u), 0);
    // The end takes it away at once, with nothing left for a display.
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(content, native.PixelAt(ex, ey + y)) << y;
    EXPECT_FALSE(native.NeedsDisplay());
    window.Close();
}

} // namespace

namespace {

TEST_F(ZoomPane, LayoutsGiveTheZoomAndItsLimitsAsFloatingValues)
{
    struct Case {
        const char* params;
        double zoom, currentMin, currentMax;
    } cases[] = {
        {"", 1.0, 0.0625, 16},
        {"zoom: 2", 2.0, 0.0625, 16},
        {"zoom: '0.5', zoom_min: '0.25', zoom_max: 8", 0.5, 0.25, 8},
        // The limits hold the asked zoom.
        {"zoom: 12, zoom_max: 4", 4, 0.0625, 4},
    };
    for (const Case& c : cases) {
        CExpressView ev;
        // The separating comma is added just when a case has parameters; the first case tests the
        // defaults with none.
        const std::string text = std::string("CZoomPane(view_binding: kBind_Scrollable, width: 200, height: 150, "
                                             "view_bounds_width: 100, view_bounds_height: 100")
            + (*c.params ? ", " : "") + c.params + ");";
        // The pointer owns the pane for one round, so each pane is gone before the next is made
        // and before the owner goes.
        std::unique_ptr<CZoomPane> z(dynamic_cast<CZoomPane*>(ev.MakePane(text.c_str(), *owner)));
        ASSERT_TRUE(z) << c.params;
        EXPECT_DOUBLE_EQ(c.zoom, z->GetZoom()) << c.params;
        // The zoom from a layout has to reach the drawing scale as well, with no call to SetZoom.
        EXPECT_DOUBLE_EQ(c.zoom, z->GetScale().h) << c.params;
        EXPECT_DOUBLE_EQ(c.currentMin, z->GetCurrentMin()) << c.params;
        EXPECT_DOUBLE_EQ(c.currentMax, z->GetCurrentMax()) << c.params;
    }
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CZoomPane"), CZoomPane::GetBuilder());
}

} // namespace

namespace {

TEST_F(ZoomPane, DrawnInPartsTheContentSitsInABlackFrameOnTheContentColour)
{
    pane = new CZoomPane(*owner, CRectL(0, 0, 200, 150), CFlags<unsigned int>(kView_DrawParts), kScrollsBoth, 100, 100,
                         CObjID("test/zoom"), CPointD(72, 72), 1.0, 0.0625, 16.0);
    owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
    owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    Native::GraphicsContext* s = owner->GetOSPort();
    // The 100 x 100 content in the middle of the 200 x 150 view.
    const CPointD tl = ToOwner(0, 0), br = ToOwner(100, 100);
    const int l = int(tl.h), t = int(tl.v), r = int(br.h), b = int(br.v);
    // Surface pixels carry an alpha byte, so the theme colour is given a full one before the two
    // are compared.
    const std::uint32_t content = 0xFF000000u | (CDrawTools::Get()->Color_3DContent().Value() & 0xFFFFFFu);
    const std::uint32_t black = 0xFF000000u;
    // The frame is one pixel wide and lies outside the content: at l - 1 and t - 1 on one side,
    // and at r and b, which are exclusive edges, on the other.
    EXPECT_EQ(black, s->PixelAt(l - 1, t + 20));
    EXPECT_EQ(black, s->PixelAt(r, t + 20));
    EXPECT_EQ(black, s->PixelAt(l + 20, t - 1));
    EXPECT_EQ(black, s->PixelAt(l + 20, b));
    EXPECT_EQ(content, s->PixelAt(l, t + 20));
    // Two pixels beyond the frame the colour is that of the content again, so the black is a line
    // and not the fill of the surroundings.
    EXPECT_EQ(content, s->PixelAt(l - 3, t + 20));
}

} // namespace
