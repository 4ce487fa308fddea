/*
 * Drives real windows on the headless back end and judges them by their pixels, frames, parent
 * links and front-to-back order. Frames and draw handlers count y upwards while PixelAt counts
 * rows down from the top, so most pixel checks turn one into the other. Drawing gets to a surface
 * in two ways: through a draw handler, run by a display call or a turn of the main run loop, or
 * directly between LockFocus and UnlockFocus. Tables of steps run in order on the same windows, so
 * a step starts from whatever the one before it left.
 */
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/system/MainScreen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {

using namespace Native;

// Pixels carry alpha in the top byte, so opaque black reads 0xFF000000 and a pixel that was never
// painted reads 0. The tests rely on that difference to tell painted from untouched.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class NativeWindow : public ::testing::Test {
protected:
    // Set while the fixture is constructed, hence before a test body makes its first window.
    Application& app = Application::UseHeadless();
};

// Leaves the fill colour set on the context; callers pass a colour each time, so none depends on
// an earlier call.
void Fill(GraphicsContext& c, const Rect& r, Color color)
{
    c.SetFillColor(color);
    c.FillRect(r);
}

TEST_F(NativeWindow, NumbersLevelsAndOrder)
{
    Window a({{0, 0}, {10, 10}}), b({{0, 0}, {10, 10}}), c({{0, 0}, {10, 10}});
    EXPECT_NE(a.Number(), b.Number());
    EXPECT_EQ(app.WindowWithNumber(b.Number()), &b);
    // The higher level outranks the calls below: c stays first although a is brought forward after
    // it, and a only passes b.
    c.SetLevel(kFloatingWindowLevel);
    a.OrderFront();
    b.OrderFront();
    c.OrderFront();
    a.OrderFront();
    EXPECT_EQ(OrderedWindows(), (std::vector<Window*>{&c, &a, &b}));
    // Taking a window off the screen removes it from the ordered list, not only from view.
    a.OrderOut();
    EXPECT_FALSE(a.IsVisible());
    EXPECT_EQ(OrderedWindows(), (std::vector<Window*>{&c, &b}));
}

TEST_F(NativeWindow, DrawingUsesTheWindowsBaseSpaceYUp)
{
    // The frame starts at (100, 100), yet the handler draws from (0, 0): its coordinates are
    // relative to the window, not to the screen.
    Window w({{100, 100}, {40, 30}});
    w.SetDrawHandler([](GraphicsContext& c, const Rect&) {
        Fill(c, {{0, 0}, {40, 30}}, Color::Black());
        Fill(c, {{0, 0}, {10, 5}}, {1, 0, 0, 1}); // bottom left
    });
    w.Display();
    EXPECT_EQ(w.PixelWidth(), 40);
    // The red rectangle covers y 0 to 5 upwards, which in a surface 30 rows high is rows 25 to 29.
    // So (9, 25) is its top right pixel and (10, 29) the first black one beside it.
    EXPECT_EQ(w.PixelAt(0, 29), kRed); // the bottom row is the last
    EXPECT_EQ(w.PixelAt(9, 25), kRed);
    EXPECT_EQ(w.PixelAt(10, 29), 0xFF000000u);
    EXPECT_EQ(w.PixelAt(0, 0), 0xFF000000u);
    // Column 40 is one past the last of 40 columns; a read outside the surface answers 0, not the
    // nearest pixel.
    EXPECT_EQ(w.PixelAt(40, 0), 0u);
}

