// Scrolling views: geometry, pinning, the pixel copy with its exposed strips, and
// the scrolls that bring a rectangle into sight.
#include <cstring>

#include "ViewFixture.h"
#include "framework/drawing/CBrush.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// A context that draws straight into its headless window's pixels, so that the
// window's pixel copy and the views' painting meet on one surface.
class PixelContext : public Recording<TestContext> {
public:
    // Builds a bitmap over the window's own pixel memory, not over a copy, and installs it as the
    // port. What the views draw and what a scroll copies therefore end up in the same pixels that
    // the tests read back.
    PixelContext(Log& log, const CRectL& frame) : Recording<TestContext>(log, "root", frame)
    {
        Native::Window* w = GetOSWindow();
        auto bitmap = Native::GraphicsContext::MakeBitmap(
            const_cast<std::uint8_t*>(w->Pixels()), w->BytesPerRow() * std::size_t(w->PixelHeight()), w->PixelWidth(),
            w->PixelHeight(), 8, 32, w->BytesPerRow(), Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst);
        // Turns the y axis so that y counts down from the top: a point at y goes to height - y, so
        // 10 in a window 100 high goes to 90. The shift must come before the flip. The other way
        // round, y would go to -(y + height) and miss the bitmap.
        bitmap->TranslateCTM(0, w->PixelHeight());
        bitmap->ScaleCTM(1, -1);
        bitmap->SetFlipped(true);
        SetOSPort(bitmap);
    }
};

// Paints every content column in a colour of its own and records what it paints.
class StripedPane : public Recording<CPane> {
public:
    using Recording<CPane>::Recording;
    void Draw(const CViewState& s) override
    {
        Recording<CPane>::Draw(s);
        // Content coordinates count from the bounds, which move with big coordinates.
        const CRectL r = s.GetDrawArea().GetBounds();
        const CRectL b = GetBounds();
        // Cells are one column wide and four rows high, and rows start on a multiple of four from
        // the top of the bounds. With the bounds at -20 and the area at -13, the distance 7 is cut
        // to 4 and painting starts at -16. A thin strip thus gets the same cells as a full paint,
        // which the pixel comparison depends on.
        for (int x = r.left; x < r.right; ++x)
            for (int y = b.top + ((r.top - b.top) & ~3); y < r.bottom; y += 4) {
                // The colour depends on the cell's place in the content: column 2 in the third row
                // of cells gives 2 * 37 + 2 * 11 = 96. Pixels copied to a wrong place therefore
                // show up as a difference. The mask keeps the value within 24 bits.
                const unsigned int c = (unsigned(x - b.left) * 37u + unsigned((y - b.top) >> 2) * 11u) & 0xFFFFFFu;
                GetPort()->FillRect(CRectL(x, y, x + 1, y + 4), CBrush(CColor(c), kDrawCopy));
            }
    }
    void PreScroll(int dx, int dy) override { pre.push_back(CPointL(dx, dy)); }
    // The test chooses the answer, as a true result makes the scroll update the view afterwards.
    bool PostScroll(int, int) override { return postAnswer; }
    void AfterScroll(int, int) override { ++after; }
    void SetScrollBars(const CPointL& d, const CPointL& p, const CPointL& m, const CPointL& page) override
    {
        // Keeps the latest call alone, in the order distance, position, maximum, page. An empty
        // list means that the scroll bars were not touched.
        bars = {d, p, m, page};
    }
    std::vector<CPointL> pre;
    std::vector<CPointL> bars;
    bool postAnswer = false;
    int after = 0;
};

