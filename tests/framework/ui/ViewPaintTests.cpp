// Invalidation, updating and the paint chain through the context.
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "ViewFixture.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/PortTestSupport.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Checks which view paints which points when a context updates its invalid area, and how hiding,
// scale changes, a tracker, buffering and exceptions alter that. The fixture holds a 200 x 100
// context with two overlapping panes. Their calls land in a shared log, which tests query by
// method and view name. A typical test marks an area invalid, updates the context, then compares
// the logged areas with regions built from Union, Minus and Intersect. The log has to be cleared
// right before the step under test, because earlier steps can record calls as well.
class ViewPaintTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<RecordingContext>(log, "root", CRectL(0, 0, 200, 100));
        // A is created first and so is the first child. It shares the 20 x 20 square from (40, 40)
        // to (60, 60) with B, and the tests use that square to see who wins an overlap.
        a = new RecordingPane(log, "A", *root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
        b = new RecordingPane(log, "B", *root, CRectL(40, 40, 90, 90), 0, 0, kID_NULL);
        // The panes are attached before the context opens. Until then they count as shown but not
        // visible, so no paint would reach them.
        root->Open();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the context goes first, then the base fixture.
        root.reset();
        ViewTest::TearDown();
    }
    void PaintAll()
    {
        log.Clear();
        // UpdateContext paints just where its argument meets the invalid area, so without this
        // line the update would draw nothing.
        root->InvalidateContext(all);
        root->UpdateContext(all);
    }
    CRegion Invalid() const
    {
        CRegion r;
        root->GetContextInvalid(r);
        return r;
    }
    // These regions are in port coordinates. They equal the frames given in SetUp because the root
    // sits at (0, 0), and they must change together with those frames.
    const CRegion all = Rect(0, 0, 200, 100);
    const CRegion areaA = Rect(10, 10, 60, 60);
    const CRegion areaB = Rect(40, 40, 90, 90);
    std::unique_ptr<RecordingContext> root;
    RecordingPane *a = nullptr, *b = nullptr;
};

TEST_F(ViewPaintTest, OverlapIsPaintedOnceByTheFirstChildAndTheRootPaintsTheRest)
{
    PaintAll();
    // A gets its full 50 x 50 = 2500 points. B gets 2500 - 400 = 2100, as the shared square is
    // already taken. The root paints what is left of 20000, which is 15400.
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "A"), areaA));
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "B"), Minus(areaB, areaA)));
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "root"), Minus(all, Union(areaA, areaB))));
    EXPECT_TRUE(Invalid().IsEmpty());
}

TEST_F(ViewPaintTest, ManyChildrenOverAScatteredAreaStillPaintEachPointOnce)
{
    // Enough children and boxes that the walk keeps the untaken area in strips.
    RecordingContext wide(log, "wide", CRectL(0, 0, 400, 200));
    std::vector<RecordingPane*> panes;
    std::vector<CRegion> places;
    // This pane spans most of the width and is the first child, so it takes its points ahead of
    // the grid panes below it. The panes and places lists must stay in step and in child order,
    // since the expected areas are worked out from them by index.
    panes.push_back(new RecordingPane(log, "front", wide, CRectL(30, 30, 370, 70), 0, 0, kID_NULL));
    places.push_back(Rect(30, 30, 370, 70));
    for (int i = 0; i < 40; ++i) {
        // Ten columns by four rows. A pane is 44 x 51 in a cell of 40 x 50, so neighbours overlap
        // by 4 columns and 1 row, and the outermost ones reach past the context's frame.
        const int x = (i % 10) * 40, y = (i / 10) * 50;
        const std::string name = "p" + std::to_string(i);
        panes.push_back(new RecordingPane(log, name, wide, CRectL(x + 1, y + 1, x + 45, y + 52), 0, 0, kID_NULL));
        places.push_back(Rect(x + 1, y + 1, x + 45, y + 52));
    }
    wide.Open();
    CRegion invalid;
    // A fixed seed gives the same boxes on each run. The remainders keep x at most 395 and y at
    // most 195, so with their 3 x 2 size the boxes end by 398 and 197, inside the frame.
    unsigned int seed = 3;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % 396), y = int((seed >> 20) % 196);
        CRegion::UnionF(invalid, Rect(x, y, x + 3, y + 2), invalid);
    }
    // Asks for the rectangle count alone. If the boxes merged into too few rectangles, the test
    // could pass without reaching the strip case it is meant for, so it stops here instead.
    ASSERT_GE(invalid.GetCGRects(nullptr, 0), 256);
    // Attaching and opening can leave area invalid. Validating the whole frame first makes the
    // scattered boxes the complete invalid area.
    wide.ValidateContext(Rect(0, 0, 400, 200));
    log.Clear();
    wide.InvalidateContext(invalid);
    wide.UpdateContext(Rect(0, 0, 400, 200));
    CRegion taken;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        // Replays the painting rule in child order: a pane gets its place within the invalid area,
        // less what earlier panes took. Places that reach past the frame need no clipping here,
        // because the invalid area lies inside it.
        const CRegion expected = Minus(Intersect(places[i], invalid), taken);
        EXPECT_TRUE(SameRegion(log.AreaOf("Draw", panes[i]->Name()), expected)) << panes[i]->Name();
        CRegion::UnionF(taken, expected, taken);
    }
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "wide"), Minus(invalid, taken)));
}

