// Scale panes: the fit rule, changes of scale around an anchor, the scale queries
// and the conversions between base, local and normal coordinates.
#include <algorithm>
#include <cmath>

#include "ViewFixture.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CScalePane.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Counts the hook and the bounds changes, and keeps the anchor last asked for.
class CountingScalePane : public CScalePane {
public:
    using CScalePane::CScalePane;
    // Called at the end of a scale change even if nothing changed, so this counts requests and
    // boundsChanges counts real effects.
    void PostSetScale() override { ++posts; }
    // Notes the anchor and fractions after the pane has worked them out, then passes everything
    // on, so the pane behaves as it would without the counting.
    void SetViewBounds(const CRectL& b, const CPointL& anchor, double fx, double fy, double (*ease)(double),
                       bool redraw) override
    {
        ++boundsChanges;
        lastAnchor = anchor;
        lastFx = fx;
        lastFy = fy;
        CScalePane::SetViewBounds(b, anchor, fx, fy, ease, redraw);
    }
    int posts = 0;
    int boundsChanges = 0;
    CPointL lastAnchor;
    // Start at -1, which no test passes as a fraction, so a call that never came cannot look like
    // a match.
    double lastFx = -1, lastFy = -1;
};

class ScalePaneTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<RecordingContext>(log, "root", CRectL(0, 0, 800, 600));
        root->Open();
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // The view sits at the root's origin, at scale 1 and scrollable both ways unless told
    // otherwise. The pane becomes a child of the root, so tests don't delete it.
    CountingScalePane* Make(int viewWidth, int viewHeight, int width, int height,
                            CFlags<unsigned int> binding = kBind_Scrollable)
    {
        return new CountingScalePane(*root, CRectL(0, 0, viewWidth, viewHeight), 0, binding, width, height, kID_NULL);
    }
    // The base point under the view's centre.
    static CPointD CentreBase(const CScalePane& p)
    {
        const CRectL v = p.GetView();
        CPointD c(v.left + (v.right - v.left) * 0.5, v.top + (v.bottom - v.top) * 0.5);
        p.LocalToBase(c);
        return c;
    }
    std::unique_ptr<RecordingContext> root;
};

TEST_F(ScalePaneTest, FitPicksTheLimitingSide)
{
    // The cushion comes off both sides: 420 less twice 10 leaves 400. The base is then scaled to
    // the full height, and if that makes it wider than the room, the width sets the scale instead:
    // 400 / 1000 = 0.4.
    struct Case {
        int viewW, viewH, cushion, baseW, baseH;
        CPointD baseRes;
        double scale;
    } cases[] = {
        // W = H = 400; the base would be 800 wide at the height 400, so the width limits.
        {420, 420, 10, 1000, 500, {72, 72}, 0.4},
        // 1000 x 333 is 300.3 wide at the height 100, rounded 300: equal to W, so the height rule.
        {300, 100, 0, 1000, 333, {72, 72}, 100.0 / 333.0},
        // One unit less room across and the width limits.
        {299, 100, 0, 1000, 333, {72, 72}, 0.299},
        // Base units twice as fine across: 100 x 100 is 50 wide at the height 100.
        {200, 100, 0, 100, 100, {144, 72}, 1.0},
        {40, 100, 0, 100, 100, {144, 72}, 144.0 * 40 / (72.0 * 100)},
    };
    for (const Case& c : cases) {
        auto* p = new CountingScalePane(*root, CRectL(0, 0, c.viewW, c.viewH), 0, kBind_Scrollable, c.baseW, c.baseH,
                                        kID_NULL, CPointD(1, 1), c.baseRes, CPointD(72, 72));
        p->SetFitCushion(c.cushion);
        // The static rule is checked by itself first, so a wrong formula can be told from a pane
        // that applies it wrongly.
        EXPECT_DOUBLE_EQ(CScalePane::CalcFitScale(p->GetView(), p->GetBase(), c.baseRes, CPointD(72, 72), c.cushion),
                         c.scale);
        p->FitInViewOn();
        EXPECT_TRUE(p->IsFitInView());
        EXPECT_DOUBLE_EQ(p->GetScale().h, c.scale) << c.viewW << " x " << c.viewH;
        EXPECT_DOUBLE_EQ(p->GetScale().v, c.scale);
        const CPointD e = p->GetEffectiveScale();
        // Bounds follow the effective scale, which also takes in the resolutions. In the fourth
        // case the scale is 1, but across it is 72 / 144 = 0.5, so the bounds are 50 x 100.
        EXPECT_EQ(p->GetBounds(), CRectL(0, 0, int(std::lround(c.baseW * e.h)), int(std::lround(c.baseH * e.v))));
        delete p;
    }
}