// Gives the tests an open context that paints into readable pixels, a scrolling pane on demand,
// and two ways to look at the result: the pixels themselves and the list of logged draws.
class ViewScrollTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<PixelContext>(log, CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // A 100 x 50 pane at (20, 10) over content 300 x 200, scrolling both ways.
    StripedPane* MakePane(unsigned int options = 0)
    {
        // The largest position is (200, 150), the content size less the view size. The pane
        // becomes a child of the root, so a loop that makes several must delete the children
        // between rounds.
        return new StripedPane(log, "P", *root, CRectL(20, 10, 120, 60), options, kBind_Scrollable, 300, 200, kID_NULL);
    }
    void PaintAll()
    {
        const CRegion all(0, 0, 200, 100);
        root->InvalidateContext(all);
        root->UpdateContext(all);
    }
    // Reads the window row by row, so the pixel at (x, y) has the index y * width + x.
    std::vector<std::uint32_t> Pixels() const
    {
        const Native::Window* w = root->GetOSWindow();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < w->PixelHeight(); ++y)
            for (int x = 0; x < w->PixelWidth(); ++x)
                out.push_back(w->PixelAt(x, y));
        return out;
    }
    // Returns the draws of one view separately and in the order they happened, for tests where the
    // sequence or the number of draws matters and a joined area would hide it.
    std::vector<CRegion> DrawAreas(const std::string& view) const
    {
        std::vector<CRegion> out;
        for (const Call& c : log.calls)
            if (c.what == "Draw" && c.view == view)
                out.push_back(c.area);
        return out;
    }
    std::unique_ptr<PixelContext> root;
};

TEST_F(ViewScrollTest, PositionsArePinnedIntoTheScrollRange)
{
    // The range in x is 300 - 100 = 200. The content is as high as the view, so y has no room to
    // move.
    CPane pane(*root, CRectL(0, 0, 100, 50), 0, kBind_XScrollable, 300, 50, kID_NULL);
    EXPECT_EQ(pane.GetScrollXMax(), 200);
    EXPECT_EQ(pane.GetScrollXPage(), 100);
    // 250 is past the end and becomes 200, and below -30 becomes 0.
    pane.SetScrollPosition(CPointL(250, 0));
    EXPECT_EQ(pane.GetScrollPosition(), CPointL(200, 0));
    pane.SetScrollPosition(CPointL(-30, 0));
    EXPECT_EQ(pane.GetScrollXPos(), 0);
    CPointD d(250.5, -1.5);
    // Pinning works on fractions too: 250.5 goes to 200 and -1.5 to 0.
    pane.PinScrollPosition(d);
    EXPECT_EQ(d, CPointD(200, 0));
}

TEST_F(ViewScrollTest, DistancesUnderOneUnitDoNothing)
{
    StripedPane* p = MakePane();
    const CRectL before = p->GetView();
    log.Clear();
    // Both distances lose their fraction and become 0, the negative one as well, so the scroll
    // ends before any hook or scroll bar is reached.
    p->ScrollView(0.9, -0.9, true, false);
    EXPECT_TRUE(p->pre.empty());
    EXPECT_EQ(p->after, 0);
    EXPECT_TRUE(p->bars.empty());
    EXPECT_EQ(p->GetView(), before);
    EXPECT_EQ(log.Count("Draw"), 0);
}

TEST_F(ViewScrollTest, BigCoordinatesMoveTheBoundsInsteadOfTheView)
{
    for (bool big : {false, true}) {
        StripedPane* p = MakePane(big ? unsigned(kView_BigCoordinates) : 0u);
        // Copies taken before the scroll, against which the moved rectangles are compared.
        const CRectL view = p->GetView(), limit = p->GetLimit(), bounds = p->GetBounds();
        p->ScrollView(10, 0, false, false);
        // A scroll by 10 either moves the view rectangle by 10 or, with big coordinates, moves the
        // limit and bounds by -10 and leaves the view in place. The distance from limit to view
        // grows by 10 in both cases, so the position reads the same.
        if (big) {
            EXPECT_EQ(p->GetView(), view);
            EXPECT_EQ(p->GetLimit(), CRectL(limit.left - 10, limit.top, limit.right - 10, limit.bottom));
            EXPECT_EQ(p->GetBounds(), CRectL(bounds.left - 10, bounds.top, bounds.right - 10, bounds.bottom));
        } else {
            EXPECT_EQ(p->GetView(), CRectL(view.left + 10, view.top, view.right + 10, view.bottom));
            EXPECT_EQ(p->GetLimit(), limit);
        }
        EXPECT_EQ(p->GetScrollPosition(), CPointL(10, 0)) << big;
        root->DeleteAllChildren();
    }
}