TEST_F(NativeWindow, OnlyTheMarkedRectanglesAreDrawn)
{
    Window w({{0, 0}, {50, 50}});
    w.Display(); // nothing drawn yet: the handler is unset
    std::vector<Rect> asked;
    w.SetDrawHandler([&](GraphicsContext& c, const Rect& dirty) {
        asked.push_back(dirty);
        Fill(c, {{0, 0}, {50, 50}}, {0, 0, 1, 1});
    });
    w.SetNeedsDisplayInRect({{0, 0}, {10, 10}});
    w.SetNeedsDisplayInRect({{2, 2}, {4, 4}}); // inside the first: no change
    w.SetNeedsDisplayInRect({{40, 40}, {20, 20}}); // cut to the content
    // Three calls leave two rectangles: the second call adds nothing, and the third is kept as
    // (40, 40)-(50, 50).
    EXPECT_EQ(w.DirtyRects().size(), 2u);
    w.DisplayIfNeeded();
    // Both rectangles are served by one call of the handler, which is handed the box around them:
    // from 0 to 50, hence the width of 50.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(asked[0].size.width, 50);
    // The handler fills everything, but only the marked parts may change. Row 45 is y 4 to 5,
    // inside the first rectangle; row 5 is y 44 to 45, inside the second; (25, 25) lies in neither
    // and stays unpainted.
    EXPECT_EQ(w.PixelAt(5, 45), kBlue);
    EXPECT_EQ(w.PixelAt(45, 5), kBlue);
    EXPECT_EQ(w.PixelAt(25, 25), 0u);
    EXPECT_FALSE(w.NeedsDisplay());
    // The marks were used up by the pass above, so the handler must not run again.
    w.DisplayIfNeeded();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(NativeWindow, VisibleWindowsDisplayBeforeTheLoopWaits)
{
    Window shown({{0, 0}, {20, 20}}), hidden({{0, 0}, {20, 20}});
    int drawn = 0, hiddenDrawn = 0;
    shown.SetDrawHandler([&](GraphicsContext&, const Rect&) { ++drawn; });
    hidden.SetDrawHandler([&](GraphicsContext&, const Rect&) { ++hiddenDrawn; });
    shown.OrderFront();
    // Two turns in different modes give one drawing, because nothing is marked any more by the
    // second. The later turn in the event tracking mode draws again only because a part was marked
    // first.
    RunLoop::Main().RunOnce(kDefaultRunLoopMode, RunLoop::Main().Now() + 1);
    RunLoop::Main().RunOnce(kModalPanelRunLoopMode, RunLoop::Main().Now() + 1);
    EXPECT_EQ(drawn, 1);
    // The hidden window was never ordered front, so the loop passes it over.
    EXPECT_EQ(hiddenDrawn, 0);
    shown.SetNeedsDisplayInRect({{1, 1}, {2, 2}});
    RunLoop::Main().RunOnce(kEventTrackingRunLoopMode, RunLoop::Main().Now() + 1);
    EXPECT_EQ(drawn, 2);
}

TEST_F(NativeWindow, ScrollMovesPixelsInsideTheRectangleOnly)
{
    Window w({{0, 0}, {20, 20}});
    w.SetDrawHandler([](GraphicsContext& c, const Rect&) {
        Fill(c, {{0, 0}, {20, 20}}, Color::Black());
        Fill(c, {{2, 2}, {2, 2}}, {1, 0, 0, 1});
    });
    w.Display();
    // Rows 16, 17 and columns 2, 3 hold the red square; moved right 3 and up 4.
    w.ScrollRect({{0, 0}, {10, 10}}, 3, 4);
    // The scrolled rectangle is columns 0 to 9 and rows 10 to 19. Columns 2, 3 become 5, 6 and
    // rows 16, 17 become 12, 13, since moving up lowers the row number.
    EXPECT_EQ(w.PixelAt(5, 12), kRed);
    EXPECT_EQ(w.PixelAt(6, 13), kRed);
    EXPECT_EQ(w.PixelAt(2, 16), kRed); // uncovered: keeps its old pixels
    // This pixel came from (1, 16), which was black: the whole rectangle moves, not only the red
    // part.
    EXPECT_EQ(w.PixelAt(4, 12), 0xFF000000u);
    // Rows 12 and 13 would land on 3 and 4, above the rectangle's first row, 10. The pixels there
    // must stay as they were.
    w.ScrollRect({{0, 0}, {10, 10}}, 0, 9); // out of the rectangle: gone
    EXPECT_EQ(w.PixelAt(5, 3), 0xFF000000u);
}

TEST_F(NativeWindow, BackingScaleComesFromTheScreenUnderTheWindow)
{
    std::vector<ScreenInfo> screens(2);
    screens[0].frame = {{0, 0}, {800, 600}};
    screens[0].visibleFrame = screens[0].frame;
    screens[1].frame = {{800, 0}, {800, 600}};
    screens[1].backingScale = 2;
    int changes = 0;
    // Removed again before the test ends, because the handler holds a reference to a local
    // counter.
    const int id = Screens::AddChangeHandler([&] { ++changes; });
    Headless::SetScreens(screens);
    Screens::RemoveChangeHandler(id);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(MainScreenHeight(), 600);
    EXPECT_EQ(Screens::All().size(), 2u);
    // The second screen begins at x = 800, so a window at x = 10 gets scale 1 and one at x = 900
    // gets scale 2. The same 30 x 20 points then need 60 x 40 pixels.
    Window one({{10, 10}, {30, 20}}), two({{900, 10}, {30, 20}});
    EXPECT_DOUBLE_EQ(one.BackingScale(), 1);
    EXPECT_DOUBLE_EQ(two.BackingScale(), 2);
    EXPECT_EQ(two.PixelWidth(), 60);
    EXPECT_EQ(two.PixelHeight(), 40);
    two.SetDrawHandler([](GraphicsContext& c, const Rect&) { Fill(c, {{0, 0}, {1, 1}}, {1, 0, 0, 1}); });
    two.Display();
    // The square point at the bottom left covers columns 0, 1 and rows 38, 39; column 2 is just
    // past it.
    EXPECT_EQ(two.PixelAt(1, 39), kRed); // one point is two pixels
    EXPECT_EQ(two.PixelAt(2, 39), 0u);
}

TEST_F(NativeWindow, TheOwnerHearsOfEachChangeOfBackingScale)
{
    std::vector<ScreenInfo> screens(2);
    screens[0].frame = {{0, 0}, {800, 600}};
    screens[0].visibleFrame = screens[0].frame;
    screens[1].frame = {{800, 0}, {800, 600}};
    screens[1].visibleFrame = screens[1].frame;
    screens[1].backingScale = 2;
    Headless::SetScreens(screens);
    Window w({{10, 10}, {30, 20}});
    std::vector<double> heard;
    // Records the scale as read inside the handler, so the list shows both how often it was called
    // and that the new scale was already in place by then.
    w.SetBackingChangeHandler([&] { heard.push_back(w.BackingScale()); });
    // The heard list of a step is everything heard since the start, not what the step adds: {2, 1}
    // repeated in the last two steps means that they were silent.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<double> heard;
        int pixelWidth;
    } steps[] = {
        {"moved within its screen",
         [&] {
             w.SetFrame({{100, 50}, {30, 20}});
         },
         {},
         30},
        {"resized within it",
         [&] {
             w.SetFrame({{100, 50}, {40, 20}});
         },
         {},
         40},
        {"moved onto the dense screen",
         [&] {
             // x = 900 is on the second screen, so 40 points become 80 pixels.
             w.SetFrame({{900, 50}, {40, 20}});
         },
         {2},
         80},
        {"its screen turning plain",
         [&] {
             // The window does not move here; its screen changes under it. The edit to the
             // captured list lasts, which is why the next step can set the very same screens
             // again.
             screens[1].backingScale = 1;
             Headless::SetScreens(screens);
         },
         {2, 1},
         40},
        {"the screens set again alike", [&] { Headless::SetScreens(screens); }, {2, 1}, 40},
        {"asked to update at the same scale", [&] { w.UpdateBackingScale(); }, {2, 1}, 40},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(heard, s.heard) << s.what;
        EXPECT_EQ(w.PixelWidth(), s.pixelWidth) << s.what;
    }
}

