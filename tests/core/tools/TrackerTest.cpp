/*
 * Checks how trackers are probed, begun, continued, ended and deleted, and how idle callbacks
 * follow the life of an idle tracker. A FactoryLayer installed in the view hands out the tracker a
 * test asks for, TrackerDriver turns mouse moves into calls on it, and FakeFrameworkView records
 * scrolling and idle timing. Trackers write to a journal or counter owned by the test, which
 * therefore has to outlive them. The last test builds its views in nested scopes, because the
 * order of their destruction is what it examines.
 */
#include "core/tools/CanvasViewBase.h"
#include "core/tools/IdleLayer.h"
#include "core/tools/IdleTracker.h"
#include "support/FakeFrameworkView.h"
#include "support/TrackerDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavolin::test {
namespace {

// Journals the calls of the tracker contract; ContinueTracking also runs the
// base's auto-scroll.
struct JournalTracker : Tracker {
    JournalTracker(LayeredView* view, std::vector<std::string>& journal) : Tracker(view), journal(journal) {}
    // The deletion is journaled too, so the tests can see when a tracker dies and not just that it
    // ended.
    ~JournalTracker() override { journal.push_back("delete"); }

    void BeginTracking(EKeyModifiers m, Point<double> const& p, bool probe) override
    {
        journal.push_back((probe ? "probe " : "begin ") + Text(m, p));
    }
    void ContinueTracking(EKeyModifiers m, Point<double> const& p) override
    {
        journal.push_back("continue " + Text(m, p));
        Tracker::ContinueTracking(m, p);
    }
    void EndTracking(EKeyModifiers m, Point<double> const& p) override { journal.push_back("end " + Text(m, p)); }

    // Gives the modifiers as a number and the point cut to whole units: shift at (710, 720)
    // becomes "4 710,720". Fractions are lost, so journaled tests should use whole coordinates.
    static std::string Text(EKeyModifiers m, Point<double> const& p)
    {
        return std::to_string(static_cast<int>(m)) + " " + std::to_string(static_cast<int>(p.x)) + ","
            + std::to_string(static_cast<int>(p.y));
    }

    std::vector<std::string>& journal;
};

struct CountingIdleTracker : IdleTracker {
    CountingIdleTracker(IdleLayer* layer, LayeredView* view, int& ticks) : IdleTracker(layer, view), ticks(ticks) {}
    void BeginTracking(EKeyModifiers, Point<double> const&, bool) override {}
    void EndTracking(EKeyModifiers, Point<double> const&) override {}
    // Only counts. The point is whether and when the layer passes a tick on, not what a tracker
    // does with it.
    bool ProcessIdleTime() override
    {
        ++ticks;
        return true;
    }
    int& ticks;
};

// Hands out whatever the test's factory makes.
struct FactoryLayer : IdleLayer {
    explicit FactoryLayer(LayeredView* view) : IdleLayer(kEditingLayer, true, view) {}
    // Without a factory there is no tracker, which is how a test gets a press that nothing
    // answers. Point and probe flag are ignored, so a probe receives the same kind of tracker as a
    // press.
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const&, bool) override { return make ? make() : nullptr; }
    std::function<std::unique_ptr<Tracker>()> make;
};

struct TrackerTest : ::testing::Test {
    TrackerTest()
    {
        fake.SetLayeredView(&view);
        auto owned = std::make_unique<FactoryLayer>(&view);
        // The view takes ownership of the layer; the raw pointer is kept to set the factory later.
        layer = owned.get();
        view.InstallLayer(std::move(owned));
        view.ResizeDataSize(Point<int>(2000, 2000), false);
        // The 500-unit pane centred on 850 starts at 850 - 250 = 600. The data area of 2000 leaves
        // room to scroll on every side.
        view.SetZoom(1, Point<double>(850, 850)); // view port {600, 600, 500, 500}
    }