TEST_F(ViewScrollTest, ScrolledPixelsMatchAFreshPaint)
{
    struct Case {
        double dx, dy;
        unsigned int options;
    };
    // The cases cover a diagonal copy, a negative direction, the painting in chunks, moving
    // bounds, a scroll as wide as the view that leaves no pixels to copy, and the scroll of the
    // entire view.
    const Case cases[] = {{7, 3, 0},
                          {-4, 9, 0},
                          {5, -5, kView_ChunkyScroll},
                          {12, 0, kView_BigCoordinates},
                          {100, 0, 0},
                          {3, 2, kView_EntireScroll}};
    for (const Case& k : cases) {
        StripedPane* p = MakePane(k.options);
        // Starting at (20, 20) leaves room for the negative distances, and 20 + 100 is still below
        // the maximum of 200. No case is pinned, so the final position is the plain sum.
        p->SetScrollPosition(CPointL(20, 20));
        PaintAll();
        p->ScrollView(k.dx, k.dy, true, false);
        // The pixels after the scroll are kept before the full repaint overwrites them. Any
        // difference between the two means that a copy landed in the wrong place or a strip was
        // left out.
        const std::vector<std::uint32_t> scrolled = Pixels();
        PaintAll();
        const std::vector<std::uint32_t> fresh = Pixels();
        int diff = 0, first = -1;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            if (fresh[i] != scrolled[i]) {
                ++diff;
                if (first < 0)
                    first = int(i);
            }
        // The window is 200 pixels wide, so the remainder gives the column of the first difference
        // and the quotient its row.
        EXPECT_EQ(diff, 0) << k.dx << ", " << k.dy << " first at " << first % 200 << ", " << first / 200;
        EXPECT_EQ(p->GetScrollPosition(), CPointL(20 + int(k.dx), 20 + int(k.dy)));
        root->DeleteAllChildren();
    }
}

TEST_F(ViewScrollTest, APixelCopyRepaintsOnlyTheUncoveredStripsAndCallsTheHooks)
{
    StripedPane* p = MakePane();
    p->SetScrollPosition(CPointL(20, 20));
    PaintAll();
    log.Clear();
    // The content moves 7 to the left and 3 up, which uncovers a strip 7 wide at the right edge
    // and one 3 high at the bottom. Those two must be all that is drawn.
    p->ScrollView(7, 3, true, false);
    // Port coordinates: the view sits at (20, 10)-(120, 60).
    EXPECT_TRUE(SameRegion(log.AreaOf("Draw", "P"), Union(Rect(113, 10, 120, 60), Rect(20, 57, 120, 60))));
    ASSERT_EQ(p->pre.size(), 1u);
    EXPECT_EQ(p->pre[0], CPointL(7, 3));
    EXPECT_EQ(p->after, 1);
    ASSERT_EQ(p->bars.size(), 4u);
    // Distance, then the new position 20 + 7 and 20 + 3, then the maximum 300 - 100 and 200 - 50,
    // then the page, which is the view's size.
    EXPECT_EQ(p->bars[0], CPointL(7, 3));
    EXPECT_EQ(p->bars[1], CPointL(27, 23));
    EXPECT_EQ(p->bars[2], CPointL(200, 150));
    EXPECT_EQ(p->bars[3], CPointL(100, 50));
}

TEST_F(ViewScrollTest, AScrollAsWideAsTheAreaRepaintsItAllAndDropsWhatWasPending)
{
    StripedPane* p = MakePane();
    PaintAll();
    root->InvalidateContext(Rect(30, 20, 40, 30));
    root->InvalidateContext(Rect(150, 80, 160, 90)); // outside the pane
    log.Clear();
    // The distance equals the view's width, so no old pixel stays in sight. One draw covers the
    // whole pane, and the pending part inside it must not be painted separately first.
    p->ScrollView(100, 0, false, false);
    ASSERT_EQ(DrawAreas("P").size(), 1u);
    EXPECT_TRUE(SameRegion(DrawAreas("P")[0], Rect(20, 10, 120, 60)));
    CRegion invalid;
    root->GetContextInvalid(invalid);
    // Just the pane's share of the pending area is dropped. The part outside still waits for its
    // own update.
    EXPECT_TRUE(SameRegion(invalid, Rect(150, 80, 160, 90)));
}