TEST_F(NativeWindow, AbsurdSizesGetNoSurface)
{
    // One width is far too large and the other is zero. Neither window has a context, and the
    // display, scroll and pixel calls below must cope with that, a read giving 0.
    Window huge({{0, 0}, {1e9, 10}}), none({{0, 0}, {0, 10}});
    EXPECT_EQ(huge.BackingContext(), nullptr);
    EXPECT_EQ(none.BackingContext(), nullptr);
    huge.SetNeedsDisplay();
    huge.Display();
    huge.ScrollRect({{0, 0}, {5, 5}}, 1, 1);
    EXPECT_EQ(huge.PixelAt(0, 0), 0u);
}

// Parent P with child C above it and B below it, and another window O: the family
// stands together, wherever P is ordered or C is brought forward, until C is let go.
TEST_F(NativeWindow, AChildStandsBesideItsParentAsEitherIsOrdered)
{
    // The expected lists run from front to back. The floating window leads each of them because of
    // its level, so only the order behind it changes.
    Window p({{0, 0}, {10, 10}}), c({{0, 0}, {10, 10}}), b({{0, 0}, {10, 10}}), o({{0, 0}, {10, 10}});
    Window floating({{0, 0}, {10, 10}});
    floating.SetLevel(kFloatingWindowLevel);
    floating.OrderFront();
    p.OrderFront();
    o.OrderFront();
    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<Window*> order;
    } steps[] = {
        {"a child above comes on the screen just above its parent",
         [&] { p.AddChildWindow(c, kWindowAbove); },
         {&floating, &o, &c, &p}},
        {"one below just below it", [&] { p.AddChildWindow(b, kWindowBelow); }, {&floating, &o, &c, &p, &b}},
        {"the parent to the front takes them along", [&] { p.OrderFront(); }, {&floating, &c, &p, &b, &o}},
        {"another window in front of all three", [&] { o.OrderFront(); }, {&floating, &o, &c, &p, &b}},
        {"the child to the front brings its parent", [&] { c.OrderFront(); }, {&floating, &c, &p, &b, &o}},
        {"let go, the child stays where it stood", [&] { p.RemoveChildWindow(c); }, {&floating, &c, &p, &b, &o}},
        {"and its parent goes in front of it", [&] { p.OrderFront(); }, {&floating, &p, &b, &c, &o}},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(OrderedWindows(), s.order) << s.step;
    }
    // Letting c go clears its link to the parent but leaves b in the family.
    EXPECT_EQ(c.ParentWindow(), nullptr);
    EXPECT_EQ(b.ParentWindow(), &p);
    EXPECT_EQ(p.ChildWindows(), std::vector<Window*>{&b});
}

