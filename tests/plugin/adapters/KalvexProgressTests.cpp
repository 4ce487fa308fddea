// The progress display of the core's root scopes: the bar it shows on, the whole
// percent that alone touches it, the child mapping, and OK and Cancel dimmed for long
// operations and undimmed when they end.
#include "CanvasFixture.h"
#include "framework/controls/drawn/CProgressBar.h"
#include "plugin/adapters/KalvexDialogServices.h"
#include "plugin/adapters/KalvexProgress.h"

namespace {

using namespace canvastest;
using Tavolin::KalvexProgressDisplay;
using Tavolin::PlatformProgress;

// A bar that counts what reaches it.
class CountingBar : public CProgressBar {
public:
    using CProgressBar::CProgressBar;
    // Each value is kept and then passed on to the real bar, so a test can count the calls and
    // still read the result through GetProgress.
    void DoSetProgress(double value, bool redraw) override
    {
        values.push_back(value);
        CProgressBar::DoSetProgress(value, redraw);
    }
    std::vector<double> values;
};

class ProgressTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // The bar becomes a child of root, and TearDown removes it through root's
        // DeleteAllChildren rather than a delete of its own.
        bar = new CountingBar(*root, CRectL(0, 0, 100, 10), 0, kBind_Fixed, kID_NULL, false);
        // The display gets its bar, its dimming and its clock through callbacks. They read the
        // fixture's members at the time of each call, so a test can change withBar or now after
        // the display has been built.
        display = std::make_unique<KalvexProgressDisplay>(
            [this] { return withBar ? bar : nullptr; }, [this](bool d) { dims.push_back(d); }, [this] { return now; });
        PlatformProgress::SetDisplay(display.get());
    }
    void TearDown() override
    {
        // The display is uninstalled before it is destroyed, so PlatformProgress does not keep a
        // dangling pointer, and both steps come before the bar goes.
        PlatformProgress::SetDisplay(nullptr);
        display.reset();
        root->DeleteAllChildren();
        CanvasTest::TearDown();
    }
    CountingBar* bar = nullptr;
    std::unique_ptr<KalvexProgressDisplay> display;
    bool withBar = true;
    std::vector<bool> dims;
    std::uint32_t now = 5000;
};

TEST_F(ProgressTest, OnlyAChangeOfTheWholePercentReachesTheBar)
{
    PlatformProgress root;
    root.SetProgress(0.101);
    // 0.101 has already put the bar at 10 percent. 0.105 and 0.109 are still 10 when cut to a
    // whole percent, and 0.11 is the first value to reach 11. The count is compared with this
    // starting point, so calls made earlier do not matter.
    const std::size_t before = bar->values.size();
    root.SetProgress(0.105);
    root.SetProgress(0.109);
    EXPECT_EQ(bar->values.size(), before);
    root.SetProgress(0.11);
    ASSERT_EQ(bar->values.size(), before + 1);
    EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.11);
}

TEST_F(ProgressTest, AChildMapsOntoItsStretchOfTheParent)
{
    PlatformProgress root;
    root.SetProgress(0.2);
    {
        // The child covers 0.5 of the parent from where the parent stands, here 0.2 to 0.7. Half
        // of the child is therefore 0.2 + 0.5 * 0.5 = 0.45, and its destructor takes the parent to
        // the end of the stretch at 0.7.
        PlatformProgress child(&root, 0.5);
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.2);
        child.SetProgress(0.5);
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.45);
        EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.45);
    }
    EXPECT_DOUBLE_EQ(root.GetProgress(), 0.7);
    EXPECT_DOUBLE_EQ(bar->GetProgress(), 0.7);
}

TEST_F(ProgressTest, LongOperationsDimOKAndCancelUntilTheyEnd)
{
    struct Case {
        std::uint32_t elapsed;
        // The limit itself does not dim: 1000 elapsed leaves the buttons alone and 1001 dims them.
        bool dims;
    } cases[] = {{0, false}, {999, false}, {1000, false}, {1001, true}, {60000, true}};
    for (const Case& c : cases) {
        dims.clear();
        now = 5000;
        {
            PlatformProgress root;
            // The clock moves between the scope's construction and its first SetProgress, so the
            // time has to be counted from the construction.
            now += c.elapsed;
            root.SetProgress(0.5);
            root.SetProgress(0.6);
        }
        // A long operation gives exactly one true, although SetProgress is called twice past the
        // limit, and one false when the scope ends. A short one gives neither call, so nothing is
        // undimmed that was not dimmed.
        const std::vector<bool> expected = c.dims ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(dims, expected) << c.elapsed;
    }
}

TEST_F(ProgressTest, WithoutABarNothingIsShownOrDimmed)
{
    withBar = false;
    {
        PlatformProgress root;
        // This is well past the limit at which a shown operation would dim the buttons.
        now += 5000;
        root.SetProgress(0.5);
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.5);
    }
    EXPECT_TRUE(bar->values.empty());
    EXPECT_TRUE(dims.empty());
}

TEST(DialogServices, OnlyTheFirstLivingSetInstallsAndNoneOutlivesItsSet)
{
    // The checks below need a start with nothing installed, so a set left over from another test
    // would stop this one here.
    ASSERT_EQ(Tavolin::PlatformCursors::Get(), nullptr);
    {
        auto first = std::make_unique<Tavolin::KalvexDialogServices>();
        EXPECT_TRUE(first->IsInstalled());
        Tavolin::PlatformCursors* installed = Tavolin::PlatformCursors::Get();
        EXPECT_NE(installed, nullptr);
        auto second = std::make_unique<Tavolin::KalvexDialogServices>();
        EXPECT_FALSE(second->IsInstalled());
        EXPECT_EQ(Tavolin::PlatformCursors::Get(), installed);
        // Without a running filter there is no bar: progress is only recorded.
        PlatformProgress root;
        root.SetProgress(0.5);
        EXPECT_DOUBLE_EQ(root.GetProgress(), 0.5);
        // The second set does not move up when the first one goes. It never installed itself, so
        // its own end must change nothing either.
        first.reset();
        EXPECT_EQ(Tavolin::PlatformCursors::Get(), nullptr);
        second.reset();
        EXPECT_EQ(Tavolin::PlatformCursors::Get(), nullptr);
    }
    Tavolin::KalvexDialogServices again;
    EXPECT_TRUE(again.IsInstalled());
}

} // namespace
