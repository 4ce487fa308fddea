// A window with a stack of two tab docks on the desktop back end, the pointer and
// button played through the display: a click on a back tab selects it, and a tab
// dragged from the first dock and let go over the second moves there; while it is
// over the second dock's body that dock shows the drop feedback. After each step
// the display shows the window's surface as it holds it, and that surface is
// the headless render of the same state, made by this program run on the headless
// back end with the same steps taken directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/layout/CExpressView.h"
#include "framework/sheets/CTabDock.h"
#include "framework/sheets/CTabEnclosure.h"
#include "framework/sheets/CTabStack.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowState.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

class Panel : public CTabPanel {
public:
    Panel(std::string label, unsigned int dock, unsigned int tab, bool selected) : label_(std::move(label))
    {
        dockIndex = dock;
        tabIndex = tab;
        panelSize = CPointL(200, 120);
        minSize = CPointL(120, 60);
        maxSize = CPointL(300, 400);
        flags.Set(kSelected, selected);
    }
    void GetTabLabel(CString& s) const override { s = CString(label_.c_str()); }
    CString TabLabel() const override { return CString(label_.c_str()); }
    void HoldTabPane(CTabPane*) override {}
    void SetPanelPosition(unsigned int e, unsigned int d, unsigned int t) override
    {
        enclosure = e;
        dockIndex = d;
        tabIndex = t;
    }
    const std::string& Label() const { return label_; }
    unsigned int enclosure = 0;

private:
    std::string label_;
};

// One enclosure of the window, the panels placed by dock and tab.
class Hub : public CTabHub {
public:
    bool CanTearOff() const override { return false; }
    unsigned int EnclosureDockCount(unsigned int e) const override
    {
        unsigned int n = 0;
        for (const auto& p : panels)
            if (p->enclosure == e)
                n = std::max(n, p->dockIndex + 1);
        return n;
    }
    CTabPanel* GetPanel(unsigned int e, unsigned int d, unsigned int t) const override
    {
        for (const auto& p : panels)
            if (p->enclosure == e && p->dockIndex == d && p->tabIndex == t)
                return p.get();
        return nullptr;
    }
    unsigned int NewEnclosureIndex() override { return 1; }
    void MakeEnclosure(unsigned int, const CPointL&) override {}
    Panel* Find(const std::string& label) const
    {
        for (const auto& p : panels)
            if (p->Label() == label)
                return p.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<Panel>> panels;
};

Hub* gHub = nullptr;

class EnclosureBuilder : public CPaneBuilder<CPane> {
public:
    EnclosureBuilder() : CPaneBuilder<CPane>("DesktopTabEnclosure") {}
    CView* Build(CView& parent, CExpressView& ev) override { return new CTabEnclosurePane(parent, ev, *gHub); }
};

EnclosureBuilder gEnclosureBuilder;

// The window of the test: Layers and Paths in the first dock, Swatches in the second.
struct DockWindow {
    support::RecordingAlertUI alerts;
    CProcess process{false};
    Hub hub;
    CDocumentWindow window{&process, 0u, CWindowState(kWinState_Normal, CRectL(80, 100, 320, 460)), kID_NULL, false};
    CTabEnclosurePane* enclosure = nullptr;

