// The popup slider button on the headless back end: a quick click that leaves its
// popup open and a long press that closes it, placement inside the screen, and
// values passed on to the owner; and press, drag, release on its button (or on the
// number field's) played through the platform's event queue, the drag moving the
// popup's slider.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CPopupSlider.h"
#include "framework/controls/drawn/CSliderPopup.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;

namespace {

struct Sent {
    CObjID id;
    int reason;
    double value;
};

// The popup slider's owner: notes every value message reaching it.
class Owner : public CPane {
public:
    using CPane::CPane;
    bool HandleValue(const CValueMessage& m) override
    {
        if (auto* n = dynamic_cast<const CValMsg<CNumber>*>(&m))
            sent.push_back({m.ID(), m.GetReason(), n->GetValue().Value()});
        return true;
    }
    std::vector<Sent> sent;
};

class PopupSliderTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Front already, so that opening a popup runs no passes that would take the
        // queued release away from the tracking.
        process->MakeFrontProcess(false);
        app->DiscardEvents(Native::kAnyEvent);
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        app->DiscardEvents(Native::kAnyEvent);
        host.reset();
        ViewTest::TearDown();
    }
    // A window whose content has its top-left corner at (left, top) globally.
    void Host(int left, int top)
    {
        host = std::make_unique<CDocumentWindow>(
            process.get(), unsigned(kWin_CanTarget | kWin_CanBullseye),
            CWindowState(kWinState_Normal, CRectL(left, top, left + 300, top + 60)), kID_NULL, false);
        host->Open();
        owner = new Owner(*host, CRectL(0, 0, 300, 60), CFlags<unsigned int>(kView_Target), 0, kID_NULL);
    }
    CPopupSlider* Make(const CRectL& r)
    {
        return new CPopupSlider(*owner, r, CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/popslider"),
                                kControlSize_Normal, kControlOrient_Horizontal, kTicks_None, 0.0, EButtonStyle(0), 101,
                                40.0, 0.0, 100.0, 1.0, 10.0);
    }
    // A click on the button, released at once; held when the press began a second ago.
    void ClickOn(CPopupSlider& b, bool held = false)
    {
        const double now = Native::RunLoop::Main().Now();
        Native::Event up;
        up.type = Native::EventType::LeftMouseUp;
        up.timestamp = now;
        up.location = {0, 0};
        app->ReceiveEvent(up);
        const CRectL r = b.GetBounds();
        CPointD global(r.left + 2, r.top + 2);
        b.LocalToGlobal(global);
        Native::Event down;
        down.type = Native::EventType::LeftMouseDown;
        down.location = {global.h, 900 - global.v};
        down.timestamp = held ? now - 1.0 : now;
        CMouseClick c(&down, kMsg_MouseDown);
        c.SetPosition(CPointD(r.left + 2, r.top + 2));
        b.Orient();
        b.ClipView();
        b.Click(c);
        app->DiscardEvents(Native::kAnyEvent);
    }
    // Plays the script into the host window, the loop run as a modal run runs it.
    void Play(const std::string& text)
    {
        Native::EventPlayer player(Native::ParseEventScript(text));
        player.Start();
        Native::RunLoop& loop = Native::RunLoop::Main();
        for (int i = 0; i < 10000 && !player.IsDone(); ++i) {
            loop.RunOnce(Native::kDefaultRunLoopMode, loop.Now() + 1);
            while (Native::EventRef e = app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true))
                app->SendEvent(e);
        }
        ASSERT_TRUE(player.IsDone());
        ASSERT_EQ(player.Failure(), "");
    }
    // The point of the host window over the open popup's slider where the slider shows
    // the value (of 0 to 100), on the track's middle line; the host's content is at
    // (left, top) globally.
    static CPointL PointOfValue(CSliderPopup& popup, double value, int left, int top)
    {
        CVelmoraSlider& slider = *popup.GetSlider();
        int first = 0, last = 0;
        slider.GetPositionRange(first, last);
        const CRectL b = slider.GetBounds();
        CPointD p(first + (last - first) * value / 100.0, (b.top + b.bottom) / 2);
        slider.LocalToGlobal(p);
        return CPointL(int(p.h) - left, int(p.v) - top);
    }
    CRectL PopupBounds(CPopupSlider& b)
    {
        CRectL r;
        b.GetPopup()->GetDesktopBounds(r);
        return r;
    }
    std::unique_ptr<CDocumentWindow> host;
    Owner* owner = nullptr;
};

// One kind of control with a popup slider: how it is made, where its button is pressed
// (in the owner's points), its popup and its value.
struct PopupControl {
    const char* name;
    std::function<CPane*(CView& owner)> make;
    CPointL press;
    std::function<CSliderPopup*(CPane&)> popup;
    std::function<double(CPane&)> value;
};