TEST_F(ViewPaintTest, HiddenChildIsPaintedByItsParent)
{
    b->Hide();
    PaintAll();
    EXPECT_EQ(log.Count("Draw", "B"), 0);
    // B's place falls to the root, including the part outside A: 20000 - 2500 = 17500 points.
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "root"), Minus(all, areaA)));
}

TEST_F(ViewPaintTest, BackToFrontPaintsTheViewThenTheChildrenLastFirst)
{
    // In this order nothing is subtracted for the children: the root covers everything, then B,
    // then A. The shared square is painted three times and ends up showing A, the same front view
    // as in the other order.
    root->SetDrawBackToFront(true);
    PaintAll();
    EXPECT_EQ(log.Names("Draw"), (std::vector<std::string>{"root", "B", "A"}));
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "root"), all));
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "B"), areaB));
}

TEST_F(ViewPaintTest, UpdatingHalfTheInvalidAreaPaintsThatHalfAndKeepsTheRest)
{
    log.Clear();
    root->InvalidateContext(all);
    // Both panes end at x = 90, so they lie wholly in the left half and the right half belongs to
    // the root alone.
    const CRegion left = Rect(0, 0, 100, 100), right = Rect(100, 0, 200, 100);
    root->UpdateContext(left);
    CRegion painted;
    // The half is divided among three views, so their areas are joined before the comparison.
    for (const char* v : {"root", "A", "B"})
        CRegion::UnionF(painted, log.AreaOf("Draw", v), painted);
    EXPECT_TRUE(SameRegion(painted, left));
    EXPECT_TRUE(SameRegion(Invalid(), right));

    log.Clear();
    root->UpdateContext(left); // meets no invalid area: nothing
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(SameRegion(Invalid(), right));
}

TEST_F(ViewPaintTest, UpdateViewEmptiesTheWholeInvalidRegion)
{
    // No view can paint this part, so an update limited to painted points would leave it pending.
    // UpdateView has to drop it as well.
    root->InvalidateContext(Rect(500, 500, 600, 600)); // outside the window
    root->InvalidateContext(Rect(0, 0, 10, 10));
    root->UpdateView();
    EXPECT_TRUE(Invalid().IsEmpty());
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "root"), Rect(0, 0, 10, 10)));
}

TEST_F(ViewPaintTest, HiddenContextKeepsNoInvalidAreaAndShowingInvalidatesIt)
{
    RecordingContext hidden(log, "hidden", CRectL(0, 0, 50, 40), kView_Invisible);
    // Being seen comes from outside the view and being shown is its own state. Setting the first
    // leaves kView_Invisible as the one reason why the context is not visible.
    hidden.SetSeen(true);
    hidden.InvalidateContext(Rect(0, 0, 10, 10));
    CRegion r;
    hidden.GetContextInvalid(r);
    EXPECT_TRUE(r.IsEmpty());
    hidden.UpdateContext(Rect(0, 0, 50, 40));
    EXPECT_EQ(log.Count("Draw", "hidden"), 0);
    // Showing marks the whole 50 x 40 frame, not just the 10 x 10 part asked for while it was
    // hidden.
    hidden.Show();
    hidden.GetContextInvalid(r);
    EXPECT_TRUE(SameRegion(r, Rect(0, 0, 50, 40)));
}