    DockWindow()
    {
        hub.panels.push_back(std::make_unique<Panel>("Layers", 0, 0, true));
        hub.panels.push_back(std::make_unique<Panel>("Paths", 0, 1, false));
        hub.panels.push_back(std::make_unique<Panel>("Swatches", 1, 0, true));
        gHub = &hub;
        window.SetBackgroundColor(CBrush(CColor(0xE8E8E8), kDrawCopy), true);
        window.Open();
        CExpressView ev;
        enclosure = dynamic_cast<CTabEnclosurePane*>(ev.MakePane(
            "DesktopTabEnclosure(left: 10, top: 10, width: 220, height: 340, enclosure_index: 0);", window));
        if (enclosure)
            enclosure->InitializeHierarchy();
        window.InvalidateAll();
    }
    ~DockWindow() { gHub = nullptr; }
    CTabDock& Dock(unsigned int d) const { return *enclosure->GetStack()->GetDock(d); }
    CTabPane& Tab(const std::string& label) const { return *hub.Find(label)->tabPane; }
    // A point of a dock in the window's surface, top-left origin.
    CPointD InWindow(const CTabDock& dock, const CPointD& local) const
    {
        CPointD p = local;
        dock.LocalToPort(p);
        return p;
    }
    // The labels of a dock's tabs, the selected one marked.
    std::string Describe() const
    {
        std::string out;
        for (unsigned int d = 0; d < enclosure->GetStack()->DockCount(); ++d) {
            CTabDock& dock = Dock(d);
            out += "[";
            for (unsigned int t = 0; t < dock.TabCount(); ++t) {
                auto* p = static_cast<Panel*>(dock.GetTab(t)->GetPanel());
                out += (t ? " " : "") + p->Label() + (dock.SelectedTab() == dock.GetTab(t) ? "*" : "");
            }
            out += "]";
        }
        return out;
    }
};

struct Rendered {
    Native::Picture clicked, moved;
    std::string clickedState, movedState;
};

const char* const kRenderTo = "ORTH_TAB_DOCKS_HEADLESS_RENDER";

// Run by the desktop test in a child on the headless back end; nothing otherwise.
TEST(TabDocksWindow, HeadlessRenderForTheDesktopTest)
{
    const char* to = std::getenv(kRenderTo);
    Native::Application& app = Native::Application::Shared();
    if (!to || !app.IsHeadless())
        GTEST_SKIP() << "only as the desktop test's child";
    support::ProgramResources resources(true);
    DockWindow w;
    ASSERT_NE(w.enclosure, nullptr);
    Native::Window& os = *w.window.GetOSWindow();
    Rendered r;
    // The click's own steps: the tab selected and the stack updated.
    w.Tab("Paths").Select();
    w.enclosure->UpdateStack();
    os.Display();
    support::Settle(app);
    r.clicked = Native::WindowPicture(os);
    r.clickedState = w.Describe();
    // The drop's: a move into the second dock, run from the process's queue.
    CTabEvent::Post(w.Tab("Paths"), w.Dock(1), kTabDrag_Into);
    while (w.process.CountProcessEvents())
        w.process.DispatchProcessEvent();
    os.Display();
    support::Settle(app);
    r.moved = Native::WindowPicture(os);
    r.movedState = w.Describe();
    w.window.Close();
    std::ofstream out(to, std::ios::binary);
    ASSERT_TRUE(support::WriteRaw(out, r.clicked));
    ASSERT_TRUE(support::WriteRaw(out, r.moved));
    out << r.clickedState << '\n' << r.movedState << '\n';
}

TEST(TabDocksWindow, AClickedAndADraggedTabShowAsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    const std::string dir = ORTH_BUILD_DIR;
    const std::string raw = dir + "/tab-docks-headless.raw";
    ASSERT_TRUE(support::RenderInHeadlessChild(kRenderTo, raw, "TabDocksWindow.HeadlessRenderForTheDesktopTest"));
    Rendered headless;
    {
        std::ifstream in(raw, std::ios::binary);
        headless.clicked = support::ReadRaw(in);
        headless.moved = support::ReadRaw(in);
        std::getline(in, headless.clickedState);
        std::getline(in, headless.movedState);
    }
    ASSERT_GT(headless.moved.width, 0);

    support::ProgramResources resources(true);
    DockWindow w;
    ASSERT_NE(w.enclosure, nullptr);
    Native::Window& os = *w.window.GetOSWindow();
    const double height = os.ContentRect().size.height;
    auto play = [&](const CPointD& p) { Native::PlayPointer(os, {p.h, height - p.v}); };
    // Where to press: inside the back tab's own part of the header, once drawn.
    CPointD onPaths;
    Rendered desktop;
    Native::Picture clickedShown, movedShown;
    support::TimedSteps at;
    at(0.5, [&] {
        const CRectL paths = w.Tab("Paths").GetTabRect();
        onPaths = w.InWindow(w.Dock(0), CPointD(paths.left + 12, paths.top + 9));
        play(onPaths);
    });
    at(0.6, [&] { Native::PlayButton(1, true); });
    at(0.7, [&] { Native::PlayButton(1, false); });
    at(1.1, [&] {
        desktop.clicked = Native::WindowPicture(os);
        desktop.clickedState = w.Describe();
        clickedShown = Native::CaptureScreen(os.ContentRect());
    });
    // The selected tab dragged well past four points, down into the second dock's body.
    at(1.3, [&] { Native::PlayButton(1, true); });
    at(1.4, [&] { play(CPointD(onPaths.h + 6, onPaths.v + 8)); });
    at(1.5, [&] {
        const CRectL v = w.Dock(1).GetView();
        play(w.InWindow(w.Dock(1), CPointD(v.left + 60, (v.top + v.bottom) / 2)));
    });
    at(1.6, [&] {
        const CRectL v = w.Dock(1).GetView();
        play(w.InWindow(w.Dock(1), CPointD(v.left + 64, (v.top + v.bottom) / 2 + 2)));
    });
    // Over the second dock's body the drop would go into it: the dock shows so.
    ETabDrag overSecond = kTabDrag_None;
    Native::Picture draggingShown, dragging, draggingComposed;
    CPointD inRing, insideRing;
    at(1.7, [&] {
        overSecond = w.Dock(1).DropMode();
        // The feedback: a ring 6 wide inside the second (last) dock above its
        // lowest 14 points.
        const CRectL v = w.Dock(1).GetView();
        inRing = w.InWindow(w.Dock(1), CPointD(v.left + 3, (v.top + v.bottom - 14) / 2));
        insideRing = w.InWindow(w.Dock(1), CPointD(v.left + 10, (v.top + v.bottom - 14) / 2));
        dragging = Native::WindowPicture(os);
        draggingShown = Native::CaptureScreen(os.ContentRect());
        draggingComposed = Native::ShownPicture(os);
    });
    at(1.8, [&] { Native::PlayButton(1, false); });
    at(2.4, [&] {
        desktop.moved = Native::WindowPicture(os);
        desktop.movedState = w.Describe();
        movedShown = Native::CaptureScreen(os.ContentRect());
        w.window.SetClosing(true);
    });
    at(8, [&] { w.window.SetClosing(true); });
    w.window.CExecutable::Run();

    Native::WritePNG(dir + "/tab-docks-clicked-desktop.png", clickedShown);
    Native::WritePNG(dir + "/tab-docks-clicked-surface.png", desktop.clicked);
    Native::WritePNG(dir + "/tab-docks-clicked-headless.png", headless.clicked);
    Native::WritePNG(dir + "/tab-docks-dragging-desktop.png", draggingShown);
    Native::WritePNG(dir + "/tab-docks-dragging-surface.png", dragging);
    Native::WritePNG(dir + "/tab-docks-moved-desktop.png", movedShown);
    Native::WritePNG(dir + "/tab-docks-moved-surface.png", desktop.moved);
    Native::WritePNG(dir + "/tab-docks-moved-headless.png", headless.moved);
    EXPECT_EQ(desktop.clickedState, "[Layers Paths*][Swatches*]");
    EXPECT_EQ(desktop.clickedState, headless.clickedState);
    EXPECT_EQ(overSecond, kTabDrag_Into);
    ASSERT_GT(dragging.width, 0);
    auto pixel = [&](const Native::Picture& p, const CPointD& at) {
        return support::ColourAt(p, int(at.h), int(at.v));
    };
    EXPECT_EQ(pixel(dragging, inRing), CDrawTools::Get(true)->Brush_3DSelect().GetForeground().Value() & 0xFFFFFFu);
    // The dragged tab's outline shows over the window, on the display as the window's
    // surface with the outline's window laid over it where its shape lets it show.
    Native::WritePNG(dir + "/tab-docks-dragging-composed.png", draggingComposed);
    EXPECT_GT(support::DifferingColours(draggingShown, dragging), 100) << "the outline shows";
    EXPECT_EQ(support::DifferingColours(draggingShown, draggingComposed), 0);
    EXPECT_EQ(pixel(dragging, insideRing), pixel(desktop.moved, insideRing));
    EXPECT_EQ(desktop.movedState, "[Layers*][Swatches Paths*]");
    EXPECT_EQ(desktop.movedState, headless.movedState);
    EXPECT_EQ(support::DifferingColours(clickedShown, desktop.clicked), 0);
    EXPECT_EQ(support::DifferingColours(desktop.clicked, headless.clicked), 0);
    EXPECT_EQ(support::DifferingColours(movedShown, desktop.moved), 0);
    EXPECT_EQ(support::DifferingColours(desktop.moved, headless.moved), 0);
}

} // namespace
