// Well popups on the headless back end: their parts, the tracked press on the well,
// the pop-down part's menu and the white well.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/drawn/CWellPopup.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CTracker.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

const CObjID kWell("test/well");

// A window root that counts the commands its panes send.
class CommandRoot : public TestContext {
public:
    CommandRoot() : TestContext(CRectL(0, 0, 300, 200)) {}
    // Answering true marks the command as handled, so it goes no further up.
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    std::vector<CObjID> commands;
};

// A menu that notes where and for whom it was asked to open and returns at once. The hook during
// runs inside Popup, which lets a test look at the well while the menu would be on screen.
class RecordingMenu : public CMenu {
public:
    RecordingMenu() : CMenu(CMenuID("test/wellmenu"), 0) {}
    void Popup(CMessenger* receiver, const CMouseClick& click, double, double, double (*)(double)) override
    {
        where.push_back(click.GetPosition());
        receivers.push_back(receiver);
        if (during)
            during();
    }
    std::vector<CPointD> where;
    std::vector<CMessenger*> receivers;
    std::function<void()> during;
};

class WellPopup : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<CommandRoot>();
        root->Open();
        // Tracking reads from the application's queue, so events left over from an earlier test
        // would be taken for part of this drag.
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        app->DiscardEvents(Native::kAnyEvent);
        // The time of the last idle pass is static in the tracker and would carry over into the
        // next test.
        CTracker::SetLastIdlePass(0);
        root.reset();
        ViewTest::TearDown();
    }
    // Each call replaces the pointer without deleting the earlier pane, so a test that makes
    // several deletes well before it makes the next.
    CWellPopup& Make(const CRectL& frame, CMenu* menu = nullptr)
    {
        well = new CWellPopup(*root, frame, CFlags<unsigned int>(), CFlags<unsigned int>(), kWell, menu);
        return *well;
    }
    // The root's content starts at global (100, 500) on a screen 900 high.
    static Native::Point Screen(double x, double y) { return {100 + x, 900 - (500 + y)}; }
    // Queues an event for the tracking loop. Drags and the release must be posted before the press
    // is handed to the well, because Click reads them from the queue before it returns. Screen
    // coordinates run upwards: the point (20, 10) becomes (120, 390).
    void Post(Native::EventType type, double x, double y)
    {
        Native::Event e;
        e.type = type;
        e.location = Screen(x, y);
        app->ReceiveEvent(e);
    }
    // Makes a press from a native event, as a real one would be, then turns its global position
    // into the view's own coordinates.
    CMouseClick Click(CView& view, double x, double y)
    {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = Screen(x, y);
        e.timestamp = Native::RunLoop::Main().Now();
        CMouseClick c(&e, kMsg_MouseDown);
        CPointD p = c.GetPosition();
        view.GlobalToLocal(p);
        c.SetPosition(p);
        // The press goes to the view directly and not down from the root, so the view's origin and
        // clip are set here for what it draws while tracking.
        view.Orient();
        view.ClipView();
        return c;
    }
    std::unique_ptr<CommandRoot> root;
    CWellPopup* well = nullptr;
};

TEST_F(WellPopup, ThePopDownPartIsTheThemesDropDownWidth)
{
    // The width of the part steps from 18 to 22 once the pane is 22 high. At a height of 20 the 60
    // wide pane has its part from 42 to 60 across and its item, inset by 2, from 2 to 40.
    struct Case {
        int height, part;
    } cases[] = {{20, 18}, {21, 18}, {22, 22}, {30, 22}};
    for (const Case& c : cases) {
        CWellPopup& w = Make(CRectL(10, 10, 70, 10 + c.height));
        const CRectL b = w.GetBounds();
        EXPECT_EQ(CRectL(b.right - c.part, b.top, b.right, b.bottom), w.GetPopupRect()) << c.height;
        EXPECT_EQ(CRectL(b.left + 2, b.top + 2, b.right - c.part - 2, b.bottom - 2), w.GetItemRect()) << c.height;
        delete well;
    }
    // 32 + 18 for the part + 4 for the insets = 54, and 16 + 3 = 19 high, which still takes the
    // narrow part.
    EXPECT_EQ(CPointL(54, 19), CWellPopup::CalcDefaultSize(32, 16));
    // A content 20 high makes the pane 23 high, whose part is 22 wide.
    EXPECT_EQ(CPointL(10 + 22 + 4, 23), CWellPopup::CalcDefaultSize(10, 20));
}

