// Tab docks on the headless back end: a test hub that places panels by enclosure,
// dock and tab, test panels with sizes, limits, labels and an optional flyout menu,
// and enclosures built from layouts with that hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoRegisterClasses.h"
#include "framework/pixels/CImagePort.h"
#include "framework/sheets/CTabDock.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/sheets/CTabStack.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ViewFixture.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/NativeCursors.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

class TestHub;

// A panel that stores its own place. The hub keeps no table of positions but searches these
// fields, so changing enclosure, dockIndex or tabIndex is enough to move a panel in the hub's view
// of things.
class TestPanel : public CTabPanel {
public:
    // Sizes are points with h as width and v as height. By default a panel is 150 by 60 and may
    // range from 100 by 40 to 300 by 200; tests that need other limits set them after Add and
    // before the enclosure is built.
    TestPanel(TestHub& hub, std::string label, unsigned int enclosure, unsigned int dock, unsigned int tab,
              CPointL size = CPointL(150, 60), CPointL minimum = CPointL(100, 40), CPointL maximum = CPointL(300, 200))
        : hub_(hub), label_(std::move(label)), enclosure(enclosure)
    {
        dockIndex = dock;
        tabIndex = tab;
        panelSize = size;
        minSize = minimum;
        maxSize = maximum;
    }
    void GetTabLabel(CString& s) const override { s = CString(label_.c_str()); }
    CString TabLabel() const override { return CString(label_.c_str()); }
    CMenu* GetTabMenu() const override { return menu; }
    // Remembers the last pane handed over. It is the pane itself when a tab is removed but kept,
    // and null once a dock has taken the pane back.
    void HoldTabPane(CTabPane* pane) override { held = pane; }
    // The docks report a move here. Because the hub answers from these three fields, its next
    // GetPanel already reflects the new place.
    void SetPanelPosition(unsigned int e, unsigned int d, unsigned int t) override
    {
        enclosure = e;
        dockIndex = d;
        tabIndex = t;
    }
    const std::string& Label() const { return label_; }

    TestHub& hub_;
    std::string label_;
    unsigned int enclosure;
    CMenu* menu = nullptr;
    CTabPane* held = nullptr;
};

// Enclosures as panes of test contexts, each context standing for a window.
class TestEnclosure : public CTabEnclosurePane {
public:
    TestEnclosure(CView& parent, CExpressView& layout, CTabHub& hub) : CTabEnclosurePane(parent, layout, hub) {}
    // Null unless MakeEnclosure was asked for an own window. Two enclosures that both answer null
    // therefore compare as being in the same window, which the move table uses.
    CWindow* GetStackWindow() const override { return window; }
    // This and the next two only record what the stack asks of its enclosure: that it ran empty,
    // that it should move to a point, or that its size should change. Nothing is actually moved or
    // resized here.
    void StackEmpty() override { ++emptied; }
    void StackMove(const CPointL& p) override { moved.push_back(p); }
    void DeltaStack(int dx, int dy) override { deltas.push_back(CPointL(dx, dy)); }
    // Any distinct non-null value: only compared.
    CWindow* window = nullptr;
    int emptied = 0;
    std::vector<CPointL> moved;
    std::vector<CPointL> deltas;
};

// The builder's Build receives only a parent and a layout, so it reads the hub from here. It must
// be set before any layout naming TestTabEnclosure is built; SetUp and TearDown bracket that time.
TestHub* gHub = nullptr;

class TestEnclosureBuilder : public CPaneBuilder<CPane> {
public:
    TestEnclosureBuilder() : CPaneBuilder<CPane>("TestTabEnclosure") {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class TestHub : public CTabHub {
public:
    bool CanTearOff() const override { return tearOff; }
    // The count is the highest dock index plus one, not the number of docks in use: panels in
    // docks 0 and 2 give 3, with an empty dock 1 between them. An enclosure without panels gives
    // 0.
    unsigned int EnclosureDockCount(unsigned int e) const override
    {
        unsigned int n = 0;
        for (TestPanel* p : panels)
            if (p->enclosure == e)
                n = std::max(n, p->dockIndex + 1);
        return n;
    }
    // Null means that the place is empty. If two panels claimed the same place the one added first
    // would be returned, so moves have to leave each place with a single panel.
    CTabPanel* GetPanel(unsigned int e, unsigned int d, unsigned int t) const override
    {
        for (TestPanel* p : panels)
            if (p->enclosure == e && p->dockIndex == d && p->tabIndex == t)
                return p;
        return nullptr;
    }
    // Starts at 7, well away from the enclosures the tests number from 0, so a torn-off panel is
    // easy to recognise by its new index.
    unsigned int NewEnclosureIndex() override { return nextEnclosure++; }
    // Only notes the request. No pane is built for the new enclosure, so a panel that has been
    // torn off ends up without a tab pane.
    void MakeEnclosure(unsigned int e, const CPointL& where) override { made.push_back({e, where}); }

    // The panel must be added before its enclosure is made, because the docks are built from what
    // the hub lists. The reference stays valid when more panels are added, since the vector holds
    // pointers to them.
    TestPanel& Add(std::string label, unsigned int e, unsigned int d, unsigned int t)
    {
        owned.push_back(std::make_unique<TestPanel>(*this, label, e, d, t));
        panels.push_back(owned.back().get());
        return *owned.back();
    }
    // This vector owns the panels and the next one lists the same objects as plain pointers, so
    // the two have to be cleared together, and only after the panes that show them are gone.
    std::vector<std::unique_ptr<TestPanel>> owned;
    std::vector<TestPanel*> panels;
    bool tearOff = true;
    unsigned int nextEnclosure = 7;
    std::vector<std::pair<unsigned int, CPointL>> made;
};

CView* TestEnclosureBuilder::Build(CView& parent, CExpressView& ev)
{
    return new TestEnclosure(parent, ev, *gHub);
}

// Constructing this object makes the name TestTabEnclosure known to the layouts. Nothing refers to
// it directly, but without it MakePane couldn't build the enclosures.
TestEnclosureBuilder gTestEnclosureBuilder;

class TabDocks : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The application's queue outlives a single test, so mouse events left by an earlier one
        // are dropped before they can end up in a press here.
        app->DiscardEvents(Native::kAnyEvent);
        gHub = &hub;
    }
    void TearDown() override
    {
        app->DiscardEvents(Native::kAnyEvent);
        // Deleting the panes voids whatever tab events are still queued.
        enclosures.clear();
        // The enclosures go with their roots; the vector cleared above holds only plain pointers
        // to them. The hub is still alive at this point, so panes can reach it and their panels
        // while they are deleted.
        roots.clear();
        gHub = nullptr;
        ViewTest::TearDown();
    }
    // A window-like root holding an enclosure of the hub's panels for index e.
    TestEnclosure& MakeEnclosure(unsigned int e, int width = 220, int height = 400, bool ownWindow = false)
    {
        // The root is 20 larger than the enclosure each way, so the default 220 by 400 enclosure
        // sits in a root of 240 by 420. Tests that redraw the whole root use these larger numbers.
        roots.push_back(std::make_unique<TestContext>(CRectL(0, 0, width + 20, height + 20)));
        TestContext& root = *roots.back();
        root.Open();
        CExpressView ev;
        const std::string text = "TestTabEnclosure(left: 0, top: 0, width: " + std::to_string(width)
            + ", height: " + std::to_string(height) + ", enclosure_index: " + std::to_string(e) + ");";
        auto* pane = dynamic_cast<TestEnclosure*>(ev.MakePane(text.c_str(), root));
        EXPECT_NE(pane, nullptr);
        if (ownWindow)
            pane->window = reinterpret_cast<CWindow*>(&root);
        // The stack and its docks are used only after this call, so the window has to be set
        // before it.
        pane->InitializeHierarchy();
        enclosures.push_back(pane);
        return *pane;
    }
    // Every dock shows exactly the panels the hub lists there, each pane once.
    void ExpectHubMatchesDocks()
    {
        std::set<const CTabPane*> seen;
        std::set<const CTabPanel*> shown;
        for (TestEnclosure* n : enclosures) {
            CTabStack* s = n->GetStack();
            for (unsigned int d = 0; d < s->DockCount(); ++d) {
                CTabDock* dock = s->GetDock(d);
                EXPECT_EQ(dock->GetDockIndex(), d);
                for (unsigned int t = 0; t < dock->TabCount(); ++t) {
                    CTabPane* pane = dock->GetTab(t);
                    // Inserting into a set reports false for an element that is already there,
                    // which catches a pane listed in two docks or twice in one.
                    EXPECT_TRUE(seen.insert(pane).second) << "pane listed twice";
                    EXPECT_EQ(pane->GetDock(), dock);
                    EXPECT_EQ(pane->GetTabIndex(), t);
                    // The pane is compared with the hub at the same enclosure, dock and tab, and
                    // the panel must point back at the pane. Both directions matter, since a move
                    // changes the dock's list, the panel's indices and the panel's pane
                    // separately.
                    CTabPanel* panel = hub.GetPanel(n->EnclosureIndex(), d, t);
                    EXPECT_EQ(pane->GetPanel(), panel)
                        << "enclosure " << n->EnclosureIndex() << " dock " << d << " tab " << t;
                    if (panel) {
                        EXPECT_EQ(panel->tabPane, pane);
                        shown.insert(panel);
                    }
                }
            }
        }
    }
    std::vector<std::string> Labels(CTabDock& dock) const
    {
        std::vector<std::string> out;
        // Each pane must have a panel here, and it must be a TestPanel, because the cast is
        // unchecked and the label is read straight away.
        for (unsigned int t = 0; t < dock.TabCount(); ++t)
            out.push_back(static_cast<TestPanel*>(dock.GetTab(t)->GetPanel())->Label());
        return out;
    }
    // A left press at a local point of the view, as the native event gives it.
    CMouseClick Press(CView& view, const CPointD& local)
    {
        // The event needs a screen position with y growing upward, hence the conversion to global
        // and then 900 - v: a global v of 35 becomes 865. Afterwards the click gets the local
        // point back, because the dock compares it with tab rectangles in its own coordinates.
        CPointD g = local;
        view.LocalToGlobal(g);
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = {g.h, 900 - g.v};
        CMouseClick c(&e, kMsg_MouseDown);
        c.SetPosition(local);
        return c;
    }
    // Two tabs in enclosure 0, "a" selected and "b" behind it: the dock, the back tab's
    // rectangle and the global point 5 inside its corner.
    CTabDock& TwoTabDock(CRectL& backTab, CPointD& onBackTab)
    {
        hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
        hub.Add("b", 0, 0, 1);
        CTabDock& dock = *MakeEnclosure(0).GetStack()->GetDock(0);
        // Tab rectangles are worked out by UpdateTabGraphics, so it has to run before GetTabRect
        // is read.
        dock.UpdateTabGraphics();
        backTab = dock.GetTab(1)->GetTabRect();
        // The point is 5 in and 5 down from the back tab's corner. Tests press at the same local
        // point, so later mouse events can be given as plain offsets from this global one.
        onBackTab = CPointD(backTab.left + 5, backTab.top + 5);
        dock.LocalToGlobal(onBackTab);
        return dock;
    }
    void RunEvents()
    {
        // Asks for the count again after each event, so events posted while another one runs are
        // dispatched too.
        while (process->CountProcessEvents())
            process->DispatchProcessEvent();
    }

