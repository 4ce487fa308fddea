// Windows built from layout text on the headless back end: made under an owner,
// built into a given window, opened from a definition, and taken back when the
// evaluation fails.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../ui/ViewFixture.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CWindow.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// A window that counts how many of its kind are alive.
class CountedWindow : public CWindow {
public:
    CountedWindow(CExecutable* owner, CExpressView& layout) : CWindow(owner, layout) { ++alive; }
    ~CountedWindow() override { --alive; }
    static int alive;
};
int CountedWindow::alive = 0;

struct CountedWindowBuilder : CWindowBuilder<CWindow> {
    using CWindowBuilder<CWindow>::CWindowBuilder;
    CWindow* Build(CExecutable* owner, CExpressView& ev) override { return new CountedWindow(owner, ev); }
};
CountedWindowBuilder gCountedWindowBuilder("CountedWindow");

// A pane builder that notes the context it measured against, or refuses to build.
struct NotingBuilder : CPaneBuilder<CPane> {
    using CPaneBuilder<CPane>::CPaneBuilder;
    void Measure(CContext& context, CExpressView& ev) override
    {
        measuredAgainst = &context;
        windowWhileMeasured = ev.GetWindow();
        CPaneBuilder<CPane>::Measure(context, ev);
    }
    CView* Build(CView& parent, CExpressView& ev) override
    {
        if (refuse)
            throw std::runtime_error("refused");
        return CPaneBuilder<CPane>::Build(parent, ev);
    }
    CContext* measuredAgainst = nullptr;
    CWindow* windowWhileMeasured = nullptr;
    bool refuse = false;
};
NotingBuilder gNoting("NotingPane");
NotingBuilder gRefusing("RefusingPane");

std::string TitleOf(const CWindow& w)
{
    CString title;
    w.GetTitle(title);
    return title.GetUTF8String();
}

CPointL ContentSize(const CWindow& w)
{
    CRectL r;
    w.GetDesktopBounds(r);
    return CPointL(r.right - r.left, r.bottom - r.top);
}

class WindowLayoutTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gRefusing.refuse = true;
        gNoting.measuredAgainst = nullptr;
        gNoting.windowWhileMeasured = nullptr;
    }
};

} // namespace

TEST_F(WindowLayoutTest, MakeWindowMeasuresPanesAgainstTheNewWindowAndFinishesIt)
{
    CExpressView ev;
    std::unique_ptr<CWindow> window(ev.MakeWindow(
        "CountedWindow(window_style: kWin_Document, window_features: kWin_CanClose, width: 200, height: 100,"
        " window_title: 'Made from text', view_id: 'Layout/Test/Window') {"
        " CPane(width: 50, height: 20) { NotingPane(width: 10, height: 10); } CPane(width: 30, height: 30); }"));
    ASSERT_TRUE(window);
    EXPECT_EQ(CountedWindow::alive, 1);
    EXPECT_EQ(window->GetKind(), 1);
    EXPECT_TRUE(window->GetFeatures().IsSet(0x1));
    EXPECT_EQ(window->ID(), CObjID("Layout/Test/Window"));
    EXPECT_EQ(window->GetOwner(), process.get());
    ASSERT_NE(window->GetOSWindow(), nullptr);
    EXPECT_EQ(gNoting.measuredAgainst, static_cast<CContext*>(window.get()));
    EXPECT_EQ(gNoting.windowWhileMeasured, window.get());
    EXPECT_EQ(TitleOf(*window), "Made from text");
    EXPECT_EQ(ContentSize(*window), CPointL(200, 100));
    EXPECT_EQ(window->WindowState().GetSize(), CPointL(200, 100));
    ASSERT_EQ(window->ChildCount(), 2u);
    EXPECT_EQ(window->GetChild(0)->ChildCount(), 1u);
    EXPECT_TRUE(window->IsInitialized());
    EXPECT_TRUE(window->GetChild(0)->GetChild(0)->IsInitialized());
    EXPECT_EQ(ev.GetWindow(), nullptr);
    EXPECT_EQ(ev.GetExecutable(), nullptr);
    window.reset();
    EXPECT_EQ(CountedWindow::alive, 0);
}