TEST_F(WellPopup, AReleaseOverTheWellSendsTheCommandOnce)
{
    // The place of the release decides, not the path to it: x 20 is on the well, x 50 on the
    // pop-down part. With no drags the release comes where the press was.
    struct Case {
        std::vector<CPointD> drags;
        std::size_t commands;
    } cases[] = {
        {{}, 1},
        // Onto the pop-down part and released there.
        {{{50, 10}}, 0},
        // Onto the part and back onto the well.
        {{{50, 10}, {20, 10}}, 1},
    };
    for (const Case& c : cases) {
        CWellPopup& w = Make(CRectL(0, 0, 60, 20));
        root->commands.clear();
        CPointD last(20, 10);
        for (const CPointD& d : c.drags) {
            Post(Native::EventType::LeftMouseDragged, d.h, d.v);
            last = d;
        }
        Post(Native::EventType::LeftMouseUp, last.h, last.v);
        w.Click(Click(w, 20, 10));
        EXPECT_EQ(c.commands, root->commands.size()) << c.drags.size();
        if (!root->commands.empty()) {
            EXPECT_EQ(kWell, root->commands[0]);
        }
        EXPECT_FALSE(w.State().IsSet(CWellPopup::kPressed));
        // Clears anything the tracking left unread, so that it cannot end the next case's press
        // early.
        app->DiscardEvents(Native::kAnyEvent);
        delete well;
    }
}

TEST_F(WellPopup, ThePopDownPartOpensItsMenuAndWithoutOneDoesNothing)
{
    CWellPopup& w = Make(CRectL(0, 0, 60, 20));
    // Nothing is queued for this press, so it has to return without waiting for a release.
    w.Click(Click(w, 50, 10));
    EXPECT_TRUE(root->commands.empty());
    RecordingMenu menu;
    w.SetMenu(&menu);
    unsigned int during = 0;
    // The state is copied while the menu is open, since the pressed bit is gone again once Click
    // returns.
    menu.during = [&] { during = w.State().Value(); };
    w.Click(Click(w, 50, 10));
    ASSERT_EQ(1u, menu.where.size());
    EXPECT_EQ(&w, menu.receivers[0]);
    // Below the pane's left edge, in global coordinates.
    CPointL below(0, 20);
    w.LocalToGlobal(below);
    EXPECT_EQ(CPointD(below.h, below.v), menu.where[0]);
    EXPECT_EQ(CWellPopup::kPressed, during & CWellPopup::kPressed);
    EXPECT_EQ(0u, w.State().Value());
    // The frame around the well does nothing.
    w.Click(Click(w, 1, 10));
    EXPECT_EQ(1u, menu.where.size());
    EXPECT_TRUE(root->commands.empty());
}

// The press reports whether it happened, so a caller can tell a hidden well from one that sent its
// command.
TEST_F(WellPopup, ASimulatedPressOfAHiddenWellSendsNothing)
{
    CWellPopup& w = Make(CRectL(0, 0, 60, 20));
    w.Hide();
    EXPECT_FALSE(w.SimulatePress());
    EXPECT_TRUE(root->commands.empty());
    w.Show();
    EXPECT_TRUE(w.SimulatePress());
    EXPECT_EQ(1u, root->commands.size());
}

TEST_F(WellPopup, TheDefaultWellIsWhite)
{
    CWellPopup& w = Make(CRectL(0, 0, 60, 20));
    root->InvalidateContext(Rect(0, 0, 300, 200));
    root->UpdateContext(Rect(0, 0, 300, 200));
    Native::GraphicsContext* s = root->GetOSPort();
    // The item's right and bottom edges are exclusive, so its last pixel is one less on each. The
    // third sample lies in the pop-down part, which must not be white.
    const CRectL item = w.GetItemRect();
    const std::uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(white, s->PixelAt(item.left, item.top));
    EXPECT_EQ(white, s->PixelAt(item.right - 1, item.bottom - 1));
    EXPECT_NE(white, s->PixelAt(item.right + 10, item.top + 5));
}

TEST_F(WellPopup, LayoutsBuildItWithoutAMenu)
{
    CExpressView ev;
    // The smart pointer deletes the pane before the fixture drops the root it was made under.
    std::unique_ptr<CView> made(ev.MakePane("CWellPopup(width: 60, height: 20);", *root));
    auto* w = dynamic_cast<CWellPopup*>(made.get());
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(nullptr, w->GetMenu());
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CWellPopup"), CWellPopup::GetBuilder());
    const CRectL b = w->GetBounds();
    EXPECT_EQ(60, b.right - b.left);
    EXPECT_EQ(20, b.bottom - b.top);
}

} // namespace