TEST_F(ViewScrollTest, InvalidPartsArePaintedBeforeTheCopy)
{
    StripedPane* p = MakePane();
    PaintAll();
    // These pixels count as out of date. If the copy ran first, it would carry them 5 columns away
    // from the area marked invalid, and they would stay wrong on screen.
    root->InvalidateContext(Rect(30, 20, 40, 30));
    log.Clear();
    p->ScrollView(5, 0, false, false);
    const std::vector<CRegion> areas = DrawAreas("P");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(SameRegion(areas[0], Rect(30, 20, 40, 30)));
    EXPECT_TRUE(SameRegion(areas[1], Rect(115, 10, 120, 60)));
}

TEST_F(ViewScrollTest, ChunkyScrollPaintsTheTopStripThenTheSideStripThenTheRest)
{
    StripedPane* p = MakePane(kView_ChunkyScroll);
    p->SetScrollPosition(CPointL(20, 20));
    PaintAll();
    log.Clear();
    p->ScrollView(5, -5, false, false);
    const std::vector<CRegion> areas = DrawAreas("P");
    ASSERT_EQ(areas.size(), 2u); // nothing is left over for the rest
    // The top strip takes the full width and 5 rows. The side strip then starts at y = 15, not 10,
    // so the corner they share is painted once.
    EXPECT_TRUE(SameRegion(areas[0], Rect(20, 10, 120, 15)));
    EXPECT_TRUE(SameRegion(areas[1], Rect(115, 15, 120, 60)));
}

TEST_F(ViewScrollTest, APostScrollAnswerUpdatesTheView)
{
    StripedPane* p = MakePane();
    PaintAll();
    p->postAnswer = true;
    root->InvalidateContext(Rect(0, 0, 200, 100));
    log.Clear();
    p->ScrollView(100, 0, false, false);
    CRegion invalid;
    root->GetContextInvalid(invalid);
    CRegion inPane;
    // The whole window was marked invalid, but the answer concerns the scrolled view, so the check
    // is limited to the pane's place.
    CRegion::IntersectF(invalid, Rect(20, 10, 120, 60), inPane);
    EXPECT_TRUE(inPane.IsEmpty());
}

TEST_F(ViewScrollTest, ScrollToRectCentresWhatFitsAndAlignsWhatDoesNot)
{
    struct Case {
        CRectL target;
        CPointL position;
    };
    // The view shows content x 100..200, y 50..100 (position (100, 50)).
    const Case cases[] = {
        {CRectL(90, 60, 110, 70), CPointL(50, 50)}, // half off the left, fits: centred on x = 100
        {CRectL(190, 60, 230, 70), CPointL(160, 50)}, // half off the right: centred on x = 210
        {CRectL(20, 60, 180, 70), CPointL(80, 50)}, // too wide, from the left: right edges meet
        {CRectL(150, 60, 260, 70), CPointL(150, 50)}, // too wide, from the right: left edges meet
        {CRectL(120, 40, 130, 60), CPointL(100, 25)}, // half off the top: centred on y = 50
        {CRectL(120, 60, 130, 70), CPointL(100, 50)}, // inside: nothing
        {CRectL(90, 40, 210, 110), CPointL(100, 50)}, // over both edges: nothing
    };
    for (const Case& k : cases) {
        StripedPane* p = MakePane();
        // Each case starts from the same position on a new pane, so no result depends on the one
        // before.
        p->SetScrollPosition(CPointL(100, 50));
        const CRectL v = p->GetView();
        ASSERT_EQ(v.right - v.left, 100);
        // The cases name content coordinates counted from the limit's corner.
        const CRectL l = p->GetLimit();
        p->ScrollToRect(
            CRectL(k.target.left + l.left, k.target.top + l.top, k.target.right + l.left, k.target.bottom + l.top),
            false, false);
        // The axes are decided separately. Targets at y 60 to 70 lie inside the shown 50 to 100
        // and leave y at 50, while the one half off the top leaves x at 100 and gives 50 - 25 = 25
        // for y.
        EXPECT_EQ(p->GetScrollPosition(), k.position) << k.target.left << ", " << k.target.top;
        root->DeleteAllChildren();
    }
}