// The key window going from the screen (an alert answered, a window closed) gives the
// keyboard to the front-most window left that takes it, passing over tips, popups and
// a window that refuses; a window that was not key going leaves the key window alone.
TEST_F(NativeWindow, TheKeyWindowGoingGivesTheKeyboardToTheWindowBehindThatTakesIt)
{
    // Declared before the windows, so it is destroyed after the one that has it as delegate.
    struct Refuses : WindowDelegate {
        bool WindowCanBecomeKey() override { return false; }
    } refuses;
    const Rect r{{0, 0}, {10, 10}};
    const auto titled = WindowKind::Window;
    Window dialog(r, kTitledWindowMask, titled), refusing(r, kTitledWindowMask, titled),
        other(r, kTitledWindowMask, titled);
    Window tip(r, 0, titled), popup(r, 0, titled), alert(r, kTitledWindowMask, WindowKind::Panel);
    refusing.SetDelegate(&refuses);
    tip.SetFloatingHelper(true);
    tip.SetLevel(kFloatingWindowLevel);
    popup.SetLevel(kStatusWindowLevel);
    alert.SetLevel(kFloatingWindowLevel);
    // Each call puts a window in front of the others of its level, so among the ordinary ones
    // refusing stands before dialog, and dialog before other. The search for a new key window
    // therefore meets the refusal first and has to go on.
    for (Window* w : {&other, &dialog, &refusing, &tip, &popup, &alert})
        w->OrderFront();
    alert.MakeKeyWindow();
    ASSERT_TRUE(alert.IsKeyWindow());
    alert.OrderOut();
    EXPECT_TRUE(dialog.IsKeyWindow()) << "the window behind the alert, past the popup, the tip and the refusal";
    other.OrderOut();
    EXPECT_TRUE(dialog.IsKeyWindow()) << "a window that was not key went";
    // Leaves only windows that must not get the keyboard, so the search has to end with none of
    // them key.
    dialog.OrderOut();
    for (Window* w : {&refusing, &tip, &popup})
        EXPECT_FALSE(w->IsKeyWindow()) << "none of the others takes it";
}

