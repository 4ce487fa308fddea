/*
 * Tests the canvas view as the hub between a framework view and a stack of layers. The fake
 * framework view supplies the pane and records invalidations, validations, drawers and resize
 * reports, while journal layers note the order in which they are asked. Tests give the view a data
 * size first and then a zoom, because conversions and dispatch do nothing until the first zoom.
 * Some check the geometry that follows from pane size, data size and zoom; others check how
 * drawing and events travel through the layers.
 */
#include "core/tools/CanvasViewBase.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/Layer.h"
#include "core/tools/Tracker.h"
#include "support/FakeFrameworkView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavolin::test {
namespace {

// A layer that writes what it was asked into a shared journal and answers as told.
struct JournalLayer : Layer {
    JournalLayer(std::vector<std::string>& journal, std::string name, LayerType type, bool takes = false)
        : Layer(type, true), journal(journal), name(std::move(name)), takes(takes)
    {}

    void DoImageRect(Rect<double> const&, PlatformDrawer&) const override
    {
        // Written before the throw, so a failing draw still shows up in the journal.
        journal.push_back(name + ":draw");
        if (throwOnDraw)
            throw std::runtime_error("layer failed");
    }
    bool DoDoubleClickAction(EKeyModifiers, Point<double> const&) override
    {
        journal.push_back(name + ":click2");
        return takes;
    }
    std::unique_ptr<Tracker> DoAcquireTracker(Point<double> const&, bool) override
    {
        // Returning null means no layer here claims the tracker, whatever takes says, so the view
        // goes on to ask the next one.
        journal.push_back(name + ":tracker");
        return nullptr;
    }
    bool DoProcessKeyEvent(KeyEvent const&) override
    {
        journal.push_back(name + ":key");
        return takes;
    }
    void DoProcessIdleTime() override { journal.push_back(name + ":idle"); }

    // Held by reference so that all layers write into one sequence; the vector has to exist
    // whenever a layer is called.
    std::vector<std::string>& journal;
    std::string name;
    bool takes;
    bool throwOnDraw = false;
};

struct LayeredViewTest : ::testing::Test {
    // The view gets the fake's address when it is built and the fake learns of the view only here,
    // once both exist.
    LayeredViewTest() { fake.SetLayeredView(&view); }

    JournalLayer* Install(std::string const& name, Layer::LayerType type, bool takes = false)
    {
        auto layer = std::make_unique<JournalLayer>(journal, name, type, takes);
        // Fetched before the move empties the unique_ptr. The view owns the layer from then on, so
        // the returned pointer must not be used once the view has given the layer up.
        JournalLayer* raw = layer.get();
        view.InstallLayer(std::move(layer));
        return raw;
    }

    // Members are destroyed in reverse order, so the view goes before the fake it points to. The
    // journal goes before the view and its layers, so a layer must not write to it from its
    // destructor.
    FakeFrameworkView fake{Point<int>(500, 500)};
    CanvasViewBase view{&fake};
    std::vector<std::string> journal;
};

TEST_F(LayeredViewTest, ZoomLadderStepsBetweenTheLimits)
{
    struct Case {
        double start;
        double afterInc;
        double afterDec;
    };
    // A zoom off the ladder moves to its neighbour on either side: 0.07 lies between 1/16 (0.0625)
    // and 1/8, so it goes up to 1/8 and down to 1/16. At 16 and at 1/16 the step beyond the limit
    // leaves the zoom as it is.
    Case const cases[] = {
        {2.0 / 3.0, 1.0, 0.5}, {0.07, 1.0 / 8.0, 1.0 / 16.0},
        {16.0, 16.0, 12.0},    {1.0 / 16.0, 1.0 / 8.0, 1.0 / 16.0},
        {1.0, 2.0, 2.0 / 3.0}, {12.0, 16.0, 10.0},
    };
    view.ResizeDataSize(Point<int>(1000, 1000), false);
    for (Case const& c : cases) {
        view.SetZoom(c.start, Point<double>(500, 500));
        view.IncZoom(Point<double>(500, 500));
        EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, c.afterInc) << "from " << c.start;
        // IncZoom has moved the zoom, so the start value is set again before the step down is
        // measured.
        view.SetZoom(c.start, Point<double>(500, 500));
        view.DecZoom(Point<double>(500, 500));
        EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, c.afterDec) << "from " << c.start;
        EXPECT_DOUBLE_EQ(view.GetZoomFactor().y, view.GetZoomFactor().x);
    }
}

