// What the native window's partners do with the platform's calls: moves, resizes and
// the loss of the keyboard close the open popups; which windows deactivate as they
// resign; the mouse-moved of a window becoming key; the gate on clicks behind a modal
// window; the native window coming and going; a popup outliving its owner view; the
// clicks and keys that take a tool tip away and the pointer leaving onto the tip; a press
// in the content taking the keys from a native field; a stand-alone application's right
// click; the keys the window leaves going on to the menu bar; a window selected from
// behind taking the keys, forced past a modal run but not past its own alert; and full
// screen making the content the first responder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ViewFixture.h"
#include "framework/controls/native/CEditString.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CApplication.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CFloater.h"
#include "framework/ui/CKeyCommand.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "framework/ui/CMenuItem.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CWindowPartners.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToolTipWindow.h"
#include "platform/ui/Window.h"

using namespace Kalvex;
using viewtest::RecordingPane;

namespace {

double Floor(double v)
{
    return std::floor(v);
}

// A mouse event at a content point of the window (y down from the content's top), with
// the pointer there, as the display sends it.
void SendMouse(Native::Window& native, Native::EventType type, double x, double y)
{
    Native::Application& app = Native::Application::Shared();
    auto e = std::make_shared<Native::Event>();
    e->type = type;
    e->windowNumber = native.Number();
    e->location = {x, native.ContentRect().size.height - y};
    e->buttonNumber = type == Native::EventType::RightMouseDown || type == Native::EventType::RightMouseUp ? 1 : 0;
    e->clickCount = Native::IsButtonDownType(type) || Native::IsButtonUpType(type) ? 1 : 0;
    e->timestamp = Native::RunLoop::Main().Now();
    app.SetMouseLocation(native.ConvertBaseToScreen(e->location));
    app.SendEvent(e);
}

// A window of any kind, the way the kinds without a class of their own are made.
class KindWindow : public CWindow {
public:
    KindWindow(CExecutable* owner, int kind, unsigned int features, const CRectL& content)
        : CWindow(owner, kind, CFlags<unsigned int>(features), CWindowState(kWinState_Normal, content), kID_NULL, false)
    {}
    ~KindWindow() override { DestructWindow(); }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return CWindow::HandleCommand(m);
    }
    // Enables the menu items it is told to, and takes the key commands it is told to.
    bool HandleMenu(const CMenuMessage& m) override
    {
        for (const CItemID& id : enables)
            if (m.ID().GetValue() == id.GetValue()) {
                m.SetEnabled(true);
                return true;
            }
        return CWindow::HandleMenu(m);
    }
    bool HandleKeyboard(const CKeyboardMessage& m) override
    {
        for (const CKeyCommand& key : takes)
            if (m.MatchesKeyCommand(key, false))
                return true;
        return CWindow::HandleKeyboard(m);
    }
    std::vector<CObjID> commands;
    std::vector<CItemID> enables;
    std::vector<CKeyCommand> takes;
};

class WindowPartners : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        viewtest::ViewTest::SetUp();
        host = std::make_unique<KindWindow>(process.get(), kWin_Document, kWin_CanMove | kWin_CanSize | 0x180,
                                            CRectL(100, 100, 400, 300));
        host->Open();
        owner = new RecordingPane(log, "owner", *host, CRectL(10, 10, 60, 40), CFlags<unsigned int>(),
                                  CFlags<unsigned int>(), kID_NULL);
        owner->Show();
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        popup.reset();
        host.reset();
        viewtest::ViewTest::TearDown();
    }
    void OpenPopup()
    {
        popup = std::make_unique<CPopup>(*owner, 0u, CWindowState(), kID_NULL);
        popup->Popup(CPointL(500, 500), 0, 0, Floor);
        ASSERT_TRUE(CPopup::PopupsAreOpen());
    }
    Native::WindowDelegate& DelegateOf(CWindow& w) { return *w.GetOSWindow()->Delegate(); }

    std::unique_ptr<KindWindow> host;
    RecordingPane* owner = nullptr;
    std::unique_ptr<CPopup> popup;
};

} // namespace