// Children follow the parent's top-left corner (y up: its left and its top, origin.y +
// height), a grandchild too; a resize that keeps the corner moves none.
TEST_F(NativeWindow, AChildMovesWithItsParentsTopLeftCorner)
{
    // The parent's corner starts at (100, 250): left 100, top 100 + 150. The last window belongs
    // to no family and serves to show that strangers stay put.
    Window p({{100, 100}, {200, 150}}), c({{150, 150}, {50, 40}}), g({{160, 160}, {10, 10}}), free({{0, 0}, {5, 5}});
    p.OrderFront();
    p.AddChildWindow(c, kWindowAbove);
    c.AddChildWindow(g, kWindowAbove);
    const struct {
        const char* step;
        std::function<void()> act;
        Point child, grandchild;
    } steps[] = {
        // The corner from (100, 250) to (130, 230).
        {"moved",
         [&] {
             // The top is now 80 + 150 = 230, so the corner went 30 right and 20 down: the child
             // goes from (150, 150) to (180, 130), the grandchild from (160, 160) to (190, 140).
             p.SetFrame({{130, 80}, {200, 150}});
         },
         {180, 130},
         {190, 140}},
        // Taller by 50 downwards: the corner stays at (130, 230).
        {"resized under its corner",
         [&] {
             p.SetFrame({{130, 30}, {250, 200}});
         },
         {180, 130},
         {190, 140}},
        {"moved by the user",
         [&] {
             // The top stays at 30 + 200 = 230 and the left goes from 130 to 140, so both
             // descendants move 10 to the right. A move by the user has to carry them just as
             // SetFrame does.
             p.UserMove({140, 30});
         },
         {190, 130},
         {200, 140}},
        {"let go, then moved",
         [&] {
             // The grandchild hangs from c, not from p, so once c is let go neither of them
             // follows.
             p.RemoveChildWindow(c);
             p.SetFrame({{0, 0}, {250, 200}});
         },
         {190, 130},
         {200, 140}},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(c.Frame().origin.x, s.child.x) << s.step;
        EXPECT_EQ(c.Frame().origin.y, s.child.y) << s.step;
        EXPECT_EQ(g.Frame().origin.x, s.grandchild.x) << s.step;
        EXPECT_EQ(g.Frame().origin.y, s.grandchild.y) << s.step;
        EXPECT_EQ(c.Frame().size.width, 50) << s.step;
    }
    EXPECT_EQ(free.Frame().origin.x, 0);
}

