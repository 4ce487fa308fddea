// Scroll panes: wheel and gesture steps, the increments, the report of each scroll
// up the messenger chain, and the theme eraser.
#include "ViewFixture.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CScrollPane.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// The position and time are fixed, so only the modifier flags tell one call from another;
// CKeyboardMod::kPageScroll turns line steps into page steps in the cases below.
CMouseState Mouse(unsigned int mods = 0)
{
    return CMouseState(CPointD(10, 10), CKeyboardMod(mods), CSystemTime(0));
}

// A pane that keeps the scroll notices reaching it from below.
class NoticePane : public Recording<CPane> {
public:
    using Recording<CPane>::Recording;
    // Answers true for scroll messages and false for anything else. Each message adds one sender,
    // one id and four points, so the points of message n start at index 4n; tests that count must
    // allow for scrolls made during their own preparation.
    bool HandleOther(const CMessage& m) override
    {
        if (auto* s = dynamic_cast<const CScrollMessage*>(&m)) {
            senders.push_back(s->GetSender());
            ids.push_back(s->ID());
            for (int i = 0; i < 4; ++i)
                points.push_back(s->GetPoint(i));
            return true;
        }
        return false;
    }
    std::vector<CMessenger*> senders;
    std::vector<CObjID> ids;
    std::vector<CPointL> points;
};

class ScrollPaneTest : public ViewTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first because root writes to its log. Tests delete neither the
        // holder nor the panes placed on it; TearDown resets root before the base fixture goes
        // down.
        ViewTest::SetUp();
        root = std::make_unique<RecordingContext>(log, "root", CRectL(0, 0, 300, 200));
        root->Open();
        holder = new NoticePane(log, "holder", *root, CRectL(0, 0, 300, 200), 0, kBind_Fixed, kID_NULL);
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // A 100 x 50 view over content 400 x 300.
    CScrollPane* MakePane(int width = 100, int height = 50, int contentWidth = 400, int contentHeight = 300)
    {
        // With the default sizes the scroll range is content less view, 400 - 100 by 300 - 50,
        // which is the maximum of (300, 250) that later tests rely on.
        return new CScrollPane(*holder, CRectL(0, 0, width, height), 0, kBind_Scrollable, contentWidth, contentHeight,
                               CObjID("Test/ScrollPane"));
    }
    std::unique_ptr<RecordingContext> root;
    NoticePane* holder = nullptr;
};

TEST_F(ScrollPaneTest, IncrementsAreSixteenAndThePageNeverBelowSixteen)
{
    struct Case {
        int width, height;
        // A page is the view less one line of 16, but at least 16. 100 x 50 gives 84 and 34; 20 -
        // 16 would be 4, so it is raised to 16; 33 - 16 gives 17, just above the floor.
        CPointL page;
    } cases[] = {{100, 50, {84, 34}}, {20, 20, {16, 16}}, {32, 33, {16, 17}}, {10, 200, {16, 184}}};
    for (const Case& c : cases) {
        CScrollPane* p = MakePane(c.width, c.height);
        // Neither starting value equals an expected result, so the checks pass only if the call
        // overwrites both points.
        CPointL line(1, 1), page(10, 10);
        p->GetScrollIncrements(line, page);
        EXPECT_EQ(line, CPointL(16, 16));
        EXPECT_EQ(page, c.page) << c.width << " x " << c.height;
    }
}

TEST_F(ScrollPaneTest, WheelScrollsLinesOrPagesTimesItsDelta)
{
    struct Case {
        unsigned int mods;
        EScrollWheelAxis axis;
        int delta;
        // The end is the start plus delta times the step on the chosen axis: 100 - 2 * 16 = 68 for
        // lines, 0 + 2 * 34 = 68 for pages. Ten pages would reach 340, past the maximum of 250.
        CPointL start, end;
    } cases[] = {
        {0, kWheelAxis_Vertical, 1, {0, 0}, {0, 16}},
        {0, kWheelAxis_Vertical, 3, {0, 0}, {0, 48}},
        {0, kWheelAxis_Vertical, -2, {0, 100}, {0, 68}},
        {0, kWheelAxis_Horizontal, 2, {10, 10}, {42, 10}},
        {0, kWheelAxis_Both, 1, {0, 0}, {16, 16}},
        {CKeyboardMod::kPageScroll, kWheelAxis_Vertical, 2, {0, 0}, {0, 68}},
        {CKeyboardMod::kPageScroll, kWheelAxis_Both, 1, {0, 0}, {84, 34}},
        // Pinned at the maximum (300, 250).
        {CKeyboardMod::kPageScroll, kWheelAxis_Vertical, 10, {0, 0}, {0, 250}},
    };
    for (const Case& c : cases) {
        CScrollPane* p = MakePane();
        p->SetScrollPosition(c.start);
        EXPECT_TRUE(p->HandleMouseWheel(Mouse(c.mods), c.axis, c.delta));
        EXPECT_EQ(p->GetScrollPosition(), c.end) << int(c.axis) << " " << c.delta;
    }
}