TEST_F(ViewPaintTest, PaneInvalidationsReachTheContextInPortCoordinates)
{
    root->ValidateContext(all);
    CPane inner(*a, CRectL(5, 5, 15, 15), 0, 0, kID_NULL); // attaching a visible pane invalidates it
    // The pane's corner (5, 5) plus A's corner (10, 10) gives (15, 15) in the port.
    EXPECT_TRUE(SameRegion(Invalid(), Rect(15, 15, 25, 25)));
    root->ValidateContext(all);
    inner.Hide(); // still visible while it marks its place
    EXPECT_TRUE(SameRegion(Invalid(), Rect(15, 15, 25, 25)));
    root->ValidateContext(all);
    inner.InvalidateAll(); // a pane skips invalidation while invisible
    inner.RedrawView(false);
    EXPECT_TRUE(Invalid().IsEmpty());
}

TEST_F(ViewPaintTest, ClippedChildrenInvalidateOnlyWhatTheirParentShows)
{
    root->ValidateContext(all);
    CPane overhang(*b, CRectL(30, 30, 80, 80), 0, 0, kID_NULL); // reaches past B's 50 x 50
    // In the port the pane would cover (70, 70) to (120, 120). B ends at (90, 90), so the part
    // beyond is not marked.
    EXPECT_TRUE(SameRegion(Invalid(), Rect(70, 70, 90, 90)));
}

TEST_F(ViewPaintTest, BackingScaleChangeRedrawsOnceAtTheOutermostLevel)
{
    struct Nested : RecordingPane {
        using RecordingPane::RecordingPane;
        // Starts a second scale change while the root's is still running, which is how the nested
        // level comes about. The using line after it is needed because this override would
        // otherwise hide the overload with two arguments.
        void BackingScaleFactorChanged() override { CView::BackingScaleFactorChanged(1.0, 2.0); }
        using RecordingPane::BackingScaleFactorChanged;
    };
    auto* nested = new Nested(log, "nested", *root, CRectL(150, 10, 190, 50), 0, 0, kID_NULL);
    // Attaching the pane marked its place, so that is cleared before the change under test.
    root->ValidateContext(all);
    log.Clear();
    root->BackingScaleFactorChanged(1.0, 2.0);
    EXPECT_EQ(log.Count("ScaleFactorChanged", "root"), 1);
    EXPECT_EQ(log.Count("ScaleFactorChanged", "nested"), 1); // from its own override
    EXPECT_EQ(log.Count("ScaleFactorChanged", "A"), 0);
    EXPECT_EQ(log.Count("Draw", "nested"), 0); // nested: no redraw of its own
    EXPECT_EQ(log.Count("Draw", "root"), 1);
    // The root's single redraw leaves out the places of all three panes.
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "root"), Minus(all, Union(Union(areaA, areaB), Rect(150, 10, 190, 50)))));
    (void)nested;
}

TEST_F(ViewPaintTest, ScaleDepthIsRestoredWhenAChangeThrows)
{
    struct Throwing : RecordingPane {
        using RecordingPane::RecordingPane;
        void BackingScaleFactorChanged() override
        {
            // Throws from inside the root's change, while the depth is raised. The flag lets the
            // same pane take part in a second change that succeeds.
            if (fail)
                throw std::runtime_error("scale");
        }
        using RecordingPane::BackingScaleFactorChanged;
        bool fail = true;
    };
    auto* t = new Throwing(log, "t", *root, CRectL(150, 10, 190, 50), 0, 0, kID_NULL);
    EXPECT_THROW(root->BackingScaleFactorChanged(1.0, 2.0), std::runtime_error);
    t->fail = false;
    log.Clear();
    // Had the first change left its depth behind, this one would count as nested and the root
    // would not redraw.
    root->BackingScaleFactorChanged(1.0, 2.0);
    EXPECT_EQ(log.Count("Draw", "root"), 1);
}