TEST_F(LayeredViewTest, ZoomingInFromTheMinimumWalksTheVisibleLadder)
{
    double const ladder[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 2, 3, 4, 6, 8, 10, 12, 16};
    view.ResizeDataSize(Point<int>(1000, 1000), false);
    // 0.01 is below the minimum and is raised to 1/16, the first rung, so the loop starts on the
    // ladder.
    view.SetZoom(0.01, Point<double>(500, 500));
    for (double step : ladder) {
        EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, step);
        view.IncZoom();
    }
    // The last pass of the loop calls IncZoom at 16 already, which must change nothing.
    EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, 16.0);
}

TEST_F(LayeredViewTest, RequestedZoomIsClampedToTheLimits)
{
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(100, Point<double>(50, 50));
    EXPECT_EQ(view.GetZoomFactor(), Point<double>(16, 16));
    view.SetZoom(0.0001, Point<double>(50, 50));
    EXPECT_EQ(view.GetZoomFactor(), Point<double>(1.0 / 16, 1.0 / 16));
}

TEST_F(LayeredViewTest, FitInViewLeavesTwoUnitsOnEachSide)
{
    fake.SetPaneSize(Point<int>(804, 604));
    view.ResizeDataSize(Point<int>(1600, 1200), false);
    // The margin is taken off in pane units before dividing: (804 - 4) / 1600 and (604 - 4) / 1200
    // both give 0.5. Without it the zoom would be 0.5025.
    view.FitInView(Point<int>(804, 604));
    EXPECT_DOUBLE_EQ(view.GetZoomFactor().x, 0.5);
    EXPECT_DOUBLE_EQ(view.GetZoomFactor().y, 0.5);
    // The view port (1608 x 1208 data units) centred on (800, 600).
    Rect<double> const a = fake.ViewPortDataArea();
    EXPECT_DOUBLE_EQ(a.x + a.width / 2, 800.0);
    EXPECT_DOUBLE_EQ(a.y + a.height / 2, 600.0);
}

TEST_F(LayeredViewTest, SmallerImageIsCentredInTheViewPort)
{
    struct Case {
        double zoom;
        Point<int> translation;
    };
    // 500 x 500 local units hold 500 x 500 data units at zoom 1 and 250 x 250 at zoom 2.
    Case const cases[] = {{1.0, Point<int>(100, 150)}, {2.0, Point<int>(0, 50)}};
    view.ResizeDataSize(Point<int>(300, 200), false);
    // At zoom 1 the spare room is halved: (500 - 300) / 2 is 100 and (500 - 200) / 2 is 150. At
    // zoom 2 the 300 data units no longer fit across 250, so x is 0, while y is (250 - 200) / 2
    // data units times 2, which is 50.
    for (Case const& c : cases) {
        view.SetZoom(c.zoom, Point<double>(150, 100));
        EXPECT_EQ(view.GetTranslation(), c.translation) << "zoom " << c.zoom;
    }
}

