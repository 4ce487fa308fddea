// Tool tips on the headless back end's virtual clock.
#include <gtest/gtest.h>

#include "framework/ui/ViewFixture.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/ToolTipWindow.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Two panes side by side, each with one tip, in a 200 by 100 context. Time passes only as RunFor
// turns the run loop, so delays can be tested to a hundredth of a second without real waiting.
class TipTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Makes every text 100 by 14, so window sizes don't depend on fonts. The measurer is
        // global, which is why TearDown removes it.
        Native::ToolTipWindow::SetMeasurer([](const std::string&, double) { return Native::Size{100, 14}; });
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
        left = new CPane(*root, CRectL(10, 10, 60, 60), 0, 0, kID_NULL);
        right = new CPane(*root, CRectL(70, 10, 120, 60), 0, 0, kID_NULL);
        left->AddTip("left", CTip::kTip);
        right->AddTip("right", CTip::kTip);
    }
    void TearDown() override
    {
        // Done while the panes still exist, since the current tip belongs to one of them.
        CTip::ClearCurrentTip();
        root.reset();
        Native::ToolTipWindow::SetMeasurer(nullptr);
        ViewTest::TearDown();
    }
    // One turn of the loop may end early, for instance when a timer fires, so it repeats until the
    // end time is reached. That time is fixed at the start, so the early returns don't add up to a
    // longer wait.
    void RunFor(double seconds)
    {
        const double end = Now() + seconds;
        while (Now() < end)
            Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, end);
    }
    bool Shows(const std::string& text) const
    {
        return Native::ToolTipWindow::Shown() && Native::ToolTipWindow::ShownText() == text;
    }
    CTip* TipOf(CView* v) { return v->FindTip(CTip::kTip, CTip::kTip); }

    std::unique_ptr<TestContext> root;
    CPane *left = nullptr, *right = nullptr;
};

TEST_F(TipTest, ShowsAfterOneSecondAndHidesFiveSecondsLater)
{
    CTip::SetCurrentTip(TipOf(left));
    EXPECT_TRUE(CTip::IsPending());
    RunFor(0.99);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    RunFor(0.02);
    ASSERT_TRUE(Shows("left"));
    EXPECT_TRUE(TipOf(left)->IsVisible());
    EXPECT_EQ(Native::ToolTipWindow::Shown()->Level(), Native::kStatusWindowLevel);
    EXPECT_TRUE(Native::ToolTipWindow::Shown()->IsFloatingHelper());
    RunFor(4.9);
    EXPECT_TRUE(Shows("left"));
    // The tip appeared at 1 s, so it is due to go at 6 s: the check before this ran at 5.91 s, the
    // next one runs at 6.11 s.
    RunFor(0.2);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    EXPECT_EQ(CTip::GetCurrentTip(), TipOf(left)); // hid by itself: stays current
    RunFor(3);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
}

TEST_F(TipTest, DelaysAreNormalised)
{
    struct Case {
        double show, hide;
        double shownAfter, hiddenAfter;
    };
    // A show delay of 0 shows at once, but a negative one becomes 1 s. A hide delay of -1 becomes
    // 5 s, and so does 0.3, which is shorter than its show delay of 0.5; 0.7 is kept and counts
    // from the showing.
    const Case cases[] = {{0, -1, 0, 5}, {-3, -1, 1, 5}, {0.5, 0.3, 0.5, 5}, {0.5, 0.7, 0.5, 0.7}};
    for (const Case& k : cases) {
        CTip::ClearCurrentTip();
        RunFor(2); // past the quick re-show
        CTip* tip = TipOf(left);
        tip->showDelay = k.show;
        tip->hideDelay = k.hide;
        CTip::SetCurrentTip(tip);
        if (k.shownAfter > 0) {
            RunFor(k.shownAfter - 0.01);
            EXPECT_FALSE(tip->IsVisible()) << k.show;
        }
        // Even with no delay the loop gets a brief turn before the tip is expected.
        RunFor(k.shownAfter > 0 ? 0.02 : 0.001);
        EXPECT_TRUE(tip->IsVisible()) << k.show;
        // For a hide delay of 0.7 the tip has been up for 0.01 s here; the checks then fall 0.68 s
        // and 0.73 s after it appeared, on either side of the limit.
        RunFor(k.hiddenAfter - 0.03);
        EXPECT_TRUE(tip->IsVisible()) << k.hide;
        RunFor(0.05);
        EXPECT_FALSE(tip->IsVisible()) << k.hide;
    }
}