TEST_F(ScalePaneTest, FittedPaneGetsItsWorkedBounds)
{
    CountingScalePane* p = Make(420, 420, 1000, 500);
    p->SetFitCushion(10);
    p->FitInViewOn();
    EXPECT_DOUBLE_EQ(p->GetScale().h, 0.4);
    EXPECT_EQ(p->GetBounds(), CRectL(0, 0, 400, 200));
    // Another scale is overridden while fitting, and fitting off keeps the given one.
    const CPointD two(2, 2);
    // The request for scale 2 arrives while fitting is on, so the fit is worked out again and
    // wins.
    p->SetScale(nullptr, &two, nullptr, nullptr, nullptr, 0.5, 0.5, nullptr);
    EXPECT_DOUBLE_EQ(p->GetScale().h, 0.4);
    p->FitInViewOff(two);
    EXPECT_FALSE(p->IsFitInView());
    EXPECT_EQ(p->GetBounds(), CRectL(0, 0, 2000, 1000));
}

TEST_F(ScalePaneTest, FitNeedsRoomAndABase)
{
    // The cases leave less than no room (15 - 20), exactly none (20 - 20), a base without width
    // and a base without height.
    struct Case {
        int viewW, viewH, cushion, baseW, baseH;
    } cases[] = {{15, 15, 10, 1000, 500}, {20, 100, 10, 1000, 500}, {200, 200, 0, 0, 500}, {200, 200, 0, 1000, 0}};
    for (const Case& c : cases) {
        CountingScalePane* p = Make(c.viewW, c.viewH, c.baseW, c.baseH);
        p->SetFitCushion(c.cushion);
        // Zero is the rule's way of saying that there is no fit. The pane must not take it as a
        // scale, so it stays at 1.
        EXPECT_EQ(CScalePane::CalcFitScale(p->GetView(), p->GetBase(), CPointD(72, 72), CPointD(72, 72), c.cushion), 0);
        p->FitInViewOn();
        EXPECT_EQ(p->GetScale(), CPointD(1, 1)) << c.viewW << " " << c.cushion << " " << c.baseW << " x " << c.baseH;
    }
}

TEST_F(ScalePaneTest, FittedPaneRefitsWhenResized)
{
    CountingScalePane* p = Make(420, 420, 1000, 500);
    p->SetFitCushion(10);
    p->FitInViewOn();
    // The rectangle holds changes to the edges: the right edge moves by 200, so the view is 620
    // wide and 600 remain inside the cushion. At the height 400 the base would be 800 wide, so the
    // width limits: 600 / 1000 = 0.6.
    p->ChangeEnclosureView(CRectL(0, 0, 200, 0));
    EXPECT_DOUBLE_EQ(p->GetScale().h, 0.6);
    EXPECT_EQ(p->GetBounds(), CRectL(0, 0, 600, 300));
}

TEST_F(ScalePaneTest, UnchangedValuesOnlyCallTheHook)
{
    CountingScalePane* p = Make(200, 100, 1000, 1000);
    // Scrolled away from the origin, so any needless new anchoring would move it and be noticed.
    p->SetScrollPosition(CPointL(30, 40));
    const CRectL bounds = p->GetBounds();
    const CRectL base(0, 0, 1000, 1000);
    const CPointD one(1, 1), res(72, 72), zero(0, -3);
    p->SetScale(&base, &one, &res, &res, nullptr, 0.5, 0.5, nullptr);
    // Components that are not positive are kept.
    p->SetScale(nullptr, &zero, &zero, &zero, nullptr, 0.5, 0.5, nullptr);
    // Both calls reach the hook, though neither changed a value.
    EXPECT_EQ(p->posts, 2);
    EXPECT_EQ(p->boundsChanges, 0);
    EXPECT_EQ(p->GetBounds(), bounds);
    EXPECT_EQ(p->GetScrollPosition(), CPointL(30, 40));
}