TEST_F(LayeredViewTest, ConversionsFollowTheZoomAndTranslation)
{
    view.ResizeDataSize(Point<int>(300, 200), false);
    view.SetZoom(1.5, Point<double>(150, 100));
    // 500 / 1.5 data units across: offsets (333.33 - 300) / 2 and (333.33 - 200) / 2, times 1.5.
    Point<int> const t(static_cast<int>(std::lround((500 / 1.5 - 300) / 2 * 1.5)),
                       static_cast<int>(std::lround((500 / 1.5 - 200) / 2 * 1.5)));
    // The translation comes to (25, 100). Everything below is computed from it, so a mismatch ends
    // the test here.
    ASSERT_EQ(view.GetTranslation(), t);

    Point<double> p(10, 20);
    // Zoom first, then translation: (10, 20) becomes (15 + 25, 30 + 100), that is (40, 130).
    view.DataToLocal(p);
    EXPECT_EQ(p, Point<double>(10 * 1.5 + t.x, 20 * 1.5 + t.y));
    view.LocalToData(p);
    // Dividing by the zoom again may leave a rounding error, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 20, 1e-12);

    // {1, 1, 1, 1} spans local 1.5 + t .. 3 + t: widened to whole units.
    Rect<int> r(1, 1, 1, 1);
    // With x translated by 25 the span is 26.5 to 28; the start is rounded down to 26 and the end
    // up to 28, which gives width 2.
    view.DataToLocal(r);
    EXPECT_EQ(r, Rect<int>(1 + t.x, 1 + t.y, 2, 2));
    // An empty extent must stay empty. Rounding 26.5 down and up on its own would turn the width
    // of 0 into 1.
    Rect<int> flat(1, 1, 0, 3);
    view.DataToLocal(flat);
    EXPECT_EQ(flat.width, 0);
    EXPECT_EQ(flat.height, 5); // floor(1.5 + t) .. ceil(6 + t)
}

TEST_F(LayeredViewTest, NothingIsConvertedOrDispatchedBeforeTheFirstZoom)
{
    // This layer takes keys and double clicks, so a false result below proves that it was not
    // asked.
    Install("a", Layer::kBaseLayer, true);
    view.ResizeDataSize(Point<int>(300, 200), false);
    fake.ClearRecords();

    Point<double> p(10, 20);
    view.LocalToData(p);
    EXPECT_EQ(p, Point<double>(10, 20));
    Rect<int> r(5, 5, 10, 10);
    view.LocalToData(r);
    EXPECT_EQ(r, Rect<int>(5, 5, 10, 10));
    EXPECT_FALSE(view.ProcessKeyEvent(KeyEvent{}));
    EXPECT_FALSE(view.ProcessDoubleClick(kNoModifiers, p));
    EXPECT_EQ(view.ProcessAcquireTracker(p, false), nullptr);
    view.UpdateDataRect(Rect<double>(0, 0, 10, 10), false);
    view.ProcessImageRect(Rect<double>(0, 0, 10, 10));
    view.ProcessIdleTime();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(fake.Log().drawersMade, 0);

    // The first zoom still resizes the display.
    view.SetZoom(1, Point<double>(150, 100));
    EXPECT_EQ(fake.displayResized, std::vector<bool>{false});
    // The same layer and the same event as before the zoom, now answered, so the zoom alone made
    // the difference.
    EXPECT_TRUE(view.ProcessKeyEvent(KeyEvent{}));
}

TEST_F(LayeredViewTest, SameZoomWithAnotherCentreDoesNotScroll)
{
    view.ResizeDataSize(Point<int>(2000, 2000), false);
    view.SetZoom(1, Point<double>(1000, 1000));
    Point<double> const before = fake.ViewPortDataPos();
    // The first zoom has left an invalidation and a resize report behind; they must go before the
    // lists can be expected empty.
    fake.ClearRecords();
    view.SetZoom(1, Point<double>(300, 300));
    EXPECT_EQ(fake.ViewPortDataPos(), before);
    EXPECT_TRUE(fake.invalidated.empty());
    EXPECT_TRUE(fake.displayResized.empty());
}

TEST_F(LayeredViewTest, ChangedZoomCentresAndInvalidatesTheViewPort)
{
    view.ResizeDataSize(Point<int>(2000, 2000), false);
    view.SetZoom(1, Point<double>(1000, 1000));
    // At zoom 1 the pane shows 500 data units each way, so a centre of 1000 puts the corner at
    // 1000 - 250 = 750.
    EXPECT_EQ(fake.ViewPortDataPos(), Point<double>(750, 750));
    ASSERT_EQ(fake.invalidated.size(), 1u);
    EXPECT_EQ(fake.invalidated[0], Rect<double>(750, 750, 500, 500));
}