TEST_F(WindowPartners, MovingResizingAndLosingTheKeyboardCloseTheOpenPopups)
{
    Native::Window& native = *host->GetOSWindow();
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a move by the user",
         [&] {
             native.UserMove({150, 400});
         }},
        {"a resize by the user",
         [&] {
             native.UserResize({320, 240});
         }},
        {"the window resigning key",
         [&] {
             native.MakeKeyWindow();
             native.ResignKeyWindow();
         }},
    };
    for (const auto& c : cases) {
        OpenPopup();
        c.act();
        EXPECT_FALSE(CPopup::PopupsAreOpen()) << c.what;
        EXPECT_FALSE(popup->IsOpen()) << c.what;
    }
}

TEST_F(WindowPartners, OnlyAWindowThatCannotBeMainDeactivatesAsItResignsKey)
{
    // A document window can be main; a floating palette (a panel, not modal) cannot.
    auto palette = std::make_unique<CFloater>(
        process.get(), 0u, CWindowState(kWinState_Normal, CRectL(500, 100, 600, 200)), kID_NULL, false);
    palette->Open();
    for (CWindow* w : {static_cast<CWindow*>(host.get()), static_cast<CWindow*>(palette.get())}) {
        w->Activate();
        ASSERT_TRUE(w->IsActive());
    }
    EXPECT_TRUE(DelegateOf(*host).WindowCanBecomeMain());
    EXPECT_FALSE(DelegateOf(*palette).WindowCanBecomeMain());
    DelegateOf(*host).WindowDidResignKey();
    DelegateOf(*palette).WindowDidResignKey();
    EXPECT_TRUE(host->IsActive());
    EXPECT_FALSE(palette->IsActive());
    // Losing main status deactivates any window.
    DelegateOf(*host).WindowDidResignMain();
    EXPECT_FALSE(host->IsActive());
}

TEST_F(WindowPartners, KeyAndMainFollowTheWindowMadeKey)
{
    auto second = std::make_unique<KindWindow>(process.get(), kWin_Document, 0x180, CRectL(500, 100, 700, 200));
    second->Open();
    Native::Window& a = *host->GetOSWindow();
    Native::Window& b = *second->GetOSWindow();
    a.MakeKeyWindow();
    EXPECT_TRUE(a.IsKeyWindow());
    EXPECT_TRUE(a.IsMainWindow());
    b.MakeKeyWindow();
    EXPECT_FALSE(a.IsKeyWindow());
    EXPECT_FALSE(a.IsMainWindow());
    EXPECT_TRUE(b.IsKeyWindow());
    EXPECT_TRUE(b.IsMainWindow());
    // The window that lost main status was deactivated.
    EXPECT_FALSE(host->IsActive());
    EXPECT_TRUE(second->IsActive());
}

TEST_F(WindowPartners, AWindowBecomingKeyTellsTheViewUnderThePointer)
{
    Native::Window& native = *host->GetOSWindow();
    // The owner pane's middle, in screen coordinates: content (100, 100) + (35, 25).
    const Native::Rect content = native.ContentRect();
    app->SetMouseLocation({content.origin.x + 35, content.origin.y + content.size.height - 25});
    log.Clear();
    native.MakeKeyWindow();
    EXPECT_EQ(log.Names("MouseEnter"), std::vector<std::string>{"owner"});
    // Outside the frame nothing is told.
    native.ResignKeyWindow();
    host->Activate();
    app->SetMouseLocation({10, 10});
    CView::ClearMouseView();
    log.Clear();
    native.MakeKeyWindow();
    EXPECT_TRUE(log.Names("MouseEnter").empty());
}

TEST_F(WindowPartners, AUtilityWindowLosingTheKeyboardGivesUpTheTargetUnlessAPopupIsOpen)
{
    auto utility = std::make_unique<KindWindow>(process.get(), 11, 0x180, CRectL(500, 100, 700, 200));
    utility->Open();
    for (bool withPopup : {true, false}) {
        if (withPopup)
            OpenPopup();
        else
            CPopup::CloseAllPopups(false);
        ASSERT_TRUE(utility->BecomeTarget(true));
        ASSERT_TRUE(utility->IsTarget());
        THandlerInfo info;
        utility->HandleWindowFocusRelinquish(info);
        EXPECT_EQ(utility->IsTarget(), withPopup) << (withPopup ? "a popup open" : "no popup");
    }
}