    FakeFrameworkView fake{Point<int>(500, 500)};
    CanvasViewBase view{&fake};
    FactoryLayer* layer = nullptr;
    TrackerDriver driver{view, fake};
    // Declared last and so destroyed first: a journaling tracker still alive at that point would
    // write into a dead vector. Tests that journal a drag release it before they end.
    std::vector<std::string> journal;
};

TEST_F(TrackerTest, DriverKeepsTheTrackerContract)
{
    layer->make = [this] { return std::make_unique<JournalTracker>(&view, journal); };
    driver.Move(Point<double>(700, 700));
    ASSERT_TRUE(driver.Press(Point<double>(700, 700), kShiftKey));
    driver.Move(Point<double>(700, 700), kShiftKey); // unchanged: no call
    driver.Move(Point<double>(710, 720), kShiftKey);
    driver.Move(Point<double>(710, 720), kCommandKey); // only the modifiers changed
    // No modifiers are passed here, yet the journal expects "end 1": the release keeps the command
    // key of the last move. Nor is there a further "continue" for the new point.
    EXPECT_TRUE(driver.Release(Point<double>(730, 740)));
    driver.Move(Point<double>(731, 740));
    // A move without a button makes a tracker, probes it and deletes it at once. A press begins
    // one and continues it at the same point before any movement.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"probe 0 700,700", "delete", "begin 4 700,700", "continue 4 700,700",
                                        "continue 4 710,720", "continue 1 710,720", "end 1 730,740", "delete",
                                        "probe 0 731,740", "delete"}));
}

TEST_F(TrackerTest, PressWithoutATrackerLeavesNothingToRelease)
{
    EXPECT_FALSE(driver.Press(Point<double>(700, 700)));
    EXPECT_EQ(driver.Current(), nullptr);
    EXPECT_FALSE(driver.Release(Point<double>(700, 700)));
}

TEST_F(TrackerTest, DragOutsideTheViewPortScrollsAndReportsTheMousePoint)
{
    layer->make = [this] { return std::make_unique<JournalTracker>(&view, journal); };
    driver.Press(Point<double>(800, 800));
    driver.Move(Point<double>(1000, 900));
    EXPECT_EQ(fake.ViewPortDataPos(), Point<double>(600, 600));
    EXPECT_TRUE(fake.autoScrolls.empty());

    // 3 units right of the view port's right edge (1100): the 10-unit square
    // around the mouse overshoots by 8.
    driver.Move(Point<double>(1103, 900));
    // The square spans x 1098 to 1108, so the port moves from 600 to 608. The mouse, still at the
    // same spot of the pane, is then over 1103 + 8 = 1111, which is the point reported. Vertically
    // the square stays inside, so y does not change.
    EXPECT_EQ(fake.ViewPortDataPos(), Point<double>(608, 600));
    EXPECT_EQ(fake.autoScrolls, std::vector<Point<double>>{Point<double>(1111, 900)});
    driver.Release(Point<double>(1103, 900));
}

TEST_F(TrackerTest, IdleCallbacksRunExactlyWhileAnIdleTrackerLives)
{
    int ticks = 0;
    layer->make = [&] { return std::make_unique<CountingIdleTracker>(layer, &view, ticks); };
    fake.TickIdle();
    view.ProcessIdleTime(); // no idle tracker: nothing to do
    EXPECT_EQ(ticks, 0);

    driver.Press(Point<double>(700, 700));
    EXPECT_TRUE(fake.IdleRunning());
    EXPECT_EQ(fake.IdleInterval(), 100);
    fake.TickIdle();
    fake.TickIdle();
    EXPECT_EQ(ticks, 2);
    driver.Release(Point<double>(700, 700));
    EXPECT_FALSE(fake.IdleRunning());
    fake.TickIdle();
    EXPECT_EQ(ticks, 2);
}