TEST_F(LayeredViewTest, RevealRectScrollsJustEnough)
{
    struct Case {
        Rect<double> rect;
        bool scrolls;
        Point<double> position;
    };
    // The view port is {600, 600, 500, 500} before each case.
    Case const cases[] = {
        {Rect<double>(700, 700, 10, 10), false, Point<double>(600, 600)},
        {Rect<double>(1095, 700, 10, 10), true, Point<double>(605, 600)},
        {Rect<double>(590, 580, 10, 10), true, Point<double>(590, 580)},
        // Wider than the view port and starting left of it: its left edge
        // plus its overshoot on the right.
        {Rect<double>(500, 700, 800, 10), true, Point<double>(700, 600)},
    };
    view.ResizeDataSize(Point<int>(2000, 2000), false);
    for (Case const& c : cases) {
        view.SetZoom(1, Point<double>(850, 850));
        // Setting the same zoom again does not scroll, so from the second case on only this call
        // undoes the scrolling of the case before.
        fake.ViewPortDataPos(Point<double>(600, 600), true);
        EXPECT_EQ(view.RevealRect(c.rect), c.scrolls);
        EXPECT_EQ(fake.ViewPortDataPos(), c.position);
    }
}

TEST_F(LayeredViewTest, LayersKeepDescendingTypeAndInstallationOrder)
{
    Layer::LayerType const types[] = {Layer::kBaseLayer,    Layer::kBaseLayer,    Layer::kEditingLayer,
                                      Layer::kEditingLayer, Layer::kEditingLayer, Layer::kOverlayLayer,
                                      Layer::kEditingLayer};
    // Layer 6 is an editing layer installed after overlay layer 5, so it must be placed behind the
    // other editing layers yet ahead of the overlay, not at the end.
    for (int i = 0; i < 7; ++i)
        Install(std::to_string(i), types[i]);
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));
    view.ProcessImageRect(Rect<double>(0, 0, 10, 10));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"0:draw", "1:draw", "2:draw", "3:draw", "4:draw", "6:draw", "5:draw"}));
}

TEST_F(LayeredViewTest, DisabledLayerIsNotDrawnButHearsEverythingElse)
{
    JournalLayer* a = Install("a", Layer::kBaseLayer);
    Install("b", Layer::kEditingLayer);
    a->Enabled(false);
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));

    view.ProcessImageRect(Rect<double>(0, 0, 10, 10));
    view.UpdateDataRect(Rect<double>(0, 0, 10, 10), false);
    // One entry for each of the two calls: both the image path and the immediate update path skip
    // the disabled layer.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:draw", "b:draw"}));
    journal.clear();

    // Neither layer takes anything, so each event runs through the whole list and the journal
    // shows everyone who was asked.
    EXPECT_FALSE(view.ProcessKeyEvent(KeyEvent{}));
    EXPECT_FALSE(view.ProcessDoubleClick(kNoModifiers, Point<double>()));
    EXPECT_EQ(view.ProcessAcquireTracker(Point<double>(), false), nullptr);
    view.ProcessIdleTime();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:key", "b:key", "a:click2", "b:click2", "a:tracker", "b:tracker", "a:idle",
                                        "b:idle"}));
}

TEST_F(LayeredViewTest, FirstLayerThatTakesAKeyEndsTheDispatch)
{
    Install("a", Layer::kBaseLayer);
    Install("b", Layer::kEditingLayer, true);
    Install("c", Layer::kOverlayLayer, true);
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));
    // The layer that answers true is the last to be asked, so c stays out of the journal although
    // it would take the event too.
    EXPECT_TRUE(view.ProcessKeyEvent(KeyEvent{}));
    EXPECT_TRUE(view.ProcessDoubleClick(kNoModifiers, Point<double>()));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:key", "b:key", "a:click2", "b:click2"}));
}