    // Declared ahead of the roots, so it is also destroyed after them should any still be left.
    TestHub hub;
    std::vector<std::unique_ptr<TestContext>> roots;
    std::vector<TestEnclosure*> enclosures;
};

// Measures with the same small interface font the header uses. A tab that isn't squeezed is this
// width plus 23.
int LabelWidth(CTabDock& dock, const std::string& label)
{
    return dock.GetPort()->StringWidth(CString(label.c_str()), CDrawTools::Get(true)->Font_UISmall(),
                                       CFlags<unsigned int>(1));
}

} // namespace

TEST_F(TabDocks, TheHeaderRowFitsItsTabsIntoTheDock)
{
    struct Case {
        int width;
        std::vector<std::string> labels;
    } cases[] = {
        {220, {"Layers", "Paths"}},
        {60, {"A label far too long for any dock of this width"}},
        {120, {"Swatches", "Brushes", "Channels", "History", "Actions"}},
        {220, {"x", "y"}},
    };
    for (const Case& c : cases) {
        // Panels of earlier cases are parked under enclosure 99, which is never built, so the hub
        // lists only the current case's labels. Earlier enclosures stay alive, and the new index
        // is simply their number so far.
        for (auto& p : hub.owned)
            p->enclosure = 99;
        const unsigned int e = static_cast<unsigned int>(enclosures.size());
        for (unsigned int t = 0; t < c.labels.size(); ++t)
            hub.Add(c.labels[t], e, 0, t).flags.Set(CTabPanel::kSelected, t == 0);
        TestEnclosure& n = MakeEnclosure(e, c.width);
        CTabDock& dock = *n.GetStack()->GetDock(0);
        dock.UpdateTabGraphics();
        const CRectL v = dock.GetView();
        const int count = static_cast<int>(c.labels.size());
        // Each further tab must keep at least 8 points showing, so a single tab may take up only
        // what is left: in a view 120 wide with five tabs that is 120 - 32 = 88. It never falls
        // below the smallest tab, 24.
        const int widest =
            count >= 2 ? std::max(24, (v.right - v.left) - 8 * (count - 1)) : std::max(24, v.right - v.left);
        std::vector<int> lefts, widths;
        int x = v.left;
        for (const std::string& l : c.labels) {
            // The wanted width is the label plus 23, held between 24 and the widest allowed. The
            // tabs are first placed end to end, with the overflow dealt with afterwards.
            const int w = std::max(24, std::min(LabelWidth(dock, l) + 23, widest));
            lefts.push_back(x);
            widths.push_back(w);
            x += w;
        }
        const int lastLeft = lefts.back(), over = lefts.back() + widths.back() - v.right;
        // Only the left edges are squeezed, the widths stay, so tabs overlap. With a span of 200
        // and an overflow of 50, an offset of 100 becomes (100 * 150 + 100) / 200 = 75; the added
        // half span rounds to the nearest point. The last offset becomes span - over, which puts
        // the last tab's right edge on the view's edge.
        if (lastLeft > v.left && over > 0) {
            for (int i = 0; i < count; ++i) {
                const long long span = lastLeft - v.left;
                const long long l = ((lefts[i] - v.left) * (span - over) + span / 2) / span + v.left;
                // Squeezing may bring edges too close together, so tab i starts at least 8 * i
                // from the left.
                lefts[i] = std::max<int>(static_cast<int>(l), v.left + 8 * i);
            }
            // The second pass looks from the right: every later tab needs 8 points beyond this
            // one's right edge, so the last tab may end at the view's edge, the one before it 8
            // short of it, and so on.
            for (int i = count - 1; i >= 0; --i)
                lefts[i] = std::min(lefts[i], v.right - 8 * (count - 1 - i) - widths[i]);
        }
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(c.labels[i]);
            const CTabPane& tab = *dock.GetTab(i);
            EXPECT_EQ(tab.GetTabRect(), CRectL(lefts[i], v.top, lefts[i] + widths[i], v.top + 18));
            EXPECT_GE(tab.GetTabRect().right - tab.GetTabRect().left, 24);
            // The region is the tab's own part joined to the body strip.
            EXPECT_TRUE(tab.GetTabRegion().Contains(CPointL(lefts[i] - 1, v.top)));
            EXPECT_FALSE(tab.GetTabRegion().Contains(CPointL(lefts[i] + widths[i] - 6, v.top)));
            EXPECT_TRUE(tab.GetTabRegion().Contains(CPointL(v.right - 1, v.top + 17)));
        }
        if (count > 1 && over > 0) {
            EXPECT_EQ(dock.GetTab(count - 1)->GetTabRect().right, v.right);
        }
    }
}