TEST_F(WindowLayoutTest, AWindowsSavedSizeStaysInItsStateWhileTheLayoutSizesIt)
{
    CExpressView ev;
    std::unique_ptr<CWindow> window(
        ev.MakeWindow("CWindow(width: 160, height: 90, window_size_x: 300, window_size_y: 0);"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->WindowState().GetSize(), CPointL(300, 90));
}

TEST_F(WindowLayoutTest, APaneRootMakesNoWindow)
{
    CExpressView ev;
    EXPECT_EQ(ev.MakeWindow("CPane(width: 10, height: 10) { CPane(width: 5, height: 5); }"), nullptr);
    EXPECT_EQ(ev.MakeWindow("NoSuchWindow(width: 10, height: 10);"), nullptr);
    EXPECT_EQ(ev.MakeWindowFromResourceName("No Such Layout"), nullptr);
}

TEST_F(WindowLayoutTest, AFailedEvaluationDeletesTheWindowItMade)
{
    CExpressView ev;
    EXPECT_THROW(
        ev.MakeWindow("CountedWindow(width: 100, height: 100) { CPane(width: 5, height: 5); RefusingPane(); }"),
        std::runtime_error);
    EXPECT_EQ(CountedWindow::alive, 0);
    EXPECT_THROW(ev.MakeWindow("CountedWindow(width: 100, height: 100) { CPane(width: 5, height: 5) "),
                 std::logic_error);
    EXPECT_EQ(CountedWindow::alive, 0);
    EXPECT_EQ(ev.GetWindow(), nullptr);
    EXPECT_EQ(ev.GetContext(), nullptr);
}

TEST_F(WindowLayoutTest, BuildWindowAdoptsTheGivenWindowAndKeepsItOnFailure)
{
    // Without a saved size, the window takes the layout's.
    CWindow given(process.get(), kWin_Dialog, 0u, CWindowState(kMonitor_Main, CPointL(0, 0), CPointL(10, 10)), kID_NULL,
                  false);
    CExpressView ev;
    ev.BuildWindow(
        "CountedWindow(width: 120, height: 80, window_title: 'Given') { NotingPane(width: 10, height: 10); }", given);
    EXPECT_EQ(CountedWindow::alive, 0);
    ASSERT_NE(given.GetOSWindow(), nullptr);
    EXPECT_EQ(given.ChildCount(), 1u);
    EXPECT_EQ(gNoting.measuredAgainst, static_cast<CContext*>(&given));
    EXPECT_EQ(TitleOf(given), "Given");
    EXPECT_EQ(ContentSize(given), CPointL(120, 80));
    EXPECT_EQ(given.WindowState().GetSize(), CPointL(120, 80));
    EXPECT_TRUE(given.IsInitialized());

    CWindow second(process.get(), kWin_Dialog, 0u, CWindowState(), kID_NULL, false);
    EXPECT_THROW(ev.BuildWindow("CWindow(width: 50, height: 50) { RefusingPane(); }", second), std::runtime_error);
    EXPECT_NE(second.GetOSWindow(), nullptr);
    EXPECT_EQ(second.ChildCount(), 0u);
}

TEST_F(WindowLayoutTest, APaneLayoutNamingAWindowLeavesThePanesWindowAlone)
{
    CWindow window(process.get(), kWin_Document, 0u, CWindowState(), kID_NULL, false);
    window.BuildWindow();
    const CPointL before = ContentSize(window);
    CExpressView ev;
    EXPECT_EQ(ev.MakePane("CWindow(width: 10, height: 10);", window), nullptr);
    EXPECT_EQ(ContentSize(window), before);
    EXPECT_EQ(window.ChildCount(), 0u);
}

TEST_F(WindowLayoutTest, OpenFromDefinitionBuildsOnceAndOpens)
{
    CWindow window(process.get(), kWin_Document, 0u, CWindowState(), kID_NULL, false);
    window.OpenFromDefinition("CWindow(width: 90, height: 40) { CPane(width: 10, height: 10); }");
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.ChildCount(), 1u);
    window.Close();
    // A window that has its native window is only opened again.
    window.OpenFromDefinition("CWindow(width: 90, height: 40) { CPane(width: 10, height: 10); }");
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.ChildCount(), 1u);
    window.Close();
}