TEST_F(WindowPartners, SharingActivationActivatesTheViewAlone)
{
    host->ShareActivation(false);
    EXPECT_FALSE(host->IsActive());
    host->ShareActivation(true);
    EXPECT_TRUE(host->IsActive());
}

TEST_F(WindowPartners, TheViewTreeFollowsTheNativeWindowOffAndOnTheScreen)
{
    Native::Window& native = *host->GetOSWindow();
    ASSERT_TRUE(host->IsShown());
    native.Miniaturize();
    EXPECT_FALSE(host->IsShown());
    native.Deminiaturize();
    EXPECT_TRUE(host->IsShown());
}

TEST_F(WindowPartners, AClickBehindAModalWindowIsSwallowedUnlessPopupsAreOpen)
{
    auto dialog = std::make_unique<CDialog>(process.get(), CFlags<unsigned int>(0x180u),
                                            CWindowState(kWinState_Normal, CRectL(600, 300, 800, 400)), kID_NULL);
    Native::Window& native = *host->GetOSWindow();
    std::vector<std::string> clicks;
    struct Step : CProcessEvent {
        std::function<void()> f;
        void Execute() override { f(); }
    };
    auto* step = new Step;
    step->f = [&] {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.windowNumber = native.Number();
        e.location = {35, native.ContentRect().size.height - 25};
        e.clickCount = 1;
        // Straight to the content view, past the application's own modal filter.
        log.Clear();
        native.GetEventHandler()(e);
        clicks.push_back(log.Names("Click").empty() ? "swallowed" : "clicked");
        OpenPopup();
        log.Clear();
        native.GetEventHandler()(e);
        clicks.push_back(log.Names("Click").empty() ? "swallowed" : "clicked");
        CPopup::CloseAllPopups(false);
        dialog->SetClosing(true);
    };
    dialog->Open();
    process->PostProcessEvent(step);
    dialog->RunExecute();
    // The click with the popup open went on; the popup, a popup of another window,
    // was closed by it.
    EXPECT_EQ(clicks, (std::vector<std::string>{"swallowed", "clicked"}));
}

// The user's click on the window behind the modal dialog, as the platform's queue
// delivers it: with a popup of the dialog open it closes the popup and goes on to the
// window, press and release; with none open the window sees nothing of it.
TEST_F(WindowPartners, AClickQueuedForTheWindowBehindAModalDialogClosesItsPopupsOrIsIgnored)
{
    for (const bool withPopup : {false, true}) {
        SCOPED_TRACE(withPopup ? "a popup of the dialog open" : "no popup open");
        auto dialog = std::make_unique<CDialog>(process.get(), CFlags<unsigned int>(0x180u),
                                                CWindowState(kWinState_Normal, CRectL(600, 300, 800, 400)), kID_NULL);
        auto* field = new RecordingPane(log, "field", *dialog, CRectL(10, 10, 60, 40), CFlags<unsigned int>(),
                                        CFlags<unsigned int>(), kID_NULL);
        field->Show();
        std::unique_ptr<CPopup> list;
        Native::Window& behind = *host->GetOSWindow();
        bool openDuring = false, openAfter = true;
        struct Step : CProcessEvent {
            std::function<void()> f;
            void Execute() override { f(); }
        };
        auto* finish = new Step;
        finish->f = [&] {
            openAfter = CPopup::PopupsAreOpen();
            dialog->SetClosing(true);
        };
        auto* click = new Step;
        click->f = [&] {
            if (withPopup) {
                list = std::make_unique<CPopup>(*field, 0u, CWindowState(), kID_NULL);
                list->Popup(CPointL(620, 420), 0, 0, Floor);
            }
            openDuring = CPopup::PopupsAreOpen();
            log.Clear();
            // On the host's owner pane, in the native window's base space (y up).
            Native::Event down;
            down.type = Native::EventType::LeftMouseDown;
            down.windowNumber = behind.Number();
            down.location = {35, behind.ContentRect().size.height - 25};
            down.clickCount = 1;
            down.buttonNumber = 0;
            Native::Event up = down;
            up.type = Native::EventType::LeftMouseUp;
            app->ReceiveEvent(down);
            app->ReceiveEvent(up);
            process->PostProcessEvent(finish);
        };
        dialog->Open();
        process->PostProcessEvent(click);
        dialog->RunExecute();
        EXPECT_EQ(openDuring, withPopup);
        EXPECT_FALSE(openAfter);
        EXPECT_EQ(log.Count("Click", "owner"), withPopup ? 1 : 0);
        EXPECT_EQ(log.Count("MouseUp", "owner"), withPopup ? 1 : 0);
        EXPECT_EQ(log.Count("Click", "field"), 0);
        CPopup::CloseAllPopups(false);
        list.reset();
        dialog.reset();
    }
}