TEST_F(ScrollPaneTest, PaneAsLargeAsItsContentPassesTheWheelToItsParent)
{
    // The content equals the pane's size, so there is no room on either axis. Calling the handler
    // directly just declines; ReceiveMouseWheel goes on to the parent, which is why the parent
    // counts one wheel after two calls.
    auto* parent = new Recording<CPane>(log, "parent", *root, CRectL(0, 0, 200, 100), 0, kBind_Fixed, kID_NULL);
    parent->takesWheel = true;
    auto* p = new CScrollPane(*parent, CRectL(0, 0, 100, 50), 0, kBind_Scrollable, 100, 50, kID_NULL);
    EXPECT_FALSE(p->HandleMouseWheel(Mouse(), kWheelAxis_Vertical, 1));
    EXPECT_TRUE(p->ReceiveMouseWheel(Mouse(), kWheelAxis_Vertical, 1));
    EXPECT_EQ(log.Count("Wheel", "parent"), 1);

    // One axis with room is enough to scroll.
    auto* wide = new CScrollPane(*parent, CRectL(0, 0, 100, 50), 0, kBind_Scrollable, 100, 80, kID_NULL);
    // The content is 30 taller than the view, so a line of 16 fits. The parent's count staying at
    // 1 shows that the wheel stopped at this pane.
    EXPECT_TRUE(wide->ReceiveMouseWheel(Mouse(), kWheelAxis_Vertical, 1));
    EXPECT_EQ(wide->GetScrollPosition(), CPointL(0, 16));
    EXPECT_EQ(log.Count("Wheel", "parent"), 1);
}

TEST_F(ScrollPaneTest, DisabledPaneDeclinesWheelAndGesture)
{
    CScrollPane* p = MakePane();
    p->Disable();
    EXPECT_FALSE(p->HandleMouseWheel(Mouse(), kWheelAxis_Vertical, 1));
    EXPECT_FALSE(p->HandleMouseScroll(Mouse(), CPointL(0, 1)));
    EXPECT_EQ(p->GetScrollPosition(), CPointL(0, 0));
}

TEST_F(ScrollPaneTest, GesturesMoveTheContentWithTheFingers)
{
    struct Case {
        unsigned int mods;
        // The sign is opposite to the wheel's: the end is the start minus d times the step. A d.v
        // of 1 takes 50 to 34, and a d.v of -1 with the page modifier takes 50 to 50 + 34 = 84.
        CPointL d, start, end;
    } cases[] = {
        {0, {0, 0}, {50, 50}, {50, 50}},  {0, {0, 1}, {50, 50}, {50, 34}},
        {0, {0, -2}, {50, 50}, {50, 82}}, {0, {1, 0}, {50, 50}, {34, 50}},
        {0, {-1, 1}, {50, 50}, {66, 34}}, {CKeyboardMod::kPageScroll, {0, -1}, {50, 50}, {50, 84}},
    };
    for (const Case& c : cases) {
        CScrollPane* p = MakePane();
        p->SetScrollPosition(c.start);
        EXPECT_TRUE(p->HandleMouseScroll(Mouse(c.mods), c.d));
        EXPECT_EQ(p->GetScrollPosition(), c.end) << c.d.h << ", " << c.d.v;
    }
}

TEST_F(ScrollPaneTest, GestureOfNothingIsConsumedWithoutAScroll)
{
    CScrollPane* p = MakePane();
    p->SetScrollPosition(CPointL(20, 20));
    // Drops whatever the preparing scroll reported, so the empty check below covers the gesture
    // alone.
    holder->points.clear();
    EXPECT_TRUE(p->ReceiveMouseScroll(Mouse(), CPointL(0, 0)));
    EXPECT_EQ(p->GetScrollPosition(), CPointL(20, 20));
    EXPECT_TRUE(holder->points.empty());
}

TEST_F(ScrollPaneTest, EachScrollSendsItsFourPointsUpTheChain)
{
    CScrollPane* p = MakePane();
    p->HandleMouseWheel(Mouse(), kWheelAxis_Vertical, 2);
    // An ASSERT, since the lines below index the first element and must not run on an empty
    // vector.
    ASSERT_EQ(holder->senders.size(), 1u);
    EXPECT_EQ(holder->senders[0], p);
    EXPECT_EQ(holder->ids[0], CObjID("Test/ScrollPane"));
    // Delta, position, maximum and page.
    const std::vector<CPointL> expected = {{0, 32}, {0, 32}, {300, 250}, {100, 50}};
    EXPECT_EQ(holder->points, expected);

    // A scroll made without setting the bars sends nothing.
    p->ScrollTo(CPointL(0, 0), false, false);
    // The pane stood at (0, 32), so the move to the origin was a real one; the unchanged count is
    // not the result of a scroll of nothing.
    EXPECT_EQ(holder->senders.size(), 1u);
}

TEST_F(ScrollPaneTest, HomeIsTheOriginAndEndTheMaximum)
{
    CScrollPane* p = MakePane();
    CPointL home(5, 5), end(0, 0);
    p->GetScrollHome(home);
    p->GetScrollEnd(end);
    EXPECT_EQ(home, CPointL(0, 0));
    EXPECT_EQ(end, CPointL(300, 250));
}

TEST_F(ScrollPaneTest, ErasesWithTheThemeContentBrushWhateverItsBackground)
{
    CScrollPane* p = MakePane();
    // A red background is set so that an eraser taken from the pane's own brush would fail the
    // comparison. The offset starts at (3, 3) to show that GetEraser resets it.
    p->SetBackgroundColor(CBrush(CColor(0xFF0000u), kDrawCopy), true);
    CPointL offset(3, 3);
    EXPECT_TRUE(p->GetEraser(&offset).Equals(CDrawTools::Get()->Brush_3DContent()));
    EXPECT_EQ(offset, CPointL(0, 0));
}

} // namespace