TEST_F(ScalePaneTest, TheBasePointUnderTheCentreStaysThere)
{
    for (double s : {2.0, 0.37, 1.5, 3.0, 0.8}) {
        CountingScalePane* p = Make(200, 100, 1000, 1000);
        p->SetScrollPosition(CPointL(300, 400));
        const CPointD before = CentreBase(*p);
        EXPECT_EQ(before, CPointD(400, 450));
        const CPointD scale(s, s);
        // No anchor is given, so the fractions 0, 0 are ignored and the centre, 0.5, is used. At
        // scale 2 the point (400, 450) lies at (800, 900), and the view has to scroll to (700,
        // 850) to keep it in the middle.
        p->SetScale(nullptr, &scale, nullptr, nullptr, nullptr, 0, 0, nullptr);
        EXPECT_EQ(p->posts, 1);
        EXPECT_DOUBLE_EQ(p->lastFx, 0.5);
        EXPECT_EQ(p->GetBounds(), CRectL(0, 0, int(std::lround(1000 * s)), int(std::lround(1000 * s))));
        // One unit of the view or of the base, whichever is larger.
        const double unit = std::max(1.0, 1.0 / s);
        const CPointD after = CentreBase(*p);
        EXPECT_NEAR(after.h, before.h, unit) << s;
        EXPECT_NEAR(after.v, before.v, unit) << s;
    }
}

TEST_F(ScalePaneTest, AnAnchorOutsideTheBaseIsPulledToItsEdge)
{
    // The anchor is held within the base's units 0 to 999 and cut to a whole unit before scaling:
    // 2000 becomes 999 and then 1998, and 250.9 becomes 250 and then 500.
    struct Case {
        CPointD anchor;
        CPointL mapped;
    } cases[] = {{{-50, 2000}, {0, 1998}}, {{1000, 1000}, {1998, 1998}}, {{250.9, 10.2}, {500, 20}}};
    for (const Case& c : cases) {
        CountingScalePane* p = Make(200, 100, 1000, 1000);
        const CPointD two(2, 2);
        p->SetScale(nullptr, &two, nullptr, nullptr, &c.anchor, 0.25, 0.75, nullptr);
        EXPECT_EQ(p->lastAnchor, c.mapped);
        // With an anchor given, the caller's fractions are used as they are.
        EXPECT_DOUBLE_EQ(p->lastFx, 0.25);
        EXPECT_DOUBLE_EQ(p->lastFy, 0.75);
    }
}

TEST_F(ScalePaneTest, FitOnceKeepsActualSizeWhenAsked)
{
    CountingScalePane* p = Make(300, 200, 100, 50);
    // The base of 100 x 50 already fits in 300 x 200, so actual size is kept. The pane is at scale
    // 1 already, and not even the hook is called.
    p->ScaleToFitInView(true);
    EXPECT_EQ(p->posts, 0);
    EXPECT_EQ(p->GetScale(), CPointD(1, 1));

    const CPointD half(0.5, 0.5);
    p->SetScale(nullptr, &half, nullptr, nullptr, nullptr, 0.5, 0.5, nullptr);
    p->ScaleToFitInView(true);
    EXPECT_EQ(p->GetScale(), CPointD(1, 1));

    p->ScaleToFitInView(false);
    // Without that wish the content is enlarged: at the height 200 it would be 400 wide, so the
    // width limits to 300 / 100 = 3.
    EXPECT_DOUBLE_EQ(p->GetScale().h, 3.0);
    // This is a single fit; the pane does not go on fitting.
    EXPECT_FALSE(p->IsFitInView());

    // Content larger than the view shrinks whatever is asked.
    CountingScalePane* big = Make(300, 200, 1000, 500);
    big->ScaleToFitInView(true);
    EXPECT_DOUBLE_EQ(big->GetScale().h, 0.3);
}