TEST_F(WindowPartners, APopupWhoseOwnerViewGoesFirstSendsItsCloseToItsExecutable)
{
    OpenPopup();
    delete owner;
    owner = nullptr;
    EXPECT_EQ(popup->GetOwnerView(), nullptr);
    EXPECT_EQ(popup->GetSupervisor(), static_cast<CMessenger*>(host.get()));
    host->commands.clear();
    popup->Close();
    EXPECT_EQ(host->commands, std::vector<CObjID>{kMsg_PopupClosed});
}

// The menu bar's key commands reach the framework's items through the window's keys:
// what the window takes stays its own, an item that no handler enables as the bar updates
// takes nothing, and an enabled one sends its command up from the keyboard focus.
TEST_F(WindowPartners, AKeyTheWindowLeavesGoesToTheMenuBarWhoseUpdateDecides)
{
    const CKeyboardMod command(CKeyboardMod::kCommand);
    const CItemID taken("test/partners/taken"), enabled("test/partners/enabled"), disabled("test/partners/disabled");
    CMenuBar bar;
    auto* view = new CMenu(&bar, CString("View"), CMenuID("test/partners/view"), 0);
    view->SetEnabledByDefault(true);
    new CCommandItem(view, CString("One"), CKeyCommand(40, command), enabled, 0);
    new CCommandItem(view, CString("Two"), CKeyCommand(41, command), taken, 0);
    new CCommandItem(view, CString("Three"), CKeyCommand(42, command), disabled, 0);
    CDesktop::Get(true)->InstallMenuBar(&bar);
    host->enables = {enabled, taken};
    host->takes = {CKeyCommand(41, command)};
    ASSERT_TRUE(host->BecomeBullseye(true));
    Native::Window& native = *host->GetOSWindow();
    for (const auto& [code, c] : {std::pair<unsigned short, char16_t>{18, u'1'}, {19, u'2'}, {20, u'3'}}) {
        auto e = std::make_shared<Native::Event>();
        e->type = Native::EventType::KeyDown;
        e->windowNumber = native.Number();
        e->keyCode = code;
        e->modifiers = Native::kCommandKey;
        e->characters = e->charactersIgnoringModifiers = std::u16string(1, c);
        Native::Application::Shared().SendEvent(e);
    }
    ASSERT_EQ(host->commands.size(), 1u);
    EXPECT_EQ(host->commands[0].GetValue(), enabled.GetValue());
    CDesktop::Get(true)->RemoveMenuBar();
}

TEST_F(WindowPartners, MakingTheProcessFrontActivatesTheApplication)
{
    process->InstallEventHooks();
    Native::SetApplicationActive(false);
    ASSERT_FALSE(process->IsFrontProcess());
    process->MakeFrontProcess(false);
    EXPECT_TRUE(app->IsActive());
    EXPECT_TRUE(process->IsFrontProcess());
}

namespace {

class WindowTips : public WindowPartners {
protected:
    void SetUp() override
    {
        WindowPartners::SetUp();
        Native::ToolTipWindow::SetMeasurer([](const std::string&, double) { return Native::Size{60, 14}; });
        owner->AddTip("owner's tip", CTip::kTip);
        process->InstallEventHooks();
        host->GetOSWindow()->MakeKeyWindow();
    }
    void TearDown() override
    {
        CTip::ClearCurrentTip();
        process->RemoveEventHooks();
        Native::ToolTipWindow::SetMeasurer(nullptr);
        WindowPartners::TearDown();
    }
    void RunFor(double seconds)
    {
        const double end = Now() + seconds;
        while (Now() < end)
            Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, end);
    }
    // An event at the owner pane's middle, content (35, 25), as the display sends it.
    void Send(Native::EventType type, bool toWindow = true)
    {
        Native::Window& native = *host->GetOSWindow();
        auto e = std::make_shared<Native::Event>();
        e->type = type;
        e->windowNumber = toWindow ? native.Number() : 0;
        e->location = {35, native.ContentRect().size.height - 25};
        e->clickCount = Native::IsButtonDownType(type) || Native::IsButtonUpType(type) ? 1 : 0;
        e->keyCode = 0;
        e->characters = e->charactersIgnoringModifiers = u"a";
        e->timestamp = Now();
        // Where the display's events have left the pointer.
        app->SetMouseLocation(native.ConvertBaseToScreen(e->location));
        app->SendEvent(e);
    }
    bool Shown() const { return Native::ToolTipWindow::Shown() && Native::ToolTipWindow::ShownText() == "owner's tip"; }
};

} // namespace