TEST_F(ViewScrollTest, ScrollMinToLeavesPartlyVisibleRectanglesAndExposingForcesThem)
{
    struct Case {
        CRectL target;
        bool force;
        CPointL position;
    };
    // The view starts at x 100 to 200, y 50 to 100, and moves just far enough for an edge to meet.
    // A target ending at 220 gives 220 - 100 = 120, one ending at 250 gives 150, and one ending at
    // y = 130 gives 130 - 50 = 80.
    const Case cases[] = {
        {CRectL(180, 60, 220, 70), false, CPointL(100, 50)}, // half off the right: stays
        {CRectL(180, 60, 220, 70), true, CPointL(120, 50)}, // right edges meet
        {CRectL(230, 60, 250, 70), false, CPointL(150, 50)}, // wholly off the right
        {CRectL(40, 60, 60, 70), false, CPointL(40, 50)}, // wholly off the left
        {CRectL(90, 60, 110, 70), true, CPointL(90, 50)}, // left edges meet
        {CRectL(50, 60, 260, 70), true, CPointL(160, 50)}, // too wide: as far as it goes
        {CRectL(120, 120, 130, 130), false, CPointL(100, 80)},
    };
    for (const Case& k : cases) {
        StripedPane* p = MakePane();
        p->SetScrollPosition(CPointL(100, 50));
        const CRectL l = p->GetLimit();
        const CRectL r(k.target.left + l.left, k.target.top + l.top, k.target.right + l.left, k.target.bottom + l.top);
        // The plain call leaves a target alone once part of it is in sight. The exposing call also
        // brings in the cut-off part.
        if (k.force)
            p->ScrollMinToExpose(r, true, false, false);
        else
            p->ScrollMinTo(r, false, false);
        EXPECT_EQ(p->GetScrollPosition(), k.position) << k.target.left << (k.force ? " forced" : "");
        root->DeleteAllChildren();
    }
}

TEST_F(ViewScrollTest, AutoScrollLocationsLieOutsideTheViewRectangle)
{
    StripedPane* p = MakePane();
    const CRectL v = p->GetView();
    struct Case {
        double x, y;
        bool outside;
    };
    // The far edges belong to the outside, so a point exactly on the right or bottom edge counts.
    // On the left, half a unit past the edge is still inside and a whole unit is not.
    const Case cases[] = {
        {double(v.left), double(v.top), false},        {double(v.right), double(v.top + 1), true},
        {double(v.left + 1), double(v.bottom), true},  {v.left - 0.5, double(v.top + 1), false},
        {double(v.left - 1), double(v.top + 1), true}, {v.right - 0.5, v.bottom - 0.5, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(p->IsAutoScrollLocation(CPointD(k.x, k.y), nullptr), k.outside) << k.x;
}

TEST_F(ViewScrollTest, RevealingScrollsTheNearestEnclosureThatScrollsThatWay)
{
    // A pane inside a vertically scrolling pane, cut off at the bottom.
    CPane* outer = new CPane(*root, CRectL(0, 0, 100, 50), 0, kBind_YScrollable, 100, 300, kID_NULL);
    CPane* inner = new CPane(*outer, CRectL(10, 40, 60, 70), 0, 0, kID_NULL);
    inner->ScrollToRevealIfNecessary();
    // The inner pane ends at y = 70 and the outer one shows 50 rows, so it scrolls by 20.
    EXPECT_EQ(outer->GetScrollPosition(), CPointL(0, 20));
    // Now wholly in sight: nothing more.
    inner->ScrollToRevealIfNecessary();
    EXPECT_EQ(outer->GetScrollPosition(), CPointL(0, 20));
}

} // namespace