TEST_F(LayeredViewTest, UpdateDataRectDrawsNowOrInvalidates)
{
    Install("a", Layer::kBaseLayer);
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));
    fake.ClearRecords();

    // A width or height of zero or less ends the call early in either mode, with nothing drawn,
    // invalidated or set up.
    view.UpdateDataRect(Rect<double>(1, 1, 0, 5), false);
    view.UpdateDataRect(Rect<double>(1, 1, 5, -1), true);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(fake.invalidated.empty());
    EXPECT_EQ(fake.EnvironmentSetUps(), 0);

    // The flag true only marks the rectangle for later painting; false below draws at once and
    // then validates the same rectangle, so it is not painted a second time.
    view.UpdateDataRect(Rect<double>(1, 2, 3, 4), true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(fake.invalidated, std::vector<Rect<double>>{Rect<double>(1, 2, 3, 4)});

    view.UpdateDataRect(Rect<double>(1, 2, 3, 4), false);
    EXPECT_EQ(journal, std::vector<std::string>{"a:draw"});
    EXPECT_EQ(fake.validated, std::vector<Rect<double>>{Rect<double>(1, 2, 3, 4)});
    EXPECT_EQ(fake.EnvironmentSetUps(), 1);
    // The environment set up for drawing must be undone again and the drawer released by the time
    // the call returns.
    EXPECT_EQ(fake.EnvironmentDepth(), 0);
    EXPECT_EQ(fake.Log().drawersAlive, 0);
}

TEST_F(LayeredViewTest, FailingLayerLeavesNoDrawerOrEnvironmentBehind)
{
    Install("a", Layer::kBaseLayer)->throwOnDraw = true;
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));
    // The exception must pass through to the caller, with the environment and the drawer released
    // on the way out.
    EXPECT_THROW(view.UpdateDataRect(Rect<double>(0, 0, 5, 5), false), std::runtime_error);
    EXPECT_EQ(fake.EnvironmentDepth(), 0);
    EXPECT_THROW(view.ProcessImageRect(Rect<double>(0, 0, 5, 5)), std::runtime_error);
    // One drawer for each of the two calls. The rectangle is not validated either, since its
    // drawing never finished.
    EXPECT_EQ(fake.Log().drawersMade, 2);
    EXPECT_EQ(fake.Log().drawersAlive, 0);
    EXPECT_TRUE(fake.validated.empty());
}

TEST_F(LayeredViewTest, NukeLayerRemovesOnlyAnInstalledLayer)
{
    Install("a", Layer::kBaseLayer);
    JournalLayer* b = Install("b", Layer::kEditingLayer);
    // Lives on the stack and was never handed over, so the view has to look it up among its own
    // layers and leave it alone when it is not there.
    JournalLayer stranger(journal, "x", Layer::kBaseLayer);
    view.ResizeDataSize(Point<int>(100, 100), false);
    view.SetZoom(1, Point<double>(50, 50));
    view.NukeLayer(&stranger);
    view.NukeLayer(b);
    view.ProcessIdleTime();
    EXPECT_EQ(journal, std::vector<std::string>{"a:idle"});
}

TEST_F(LayeredViewTest, ViewPortResizedReportsOnlyAMovedTranslation)
{
    view.ResizeDataSize(Point<int>(300, 200), false);
    view.SetZoom(1, Point<double>(150, 100));
    fake.ClearRecords();
    // The pane has not changed, so the translation stays the same and no resize is reported.
    view.ViewPortResized();
    EXPECT_TRUE(fake.displayResized.empty());

    fake.SetPaneSize(Point<int>(700, 500), false);
    fake.ClearRecords();
    view.ViewPortResized();
    // The wider pane moves the centred image: (700 - 300) / 2 is 200 and (500 - 200) / 2 is 150.
    // The report carries true here, whereas a first zoom reports false.
    EXPECT_EQ(view.GetTranslation(), Point<int>(200, 150));
    EXPECT_EQ(fake.displayResized, std::vector<bool>{true});
}

} // namespace
} // namespace Tavolin::test