TEST_F(WindowTips, ClicksAndKeysTakeTheTipAwayAndModifierChangesLeaveIt)
{
    using T = Native::EventType;
    const struct {
        const char* what;
        T type;
        bool toWindow;
        bool stays;
    } cases[] = {
        {"a modifier change", T::FlagsChanged, true, true},
        {"the wheel", T::ScrollWheel, true, true},
        {"a move over the same pane", T::MouseMoved, true, true},
        {"a key", T::KeyDown, true, false},
        {"a key let go", T::KeyUp, true, false},
        {"a key no window takes", T::KeyDown, false, false},
        {"a mouse-up", T::LeftMouseUp, true, false},
        {"a click", T::LeftMouseDown, true, false},
        {"a right click", T::RightMouseDown, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTip::ClearCurrentTip();
        RunFor(1.5); // past the quick re-show
        CView::ClearMouseView();
        Send(T::MouseMoved);
        RunFor(1.1);
        ASSERT_TRUE(Shown()) << "the tip shows after a second's rest";
        Send(c.type, c.toWindow);
        EXPECT_EQ(c.stays, Shown());
        // Without another move it does not come back.
        RunFor(1.5);
        EXPECT_EQ(c.stays, Shown());
        if (Native::IsButtonDownType(c.type)) {
            EXPECT_EQ(CTip::GetCurrentTip(), nullptr) << "a mouse-down clears the tip";
            Send(c.type == T::LeftMouseDown ? T::LeftMouseUp : T::RightMouseUp);
        }
    }
}

// The pointer leaving the window for the tip's own window is still over the view the
// tip is for: the tip and the view under the mouse stay. Leaving elsewhere forgets both.
TEST_F(WindowTips, LeavingOntoTheTipKeepsItLeavingElsewhereTakesItAway)
{
    Native::Window& native = *host->GetOSWindow();
    Send(Native::EventType::MouseMoved);
    RunFor(1.1);
    ASSERT_TRUE(Shown());
    const Native::Rect tip = CTip::GetFrame();
    const Native::Point outside{tip.origin.x + tip.size.width + 100, tip.origin.y + tip.size.height + 100};
    for (const Native::Point at : {Native::Point{tip.origin.x + 5, tip.origin.y + 5}, outside}) {
        const bool onTheTip = at.x != outside.x;
        SCOPED_TRACE(onTheTip ? "onto the tip" : "elsewhere");
        const Native::Point base = native.ConvertScreenToBase(at);
        SendMouse(native, Native::EventType::MouseExited, base.x, native.ContentRect().size.height - base.y);
        EXPECT_EQ(onTheTip, Shown());
        EXPECT_EQ(onTheTip, CView::GetMouseView() == owner);
    }
}

namespace {

// Presses in a window's content while a native field of it holds the keys: over a view
// that can hold the keyboard focus but does not take it on a click, and over one that
// cannot hold it.
class ContentResponder : public WindowPartners {
protected:
    void SetUp() override
    {
        WindowPartners::SetUp();
        focusable = new RecordingPane(log, "focusable", *host, CRectL(10, 50, 60, 90), CFlags<unsigned int>(),
                                      CFlags<unsigned int>(), kID_NULL);
        focusable->SetTargeting(true, true, false);
        focusable->SetNoFocusOnClick(true);
        focusable->Show();
        plain = new RecordingPane(log, "plain", *host, CRectL(80, 50, 130, 90), CFlags<unsigned int>(),
                                  CFlags<unsigned int>(), kID_NULL);
        plain->Show();
        field = new CEditString(*host, CRectL(80, 10, 180, 32), CEditString::DefaultWhiteSpace(),
                                CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("t/field"),
                                CFlags<unsigned int>(), CDrawTools::Get()->Font_UI(), kAlign_Left, 0);
        field->Show();
        host->GetOSWindow()->MakeKeyWindow();
    }
    void Click(const CPointL& at)
    {
        for (const Native::EventType type : {Native::EventType::LeftMouseDown, Native::EventType::LeftMouseUp})
            SendMouse(*host->GetOSWindow(), type, at.h, at.v);
    }
    RecordingPane* focusable = nullptr;
    RecordingPane* plain = nullptr;
    CEditString* field = nullptr;
};

} // namespace

TEST_F(ContentResponder, APressTakesTheKeysFromANativeFieldOnlyOverAViewThatCanHoldThem)
{
    const struct {
        const char* what;
        CPointL at;
        const char* view;
        bool fieldKeepsTheKeys;
    } cases[] = {
        {"a view that can hold the focus", CPointL(35, 70), "focusable", false},
        {"a view that cannot", CPointL(105, 70), "plain", true},
    };
    Native::Window* native = host->GetOSWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Focused afresh: editing starts as the field becomes the focus.
        ASSERT_TRUE(host->BecomeBullseye(true));
        ASSERT_TRUE(field->BecomeBullseye(true));
        ASSERT_EQ(Native::FirstResponder(native), field->Field());
        log.Clear();
        Click(c.at);
        EXPECT_EQ(log.Count("Click", c.view), 1) << "the press goes on to the view";
        EXPECT_EQ(Native::FirstResponder(native) == field->Field(), c.fieldKeepsTheKeys);
        // The window keeps the focus where it was within it.
        EXPECT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field));
    }
}