TEST_F(TabDocks, RemovingTabsMovesTheSelectionAndAnEmptyDockShrinks)
{
    // The labels are a, b and c at tabs 0 to 2. The last is selected, so its removal has no right
    // neighbour to turn to.
    for (unsigned int t = 0; t < 3; ++t)
        hub.Add(std::string(1, char('a' + t)), 0, 0, t);
    hub.panels[2]->flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    ASSERT_EQ(dock.SelectedTab(), dock.GetTab(2));
    // The selected last tab: its left neighbour takes over.
    EXPECT_TRUE(dock.RemoveTab(2, false));
    EXPECT_EQ(dock.SelectedTab(), dock.GetTab(1));
    EXPECT_EQ(hub.panels[2]->tabPane, nullptr);
    // A selected tab with a right neighbour hands over to it.
    dock.SetSelectedTab(dock.GetTab(0));
    CTabPane* right = dock.GetTab(1);
    EXPECT_TRUE(dock.RemoveTab(0, true));
    EXPECT_EQ(dock.SelectedTab(), right);
    EXPECT_EQ(hub.panels[0]->held, hub.panels[0]->tabPane);
    EXPECT_EQ(hub.panels[0]->tabPane->GetDock(), nullptr);
    // An index past the end is refused and leaves the dock as it was.
    EXPECT_FALSE(dock.RemoveTab(5, false));
    EXPECT_TRUE(dock.RemoveTab(0, false));
    EXPECT_EQ(dock.TabCount(), 0u);
    EXPECT_EQ(dock.SelectedTab(), nullptr);
    const CRectL v = dock.GetView();
    // An empty dock falls back to 206 by 25: the default width, and the height a dock has without
    // any panel body.
    EXPECT_EQ(v.right - v.left, 206);
    EXPECT_EQ(v.bottom - v.top, 25);
    // The held pane docks again, and the panel lets go of it.
    CTabPane* kept = hub.panels[0]->tabPane;
    // The panel still has its pane, so appending it reuses that pane and doesn't build another.
    // HoldTabPane(nullptr) then tells the panel that it no longer holds it.
    CTabPane* again = dock.AppendTab(*hub.panels[0]);
    EXPECT_EQ(again, kept);
    EXPECT_EQ(hub.panels[0]->held, nullptr);
    EXPECT_EQ(again->GetDock(), &dock);
}

TEST_F(TabDocks, SwitchingPanelsKeepsTheDockHeightInsideTheNewPanelsLimits)
{
    TestPanel& a = hub.Add("a", 0, 0, 0);
    TestPanel& b = hub.Add("b", 0, 0, 1);
    a.flags.Set(CTabPanel::kSelected, true);
    // The sizes are set before the enclosure is made, since the stack reads them when it arranges
    // the docks.
    a.panelSize = CPointL(150, 180);
    b.panelSize = CPointL(120, 50);
    b.minSize = CPointL(100, 40);
    b.maxSize = CPointL(160, 90);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    // Panel a is 180 high and b allows at most 90, so b ends at 90 and not at its own earlier 50.
    // The width follows the same rule, with a's width held between 100 and 160.
    dock.SetSelectedTab(dock.GetTab(1));
    // The old panel's size clamped into the new limits (the enclosure does not snap).
    EXPECT_EQ(b.panelSize.v, 90);
    EXPECT_EQ(b.panelSize.h, std::min(160, std::max(100, a.panelSize.h)));
    EXPECT_TRUE(dock.GetTab(1)->IsShown());
    EXPECT_FALSE(dock.GetTab(0)->IsShown());
}

namespace {

// The distribution of a non-snapping column, computed from the rules directly.
std::vector<int> Distribute(std::vector<double> proportion, const std::vector<int>& lo, const std::vector<int>& hi,
                            int enclosureHeight, int expanding = -1, int share = 0)
{
    const int n = static_cast<int>(lo.size());
    // This is the height left for panel bodies. Each dock costs 25, and 7 points come back once
    // for the column: three docks in 400 leave 400 + 7 - 75 = 332. The 25 is added to each body
    // again at the end.
    long long P = enclosureHeight + 7 - 25LL * n;
    long long minSum = 0;
    for (int v : lo)
        minSum += v;
    // The minima are the starting point and also the answer when they don't fit. Two docks with
    // minimum 60 in a height of 100 have only 107 - 50 = 57 to share, so both stay at 60 and the
    // column runs past the enclosure.
    std::vector<long long> r(lo.begin(), lo.end());
    if (expanding >= 0 && share < P && proportion[expanding] < 1.0) {
        const double f = (1 - double(share) / double(P)) / (1 - proportion[expanding]);
        for (int i = 0; i < n; ++i)
            proportion[i] = i == expanding ? double(share) / double(P) : proportion[i] * f;
    }
    if (minSum < P) {
        long long sum = 0;
        for (int i = 0; i < n; ++i) {
            // Each share is rounded and then held inside its limits, so the sum can miss the space
            // on either side. Three equal docks in 332 get 110.67 each, rounded to 111, which is
            // one too many in all.
            r[i] = std::max<long long>(lo[i], std::min<long long>(hi[i], (long long)RoundF(proportion[i] * P)));
            sum += r[i];
        }
        // A negative rest means the docks took too much and have to give back; a positive one is
        // still to be handed out. For the three docks of 111 the rest is -1.
        long long rest = P - sum;
        const bool take = rest < 0;
        long long amount = take ? -rest : rest;
        int count = n;
        while (amount > 0) {
            // The rest is spread evenly over the docks that can still change, at least one point
            // at a time, starting from the top. A rest of -1 therefore comes off the first dock
            // alone: 110, 111, 111.
            const long long per = std::max<long long>(1, amount / count);
            for (int i = 0; i < n && amount > 0; ++i) {
                const long long room = take ? r[i] - lo[i] : hi[i] - r[i];
                if (room <= 0)
                    continue;
                const long long step = std::min({per, room, amount});
                r[i] += take ? -step : step;
                amount -= step;
            }
            // Docks at their limit leave the division. With bodies of 100, 144 and 120 in a space
            // of 432 the rest is 68: the first pass gives 22 to the middle dock, the second finds
            // it alone and gives it the other 46, ending at 212.
            int left = 0;
            for (int i = 0; i < n; ++i)
                left += take ? r[i] > lo[i] : r[i] < hi[i];
            // When every dock is at its limit the rest stays unshared, and the loop must stop here
            // or it would never end.
            if (!left)
                break;
            count = left;
        }
    }
    std::vector<int> out;
    for (long long v : r)
        out.push_back(static_cast<int>(v) + 25);
    return out;
}

} // namespace

TEST_F(TabDocks, ANonSnappingColumnSharesTheEnclosureHeightByProportion)
{
    // In the limits h is the minimum height and v the maximum, not a width and a height. The panel
    // heights matter only through their ratio, as they are turned into proportions below.
    struct Case {
        int height;
        std::vector<CPointL> limits; // minimum and maximum panel heights
        std::vector<int> panel; // panel heights before
    } cases[] = {
        {400, {{40, 200}, {40, 200}, {40, 200}}, {60, 60, 60}},
        {401, {{40, 300}, {30, 300}, {20, 300}}, {50, 70, 90}}, // rounding leaves a surplus
        {100, {{60, 200}, {60, 200}}, {80, 80}}, // minima beyond the space
        {500, {{40, 100}, {40, 500}, {40, 120}}, {60, 60, 60}}, // maxima stop the share
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Panes before the panels they show.
        enclosures.clear();
        roots.clear();
        hub.owned.clear();
        hub.panels.clear();
        for (unsigned int d = 0; d < c.limits.size(); ++d) {
            TestPanel& p = hub.Add("p" + std::to_string(d), 0, d, 0);
            p.flags.Set(CTabPanel::kSelected, true);
            p.panelSize = CPointL(150, c.panel[d]);
            p.minSize = CPointL(100, c.limits[d].h);
            p.maxSize = CPointL(300, c.limits[d].v);
        }
        TestEnclosure& n = MakeEnclosure(0, 220, c.height);
        CTabStack& s = *n.GetStack();
        // The proportions the stack recorded from the docks' heights when it arranged them.
        std::vector<double> prop;
        std::vector<int> lo, hi;
        long long total = 0;
        // Each dock's proportion is its panel height over the sum of them all, so 50, 70 and 90
        // give 50/210, 70/210 and 90/210.
        for (unsigned int d = 0; d < s.DockCount(); ++d)
            total += c.panel[d];
        for (unsigned int d = 0; d < s.DockCount(); ++d) {
            prop.push_back(double(c.panel[d]) / double(total));
            lo.push_back(c.limits[d].h);
            hi.push_back(c.limits[d].v);
        }
        const std::vector<int> expected = Distribute(prop, lo, hi, c.height);
        int y = 0;
        // The docks must follow one another without a gap, each one's top being the bottom of the
        // one before.
        for (unsigned int d = 0; d < s.DockCount(); ++d) {
            CRectL frame;
            s.GetDock(d)->GetEnclosureView(frame);
            EXPECT_EQ(frame.top, y) << "dock " << d;
            EXPECT_EQ(frame.bottom - frame.top, expected[d]) << "dock " << d;
            y = frame.bottom;
        }
    }
}