TEST_F(TipTest, NeighbourWithinASecondShowsAtOnceLaterItWaitsAgain)
{
    CTip::SetCurrentTip(TipOf(left));
    RunFor(1.01);
    ASSERT_TRUE(Shows("left"));
    RunFor(0.5);
    CTip::SetCurrentTip(TipOf(right));
    EXPECT_TRUE(Shows("right"));
    CTip::ClearCurrentTip();
    // Clearing starts the one second of grace: 0.99 s later a tip still shows at once, while after
    // the 1.01 s further down it has to wait again.
    RunFor(0.99);
    CTip::SetCurrentTip(TipOf(left));
    EXPECT_TRUE(Shows("left"));
    CTip::ClearCurrentTip();
    RunFor(1.01);
    CTip::SetCurrentTip(TipOf(right));
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    EXPECT_TRUE(CTip::IsPending());
    TipOf(right)->quickReshow = false;
    RunFor(1.01);
    ASSERT_TRUE(Shows("right"));
    CTip::SetCurrentTip(TipOf(left)); // switched at once, but the right tip did not allow it
    EXPECT_TRUE(Shows("left"));
    // The flag counts for the tip being switched to: left appeared at once after right, but right,
    // with quickReshow off, must wait even though left was showing.
    CTip::SetCurrentTip(TipOf(right));
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
}

TEST_F(TipTest, WindowIsTwelveWiderAndTwoTallerThanItsTextBelowTheView)
{
    CTip::SetCurrentTip(TipOf(left));
    RunFor(1.01);
    const Native::Rect frame = CTip::GetFrame();
    EXPECT_EQ(frame.size.width, 112);
    EXPECT_EQ(frame.size.height, 16);
    // The window's content lies at (100, 200) on a 900-high screen, 100 high; the pane
    // spans x 110..160 and, y up, 240..290: the tip is centred below it.
    EXPECT_EQ(frame.origin.x, 135 - 56);
    // Origins are bottom left corners, so the tip's top edge at 240 touches the bottom of the pane
    // with no gap.
    EXPECT_EQ(frame.origin.y, 240 - 16);
    // Light yellow inside a frame of white 0.925, the text drawn dark over it.
    const Native::Window* w = Native::ToolTipWindow::Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PixelAt(0, 0), 0xFFECECECu);
    EXPECT_EQ(w->PixelAt(111, 15), 0xFFECECECu);
    EXPECT_EQ(w->PixelAt(3, 8), 0xFFFFF5C2u);
    // Counts pixels by their lowest byte. The fill has 0xC2 there and the frame 0xEC, both well
    // above 0x60, so only the drawn text can count.
    int dark = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 112; ++x)
            if ((w->PixelAt(x, y) & 0xFF) < 0x60)
                ++dark;
    EXPECT_GT(dark, 5);
    CTip::ClearCurrentTip();
    EXPECT_EQ(CTip::GetFrame().size.width, 0);
}

TEST_F(TipTest, PlacementsAndTheScreenEdge)
{
    const Native::Size text{100, 14};
    const Native::Rect screen{{0, 0}, {1440, 900}};
    const Native::Rect r{{500, 400}, {40, 20}};
    struct Case {
        int placement;
        double x, y;
    };
    // The window is 112 by 16 and the target's centre is (520, 410), so centring gives 520 - 56 =
    // 464 and 410 - 8 = 402. Left is 500 - 112 = 388 and below is 400 - 16 = 384. The unknown
    // placement 99 falls back to below.
    const Case cases[] = {
        {Native::ToolTipWindow::kAbsoluteCenter, 464, 402}, {Native::ToolTipWindow::kAbove, 464, 420},
        {Native::ToolTipWindow::kBelow, 464, 384},          {Native::ToolTipWindow::kLeft, 388, 402},
        {Native::ToolTipWindow::kRight, 540, 402},          {99, 464, 384},
    };
    for (const Case& k : cases) {
        const Native::Rect f = Native::ToolTipWindow::Place(text, r, k.placement, screen);
        EXPECT_EQ(f.origin.x, k.x) << k.placement;
        EXPECT_EQ(f.origin.y, k.y) << k.placement;
    }
    // Placed to the right of this target the tip would run from 1440 to 1552, wholly off the
    // screen, so it is pushed back.
    const Native::Rect edge{{1400, 400}, {40, 20}};
    const Native::Rect f = Native::ToolTipWindow::Place(text, edge, Native::ToolTipWindow::kRight, screen);
    EXPECT_EQ(f.origin.x + f.size.width, 1438); // ends 2 inside the screen
    const Native::Rect low = Native::ToolTipWindow::Place(text, Native::Rect{{-50, 5}, {10, 4}}, 0, screen);
    EXPECT_EQ(low.origin.x, 2);
    EXPECT_EQ(low.origin.y, 2);
    const Native::Rect free = Native::ToolTipWindow::Place(text, edge, Native::ToolTipWindow::kRight, Native::Rect());
    EXPECT_EQ(free.origin.x, 1440); // no screen: unclamped
}