std::string At(const char* step, const CPointL& p)
{
    std::ostringstream s;
    s << step << ' ' << p.h << ' ' << p.v << '\n';
    return s.str();
}

bool Pressed(const CPopupSlider& b)
{
    CFlags<unsigned int> s;
    b.GetState(s);
    return s.IsSet(CPopupSlider::kPressed);
}

} // namespace

TEST_F(PopupSliderTest, AQuickClickLeavesThePopupOpenASecondClickClosesIt)
{
    Host(100, 100);
    CPopupSlider* b = Make(CRectL(10, 10, 40, 30));
    ClickOn(*b);
    ASSERT_NE(b->GetPopup(), nullptr);
    EXPECT_TRUE(b->GetPopup()->IsOpen());
    EXPECT_TRUE(Pressed(*b));
    EXPECT_EQ(CPopup::TopmostPopup(), b->GetPopup());
    // Below the button, its left edge on the button's.
    const CRectL r = PopupBounds(*b);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right - r.left, 119);
    ClickOn(*b);
    EXPECT_FALSE(b->GetPopup()->IsOpen());
    EXPECT_FALSE(Pressed(*b));
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

TEST_F(PopupSliderTest, ALongPressClosesThePopupOnRelease)
{
    Host(100, 100);
    CPopupSlider* b = Make(CRectL(10, 10, 40, 30));
    ClickOn(*b, true);
    ASSERT_NE(b->GetPopup(), nullptr);
    EXPECT_FALSE(b->GetPopup()->IsOpen());
    EXPECT_FALSE(Pressed(*b));
}

TEST_F(PopupSliderTest, NearTheScreensBottomThePopupMovesUpAtItsLeftEdgeItStays)
{
    // The headless screen is 1440 by 900.
    Host(0, 830);
    CPopupSlider* b = Make(CRectL(0, 30, 30, 50));
    ClickOn(*b);
    ASSERT_TRUE(b->GetPopup()->IsOpen());
    const CRectL r = PopupBounds(*b);
    EXPECT_EQ(r.bottom, 900);
    EXPECT_EQ(r.top, 879);
    // Placed by its top-left corner, the popup already fits at the left edge.
    EXPECT_EQ(r.left, 0);
}

TEST_F(PopupSliderTest, ThePopupsValuesReachTheOwnerUnderTheButtonsIdAndClosingClearsPressed)
{
    Host(100, 100);
    CPopupSlider* b = Make(CRectL(10, 10, 40, 30));
    ClickOn(*b);
    CSliderPopup* p = b->GetPopup();
    ASSERT_NE(p, nullptr);
    for (int reason : {6, 7, 8, 2})
        p->GetSlider()->SendValue(CValMsg<CNumber>(p->GetSlider(), kID_SliderPopupSlider, reason, 70.0, 40.0, 40.0));
    ASSERT_EQ(owner->sent.size(), 4u);
    const int reasons[] = {6, 7, 8, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(owner->sent[i].id, b->ID());
        EXPECT_EQ(owner->sent[i].reason, reasons[i]);
        EXPECT_DOUBLE_EQ(owner->sent[i].value, 70.0);
    }
    EXPECT_DOUBLE_EQ(b->GetValue().Value(), 70.0);
    CPopup::CloseAllPopups(false);
    EXPECT_FALSE(Pressed(*b));
}

TEST_F(PopupSliderTest, ADisabledButtonClosesOpenPopupsInsteadOfOpeningItsOwn)
{
    Host(100, 100);
    CPopupSlider* first = Make(CRectL(10, 10, 40, 30));
    CPopupSlider* second = Make(CRectL(50, 10, 80, 30));
    ClickOn(*first);
    ASSERT_TRUE(CPopup::PopupsAreOpen());
    second->Disable();
    ClickOn(*second);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(second->GetPopup(), nullptr);
}

TEST_F(PopupSliderTest, LayoutsReadTheNumbersAndPlacement)
{
    Host(100, 100);
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane(
        "CPopupSlider(slider_value: 30, slider_minimum: 10, slider_maximum: 50, popup_pos_x: 1, popup_pos_y: 0, "
        "menu_pos_x: 1, menu_pos_y: 1, slider_positions: 41);",
        *owner));
    auto* b = dynamic_cast<CPopupSlider*>(pane.get());
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->GetValue().Value(), 30.0);
    EXPECT_DOUBLE_EQ(b->GetMaximum().Value(), 50.0);
    EXPECT_TRUE(b->IsTargetView());
    CPointL point;
    double ax = 0, ay = 0;
    b->CalcPopupLocation(CRectL(10, 20, 51, 40), point, ax, ay);
    EXPECT_EQ(point, CPointL(51, 20));
    EXPECT_EQ(ax, 1.0);
    EXPECT_EQ(ay, 1.0);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPopupSlider"), CPopupSlider::GetBuilder());
}

