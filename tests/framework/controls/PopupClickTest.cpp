// A popup on the headless back end, opened by a click the platform's queue delivers:
// the click that opens it is followed in the popup's view by a view tracker that
// scrolls vertically and hands on keys, never by the view's own click; and a popup
// deleted while it is open tells its owner it closed, as closing it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/drawn/CViewTracker.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CTracker.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;

namespace {

// The popup's view: notes its own clicks and what a view tracker hands it.
class TrackedView : public CPane {
public:
    TrackedView(std::vector<std::string>& log, CView& parent, const CRectL& r)
        : CPane(parent, r, CFlags<unsigned int>(kView_Bullseye), CFlags<unsigned int>(kBind_YScrollable), kID_NULL),
          log_(log)
    {}
    void Click(const CMouseClick&) override { log_.push_back("Click"); }
    bool TrackBegin(CViewTracker& tracker) override
    {
        log_.push_back(tracker.GetFlags().IsSet(CTracker::kAutoScrollY)
                               && !tracker.GetFlags().IsSet(CTracker::kAutoScrollX)
                           ? "begin scrolling vertically"
                           : "begin");
        return true;
    }
    bool TrackKeyboard(CViewTracker&, const CKeyboardMessage& m) override
    {
        if (m.ID() == kMsg_KeyChar)
            log_.push_back("key " + std::to_string(m.GetKey().GetChar()));
        return true;
    }
    void TrackEnd(CViewTracker&, bool cancelled) override { log_.push_back(cancelled ? "cancelled" : "end"); }

private:
    std::vector<std::string>& log_;
};

class ListPopup : public CPopup {
public:
    ListPopup(CView& owner, std::vector<std::string>& log)
        : CPopup(owner, CFlags<unsigned int>(kWin_CanBullseye), CWindowState(), kID_NULL), log_(log)
    {}
    CView* PopupView() const override { return view_; }
    void DoBuild() override
    {
        CPopup::DoBuild();
        view_ = new TrackedView(log_, *this, CRectL(0, 0, 100, 100));
        view_->Show();
    }

private:
    std::vector<std::string>& log_;
    TrackedView* view_ = nullptr;
};

// Opens its popup with the click that reaches it, as a combo box does.
class Opener : public CPane {
public:
    using CPane::CPane;
    void Click(const CMouseClick& click) override
    {
        CMouseClick global(click);
        CPointD p = click.GetPosition();
        LocalToGlobal(p);
        global.SetPosition(p);
        popup->PopupWithClick(global, CPointL(400, 400), 0, 0, [](double v) { return v; });
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    std::unique_ptr<ListPopup> popup;
    std::vector<CObjID> commands;
};

class PopupOpeningClick : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Front already, so that opening a popup runs no passes of the loop.
        process->MakeFrontProcess(false);
        app->DiscardEvents(Native::kAnyEvent);
        host = std::make_unique<CDocumentWindow>(process.get(), unsigned(kWin_CanTarget | kWin_CanBullseye),
                                                 CWindowState(kWinState_Normal, CRectL(100, 100, 400, 300)), kID_NULL,
                                                 false);
        host->Open();
        opener = new Opener(*host, CRectL(10, 10, 60, 40), CFlags<unsigned int>(kView_Target), CFlags<unsigned int>(),
                            kID_NULL);
        opener->Show();
        opener->popup = std::make_unique<ListPopup>(*opener, log);
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        app->DiscardEvents(Native::kAnyEvent);
        host.reset();
        ViewTest::TearDown();
    }
    // Queues the events for the host's window and sends them as a run would.
    void Deliver(std::vector<Native::Event> events)
    {
        Native::Window& w = *host->GetOSWindow();
        for (Native::Event& e : events) {
            e.windowNumber = w.Number();
            app->ReceiveEvent(e);
        }
        while (Native::EventRef e = app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true))
            app->SendEvent(e);
    }
    // At the opener's middle, in the native window's base space (y up).
    Native::Event Button(Native::EventType type)
    {
        Native::Event e;
        e.type = type;
        e.location = {35, host->GetOSWindow()->ContentRect().size.height - 25};
        e.clickCount = 1;
        return e;
    }
    std::vector<std::string> log;
    std::unique_ptr<CDocumentWindow> host;
    Opener* opener = nullptr;
};

} // namespace

TEST_F(PopupOpeningClick, TheOpeningClickIsTrackedInThePopupViewWithKeysAndNotClicked)
{
    Native::Event escape;
    escape.type = Native::EventType::KeyDown;
    escape.keyCode = 53;
    escape.characters = escape.charactersIgnoringModifiers = u"\x1b";
    Deliver({Button(Native::EventType::LeftMouseDown), escape, Button(Native::EventType::LeftMouseUp)});
    ASSERT_TRUE(opener->popup->IsOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"begin scrolling vertically", "key 27", "end"}));
}

TEST_F(PopupOpeningClick, APopupDeletedWhileOpenTellsItsOwnerItClosed)
{
    Deliver({Button(Native::EventType::LeftMouseDown), Button(Native::EventType::LeftMouseUp)});
    ASSERT_TRUE(opener->popup->IsOpen());
    ASSERT_TRUE(CPopup::PopupsAreOpen());
    opener->commands.clear();
    opener->popup.reset();
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(std::count(opener->commands.begin(), opener->commands.end(), kMsg_PopupClosed), 1);
}