TEST_F(ContentResponder, APressFromAnotherWindowBringsTheFocusIntoThisOne)
{
    auto other =
        std::make_unique<KindWindow>(process.get(), kWin_Document, kWin_CanMove | 0x180, CRectL(500, 100, 700, 300));
    other->Open();
    ASSERT_TRUE(other->BecomeBullseye(true));
    ASSERT_NE(CMessenger::Bullseye()->OSWindowTarget(), host->GetOSWindow());
    Click(CPointL(35, 70));
    ASSERT_NE(CMessenger::Bullseye(), nullptr);
    EXPECT_EQ(CMessenger::Bullseye()->OSWindowTarget(), host->GetOSWindow());
}

namespace {

class RightClick : public viewtest::ViewTest {};

} // namespace

// A right click in a window behind another, the application in the background: a
// stand-alone application comes forward with the window in front and taking the keys; a
// plug-in's leaves both as they are. The click goes on to the view either way.
TEST_F(RightClick, AStandAloneApplicationComesForwardWithTheWindowClicked)
{
    for (const bool standAlone : {false, true}) {
        SCOPED_TRACE(standAlone ? "stand-alone" : "plug-in");
        process.reset();
        process = standAlone ? std::make_unique<CApplication>() : std::make_unique<CProcess>(false);
        auto window = std::make_unique<KindWindow>(process.get(), kWin_Document, kWin_CanMove | 0x180,
                                                   CRectL(100, 100, 400, 300));
        window->Open();
        auto* pane = new RecordingPane(log, "pane", *window, CRectL(10, 10, 60, 40), CFlags<unsigned int>(),
                                       CFlags<unsigned int>(), kID_NULL);
        pane->Show();
        auto other = std::make_unique<KindWindow>(process.get(), kWin_Document, kWin_CanMove | 0x180,
                                                  CRectL(150, 150, 450, 350));
        other->Open();
        other->GetOSWindow()->MakeKeyWindow();
        Native::SetApplicationActive(false);
        Native::Window& native = *window->GetOSWindow();
        ASSERT_NE(Native::OrderedWindows().front(), &native);
        log.Clear();
        for (const Native::EventType type : {Native::EventType::RightMouseDown, Native::EventType::RightMouseUp})
            SendMouse(native, type, 35, 25);
        EXPECT_EQ(app->IsActive(), standAlone);
        EXPECT_EQ(native.IsKeyWindow(), standAlone);
        EXPECT_EQ(Native::OrderedWindows().front() == &native, standAlone);
        EXPECT_EQ(log.Count("Click", "pane") + log.Count("ClickContextual", "pane"), 1);
        other.reset();
        window.reset();
    }
}