TEST_F(TrackerTest, DestroyingAnyIdleTrackerStopsTheCallbacks)
{
    int ticksA = 0;
    int ticksB = 0;
    // Both trackers register with the same layer and the later one replaces the earlier.
    // Destroying a, though no longer the registered one, still stops the timer and clears the
    // layer, so b lives on without ticks.
    auto a = std::make_unique<CountingIdleTracker>(layer, &view, ticksA);
    auto b = std::make_unique<CountingIdleTracker>(layer, &view, ticksB);
    EXPECT_EQ(layer->GetIdleTracker(), b.get());
    a.reset();
    EXPECT_FALSE(fake.IdleRunning());
    EXPECT_EQ(layer->GetIdleTracker(), nullptr);
    view.ProcessIdleTime();
    EXPECT_EQ(ticksB, 0);
}

TEST_F(TrackerTest, IdleLayerIgnoresAnEnableWithoutTracker)
{
    // Enabling needs a tracker to call; with null the timer is not even started, as the zero start
    // count shows.
    layer->EnableIdler(true, nullptr);
    EXPECT_FALSE(fake.IdleRunning());
    EXPECT_EQ(fake.IdleStarts(), 0);
    int ticks = 0;
    // The base constructor rejects a null layer, so no idle tracker can exist without a layer to
    // register with.
    EXPECT_THROW(CountingIdleTracker(nullptr, &view, ticks), std::invalid_argument);
}

} // namespace
} // namespace Tavolin::test

namespace Tavolin::test {
namespace {

TEST(TrackerLifetime, ADragUnderWayEndsWithEitherView)
{
    // Declared outside both scopes, since the trackers refer to it until they are destroyed.
    int ticks = 0;
    // The layered view goes first: its idle tracker dies while its layer lives.
    {
        FakeFrameworkView fake(Point<int>(100, 100));
        {
            CanvasViewBase view(&fake);
            fake.SetLayeredView(&view);
            auto layer = std::make_unique<FactoryLayer>(&view);
            FactoryLayer* raw = layer.get();
            raw->make = [&] { return std::make_unique<CountingIdleTracker>(raw, &view, ticks); };
            view.InstallLayer(std::move(layer));
            view.ResizeDataSize(Point<int>(50, 50), false);
            view.SetZoom(1, Point<double>(25, 25));
            TrackerDriver driver(view, fake);
            driver.Press(Point<double>(10, 10));
            // Makes sure a drag is really under way; otherwise the checks after the scope would
            // pass without proving anything.
            ASSERT_TRUE(fake.IdleRunning());
        }
        // The view is gone but the fake is not: it must have dropped the tracker, its timer and
        // its pointer to the view.
        EXPECT_FALSE(fake.IdleRunning());
        EXPECT_EQ(fake.GetCurrentTracker(), nullptr);
        EXPECT_EQ(fake.GetLayeredView(), nullptr);
    }
    // The platform view goes first: the tracker dies without calling into it.
    CanvasViewBase view(nullptr);
    auto layer = std::make_unique<FactoryLayer>(&view);
    FactoryLayer* raw = layer.get();
    view.InstallLayer(std::move(layer));
    {
        auto fake = std::make_unique<FakeFrameworkView>(Point<int>(100, 100));
        // The view was made without a platform view and gets one only here, in a scope that ends
        // before the view does.
        view.SetFrameworkView(fake.get());
        fake->SetLayeredView(&view);
        view.ResizeDataSize(Point<int>(50, 50), false);
        view.SetZoom(1, Point<double>(25, 25));
        // Handed over directly instead of through a driver, so the fake owns the tracker and
        // destroys it at the end of this scope.
        fake->SetCurrentTracker(std::make_unique<CountingIdleTracker>(raw, &view, ticks));
    }
    // Both pointers to the destroyed objects must have been cleared, in the view and in the layer
    // that outlives them.
    EXPECT_EQ(view.GetFrameworkView(), nullptr);
    EXPECT_EQ(raw->GetIdleTracker(), nullptr);
}

} // namespace
} // namespace Tavolin::test