TEST_F(ScalePaneTest, ScaleQueries)
{
    auto* p = new CountingScalePane(*root, CRectL(0, 0, 200, 100), 0, kBind_Scrollable, 1000, 400, kID_NULL,
                                    CPointD(1, 1), CPointD(72, 72), CPointD(144, 144));
    // The local resolution is twice the base's, so 1000 base units take 2000 local ones at scale
    // 1, and 500 / 2000 = 0.25. Down it is 400 / 800 = 0.5.
    EXPECT_DOUBLE_EQ(p->XScaleOf(500), 0.25);
    EXPECT_DOUBLE_EQ(p->YScaleOf(400), 0.5);
    // For 400 the two axes give 0.2 and 0.5; the smaller and the larger of them are the answers.
    EXPECT_DOUBLE_EQ(p->MinScaleOf(400), 0.2);
    EXPECT_DOUBLE_EQ(p->MaxScaleOf(400), 0.5);
    // A size that is not positive, like the empty base further down, has no meaningful scale and
    // answers 1.
    EXPECT_EQ(p->XScaleOf(0), 1.0);
    EXPECT_EQ(p->YScaleOf(-5), 1.0);
    CountingScalePane* empty = Make(200, 100, 0, 0);
    EXPECT_EQ(empty->XScaleOf(100), 1.0);
    EXPECT_EQ(empty->YScaleOf(100), 1.0);
}

TEST_F(ScalePaneTest, StartsAtTheScaledSize)
{
    auto* p = new CountingScalePane(*root, CRectL(0, 0, 200, 100), 0, kBind_Scrollable, 101, 40, kID_NULL,
                                    CPointD(0.5, 2), CPointD(72, 72), CPointD(72, 72));
    EXPECT_EQ(p->GetBase(), CRectL(0, 0, 101, 40));
    // 101 * 0.5 = 50.5 is rounded up to 51. The constructor's scale counts from the start, without
    // a call to SetScale.
    EXPECT_EQ(p->GetBounds(), CRectL(0, 0, 51, 80));
    EXPECT_EQ(p->GetEffectiveScale(), CPointD(0.5, 2));
}

TEST_F(ScalePaneTest, AxisThatDoesNotScrollKeepsItsScale)
{
    // Scrolls across but not down, so the vertical half of the request below must be ignored.
    CountingScalePane* p = Make(200, 100, 1000, 100, kBind_XScrollable);
    const CPointD two(2, 2);
    const CRectL base(0, 0, 500, 999);
    p->SetScale(&base, &two, nullptr, nullptr, nullptr, 0.5, 0.5, nullptr);
    EXPECT_EQ(p->GetScale(), CPointD(2, 1));
    EXPECT_EQ(p->GetBase().right, 500);
    EXPECT_EQ(p->GetBounds().right, 1000);
    // Down the pane, base and bounds stay equally high, whatever height was asked for.
    EXPECT_EQ(p->GetBase().bottom - p->GetBase().top, p->GetBounds().bottom - p->GetBounds().top);
}

TEST_F(ScalePaneTest, Conversions)
{
    CountingScalePane* p = Make(420, 420, 1000, 500);
    p->SetFitCushion(10);
    p->FitInViewOn(); // scale 0.4, bounds (0, 0, 400, 200)
    CPointL pl(500, 250);
    p->BaseToLocal(pl);
    EXPECT_EQ(pl, CPointL(200, 100));
    CPointL back(201, 101);
    // 201 / 0.4 = 502.5, so the rounding function decides: floor gives 502 here, and rounding
    // gives 503 below.
    p->LocalToBase(back, &FloorF);
    EXPECT_EQ(back, CPointL(502, 252));
    CPointL rounded(201, 101);
    p->LocalToBase(rounded, &RoundF);
    EXPECT_EQ(rounded, CPointL(503, 253));
    CPointD pd(1, 1);
    p->BaseToLocal(pd);
    EXPECT_DOUBLE_EQ(pd.h, 0.4);
    CPointF pf(5, 5);
    p->LocalToBase(pf);
    EXPECT_FLOAT_EQ(pf.h, 12.5f);
    CRectD rd(0, 0, 10, 10);
    p->BaseToNormal(rd);
    EXPECT_DOUBLE_EQ(rd.right, 4.0);
    CRectL rl(0, 0, 400, 200);
    p->NormalToBase(rl);
    EXPECT_EQ(rl, CRectL(0, 0, 1000, 500));
    CRegion region(0, 0, 100, 50);
    p->BaseToLocal(region, &RoundF);
    EXPECT_TRUE(region.Equals(CRegion(0, 0, 40, 20)));

    CRectL base, fitted;
    // 10 to 20 is 25 to 50 in base units, and one more unit is taken on each side: 24 to 51.
    // Mapped back that is 9.6 to 20.4, which comes out as 9 to 20, so the fitted rectangle still
    // covers the one asked for.
    p->LocalFit(CRectL(10, 10, 20, 20), base, fitted);
    EXPECT_EQ(base, CRectL(24, 24, 51, 51));
    EXPECT_EQ(fitted, CRectL(9, 9, 20, 20));
    // A rectangle reaching past the pane is cut to the whole base.
    p->LocalFit(CRectL(-10, -10, 500, 300), base, fitted);
    EXPECT_EQ(base, CRectL(0, 0, 1000, 500));
}

