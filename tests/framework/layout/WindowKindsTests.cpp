// The window kinds built from layouts, and the stack of open popups on the headless
// back end: opening on top, clicks outside closing what lies above, keys closing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../ui/ViewFixture.h"
#include "framework/controls/drawn/CViewTracker.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CAlert.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CFloater.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CToolbar.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Timer.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// A pane that notes every command reaching it and how many popups were open then.
class NotingPane : public CPane {
public:
    using CPane::CPane;
    bool HandleCommand(const CCommandMessage& m) override
    {
        if (m.ID() == kMsg_PopupClosed)
            openWhenClosed.push_back(CPopup::OpenPopupCount());
        return true;
    }
    std::vector<int> openWhenClosed;
};

double Floor(double v)
{
    return std::floor(v);
}

class PopupTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        host = std::make_unique<CDocumentWindow>(
            process.get(), 0u, CWindowState(kWinState_Normal, CRectL(100, 100, 400, 300)), kID_NULL, false);
        host->Open();
        owner = new NotingPane(*host, CRectL(10, 10, 60, 40), 0, 0, kID_NULL);
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        first.reset();
        second.reset();
        host.reset();
        ViewTest::TearDown();
    }
    std::unique_ptr<CPopup> MakePopup() { return std::make_unique<CPopup>(*owner, 0u, CWindowState(), kID_NULL); }
    CPointL GlobalCentre(CView& v)
    {
        CRectL view = v.GetView();
        CPointL p((view.left + view.right) / 2, (view.top + view.bottom) / 2);
        v.LocalToGlobal(p);
        return p;
    }
    std::unique_ptr<CDocumentWindow> host;
    NotingPane* owner = nullptr;
    std::unique_ptr<CPopup> first, second;
};

} // namespace