TEST_F(PopupSliderTest, PlacementFractionsBeyondAnyScreenPlaceAtTheFarthestCoordinate)
{
    Host(100, 100);
    CExpressView ev;
    std::unique_ptr<CPane> pane(
        ev.MakePane("CPopupSlider(left: 10, top: 10, width: 30, height: 20, popup_pos_x: '1e300', "
                    "popup_pos_y: '-1e300', menu_pos_x: '1e300', menu_pos_y: '-1e300');",
                    *owner));
    auto* b = dynamic_cast<CPopupSlider*>(pane.get());
    ASSERT_TRUE(b);
    CPointL point;
    double ax = 0, ay = 0;
    b->CalcPopupLocation(CRectL(10, 20, 51, 40), point, ax, ay);
    EXPECT_EQ(point, CPointL(kCoordinateLimit, -kCoordinateLimit));
    // Opening it keeps the popup on the screen as far as its anchor allows.
    ClickOn(*b);
    ASSERT_NE(b->GetPopup(), nullptr);
    EXPECT_TRUE(b->GetPopup()->IsOpen());
    CPopup::CloseAllPopups(false);
    pane.reset();
}

TEST_F(PopupSliderTest, TheDragOfThePressThatOpensThePopupMovesItsSliderAndTheReleaseClosesIt)
{
    const CObjID id("test/pressdrag");
    const PopupControl controls[] = {
        {"number field with popup slider",
         [&](CView& o) -> CPane* {
             return new CEditPopupSlider(o, CRectL(10, 10, 90, 30), CFlags<unsigned int>(), CFlags<unsigned int>(), id,
                                         CDrawTools::Get()->Font_UI(), kAlign_Left, 0, CFlags<unsigned int>(), 0, 101,
                                         40.0, 0.0, 100.0, 1.0, 10.0);
         },
         CPointL(80, 20), [](CPane& c) { return static_cast<CEditPopupSlider&>(c).GetPopup(); },
         [](CPane& c) { return static_cast<CEditPopupSlider&>(c).GetValue().Value(); }},
        {"popup slider button",
         [&](CView& o) -> CPane* {
             return new CPopupSlider(o, CRectL(120, 10, 150, 30), CFlags<unsigned int>(), CFlags<unsigned int>(), id,
                                     kControlSize_Normal, kControlOrient_Horizontal, kTicks_None, 0.0, EButtonStyle(0),
                                     101, 40.0, 0.0, 100.0, 1.0, 10.0);
         },
         CPointL(135, 20), [](CPane& c) { return static_cast<CPopupSlider&>(c).GetPopup(); },
         [](CPane& c) { return static_cast<CPopupSlider&>(c).GetValue().Value(); }},
    };
    Host(100, 100);
    owner->Show();
    for (const PopupControl& c : controls) {
        SCOPED_TRACE(c.name);
        CPane* control = c.make(*owner);
        control->Show();
        // A quick click opens the popup and leaves it open: where its slider lies.
        Play("window\n" + At("click", c.press) + "wait 0.1\n");
        CSliderPopup* popup = c.popup(*control);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsOpen());
        const CPointL at70 = PointOfValue(*popup, 70, 100, 100), at25 = PointOfValue(*popup, 25, 100, 100);
        CPopup::CloseAllPopups(false);
        ASSERT_FALSE(popup->IsOpen());
        owner->sent.clear();

        Play("window\n" + At("down", c.press) + At("drag", at70) + "wait 0.3\n" + At("drag", at25) + "wait 0.4\n"
             + At("up", at25) + "wait 0.1\n");
        EXPECT_FALSE(popup->IsOpen()) << "held longer than the double-click time";
        EXPECT_DOUBLE_EQ(c.value(*control), 25.0);
        // Reached the track, followed the mouse, ended changed: what a drag inside the
        // open popup sends (after what the field sends when the slider takes the focus).
        const std::vector<std::pair<int, double>> expected = {{6, 40}, {7, 70}, {7, 25}, {2, 25}, {8, 25}};
        std::vector<std::pair<int, double>> dragged;
        std::ostringstream got;
        for (const Sent& m : owner->sent) {
            EXPECT_EQ(m.id, id);
            got << m.reason << ':' << m.value << ' ';
            if (m.reason != 5)
                dragged.push_back({m.reason, m.value});
        }
        EXPECT_EQ(dragged, expected) << got.str();
    }
}