// A window that goes leaves no trace in its family; a child moves over to a new parent;
// a window is never made its own ancestor.
TEST_F(NativeWindow, AFamilyHoldsNoWindowThatWentAndNoCircle)
{
    // These two are on the heap so that they can be destroyed in the middle of the test while g
    // and other live on.
    auto p = std::make_unique<Window>(Rect{{0, 0}, {10, 10}});
    auto c = std::make_unique<Window>(Rect{{0, 0}, {10, 10}});
    Window g({{0, 0}, {10, 10}}), other({{0, 0}, {10, 10}});
    p->AddChildWindow(*c, kWindowAbove);
    c->AddChildWindow(g, kWindowAbove);
    // The chain is p, c, g, so making p a child of g would close it into a circle. This call and
    // the next must be ignored and leave the existing links alone.
    g.AddChildWindow(*p, kWindowAbove);
    c->AddChildWindow(*c, kWindowAbove);
    EXPECT_EQ(p->ParentWindow(), nullptr) << "a circle";
    EXPECT_TRUE(c->ChildWindows() == std::vector<Window*>{&g}) << "itself";
    // A window has one parent at a time: joining other takes g out of c's list, and joining p
    // below takes it out of other's.
    other.AddChildWindow(g, kWindowBelow);
    EXPECT_EQ(g.ParentWindow(), &other);
    EXPECT_TRUE(c->ChildWindows().empty()) << "moved over";
    p->AddChildWindow(g, kWindowAbove);
    c.reset();
    EXPECT_TRUE(p->ChildWindows() == std::vector<Window*>{&g}) << "a child that went";
    // Going the other way: the parent is destroyed first and the child's link to it must be
    // cleared.
    p.reset();
    EXPECT_EQ(g.ParentWindow(), nullptr) << "a parent that went";
    EXPECT_TRUE(other.ChildWindows().empty());
    // With no family left, each window is ordered by itself, and the last one brought forward
    // leads.
    g.OrderFront();
    other.OrderFront();
    EXPECT_EQ(OrderedWindows(), (std::vector<Window*>{&other, &g}));
}

// Drawing outside a display pass, through the focus lock.
class FocusLock : public NativeWindow {
protected:
    void SetUp() override
    {
        GraphicsContext::SaveCurrent();
        GraphicsContext::SetCurrent(before);
    }
    void TearDown() override { GraphicsContext::RestoreCurrent(); }
    // Stands for whatever was current before: the locks must give it back.
    std::shared_ptr<GraphicsContext> before = GraphicsContext::MakeSurface(4, 4, 1, false);
};

TEST_F(FocusLock, TheContentIsDrawnYDownFromItsTopLeftInPointsAtTheBackingScale)
{
    std::vector<ScreenInfo> screens(1);
    screens[0].frame = {{0, 0}, {800, 600}};
    screens[0].visibleFrame = screens[0].frame;
    screens[0].backingScale = 2;
    Headless::SetScreens(screens);
    Window w({{10, 10}, {30, 20}});
    ASSERT_EQ(w.PixelWidth(), 60);
    // Clears the marks of the new window, so that the check at the end speaks of the locked
    // drawing alone.
    w.Display(); // nothing left marked
    w.LockFocus();
    std::shared_ptr<GraphicsContext> c = GraphicsContext::Current();
    ASSERT_TRUE(c);
    EXPECT_NE(c, before);
    // The points (2, 3)-(6, 8) from the top left are the pixels (4, 6)-(12, 16).
    Fill(*c, {{2, 3}, {4, 5}}, {1, 0, 0, 1});
    w.UnlockFocus();
    EXPECT_EQ(GraphicsContext::Current(), before);
    // Goes over the whole surface, so paint in the wrong place is caught as well as paint that is
    // absent.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(w.PixelAt(x, y), x >= 4 && x < 12 && y >= 6 && y < 16 ? kRed : 0u) << x << ", " << y;
    EXPECT_FALSE(w.NeedsDisplay()) << "drawn at once, not marked for later";
}