namespace {

// A pane that can hold the keyboard focus and notes the keys that reach it.
class KeyPane : public RecordingPane {
public:
    KeyPane(viewtest::Log& log, const char* name, CView& parent)
        : RecordingPane(log, name, parent, CRectL(10, 50, 60, 90), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        kID_NULL),
          log_(log), name_(name)
    {
        SetTargeting(true, true, false);
        Show();
    }
    bool HandleKeyboard(const CKeyboardMessage& m) override
    {
        if (m.ID().GetValue() == kMsg_KeyDown.GetValue())
            log_.Add("Key", name_);
        return true;
    }

private:
    viewtest::Log& log_;
    std::string name_;
};

// A key typed as the display delivers it: to the window that has the keyboard.
void TypeX(Native::Window& into)
{
    for (const Native::EventType type : {Native::EventType::KeyDown, Native::EventType::KeyUp}) {
        auto e = std::make_shared<Native::Event>();
        e->type = type;
        e->windowNumber = into.Number();
        e->keyCode = 7; // X
        e->characters = e->charactersIgnoringModifiers = u"x";
        e->timestamp = Native::RunLoop::Main().Now();
        Native::Application::Shared().SendEvent(e);
    }
}

// Two windows, each with a pane holding its focus: the host behind, the other in front
// with the keyboard, as the user left them.
class SelectBehind : public WindowPartners {
protected:
    void SetUp() override
    {
        WindowPartners::SetUp();
        hostKeys = new KeyPane(log, "host", *host);
        ASSERT_TRUE(hostKeys->BecomeBullseye(true));
        front = std::make_unique<KindWindow>(process.get(), kWin_Document, kWin_CanMove | kWin_CanSize | 0x180,
                                             CRectL(150, 150, 450, 350));
        front->Open();
        frontKeys = new KeyPane(log, "front", *front);
        front->GetOSWindow()->MakeKeyWindow();
        ASSERT_TRUE(frontKeys->BecomeBullseye(true));
        ASSERT_EQ(Native::OrderedWindows().front(), front->GetOSWindow());
        log.Clear();
    }
    void TearDown() override
    {
        front.reset();
        WindowPartners::TearDown();
    }
    void Type()
    {
        Native::Window* key = app->KeyWindow();
        ASSERT_NE(key, nullptr) << "no window has the keyboard";
        TypeX(*key);
    }
    std::unique_ptr<KindWindow> front;
    KeyPane* hostKeys = nullptr;
    KeyPane* frontKeys = nullptr;
};

} // namespace

// Selecting the window behind brings it in front with the keyboard: the next key goes to
// its focus, where the window came in front, selected and active, while the other kept
// the keys.
TEST_F(SelectBehind, TheWindowSelectedFromBehindTheKeyWindowTakesTheNextKey)
{
    Native::Window& native = *host->GetOSWindow();
    host->Select();
    EXPECT_EQ(Native::OrderedWindows().front(), &native);
    EXPECT_TRUE(native.IsKeyWindow());
    EXPECT_TRUE(host->IsActive());
    EXPECT_FALSE(front->GetOSWindow()->IsKeyWindow());
    Type();
    EXPECT_EQ(log.Names("Key"), std::vector<std::string>{"host"});
    // Selected again, it stays as it is; the other, selected, takes the keys back.
    host->Select();
    EXPECT_TRUE(native.IsKeyWindow());
    front->Select();
    log.Clear();
    Type();
    EXPECT_EQ(log.Names("Key"), std::vector<std::string>{"front"});
}