TEST_F(PopupTest, WindowKindsBuildFromLayoutsUnderTheirClassNames)
{
    const struct {
        const char* text;
        int kind;
    } cases[] = {{"CDocumentWindow(width: 50, height: 40);", 1}, {"CAlert(width: 50, height: 40);", 2},
                 {"CDialog(width: 50, height: 40);", 3},         {"CFloater(width: 50, height: 40);", 4},
                 {"CToolbar(width: 50, height: 40);", 5},        {"CPopup(width: 50, height: 40);", 6}};
    for (const auto& c : cases) {
        std::unique_ptr<CWindow> w(CExpressView().MakeWindow(c.text));
        ASSERT_TRUE(w) << c.text;
        EXPECT_EQ(w->GetKind(), c.kind) << c.text;
    }
    std::unique_ptr<CWindow> dialog(CExpressView().MakeWindow("CDialog(width: 50, height: 40);"));
    EXPECT_NE(dynamic_cast<CDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPopup"), CPopup::GetBuilder());
}

TEST_F(PopupTest, ASecondPopupGoesOnTopAndClicksCloseWhatLiesAbove)
{
    first = MakePopup();
    second = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    EXPECT_EQ(CPopup::TopmostPopup(), first.get());
    second->Popup(CPointL(300, 300), 0.5, 0.5, Floor);
    EXPECT_EQ(CPopup::OpenPopupCount(), 2);
    EXPECT_EQ(CPopup::TopmostPopup(), second.get());
    EXPECT_EQ(second->GetPopupBelow(), first.get());
    CRectL bounds;
    second->GetDesktopBounds(bounds);
    EXPECT_EQ(bounds, CRectL(250, 250, 350, 350));
    // Opening an open popup does nothing.
    second->Popup(CPointL(0, 0), 0, 0, Floor);
    EXPECT_EQ(CPopup::OpenPopupCount(), 2);

    EXPECT_TRUE(CPopup::PassWindowClick(first.get(), CPointL(210, 210)));
    EXPECT_EQ(CPopup::OpenPopupCount(), 1);
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(CPopup::TopmostPopup(), first.get());

    second->Popup(CPointL(300, 300), 0, 0, Floor);
    EXPECT_TRUE(CPopup::PassWindowClick(host.get(), CPointL(390, 290)));
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(owner->openWhenClosed, (std::vector<int>{1, 1, 0}));
}

TEST_F(PopupTest, AClickOnTheOwnerViewClosesNothing)
{
    first = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    EXPECT_TRUE(CPopup::IsPopupOwner(owner));
    EXPECT_FALSE(CPopup::IsPopupOwner(nullptr));
    EXPECT_TRUE(CPopup::PassWindowClick(host.get(), GlobalCentre(*owner)));
    EXPECT_EQ(CPopup::OpenPopupCount(), 1);
}

TEST_F(PopupTest, ClosingAboveAndThroughAPopup)
{
    first = MakePopup();
    second = MakePopup();
    auto stray = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    second->Popup(CPointL(300, 300), 0, 0, Floor);
    EXPECT_TRUE(CPopup::ClosePopupsAbove(first.get(), false));
    EXPECT_EQ(CPopup::TopmostPopup(), first.get());
    EXPECT_FALSE(CPopup::ClosePopupsAbove(first.get(), false));
    second->Popup(CPointL(300, 300), 0, 0, Floor);
    EXPECT_TRUE(CPopup::ClosePopupsAbove(stray.get(), false));
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    second->Popup(CPointL(300, 300), 0, 0, Floor);
    EXPECT_TRUE(CPopup::ClosePopupsTo(first.get(), false));
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_FALSE(CPopup::ClosePopupsTo(first.get(), false));
}

TEST_F(PopupTest, OkAndCancelKeysCloseThePopup)
{
    first = MakePopup();
    const CObjID down = kMsg_KeyDown, character = kMsg_KeyChar;
    const struct {
        CObjID kind;
        unsigned int code, character;
        unsigned int modifiers;
        bool closes;
    } keys[] = {{character, 0, 13, 0, true},
                {character, 0, 3, 0, true},
                {character, 0, 27, 0, true},
                {character, 0, '.', CKeyboardMod::kCommand, true},
                {character, 0, '.', 0, false},
                {character, 0, 'a', 0, false},
                {down, 53, 27, 0, true},
                // Command-period's key-down closes it before it can go on past the popup.
                {down, 47, '.', CKeyboardMod::kCommand, true},
                {down, 47, '.', 0, false},
                {down, 0, 'a', CKeyboardMod::kCommand, false}};
    for (const auto& k : keys) {
        first->Popup(CPointL(200, 200), 0, 0, Floor);
        ASSERT_TRUE(first->IsOpen());
        first->HandleKeyboard(
            CKeyboardMessage(k.kind, CKeyboardKey(k.code, k.character), CKeyboardMod(k.modifiers), CSystemTime(0)));
        EXPECT_EQ(first->IsClosing() || !first->IsOpen(), k.closes)
            << (k.kind == down ? "down " : "char ") << k.character << " " << k.modifiers;
        CPopup::CloseAllPopups(false);
    }
}

TEST_F(PopupTest, APopupDeletedWhileOpenLeavesTheStack)
{
    first = MakePopup();
    second = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    second->Popup(CPointL(300, 300), 0, 0, Floor);
    first.reset();
    EXPECT_EQ(CPopup::OpenPopupCount(), 1);
    EXPECT_EQ(second->GetPopupBelow(), nullptr);
}

TEST_F(PopupTest, LeavingTheFrontClosesEveryPopup)
{
    first = MakePopup();
    second = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    second->Popup(CPointL(300, 300), 0, 0, Floor);
    THandlerInfo info;
    process->HandleAppDeactivated(info);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

TEST_F(PopupTest, ANativeClickInAnOrdinaryWindowClosesThePopups)
{
    first = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    Native::Window* native = host->GetOSWindow();
    ASSERT_TRUE(native && native->GetEventHandler());
    auto click = [&](double x, double y) {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.windowNumber = native->Number();
        e.location = {x, native->ContentRect().size.height - y};
        e.clickCount = 1;
        native->GetEventHandler()(e);
    };
    click(30, 20); // on the owner view
    EXPECT_EQ(CPopup::OpenPopupCount(), 1);
    click(250, 150);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

TEST_F(PopupTest, ADocumentWindowClosesItsDocumentOrItself)
{
    CDocument document(process.get(), kID_NULL, false);
    document.Open();
    CDocumentWindow inside(&document, 0u, CWindowState(kWinState_Normal, CRectL(10, 10, 60, 60)), kID_NULL, false);
    inside.Open();
    EXPECT_TRUE(inside.HandleMenu(CMenuMessage(kCmnd_Close, nullptr, false)));
    EXPECT_TRUE(inside.HandleCommand(CCommandMessage(nullptr, CObjID::FromValue(kCmnd_Close.GetValue()))));
    EXPECT_TRUE(document.IsClosing() || document.IsClosed());

    CDocumentWindow alone(process.get(), 0u, CWindowState(kWinState_Normal, CRectL(10, 10, 60, 60)), kID_NULL, false);
    alone.Open();
    EXPECT_TRUE(alone.HandleCommand(CCommandMessage(nullptr, kID_CloseBox)));
    EXPECT_TRUE(alone.IsClosing() || alone.IsClosed());
}

TEST_F(PopupTest, RunWindowRunsTheDialogModallyToItsClose)
{
    struct Closer : CProcessEvent {
        bool* ranInModal;
        void Execute() override
        {
            CWindow* modal = CWindow::OSWinToWindow(Native::Application::Shared().ModalWindow());
            *ranInModal = dynamic_cast<CDialog*>(modal) != nullptr;
            if (modal)
                modal->SetClosing(true);
        }
    };
    bool ranInModal = false;
    auto* closer = new Closer;
    closer->ranInModal = &ranInModal;
    process->PostProcessEvent(closer);
    CExpressView().RunWindow(
        "CDialog(width: 120, height: 60, window_title: 'Modal') { CPane(width: 10, height: 10); }");
    EXPECT_TRUE(ranInModal);
}

TEST_F(PopupTest, APopupOpenedFromBehindStillOpens)
{
    THandlerInfo info;
    process->HandleAppDeactivated(info);
    first = MakePopup();
    first->Popup(CPointL(200, 200), 0, 0, Floor);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(CPopup::TopmostPopup(), first.get());
}

namespace {

// A popup view that follows its clicks with a view tracker, as a slider follows its
// own, and a popup that notes the hooks of its own clicks' tracker.
class HookPane : public CPane {
public:
    using CPane::CPane;
    void Click(const CMouseClick& c) override
    {
        ++clicks;
        CViewTracker t(*this, CFlags<unsigned int>(), nullptr);
        t.TrackView(c, nullptr);
    }
    bool TrackBegin(CViewTracker&) override
    {
        ++tracked;
        return true;
    }
    int clicks = 0;
    int tracked = 0;
};

class PanePopup : public CPopup {
public:
    PanePopup(CView& owner) : CPopup(owner, 0u, CWindowState(), kID_NULL) {}
    void DoBuild() override { view = new HookPane(*this, CRectL(0, 0, 40, 30), 0, 0, kID_NULL); }
    CView* PopupView() const override { return view; }
    CPointL PopupSize() const override { return CPointL(40, 30); }
    bool TrackBegin(CViewTracker&) override
    {
        ++begins;
        return true;
    }
    HookPane* view = nullptr;
    int begins = 0;
};

class PopupClickTest : public PopupTest {
protected:
    void TearDown() override
    {
        timers.clear();
        app->DiscardEvents(Native::kAnyEvent);
        PopupTest::TearDown();
    }
    // The button comes up after the delay, at the place it went down.
    CMouseClick HeldFor(double seconds)
    {
        Native::Event up;
        up.type = Native::EventType::LeftMouseUp;
        up.location = {150, 500};
        timers.push_back(
            std::make_unique<Native::Timer>(seconds, false, [this, up](Native::Timer&) { app->ReceiveEvent(up); }));
        timers.back()->Schedule(Native::kCommonRunLoopModes);
        Native::Event down;
        down.type = Native::EventType::LeftMouseDown;
        down.location = {150, 500};
        down.timestamp = Native::RunLoop::Main().Now();
        return CMouseClick(&down, kMsg_MouseDown);
    }
    std::vector<std::unique_ptr<Native::Timer>> timers;
};

TEST_F(PopupClickTest, TheOpeningClickIsTrackedInThePopupViewAndAHoldCountsAsAPress)
{
    struct Case {
        double hold;
        bool pressed;
    } cases[] = {{1.0, true}, {0.2, false}};
    for (const Case& c : cases) {
        PanePopup popup(*owner);
        EXPECT_EQ(c.pressed, popup.PopupWithClick(HeldFor(c.hold), CPointL(150, 150), 0, 0, Floor)) << c.hold;
        EXPECT_TRUE(popup.IsOpen());
        ASSERT_NE(nullptr, popup.view);
        // A view tracker of the popup's follows it, not the view's own click.
        EXPECT_EQ(1, popup.view->tracked);
        EXPECT_EQ(0, popup.view->clicks);
        CPopup::CloseAllPopups(false);
    }
}

TEST_F(PopupClickTest, APopupFollowsItsOwnClickWithItsTrackingHooks)
{
    PanePopup popup(*owner);
    popup.Popup(CPointL(150, 150), 0, 0, Floor);
    const double start = Native::RunLoop::Main().Now();
    popup.Click(HeldFor(0.3));
    EXPECT_EQ(1, popup.begins);
    // The tracker ran to the release.
    EXPECT_GE(Native::RunLoop::Main().Now() - start, 0.299);
}

TEST_F(PopupClickTest, APopupWithoutAViewAnswersFalseWithoutTracking)
{
    class Bare : public CPopup {
    public:
        using CPopup::CPopup;
        CView* PopupView() const override { return nullptr; }
    } popup(*owner, 0u, CWindowState(), kID_NULL);
    popup.Popup(CPointL(150, 150), 0, 0, Floor);
    EXPECT_FALSE(popup.PopupClick(HeldFor(1.0)));
    // Nothing tracked the click: the clock did not move to its release.
    EXPECT_TRUE(app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true) == nullptr);
}

} // namespace