TEST_F(ScalePaneTest, ZeroWidthBoundsMapToTheBaseLeftEdge)
{
    CountingScalePane* p = Make(200, 100, 100, 100);
    const CRectL base(50, 0, 150, 100);
    // 100 units at 0.001 are 0.1, which rounds to no width at all; down the scale stays 1.
    const CPointD tiny(0.001, 1);
    p->SetScale(&base, &tiny, nullptr, nullptr, nullptr, 0.5, 0.5, nullptr);
    ASSERT_EQ(p->GetBounds().right - p->GetBounds().left, 0);
    CPointL pt(5, 10);
    // Across there is no width to divide by, so any point maps to the base's left edge, 50. Down
    // the conversion works as usual.
    p->LocalToBase(pt);
    EXPECT_EQ(pt.h, 50);
    EXPECT_EQ(pt.v, 10);
}

TEST_F(ScalePaneTest, BuiltFromALayout)
{
    // In the second case scale sets both axes and scale_y then replaces the vertical one: 101 * 3
    // = 303 and 40 * 2 = 80. In the third the local resolution 144 over the base's 36 gives an
    // effective 4 down, though the scale itself is 1.
    struct Case {
        const char* params;
        CPointD scale, effective;
        CRectL bounds;
    } cases[] = {
        {"width: 420, height: 420, view_bounds_width: 1000, view_bounds_height: 500, fit_in_view: true, "
         "fit_in_view_cushion: 10",
         {0.4, 0.4},
         {0.4, 0.4},
         {0, 0, 400, 200}},
        {"width: 200, height: 100, view_bounds_width: 101, view_bounds_height: 40, scale: 3, scale_y: 2",
         {3, 2},
         {3, 2},
         {0, 0, 303, 80}},
        {"width: 200, height: 100, view_bounds_width: 100, view_bounds_height: 100, resolution: 36, "
         "local_resolution_y: 144",
         {1, 1},
         {1, 4},
         {0, 0, 100, 400}},
    };
    for (const Case& c : cases) {
        CExpressView ev;
        const std::string text = std::string("CScalePane(view_binding: kBind_Scrollable, ") + c.params + ");";
        // The test owns this pane and destroys it before the root. A pane of another type makes
        // the cast null, which the assertion below catches.
        std::unique_ptr<CScalePane> p(dynamic_cast<CScalePane*>(ev.MakePane(text.c_str(), *root)));
        ASSERT_TRUE(p) << c.params;
        EXPECT_EQ(p->GetScale(), c.scale) << c.params;
        EXPECT_EQ(p->GetEffectiveScale(), c.effective) << c.params;
        EXPECT_EQ(p->GetBounds(), c.bounds) << c.params;
    }
    CExpressView ev;
    std::unique_ptr<CView> plain(ev.MakePane("CScrollPane(width: 50, height: 40, view_bounds_width: 300);", *root));
    ASSERT_TRUE(dynamic_cast<CScrollPane*>(plain.get()));
    // The view takes width and height; the wider view bounds do not enlarge it.
    EXPECT_EQ(plain->GetView(), CRectL(0, 0, 50, 40));
}

} // namespace