// The key is forced for the moment of selecting only, and only past another window's
// modal run: a window behind a running modal dialog, selected, takes the keys, and
// afterwards may not take them by itself; the dialog with its own alert standing on it
// (a plug-in's) is not made key by selecting it, the alert keeping the keys.
TEST_F(SelectBehind, SelectingForcesTheKeyPastAModalRunButNotPastAWindowsOwnAlert)
{
    auto dialog = std::make_unique<CDialog>(process.get(), CFlags<unsigned int>(0x180u),
                                            CWindowState(kWinState_Normal, CRectL(600, 300, 800, 400)), kID_NULL);
    auto alert = std::make_unique<KindWindow>(dialog.get(), kWin_Alert, kWin_CanMove, CRectL(620, 320, 760, 380));
    struct Seen {
        bool selectedTakesKeys = false, takesThemAlone = true, dialogTakesKeys = true, alertKeeps = false;
    } seen;
    struct Step : CProcessEvent {
        std::function<void()> f;
        void Execute() override { f(); }
    };
    auto* step = new Step;
    step->f = [&] {
        Native::Window& native = *host->GetOSWindow();
        host->Select();
        seen.selectedTakesKeys = native.IsKeyWindow();
        dialog->GetOSWindow()->MakeKeyWindow();
        native.MakeKeyWindow();
        seen.takesThemAlone = native.IsKeyWindow();
        alert->Open();
        alert->GetOSWindow()->MakeKeyWindow();
        dialog->Select();
        seen.dialogTakesKeys = dialog->GetOSWindow()->IsKeyWindow();
        seen.alertKeeps = alert->GetOSWindow()->IsKeyWindow();
        alert->Close();
        dialog->SetClosing(true);
    };
    dialog->Open();
    process->PostProcessEvent(step);
    dialog->RunExecute();
    EXPECT_TRUE(seen.selectedTakesKeys);
    EXPECT_FALSE(seen.takesThemAlone);
    EXPECT_FALSE(seen.dialogTakesKeys);
    EXPECT_TRUE(seen.alertKeeps);
}

namespace {

// A window whose native field holds the keys, with a size box or without one.
class FullScreenResponder : public viewtest::ViewTest {
protected:
    void Make(bool sizeBox)
    {
        const unsigned features = kWin_CanMove | kWin_CanSize | (sizeBox ? unsigned(kWin_HasSizeBox) : 0u) | 0x180;
        window = std::make_unique<KindWindow>(process.get(), kWin_Document, features, CRectL(100, 100, 500, 400));
        window->Open();
        field = new CEditString(*window, CRectL(80, 10, 180, 32), CEditString::DefaultWhiteSpace(),
                                CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("t/field"),
                                CFlags<unsigned int>(), CDrawTools::Get()->Font_UI(), kAlign_Left, 0);
        field->Show();
        window->GetOSWindow()->MakeKeyWindow();
    }
    void TearDown() override
    {
        window.reset();
        viewtest::ViewTest::TearDown();
    }
    // Focuses the field afresh: editing begins with its text selected.
    void FocusTheField()
    {
        ASSERT_TRUE(window->BecomeBullseye(true));
        ASSERT_TRUE(field->BecomeBullseye(true));
        ASSERT_EQ(Native::FirstResponder(window->GetOSWindow()), field->Field());
    }
    std::unique_ptr<KindWindow> window;
    CEditString* field = nullptr;
};

} // namespace

// Entering and leaving full screen, a window with a size box makes its content the first
// responder, the native field giving up the keys (the framework's focus stays with the
// field); a window without one leaves the responder where it is.
TEST_F(FullScreenResponder, AWindowWithASizeBoxMakesItsContentTheResponderEnteringAndLeavingFullScreen)
{
    for (const bool sizeBox : {true, false}) {
        SCOPED_TRACE(sizeBox ? "with a size box" : "without one");
        Make(sizeBox);
        Native::Window* native = window->GetOSWindow();
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(enter ? "entering" : "leaving");
            field->SetString(CString("kept"), false, false);
            FocusTheField();
            if (enter)
                window->FullScreen(false);
            else
                window->NormalScreen();
            ASSERT_EQ(window->IsFullScreen(), enter);
            EXPECT_EQ(Native::ContentIsFirstResponder(native), sizeBox);
            EXPECT_EQ(Native::FirstResponder(native) == field->Field(), !sizeBox);
            EXPECT_EQ(CMessenger::Bullseye(), static_cast<CMessenger*>(field));
            TypeX(*native);
            EXPECT_EQ(field->GetString().GetUTF8String(), sizeBox ? "kept" : "x")
                << "a key typed goes into the field only while it is the responder";
        }
        window.reset();
    }
}