TEST_F(TabDocks, AnExpandedDockGetsItsPanelsHeightAndTheOthersKeepTheirRatio)
{
    for (unsigned int d = 0; d < 3; ++d) {
        TestPanel& p = hub.Add("p" + std::to_string(d), 0, d, 0);
        p.flags.Set(CTabPanel::kSelected, true);
        p.panelSize = CPointL(150, 100);
        p.minSize = CPointL(100, 20);
        p.maxSize = CPointL(300, 400);
    }
    TestEnclosure& n = MakeEnclosure(0, 220, 400);
    CTabStack& s = *n.GetStack();
    CTabDock& second = *s.GetDock(1);
    // A collapsed dock keeps only its 25 points and counts with proportion 0, so the other two
    // share all the space. Their proportions are read afterwards, as the ratio that has to survive
    // the expansion.
    second.Collapse();
    EXPECT_TRUE(second.IsCollapsed());
    EXPECT_EQ(second.GetView().bottom - second.GetView().top, 25);
    std::vector<double> before;
    for (unsigned int d = 0; d < 3; ++d)
        before.push_back(s.GetDock(d)->GetProportion());
    EXPECT_EQ(before[1], 0.0);
    // Read before Expand, because the expansion is to give the dock the height its tab pane has at
    // this moment.
    const CRectL tabFrame = second.SelectedTab()->GetView();
    second.Expand();
    const int share = tabFrame.bottom - tabFrame.top;
    const long long P = 400 + 7 - 75;
    // The promise holds only if the wanted height fits into the 332 points for bodies; otherwise
    // the docks' limits decide and there is nothing exact to check.
    if (share < P) {
        const CRectL f = second.GetView();
        EXPECT_EQ(f.bottom - f.top - 25, share);
        const CRectL a = s.GetDock(0)->GetView(), c = s.GetDock(2)->GetView();
        // Heights are whole points, so the ratio can't be kept exactly; 0.05 leaves room for the
        // rounding.
        EXPECT_NEAR(double(a.bottom - a.top - 25) / double(c.bottom - c.top - 25), before[0] / before[2], 0.05);
    }
}