TEST_F(TipTest, LongTextWrapsAt256Points)
{
    // Removes the fixture's fixed size so that real text measuring is tested.
    Native::ToolTipWindow::SetMeasurer(nullptr);
    const std::string shortText = "Zoom";
    const std::string longText(400, 'x');
    const Native::Size one = Native::ToolTipWindow::MeasureText(shortText, 256);
    // Each half is 400 letters without a space, so wrapping between words alone could not keep the
    // width within 256.
    const Native::Size many = Native::ToolTipWindow::MeasureText(longText + " " + longText, 256);
    EXPECT_GT(one.width, 0);
    EXPECT_LE(many.width, 256);
    EXPECT_GE(many.height, 2 * one.height);
}

TEST_F(TipTest, DisablingClearsTheCurrentTip)
{
    CTip::SetCurrentTip(TipOf(left));
    RunFor(1.01);
    ASSERT_TRUE(Shows("left"));
    CTip::DisableTips();
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    // While tips are disabled a new tip is refused outright, not kept for later.
    CTip::SetCurrentTip(TipOf(right));
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    // The switch is global, so it must be back on before the test ends.
    CTip::EnableTips();
    CTip::SetCurrentTip(TipOf(right));
    EXPECT_TRUE(Shows("right")); // within a second of the disabling
}

TEST_F(TipTest, DestroyingATipThatIsNotCurrentLeavesTheShownOneOpen)
{
    CTip::SetCurrentTip(TipOf(left));
    RunFor(1.01);
    ASSERT_TRUE(Shows("left"));
    TipOf(right)->Hide(); // not current: hides nothing of the shown tip
    EXPECT_TRUE(Shows("left"));
    right->DeleteAllTips();
    EXPECT_TRUE(Shows("left"));
    delete right; // the view's teardown as well
    EXPECT_TRUE(Shows("left"));
    // This time the tip is the current one, so deleting it closes the window and leaves no current
    // tip.
    left->DeleteAllTips();
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
}

TEST_F(TipTest, ClicksAndKeysCancelTheCurrentTip)
{
    constexpr unsigned int mous = 0x6D6F7573, keyb = 0x6B657962;
    CTip::SetCurrentTip(TipOf(left));
    RunFor(1.01);
    CTip::TipEvent(nullptr, keyb, 4); // a modifier change
    EXPECT_TRUE(Shows("left"));
    CTip::TipEvent(nullptr, mous, 1);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    EXPECT_EQ(CTip::GetCurrentTip(), TipOf(left)); // shown: it stays current
    CTip::SetCurrentTip(TipOf(right));
    // Either outcome will do: right may still profit from the quick re-show. Clearing and waiting
    // 1.5 s then rules that out, so the next tip is certain to be pending.
    ASSERT_TRUE(CTip::IsPending() || Shows("right"));
    CTip::ClearCurrentTip();
    RunFor(1.5);
    CTip::SetCurrentTip(TipOf(right));
    ASSERT_TRUE(CTip::IsPending());
    CTip::TipEvent(nullptr, keyb, 1);
    EXPECT_EQ(CTip::GetCurrentTip(), nullptr); // pending: forgotten
    // Twice the default show delay, which proves that the cancelled timer does not fire late.
    RunFor(2);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
}

TEST_F(TipTest, EmptyTextOrAreaShowsNothing)
{
    // A local pane 40 by 50, so its area is not empty. It is destroyed when the test returns,
    // before TearDown releases the root.
    CPane silent(*root, CRectL(150, 10, 190, 60), 0, 0, kID_NULL);
    silent.AddTip("", CTip::kTip);
    CTip::SetCurrentTip(TipOf(&silent));
    EXPECT_FALSE(CTip::IsPending());
    RunFor(2);
    EXPECT_EQ(Native::ToolTipWindow::Shown(), nullptr);
    // The current tip belongs to the local pane, so it is let go before that pane is destroyed.
    CTip::ClearCurrentTip();
}

} // namespace