TEST_F(FocusLock, LocksNestAndWhatOneDrawingLeavesSetGoesWithIt)
{
    Window w({{0, 0}, {20, 10}});
    w.LockFocus();
    std::shared_ptr<GraphicsContext> outer = GraphicsContext::Current();
    ASSERT_TRUE(outer);
    // The inner lock starts from the outer one's state: 5 + 5 puts the blue point at column 10.
    // Its own translation ends with it, so the red point lands at 5, and a lock taken after both
    // are released starts at 0.
    outer->TranslateCTM(5, 0);
    w.LockFocus();
    std::shared_ptr<GraphicsContext> inner = GraphicsContext::Current();
    ASSERT_TRUE(inner);
    inner->TranslateCTM(5, 0);
    Fill(*inner, {{0, 0}, {1, 1}}, {0, 0, 1, 1});
    w.UnlockFocus();
    EXPECT_EQ(GraphicsContext::Current(), outer) << "the outer lock's context again";
    Fill(*outer, {{0, 0}, {1, 1}}, {1, 0, 0, 1});
    w.UnlockFocus();
    EXPECT_EQ(GraphicsContext::Current(), before);
    w.UnlockFocus(); // one too many: nothing
    EXPECT_EQ(GraphicsContext::Current(), before);
    w.LockFocus();
    Fill(*GraphicsContext::Current(), {{0, 0}, {1, 1}}, {0, 1, 0, 1});
    w.UnlockFocus();
    EXPECT_EQ(w.PixelAt(10, 0), kBlue) << "both translations";
    EXPECT_EQ(w.PixelAt(5, 0), kRed) << "the outer one only";
    EXPECT_EQ(w.PixelAt(0, 0), 0xFF00FF00u) << "a new lock starts afresh";
}

TEST_F(FocusLock, DuringItsOwnDisplayPassNoContextIsCurrent)
{
    Window w({{0, 0}, {20, 10}}), other({{0, 0}, {20, 10}});
    std::vector<bool> had;
    // Collects three answers in order: a lock on the window being drawn gives no context, its
    // unlock brings back the earlier one, and another window can still be locked meanwhile. The
    // context handed to the handler stays usable throughout.
    w.SetDrawHandler([&](GraphicsContext& c, const Rect&) {
        w.LockFocus();
        had.push_back(GraphicsContext::Current() != nullptr);
        w.UnlockFocus();
        had.push_back(GraphicsContext::Current() == before);
        other.LockFocus();
        had.push_back(GraphicsContext::Current() != nullptr);
        other.UnlockFocus();
        Fill(c, {{0, 0}, {20, 10}}, {0, 0, 1, 1});
    });
    w.Display();
    EXPECT_EQ(had, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(w.PixelAt(0, 0), kBlue);
}

TEST_F(FocusLock, ANewSurfaceOrTheWindowGoingLeavesTheLocksSound)
{
    {
        auto w = std::make_unique<Window>(Rect{{0, 0}, {20, 10}});
        w->LockFocus();
        // Holding the pointer keeps the old context alive after the window has replaced its
        // surface.
        std::shared_ptr<GraphicsContext> held = GraphicsContext::Current();
        ASSERT_TRUE(held);
        w->SetFrame({{0, 0}, {40, 30}}); // a new surface under the lock
        Fill(*held, {{0, 0}, {20, 10}}, {1, 0, 0, 1});
        EXPECT_EQ(w->PixelAt(0, 0), 0u) << "the old surface took it";
        // The unlock must still pair with its lock although the surface changed in between; the
        // next lock then draws into the new one.
        w->UnlockFocus();
        EXPECT_EQ(GraphicsContext::Current(), before);
        w->LockFocus();
        Fill(*GraphicsContext::Current(), {{0, 0}, {1, 1}}, {1, 0, 0, 1});
        w->UnlockFocus();
        EXPECT_EQ(w->PixelAt(0, 0), kRed);
        w->LockFocus();
        w->LockFocus();
        held = GraphicsContext::Current();
        // Destroying the window has to release both locks, or its context would stay current after
        // it.
        w.reset(); // gone with two locks open
        EXPECT_EQ(GraphicsContext::Current(), before);
        Fill(*held, {{0, 0}, {1, 1}}, {1, 0, 0, 1}); // still over pixels of its own
    }
    Window none({{0, 0}, {0, 10}});
    // The lock makes the current context null instead of leaving the earlier one in place, where
    // drawing meant for this window would land. It still counts as a lock, so its unlock restores
    // what was there.
    none.LockFocus();
    EXPECT_EQ(GraphicsContext::Current(), nullptr) << "no surface to draw into";
    none.UnlockFocus();
    EXPECT_EQ(GraphicsContext::Current(), before);
}

} // namespace