TEST_F(TabDocks, DoubleClicksToggleADockButNeverTheOnlyExpandedOne)
{
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    hub.Add("b", 0, 1, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& top = *n.GetStack()->GetDock(0);
    CTabDock& bottom = *n.GetStack()->GetDock(1);
    top.UpdateTabGraphics();
    bottom.UpdateTabGraphics();
    // Plays one press on a dock's first tab. Every double click below is preceded by a press with
    // count 1, as a real one would be, since the dock sees the two halves as Click and MultiClick.
    auto press = [&](CTabDock& d, unsigned int count) {
        const CRectL r = d.GetTab(0)->GetTabRect();
        const CMouseClick c = Press(d, CPointD(r.left + 5, r.top + 5));
        // The release is already queued, so the press ends as a plain click.
        CPointD g(r.left + 5, r.top + 5);
        d.LocalToGlobal(g);
        Native::Event e;
        e.type = Native::EventType::LeftMouseUp;
        e.location = {g.h, 900 - g.v};
        app->ReceiveEvent(e);
        if (count == 1)
            d.Click(c);
        else
            d.MultiClick(c, count);
        // Removes the release if the press didn't consume it, so that it can't end the next press
        // early.
        app->DiscardEvents(Native::kAnyEvent);
    };
    press(top, 1);
    press(top, 2);
    EXPECT_TRUE(top.IsCollapsed());
    // Now the bottom dock is the only expanded one: a double click only selects.
    press(bottom, 1);
    press(bottom, 2);
    EXPECT_FALSE(bottom.IsCollapsed());
    // A collapsed dock's tab double-clicked expands it.
    press(top, 1);
    press(top, 2);
    EXPECT_FALSE(top.IsCollapsed());
    // A plain click selected and raised nothing to post.
    EXPECT_EQ(process->CountProcessEvents(), 0u);
}

TEST_F(TabDocks, APressThatMovesFarEnoughStartsADragThatTearsTheTabOff)
{
    CRectL r;
    CPointD g;
    CTabDock& dock = TwoTabDock(r, g);
    // The mouse events are queued before Click is called, because Click itself follows the mouse
    // until the release. A move of 2 is too small to start a drag, 30 is enough. On screen y grows
    // upward, so subtracting the step moves the mouse down.
    for (int step : {2, 30}) {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDragged;
        e.location = {g.h + step, 900 - g.v - step};
        app->ReceiveEvent(e);
    }
    Native::Event up;
    up.type = Native::EventType::LeftMouseUp;
    up.location = {g.h + 30, 900 - g.v - 30};
    app->ReceiveEvent(up);
    // Returns only after the queued release has been read. The press was on the back tab, yet the
    // selection stays on the front one, as a press that turns into a drag doesn't select.
    dock.Click(Press(dock, CPointD(r.left + 5, r.top + 5)));
    app->DiscardEvents(Native::kAnyEvent);
    // Dropped outside every window: a tear-off waits in the queue, nothing moved yet.
    EXPECT_EQ(dock.SelectedTab(), dock.GetTab(0));
    ASSERT_EQ(process->CountProcessEvents(), 1u);
    // Running the queue performs the tear-off: the hub hands out index 7, is asked for an
    // enclosure there, and the panel's own position is rewritten to it.
    RunEvents();
    ASSERT_EQ(hub.made.size(), 1u);
    EXPECT_EQ(hub.made[0].first, 7u);
    // The mouse's last point less the grab offset (5, 5) from the dock's corner.
    EXPECT_EQ(hub.made[0].second, CPointL(static_cast<int>(g.h) + 30 - r.left - 5, static_cast<int>(g.v) + 30 - 5));
    EXPECT_EQ(dock.TabCount(), 1u);
    EXPECT_EQ(hub.panels[1]->enclosure, 7u);
    EXPECT_TRUE(hub.panels[1]->flags.IsSet(CTabPanel::kSelected));
}

// While a tab is dragged its outline shows over the windows: a window of its own,
// shaped to the drag region (the dock's frame and the tab's outline) and moved by the
// mouse's travel, that takes no clicks; it is gone once the tab is let go.
TEST_F(TabDocks, ADraggedTabShowsItsOutlineUntilItIsLetGo)
{
    CRectL r;
    CPointD g;
    CTabDock& dock = TwoTabDock(r, g);
    // Click doesn't return until the button is released, so the test can't act between the mouse
    // events. Timers on the run loop do it from inside the call; the vector keeps them alive until
    // they have fired.
    std::vector<std::unique_ptr<Native::Timer>> timers;
    const auto later = [&](double at, std::function<void()> f) {
        timers.push_back(std::make_unique<Native::Timer>(at, false, [f](Native::Timer&) { f(); }));
        timers.back()->Schedule(Native::kCommonRunLoopModes);
    };
    const auto mouse = [&](Native::EventType type, double dx, double dy) {
        Native::Event e;
        e.type = type;
        e.location = {g.h + dx, 900 - g.v - dy};
        app->ReceiveEvent(e);
    };
    // The outline window is recognised by two traits together, a shape of its own and letting
    // clicks through. The same search returning null after the drop shows that it's gone.
    const auto outline = []() -> const Native::Window* {
        for (const Native::Window* w : Native::OrderedWindows())
            if (!w->Shape().empty() && w->IgnoresMouseEvents())
                return w;
        return nullptr;
    };
    const Native::Window* during = nullptr;
    Native::Rect frame;
    std::size_t bands = 0;
    // The first move is too small to start the drag, the second starts it. The look at 0.3 falls
    // after that move and before the release at 0.4.
    later(0.1, [&] { mouse(Native::EventType::LeftMouseDragged, 2, 1); });
    later(0.2, [&] { mouse(Native::EventType::LeftMouseDragged, 30, 20); });
    later(0.3, [&] {
        during = outline();
        if (during) {
            // The frame and the number of bands are copied now, since the window no longer exists
            // when they are checked. Afterwards the pointer is only compared with null.
            frame = during->Frame();
            bands = during->Shape().size();
        }
    });
    later(0.4, [&] { mouse(Native::EventType::LeftMouseUp, 30, 20); });
    dock.Click(Press(dock, CPointD(r.left + 5, r.top + 5)));
    ASSERT_NE(during, nullptr) << "an outline showed while dragging";
    EXPECT_GT(bands, 4u) << "the frame's sides and the tab's outline";
    // The dock's frame grown by one, moved 30 right and 20 down (20 down is 20 lower on
    // the screen, whose y grows upward).
    CRectL bounds = dock.GetView();
    dock.LocalToGlobal(bounds);
    // The bottom edge is the exception to growing by one: it lies 6 above the dock's own bottom,
    // so the outline doesn't take in the foot of the dock.
    const Native::Rect expected = TranslateFlippedCRectToUnflippedNSRect(
        CRectL(bounds.left - 1 + 30, bounds.top - 1 + 20, bounds.right + 1 + 30, bounds.bottom - 6 + 20));
    EXPECT_NEAR(frame.origin.x, expected.origin.x, 1);
    EXPECT_NEAR(frame.origin.y, expected.origin.y, 1);
    EXPECT_NEAR(frame.size.width, expected.size.width, 1);
    EXPECT_NEAR(frame.size.height, expected.size.height, 1);
    EXPECT_EQ(outline(), nullptr) << "gone after the drop";
    app->DiscardEvents(Native::kAnyEvent);
    RunEvents();
}

TEST_F(TabDocks, AHubThatRefusesTearOffsLeavesEverything)
{
    hub.tearOff = false;
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    hub.Add("b", 0, 0, 1);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    dock.UpdateTabGraphics();
    // The drag is built directly, without any mouse events, and told that it was dropped on
    // nothing. With the hub refusing, not even an event may be posted.
    CTabDrag drag(*dock.GetTab(1), CPointL(3, 3));
    drag.NullDrop();
    EXPECT_EQ(process->CountProcessEvents(), 0u);
}

namespace {

struct MoveCase {
    const char* name;
    // Enclosure 0 holds docks of these labels; enclosure 1 (when any) the others.
    std::vector<std::vector<std::string>> first, second;
    // With own windows each enclosure reports a different window, otherwise both report null and
    // count as sharing one. The table has moves between enclosures of both kinds.
    bool ownWindows;
    std::string tab; // the tab moved
    int targetEnclosure; // -1: torn off
    // Dock numbers are those before the move. When the moved tab leaves an empty dock behind, that
    // dock disappears and the later ones shift up.
    unsigned int targetDock;
    ETabDrag mode;
    std::vector<std::vector<std::string>> afterFirst, afterSecond;
    int newEnclosures;
};

} // namespace

TEST_F(TabDocks, EveryRowOfTheMoveTableEndsWithTheHubAndTheDocksAgreeing)
{
    // Moving an only tab next to its own dock changes nothing, as its old dock would vanish beside
    // the new one. Further away it does count: a below the third of a, c, e removes dock 0 and
    // gives c, e, a.
    const MoveCase cases[] = {
        {"into another dock", {{"a", "b"}, {"c"}}, {}, false, "a", 0, 1, kTabDrag_Into, {{"b"}, {"c", "a"}}, {}, 0},
        {"only tab into another dock", {{"a"}, {"c"}}, {}, false, "a", 0, 1, kTabDrag_Into, {{"c", "a"}}, {}, 0},
        {"new dock below", {{"a", "b"}, {"c"}}, {}, false, "b", 0, 1, kTabDrag_Below, {{"a"}, {"c"}, {"b"}}, {}, 0},
        {"new dock above", {{"a"}, {"c", "d"}}, {}, false, "d", 0, 0, kTabDrag_Above, {{"d"}, {"a"}, {"c"}}, {}, 0},
        {"only tab just below its dock", {{"a"}, {"c"}}, {}, false, "a", 0, 0, kTabDrag_Below, {{"a"}, {"c"}}, {}, 0},
        {"only tab above the first dock", {{"a"}, {"c"}}, {}, false, "a", 0, 0, kTabDrag_Above, {{"a"}, {"c"}}, {}, 0},
        {"only tab to a new dock further down",
         {{"a"}, {"c"}, {"e"}},
         {},
         false,
         "a",
         0,
         2,
         kTabDrag_Below,
         {{"c"}, {"e"}, {"a"}},
         {},
         0},
        {"into its own dock", {{"a", "b"}}, {}, false, "a", 0, 0, kTabDrag_Into, {{"a", "b"}}, {}, 0},
        {"the enclosure's only tab", {{"a"}}, {}, false, "a", 0, 0, kTabDrag_Below, {{"a"}}, {}, 0},
        {"other window, other tabs stay",
         {{"a", "b"}},
         {{"x"}},
         true,
         "a",
         1,
         0,
         kTabDrag_Into,
         {{"b"}},
         {{"x", "a"}},
         0},
        {"other window, only tab of its dock",
         {{"a"}, {"b"}},
         {{"x"}},
         true,
         "a",
         1,
         0,
         kTabDrag_Below,
         {{"b"}},
         {{"x"}, {"a"}},
         0},
        {"same window, other enclosure",
         {{"a", "b"}},
         {{"x"}},
         false,
         "b",
         1,
         0,
         kTabDrag_Above,
         {{"a"}},
         {{"b"}, {"x"}},
         0},
        {"torn off from several", {{"a", "b"}}, {}, false, "b", -1, 0, kTabDrag_None, {{"a"}}, {}, 1},
        {"torn off, only tab of its dock", {{"a"}, {"b"}}, {}, false, "b", -1, 0, kTabDrag_None, {{"a"}}, {}, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        enclosures.clear();
        roots.clear();
        hub.owned.clear();
        hub.panels.clear();
        hub.made.clear();
        // Each inner list is one dock and its first label becomes the selected tab, so every dock
        // starts with exactly one selection.
        auto fill = [&](unsigned int e, const std::vector<std::vector<std::string>>& docks) {
            for (unsigned int d = 0; d < docks.size(); ++d)
                for (unsigned int t = 0; t < docks[d].size(); ++t)
                    hub.Add(docks[d][t], e, d, t).flags.Set(CTabPanel::kSelected, t == 0);
        };
        fill(0, c.first);
        fill(1, c.second);
        MakeEnclosure(0, 220, 400, c.ownWindows);
        if (!c.second.empty())
            MakeEnclosure(1, 220, 400, c.ownWindows);
        TestPanel* moved = nullptr;
        for (TestPanel* p : hub.panels)
            if (p->Label() == c.tab)
                moved = p;
        ASSERT_NE(moved, nullptr);
        // A point instead of a dock and mode posts a tear-off. Both kinds of move only enter the
        // queue here, so the pane still shows its panel until RunEvents.
        if (c.targetEnclosure < 0)
            CTabEvent::Post(*moved->tabPane, CPointL(40, 50));
        else
            CTabEvent::Post(*moved->tabPane, *enclosures[c.targetEnclosure]->GetStack()->GetDock(c.targetDock), c.mode);
        // Nothing moves before the queue runs the event.
        EXPECT_EQ(moved->tabPane->GetPanel(), moved);
        RunEvents();
        auto check = [&](TestEnclosure& n, const std::vector<std::vector<std::string>>& docks) {
            CTabStack& s = *n.GetStack();
            ASSERT_EQ(s.DockCount(), docks.size());
            for (unsigned int d = 0; d < docks.size(); ++d)
                EXPECT_EQ(Labels(*s.GetDock(d)), docks[d]) << "dock " << d;
        };
        // An enclosure whose only tab left for another window reports itself empty.
        if (c.ownWindows && c.first.size() == 1 && c.first[0].size() == 1) {
            EXPECT_EQ(enclosures[0]->emptied, 1);
        } else {
            check(*enclosures[0], c.afterFirst);
        }
        if (!c.second.empty())
            check(*enclosures[1], c.afterSecond);
        EXPECT_EQ(static_cast<int>(hub.made.size()), c.newEnclosures);
        // The test hub builds nothing for a new enclosure, so a torn-off panel must have let go of
        // its pane. Otherwise every pane of both enclosures is compared with the hub.
        if (c.newEnclosures) {
            EXPECT_EQ(hub.made[0].second, CPointL(40, 50));
            EXPECT_EQ(moved->tabPane, nullptr);
        } else {
            ExpectHubMatchesDocks();
        }
    }
}

TEST_F(TabDocks, TheEnclosuresOnlyTabTornOffMovesTheEnclosure)
{
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    // With a single tab in the enclosure a new one would only replace it. The enclosure is
    // therefore sent to the drop point through StackMove, and the hub isn't asked for anything.
    CTabEvent::Post(*n.GetStack()->GetDock(0)->GetTab(0), CPointL(12, 34));
    RunEvents();
    ASSERT_EQ(n.moved.size(), 1u);
    EXPECT_EQ(n.moved[0], CPointL(12, 34));
    EXPECT_TRUE(hub.made.empty());
}

TEST_F(TabDocks, AQueuedMoveWhosePaneOrDockWentAwayIsDropped)
{
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    hub.Add("b", 0, 0, 1);
    hub.Add("c", 0, 1, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    CTabStack& s = *n.GetStack();
    // The first event moves b into the second dock, the second moves c into the first. They are
    // voided for different reasons: removing b deletes the pane the first one moves, and removing
    // dock 0 takes away the second one's target.
    CTabEvent::Post(*s.GetDock(0)->GetTab(1), *s.GetDock(1), kTabDrag_Into);
    CTabEvent::Post(*s.GetDock(1)->GetTab(0), *s.GetDock(0), kTabDrag_Into);
    EXPECT_EQ(process->CountProcessEvents(), 2u);
    s.GetDock(0)->RemoveTab(1, false);
    EXPECT_EQ(process->CountProcessEvents(), 1u);
    s.RemoveDock(0);
    EXPECT_EQ(process->CountProcessEvents(), 0u);
    RunEvents();
    EXPECT_EQ(s.DockCount(), 1u);
}

TEST_F(TabDocks, DropFeedbackFollowsTheMouseOverTheDock)
{
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    hub.Add("b", 0, 1, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& top = *n.GetStack()->GetDock(0);
    CTabDock& last = *n.GetStack()->GetDock(1);
    // The dragged tab belongs to the last dock, so the cases on that dock also cover a drag over
    // its own source.
    CTabDrag drag(*last.GetTab(0), CPointL(0, 0));
    // Builds a drop at a height measured from the top of the dock's view. The mouse state carries
    // a global point, hence the conversion.
    auto at = [&](CTabDock& d, int y) {
        CPointD g(20, d.GetView().top + y);
        d.LocalToGlobal(g);
        return CDrop(&drag, CMouseState(g, CKeyboardMod(), CSystemTime::Now()));
    };
    const int h = last.GetView().bottom - last.GetView().top;
    // The top dock offers a place above itself, while the last dock answers Into at the same 3
    // points from its top. At the lower end the last dock's Below zone reaches at least 10 points
    // up but not 20.
    struct Case {
        CTabDock* dock;
        int y;
        ETabDrag mode;
    } cases[] = {{&top, 3, kTabDrag_Above},
                 {&top, 20, kTabDrag_Into},
                 {&top, top.GetView().bottom - top.GetView().top - 3, kTabDrag_Below},
                 {&last, 3, kTabDrag_Into},
                 {&last, h - 10, kTabDrag_Below},
                 {&last, h - 20, kTabDrag_Into}};
    for (const Case& c : cases) {
        CDrop drop = at(*c.dock, c.y);
        EXPECT_EQ(c.dock->DragTarget(drop), c.dock);
        c.dock->DragEnter(drop);
        c.dock->DragMove(drop);
        EXPECT_EQ(c.dock->DropMode(), c.mode) << c.y;
        // Leaving must reset the mode, or the feedback would remain after the mouse has moved to
        // another dock.
        c.dock->DragLeave(drop);
        EXPECT_EQ(c.dock->DropMode(), kTabDrag_None);
    }
    // Dropping into its own dock only selects, without an event.
    CDrop own = at(last, 10);
    last.DragEnter(own);
    last.DragMove(own);
    last.DragDrop(own);
    EXPECT_EQ(process->CountProcessEvents(), 0u);
}

TEST_F(TabDocks, TheFlyoutButtonRollsOverAndTheBarCursorFollowsOption)
{
    CMenu menu(CMenuID("test/tab/flyout"), 0);
    TestPanel& a = hub.Add("a", 0, 0, 0);
    a.flags.Set(CTabPanel::kSelected, true);
    a.menu = &menu;
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    const CRectL box = dock.GetPopupBox();
    // Two points inside the box's corner turn the rollover on and two points left of it turn it
    // off. The last call uses the inner point again, now without a menu, and the button must stay
    // dead.
    dock.HandlePopupRollover(CMouseState(CPointD(box.left + 2, box.top + 2), CKeyboardMod(), CSystemTime::Now()));
    EXPECT_TRUE(dock.PopupState().IsSet(CTabDock::kPopupOver));
    dock.HandlePopupRollover(CMouseState(CPointD(box.left - 2, box.top + 2), CKeyboardMod(), CSystemTime::Now()));
    EXPECT_FALSE(dock.PopupState().IsSet(CTabDock::kPopupOver));
    a.menu = nullptr;
    dock.HandlePopupRollover(CMouseState(CPointD(box.left + 2, box.top + 2), CKeyboardMod(), CSystemTime::Now()));
    EXPECT_FALSE(dock.PopupState().IsSet(CTabDock::kPopupOver));
}

TEST_F(TabDocks, TheBarTrackerTradesHeightAcrossTheBar)
{
    for (unsigned int d = 0; d < 3; ++d) {
        // All three docks may range from 50 to 150. That leaves room to move both ways but is
        // tight enough for a delta of 200 to hit the limits.
        TestPanel& p = hub.Add("p" + std::to_string(d), 0, d, 0);
        p.flags.Set(CTabPanel::kSelected, true);
        p.panelSize = CPointL(150, 100);
        p.minSize = CPointL(100, 50);
        p.maxSize = CPointL(300, 150);
    }
    TestEnclosure& n = MakeEnclosure(0, 220, 400);
    CTabStack& s = *n.GetStack();
    for (bool bounded : {true, false}) {
        for (int delta : {-30, -200, 20, 200}) {
            SCOPED_TRACE(::testing::Message() << "bounded " << bounded << " delta " << delta);
            CTabBarTracker tracker(*s.GetDock(0), bounded);
            ASSERT_TRUE(tracker.TrackBegin());
            // A copy, because ApplyDelta changes the current heights in the tracker's own records
            // and the checks need the values from before.
            std::vector<CTabBarTracker::Record> start = tracker.Records();
            tracker.ApplyDelta(delta);
            // Independently: the bar's dock moves by delta inside its limits; the dock
            // below absorbs what it can when the move is bounded or unbounded alike.
            const auto& r = tracker.Records();
            const int lo0 = start[0].minimum, hi0 = start[0].maximum;
            long long d = delta;
            if (bounded) {
                long long room = 0;
                for (size_t i = 1; i < start.size(); ++i)
                    room += delta < 0 ? start[i].maximum - start[i].start : start[i].start - start[i].minimum;
                d = delta < 0 ? -std::min<long long>(-delta, room) : std::min<long long>(delta, room);
            }
            // Take starts of 110, 111 and 111 and a bounded delta of -200: the room is 39 + 39 =
            // 78, so the delta becomes -78, and the first dock stops at its minimum of 50, having
            // really moved by -60.
            const int first = static_cast<int>(std::max<long long>(lo0, std::min<long long>(hi0, start[0].start + d)));
            EXPECT_EQ(r[0].current, first);
            long long carry = first - start[0].start;
            for (size_t i = 1; i < start.size(); ++i) {
                // Each dock below takes over what it can and passes the rest on. In the same
                // example the second dock wants 171 and stops at 150, which leaves 21 for the
                // third, ending at 132; 50 + 150 + 132 is again 332.
                const long long want = start[i].start - carry;
                const int got = static_cast<int>(
                    std::max<long long>(start[i].minimum, std::min<long long>(start[i].maximum, want)));
                EXPECT_EQ(r[i].current, got) << "dock " << i;
                carry -= start[i].start - got;
            }
            // Only a bounded move promises to keep the total height, because the first dock can't
            // change by more than the others absorb.
            if (bounded) {
                long long sum = 0, before = 0;
                for (size_t i = 0; i < r.size(); ++i) {
                    sum += r[i].current;
                    before += start[i].start;
                }
                EXPECT_EQ(sum, before);
            }
            tracker.TrackEnd(false);
        }
    }
}

TEST_F(TabDocks, ALayoutBuiltEnclosureHasNoStackAndShowsTheWorkspace)
{
    // Declared before both panes, so it outlives them when the locals are destroyed in reverse
    // order.
    TestContext root(CRectL(0, 0, 300, 200));
    root.Open();
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("CTabEnclosurePane(height: 50);", root));
    auto* n = dynamic_cast<CTabEnclosurePane*>(pane.get());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetHub(), nullptr);
    EXPECT_EQ(n->GetStack(), nullptr);
    // The layout gives no width, so the default of 206 applies, the same width an empty dock falls
    // back to.
    EXPECT_EQ(n->GetView().right - n->GetView().left, 206);
    CExpressView ev2;
    std::unique_ptr<CPane> tab(ev2.MakePane("CTabPane(width: 80, height: 40);", root));
    auto* t = dynamic_cast<CTabPane*>(tab.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPanel(), nullptr);
    EXPECT_EQ(t->ID(), TabPaneIDBase());
    EXPECT_FALSE(t->IsShown());
}

TEST_F(TabDocks, IdsStayInsideTheirBlocks)
{
    const CObjID base = TabDockIDBase();
    // A block holds 100 ids, 0 to 99. Index 99 is still added to the base, while 100 would run
    // into other ids and gives the fallback passed as the third argument.
    EXPECT_EQ(TabBlockID(base, 99, CObjID()).GetValue(), base.GetValue() + 99);
    EXPECT_EQ(TabBlockID(base, 100, CObjID::FromValue(5)).GetValue(), 5u);
    EXPECT_NE(TabPaneIDBase().GetValue(), TabStackIDBase().GetValue());
}

TEST_F(TabDocks, StackSizesSaturateAndAnEmptyColumnHasTheDefaults)
{
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    // The largest size must come back unchanged. Adding the dock's own 25 points to it has to stop
    // at kTabLargest and not run past it.
    hub.panels[0]->maxSize = CPointL(kTabLargest, kTabLargest);
    TestEnclosure& n = MakeEnclosure(0);
    CPointL s, m, M;
    EXPECT_TRUE(n.GetStack()->GetDock(0)->GetSizeInfo(s, m, M));
    EXPECT_EQ(M, CPointL(kTabLargest, kTabLargest));
    n.GetStack()->RemoveDock(0);
    // False means that there is no dock to ask, but the three results are written all the same:
    // 206 by 0, no minimum and the largest maximum.
    EXPECT_FALSE(n.GetStack()->GetSizeInfo(s, m, M));
    EXPECT_EQ(s, CPointL(206, 0));
    EXPECT_EQ(m, CPointL(0, 0));
    EXPECT_EQ(M, CPointL(kTabLargest, kTabLargest));
}

namespace {

// Returns the smallest red, green or blue value found in the rectangle and ignores the top byte of
// the pixel. A saturated colour thus counts as dark too, and an empty rectangle gives 255.
unsigned Darkest(Native::GraphicsContext& s, const CRectL& r)
{
    unsigned low = 255;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = s.PixelAt(x, y);
            low = std::min({low, (p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
        }
    return low;
}

} // namespace

TEST_F(TabDocks, DocksPaintTheirTabsBodyAndBarAtFullBrightness)
{
    CMenu menu(CMenuID("test/tab/flyout2"), 0);
    for (unsigned int d = 0; d < 2; ++d) {
        TestPanel& a = hub.Add("Alpha" + std::to_string(d), 0, d, 0);
        a.flags.Set(CTabPanel::kSelected, true);
        hub.Add("Beta" + std::to_string(d), 0, d, 1);
    }
    // Only the first dock gets a flyout menu, so the two docks show the header both with and
    // without the button.
    hub.panels[0]->menu = &menu;
    // The tab pieces are the theme's pictures.
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ASSERT_GT(file, 0);
    // The destructor restores the state on every way out, including an ASSERT that returns early.
    // The cached tools and data are dropped along with the file, so later tests don't draw from a
    // closed one.
    struct Close {
        short file;
        ~Close()
        {
            Native::ResourceManager::Get().CloseFile(file);
            ClearResourceRefNum();
            CResourceDataProvider::Instance().Reset();
            CDrawTools::Reset();
        }
    } close{file};
    // Whatever was loaded before the file was opened is forgotten, so the pictures are looked up
    // again and found in the theme.
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
    CDrawTools::Reset();
    TestEnclosure& n = MakeEnclosure(0, 220, 300);
    TestContext& root = *roots.back();
    // The root is 20 larger than the 220 by 300 enclosure, so this rectangle redraws all of it
    // onto the surface the pixels are read from.
    root.InvalidateContext(Rect(0, 0, 240, 320));
    root.UpdateContext(Rect(0, 0, 240, 320));
    Native::GraphicsContext& surface = *root.GetOSPort();
    // Saves the drawn surface as a picture when the variable is set. It only reads pixels, so the
    // checks come out the same with or without it.
    if (const char* dir = std::getenv("ORTHELION_TEST_PICTURES")) {
        Native::Picture picture;
        picture.width = surface.PixelWidth();
        picture.height = surface.PixelHeight();
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(surface.PixelAt(x, y));
        Native::WritePNG(std::string(dir) + "/tab-docks.png", picture);
    }
    CTabStack& s = *n.GetStack();
    const std::uint32_t line = 0xFFECECECu; // (int)(1.0 * 90) + 146 = 236
    for (unsigned int d = 0; d < 2; ++d) {
        SCOPED_TRACE(d);
        CTabDock& dock = *s.GetDock(d);
        CRectL frame;
        dock.GetEnclosureView(frame);
        const CRectL front = dock.GetTab(0)->GetTabRect(), back = dock.GetTab(1)->GetTabRect();
        // Tab rectangles are relative to the dock and pixels to the whole surface; the frame's
        // corner makes up the difference.
        auto at = [&](int x, int y) { return surface.PixelAt(frame.left + x, frame.top + y); };
        // The base line runs on right of the selected tab, stopping 37 short of the
        // edge only beside a flyout button.
        EXPECT_EQ(at(back.right + 2, 17), line);
        EXPECT_EQ(at(frame.right - frame.left - 20, 17) == line, d == 1);
        // Black front labels, dark grey (75) back labels.
        EXPECT_LE(
            Darkest(surface,
                    CRectL(frame.left + front.left + 12, frame.top + 4, frame.left + front.right - 20, frame.top + 14)),
            40u);
        // The back label's ink on the white face never goes darker than grey 75.
        const unsigned ink = Darkest(
            surface, CRectL(frame.left + back.left + 12, frame.top + 4, frame.left + back.right - 20, frame.top + 14));
        EXPECT_GE(ink, 75u);
        // The upper limit makes sure there is ink at all: a missing label would leave the
        // rectangle white at 255 and pass the check above.
        EXPECT_LT(ink, 140u);
        // White faces at full brightness.
        EXPECT_EQ(at(front.right - 10, 6), 0xFFFFFFFFu);
        EXPECT_EQ(at(back.right - 10, 6), 0xFFFFFFFFu);
        // The grip shows on a bar that can move.
        const int c = (frame.right - frame.left) / 2;
        const int B = frame.bottom - frame.top;
        // Both points lie in the same row of the bar, one in the middle where the grip is drawn
        // and one near the left end. They differ only when a grip is there.
        const std::uint32_t grip = at(c, B - 5), band = at(2, B - 5);
        EXPECT_EQ(grip != band, dock.CanDragBar());
    }
    // Makes sure that at least one of the two docks went through the case with a visible grip.
    EXPECT_TRUE(s.GetDock(0)->CanDragBar());
}

TEST_F(TabDocks, ALabelShowsWholeInTheRoomTheHeaderGaveItAndIsCutOnlyWhenTheTabWasNarrowed)
{
    const short file = Native::ResourceManager::Get().OpenFile(ORTH_BUILD_DIR "/resources/Orthelion.rsrc");
    ASSERT_GT(file, 0);
    struct Close {
        short file;
        ~Close()
        {
            Native::ResourceManager::Get().CloseFile(file);
            ClearResourceRefNum();
            CResourceDataProvider::Instance().Reset();
            CDrawTools::Reset();
        }
    } close{file};
    ClearResourceRefNum();
    CResourceDataProvider::Instance().Reset();
    CDrawTools::Reset();
    struct Case {
        int width;
        std::vector<std::string> labels;
        bool narrowed; // the first (selected) tab held to less than its label and 23
    } cases[] = {
        {220, {"Swatches", "Brushes"}, false},
        {220, {"Layers", "Paths", "History"}, false},
        {100, {"Swatches and brushes", "Paths"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels[0]);
        enclosures.clear();
        roots.clear();
        hub.owned.clear();
        hub.panels.clear();
        for (unsigned int t = 0; t < c.labels.size(); ++t)
            hub.Add(c.labels[t], 0, 0, t).flags.Set(CTabPanel::kSelected, t == 0);
        TestEnclosure& n = MakeEnclosure(0, c.width, 200);
        TestContext& root = *roots.back();
        root.InvalidateContext(Rect(0, 0, c.width + 20, 220));
        root.UpdateContext(Rect(0, 0, c.width + 20, 220));
        Native::GraphicsContext& surface = *root.GetOSPort();
        CTabDock& dock = *n.GetStack()->GetDock(0);
        CRectL frame;
        dock.GetEnclosureView(frame);
        // Only the first tab when the others lie under it.
        const unsigned int checked = c.narrowed ? 1u : static_cast<unsigned int>(c.labels.size());
        for (unsigned int t = 0; t < checked; ++t) {
            SCOPED_TRACE(c.labels[t]);
            const CRectL r = dock.GetTab(t)->GetTabRect();
            const int width = LabelWidth(dock, c.labels[t]);
            // Confirms that the case really is what the table says for this font. A tab counts as
            // narrowed when it is less than its label plus 23.
            ASSERT_EQ(r.right - r.left < width + 23, c.narrowed);
            // The label's ink: what is not the white face between its start and the
            // tab's slanted end.
            int inkRight = -1;
            for (int y = 4; y < 15; ++y)
                for (int x = r.left + 12; x < r.right - 10; ++x)
                    if ((surface.PixelAt(frame.left + x, frame.top + y) & 0xFFFFFFu) != 0xFFFFFFu)
                        inkRight = std::max(inkRight, x);
            ASSERT_GE(inkRight, 0);
            // The whole label drawn alone in black on white from the same start.
            CImage alone(kImageFormatRGB, 32, r.right - r.left + 200, 18);
            alone.ClipAll();
            alone.EraseRect(CRectL(0, 0, r.right - r.left + 200, 18), CBrush(CColor(0xFFFFFF), kDrawCopy));
            alone.SetBrush(CBrush(CColor(0x000000), kDrawCopy));
            alone.DrawString(CString(c.labels[t].c_str()), CPointL(12, 14), CDrawTools::Get(true)->Font_UISmall(),
                             kAlign_Left, 3, CFlags<unsigned int>(9));
            int wholeRight = -1;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < alone.GetOSPort()->PixelWidth(); ++x)
                    if ((alone.GetOSPort()->PixelAt(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                        wholeRight = std::max(wholeRight, x);
            ASSERT_GT(wholeRight, 12);
            if (c.narrowed) {
                // Cut to fit: it ends inside its room, short of the whole label.
                EXPECT_LT(inkRight, r.right - 11);
                EXPECT_LT(inkRight - r.left, wholeRight);
            } else {
                EXPECT_EQ(inkRight - r.left, wholeRight);
            }
        }
    }
}

TEST_F(TabDocks, TheDragBarCursorOpensWithOptionAndOnlyWhereTheBarCanMove)
{
    for (unsigned int d = 0; d < 2; ++d)
        hub.Add("p" + std::to_string(d), 0, d, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0, 220, 300);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    ASSERT_TRUE(dock.CanDragBar());
    const CRectL v = dock.GetView();
    // Moves the mouse to a height in the dock with or without Option and returns the cursor now in
    // force. The x of 20 serves for the bar and the body alike.
    auto cursorAt = [&](int y, bool option) {
        CKeyboardMod mods;
        mods.SetOption(option);
        dock.SetCursor(CMouseState(CPointD(20, y), mods, CSystemTime::Now()));
        return Native::CurrentCursor();
    };
    // Three points above the bottom lies the bar, where Option switches to the open hand. At 30
    // from the top is the panel's body, which keeps the arrow.
    EXPECT_EQ(cursorAt(v.bottom - 3, false), BarTtoBCursor().NativeCursor());
    EXPECT_EQ(cursorAt(v.bottom - 3, true), OpenTtoBCursor().NativeCursor());
    EXPECT_EQ(cursorAt(v.top + 30, false), ArrowCursor().NativeCursor());
    // The only expanded dock of a column that does not snap has no bar to drag.
    n.GetStack()->GetDock(1)->Collapse();
    EXPECT_FALSE(dock.CanDragBar());
    EXPECT_EQ(cursorAt(dock.GetView().bottom - 3, false), ArrowCursor().NativeCursor());
}

TEST_F(TabDocks, APressThatMovesLessThanFourPointsSelectsItsTab)
{
    CRectL r;
    CPointD g;
    CTabDock& dock = TwoTabDock(r, g);
    Native::Event moved;
    moved.type = Native::EventType::LeftMouseDragged;
    // The mouse moves 3 along each axis. Measured in a straight line that is about 4.2, so a rule
    // of four points on that distance would start a drag here and the check would fail.
    moved.location = {g.h + 3, 900 - g.v - 3};
    app->ReceiveEvent(moved);
    // The release is a copy of the move at the same place with only its type changed, so it adds
    // no further travel.
    Native::Event up = moved;
    up.type = Native::EventType::LeftMouseUp;
    app->ReceiveEvent(up);
    dock.Click(Press(dock, CPointD(r.left + 5, r.top + 5)));
    app->DiscardEvents(Native::kAnyEvent);
    EXPECT_EQ(dock.SelectedTab(), dock.GetTab(1));
    EXPECT_EQ(process->CountProcessEvents(), 0u);
}

namespace {

// A process whose interface brightness runs past 1.
class BrightProcess : public CProcess {
public:
    BrightProcess() : CProcess(false) {}
    double GetBrightness() override { return 1.5; }
};

} // namespace

TEST_F(TabDocks, ABrightnessPastOneIsTakenAsOneForTheTabsButNotForTheEraser)
{
    // The old process is destroyed before the new one is made. Assigning directly would construct
    // the second while the first still exists.
    process.reset();
    process = std::make_unique<BrightProcess>();
    hub.Add("a", 0, 0, 0).flags.Set(CTabPanel::kSelected, true);
    TestEnclosure& n = MakeEnclosure(0);
    CTabDock& dock = *n.GetStack()->GetDock(0);
    // (int)(1.5 x 255) & 255 would be a dark grey; the eraser keeps its own rule above 1.
    EXPECT_EQ(dock.GetEraser(nullptr).GetForeground(), CDrawTools::Get(true)->Brush_TabFaceFront().GetForeground());
    dock.UpdateTabGraphics();
    TestContext& root = *roots.back();
    root.InvalidateContext(Rect(0, 0, 240, 420));
    root.UpdateContext(Rect(0, 0, 240, 420));
    // The base line beside the selected tab: (int)(1.0 x 90) + 146 = 236, not a wrapped value.
    CRectL frame;
    dock.GetEnclosureView(frame);
    const CRectL tab = dock.GetTab(0)->GetTabRect();
    // The colour must be the one seen at a brightness of 1, since 236 is 0xEC. With 1.5 in the
    // formula the value would be 135 + 146 = 281, beyond what a colour byte can hold.
    EXPECT_EQ(root.GetOSPort()->PixelAt(frame.left + tab.right + 2, frame.top + 17), 0xFFECECECu);
}