TEST_F(ViewPaintTest, ImmediateRedrawSkipsInvisibleViewsAndBoundsOutsideTheView)
{
    a->Hide();
    // Hiding A marked its place, so this is cleared to let the later check see just what
    // RedrawView adds.
    root->ValidateContext(all);
    log.Clear();
    a->RedrawView(false);
    a->RedrawView(true);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(Invalid().IsEmpty());

    // Content without area: bounds and view rectangle do not meet.
    RecordingPane far(log, "far", *root, CRectL(100, 0, 150, 50), 0, kBind_Scrollable, 0, 0, kID_NULL);
    log.Clear();
    far.RedrawBounds(true);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(ViewPaintTest, DrawContentPartsSplitsBoundsFromBackground)
{
    // The content is 40 x 30 in a 100 x 100 pane and sits in its top-left corner. That makes 1200
    // points of bounds and 8800 of background. At x = 100 the pane overlaps neither A nor B.
    RecordingPane parts(log, "parts", *root, CRectL(100, 0, 200, 100), kView_DrawParts,
                        kBind_Scrollable | kBind_LimitTopLeft, 40, 30, kID_NULL);
    log.Clear();
    parts.RedrawView(true);
    EXPECT_TRUE(SameRegion(log.AreaOf("DrawBounds", "parts"), Rect(100, 0, 140, 30)));
    EXPECT_TRUE(
        SameRegion(log.AreaOf("DrawBackground", "parts"), Minus(Rect(100, 0, 200, 100), Rect(100, 0, 140, 30))));
    // With kView_DrawParts the two part methods replace Draw instead of adding to it.
    EXPECT_EQ(log.Count("Draw", "parts"), 0);
}

// Logs the three entry points that matter here and leaves the other drawing methods empty. It
// holds the view and the log without owning them, so both must outlive it.
class Tracker : public CViewPaintTracker {
public:
    Tracker(CView* v, Log& l) : view(v), log(l) {}
    CView* GetTrackedView() const override { return view; }
    void DrawView(const CViewState&) override { log.Add("TrackerDrawView", ""); }
    void DrawContent(const CViewState&) override { log.Add("TrackerDrawContent", ""); }
    void Draw(const CViewState&) override {}
    void DrawBounds(const CViewState&) override {}
    void DrawBackground(const CViewState&) override {}
    void DrawPane(const CViewState&) override { log.Add("TrackerDrawPane", ""); }
    void DrawFrame(const CViewState&) override {}
    CView* view;
    Log& log;
};

TEST_F(ViewPaintTest, ActiveTrackerDrawsTheViewItTracks)
{
    Tracker tracker(a, log);
    CView::SetPaintTracker(&tracker);
    PaintAll();
    // A paint of the whole tree reaches A as a pane of its parent, hence DrawPane. A redraw that
    // starts at A itself enters through DrawView. In both cases A's own Draw is bypassed.
    EXPECT_EQ(log.Count("TrackerDrawPane"), 1);
    EXPECT_EQ(log.Count("Draw", "A"), 0);
    log.Clear();
    a->RedrawView(true);
    EXPECT_EQ(log.Count("TrackerDrawView"), 1);
    EXPECT_EQ(log.Count("Draw", "A"), 0);
}

TEST_F(ViewPaintTest, ThrowingPaintLeavesTheUpdateLockAndKeepsThePaintedPartValid)
{
    struct Failing : RecordingPane {
        using RecordingPane::RecordingPane;
        void Draw(const CViewState&) override { throw std::runtime_error("draw"); }
    };
    new Failing(log, "F", *root, CRectL(150, 50, 190, 90), 0, 0, kID_NULL);
    root->InvalidateContext(all);
    // A value other than the default, so that the check at the end can tell a restored origin from
    // a reset one.
    root->SetOrigin(CPointL(7, 7));
    EXPECT_THROW(root->UpdateContext(all), std::runtime_error);
    // The area stays valid although one view failed inside it, so the failed paint is not put back
    // as pending.
    EXPECT_TRUE(Invalid().IsEmpty());
    // Another thread can take the lock: nothing kept it.
    auto entered = std::async(std::launch::async, [] {
        // The lock is tried from another thread, since one still held by this thread would keep
        // that thread waiting until the time limit below runs out.
        CContext::EnterUpdate();
        CContext::LeaveUpdate();
    });
    EXPECT_EQ(entered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The port's origin and clip are back as they were before the update.
    EXPECT_EQ(root->GetOrigin(), CPointL(7, 7));
}

TEST_F(ViewPaintTest, ErasersComeFromOwnColoursThenTheParentThenTheTheme)
{
    // Neither A nor the root has a colour yet, so the search ends at the theme's brush.
    EXPECT_TRUE(a->GetEraser(nullptr).Equals(CDrawTools::Get(true)->Brush_3DFace()));
    CPointL offset(99, 99);
    // The starting value (99, 99) shows that the call really writes the offset.
    a->GetEraser(&offset);
    EXPECT_EQ(offset, CPointL(-10, -10)); // the root's (0, 0) less the pane's place
    root->SetBackgroundColor(CBrush(CColor(0xAA0000), kDrawCopy), true);
    a->SetBackgroundColor(CBrush(CColor(0x00BB00), kDrawCopy), true);
    EXPECT_EQ(a->GetEraser(nullptr).GetForeground().Value(), 0x00BB00u);
    // The colour was stored for the enabled state. Disabled, A has none of its own and falls back
    // to the parent, but its stored colour remains, as the next checks show.
    a->Disable();
    EXPECT_EQ(a->GetEraser(nullptr).GetForeground().Value(), 0xAA0000u); // the parent's
    EXPECT_TRUE(a->IsBackgroundColorSet(true));
    EXPECT_FALSE(a->IsBackgroundColorSet(false));
}

TEST_F(ViewPaintTest, DefaultDrawErasesEachAreaWithItsViewsEraser)
{
    struct Opaque : CPane {
        using CPane::CPane;
        // Goes straight to the base drawing, which erases the area with the view's eraser and so
        // makes this pane opaque.
        void Draw(const CViewState& s) override { CView::Draw(s); }
    };
    TestContext window(CRectL(0, 0, 40, 30));
    window.Open();
    window.SetBackgroundColor(CBrush(CColor(0xFF0000), kDrawCopy), true);
    auto* inner = new Opaque(window, CRectL(10, 5, 30, 25), 0, 0, kID_NULL);
    inner->SetBackgroundColor(CBrush(CColor(0x0000FF), kDrawCopy), true);
    // A plain pane is transparent: its parent paints behind it, whatever its own colour.
    auto* glass = new CPane(window, CRectL(32, 0, 40, 8), 0, 0, kID_NULL);
    glass->SetBackgroundColor(CBrush(CColor(0x00FF00), kDrawCopy), true);
    window.InvalidateContext(Rect(0, 0, 40, 30));
    window.UpdateContext(Rect(0, 0, 40, 30));
    Native::GraphicsContext* surface = window.GetOSPort();
    ASSERT_NE(surface, nullptr);
    // Pixels read as alpha, red, green, blue. The inner pane covers x 10 to 29 and y 5 to 24, so
    // (29, 24) is its last point and (30, 25) is the window again. The point (35, 3) lies under
    // the transparent pane and shows the window's red.
    EXPECT_EQ(surface->PixelAt(2, 2), 0xFFFF0000u);
    EXPECT_EQ(surface->PixelAt(15, 10), 0xFF0000FFu);
    EXPECT_EQ(surface->PixelAt(29, 24), 0xFF0000FFu);
    EXPECT_EQ(surface->PixelAt(30, 25), 0xFFFF0000u);
    EXPECT_EQ(surface->PixelAt(39, 29), 0xFFFF0000u);
    EXPECT_EQ(surface->PixelAt(35, 3), 0xFFFF0000u);
}

TEST_F(ViewPaintTest, BufferedViewGetsItsWindowPortBackWhenItsDrawThrows)
{
    struct Buffered : RecordingPane {
        using RecordingPane::RecordingPane;
        bool BufferedDrawing() const override { return true; }
        void DrawContent(const CViewState& s) override
        {
            // The port has to be noted during the draw, because the view uses the image's port for
            // that time only.
            drawnInto = GetPort();
            if (fail)
                throw std::runtime_error("draw");
            RecordingPane::DrawContent(s);
        }
        CSystemPort* drawnInto = nullptr;
        bool fail = true;
    };
    test::SurfacePort image(256, 256);
    CRectL copied;
    int copies = 0;
    // The hooks are shared by the views, and these functions refer to locals of this test. They
    // must be cleared before the test returns.
    CView::DrawingHooks().displayImage = [&](const CRectL&) { return &image; };
    CView::DrawingHooks().copyImage = [&](CSystemPort&, CSystemPort& from, const CRectL& r) {
        EXPECT_EQ(&from, &image);
        copied = r;
        ++copies;
    };
    auto* v = new Buffered(log, "buffered", *root, CRectL(100, 10, 140, 50), 0, 0, kID_NULL);
    CSystemPort* window = static_cast<CSystemPort*>(root.get());
    // After the throw the view must have its window port back, and the half-drawn image must not
    // be copied to the window.
    EXPECT_THROW(v->RedrawView(true), std::runtime_error);
    EXPECT_EQ(v->drawnInto, &image);
    EXPECT_EQ(v->GetPort(), window);
    EXPECT_EQ(copies, 0);
    v->fail = false;
    v->RedrawView(true);
    EXPECT_EQ(v->GetPort(), window);
    EXPECT_EQ(copies, 1);
    // The copied rectangle has the pane's 40 x 40 size and starts at (0, 0), not at the pane's
    // place (100, 10) in the window.
    EXPECT_EQ(copied, CRectL(0, 0, 40, 40));
    CView::DrawingHooks().displayImage = nullptr;
    CView::DrawingHooks().copyImage = nullptr;
}

} // namespace
