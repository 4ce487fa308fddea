// The framework's own alert window on the headless back end: which buttons it
// makes and where, how wide and high it grows for its labels and texts, and what a
// modal run answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ViewFixture.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/ui/CMessageAlert.h"
#include "platform/ui/Application.h"

using namespace Kalvex;

namespace {

// Make only constructs an alert; labels have to be set before Build, because building decides
// which buttons exist and how wide the window grows. Tests take window sizes from Content, in
// desktop coordinates, and compare them with button and text edges from Place, which are relative
// to the window.
class MessageAlertTest : public viewtest::ViewTest {
protected:
    std::unique_ptr<CMessageAlert> Make(EAlertStyle style, EAlertIcon icon, const char* message,
                                        const char* detail = "", bool check = false)
    {
        return std::make_unique<CMessageAlert>(process.get(), style, icon, CString(message), CString(detail),
                                               CString(""), CObjID(), check, false, false, false);
    }
    // Builds the alert at the size a run gives it.
    static void Build(CMessageAlert& a)
    {
        // The state goes in first, so that BuildWindow starts from the size the alert asks for and
        // grows from there.
        a.SetWindowState(CWindowState(kMonitor_Main, a.GetContentSize(), CPointL(-50, -33)));
        a.BuildWindow();
    }
    static CRectL Content(CWindow& w)
    {
        CRectL r;
        w.GetDesktopBounds(r);
        return r;
    }
    static CRectL Place(CPane* p)
    {
        CRectL r;
        p->GetEnclosureView(r);
        return r;
    }
};

// During the modal run: presses the button with the id, or closes the alert when null.
struct Answer : CProcessEvent {
    CObjID id;
    bool check = false;
    void Execute() override
    {
        // The alert is looked up when the event runs, since the window exists only during the
        // modal run. If the modal window is no message alert, the event does nothing.
        auto* alert = dynamic_cast<CMessageAlert*>(CWindow::OSWinToWindow(Native::Application::Shared().ModalWindow()));
        if (!alert)
            return;
        // The box is set before the button is pressed, because the press ends the run and its
        // value is read for the answer.
        if (check && alert->GetCheckBox())
            alert->HandleValue(CValMsg<EButtonValue>(alert->GetCheckBox(), kAlert_DoNotShowAgain, 2, kOn, kOff, kOff));
        // A default id matches no button and leads to closing. So does an id that the alert's
        // style does not have.
        if (CPushButton* b = alert->ButtonFromID(id))
            b->SimulatePress();
        else
            alert->SetClosing(true);
    }
};

} // namespace

TEST_F(MessageAlertTest, StylesMakeTheirButtonsAndUnknownOnesOneOK)
{
    // The first number is a style, the second its button count. Styles 42 and -1 are not known and
    // must still give one button, the OK button, so that the alert can be answered.
    struct Case {
        int style;
        int count;
    } cases[] = {{0, 1}, {1, 2}, {3, 3}, {9, 4}, {42, 1}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto a = Make(EAlertStyle(c.style), kAlertIcon_None, "Question");
        Build(*a);
        int count = 0;
        for (const CObjID& id : {kAlert_OK, kAlert_Cancel, kAlert_Other, kAlert_Other2})
            count += a->ButtonFromID(id) != nullptr;
        EXPECT_EQ(count, c.count);
        ASSERT_NE(a->ButtonFromID(kAlert_OK), nullptr);
        EXPECT_TRUE(a->ButtonFromID(kAlert_OK)->IsOKButton());
    }
}

TEST_F(MessageAlertTest, AButtonWithAnEmptyLabelIsNotMade)
{
    auto a = Make(kAlertStyle_OKCancel, kAlertIcon_None, "Go on?");
    // Must come before Build, which skips a button whose label is empty.
    a->SetButtonLabel(kAlert_Cancel, CString(""));
    Build(*a);
    EXPECT_EQ(a->ButtonFromID(kAlert_Cancel), nullptr);
    EXPECT_NE(a->ButtonFromID(kAlert_OK), nullptr);
}

TEST_F(MessageAlertTest, FourButtonsMakeItAtLeast420WideAndLongLabelsWidenItEvenly)
{
    auto plain = Make(kAlertStyle_YesCancelAllNo, kAlertIcon_None, "Replace?");
    // The sum is 420, the least width for four buttons. It already holds before the window is
    // built.
    EXPECT_GE(plain->GetContentSize().h, 320 + 55 + 45);
    Build(*plain);
    const CRectL before = Content(*plain);

    auto wide = Make(kAlertStyle_YesCancelAllNo, kAlertIcon_None, "Replace?");
    for (const CObjID& id : {kAlert_Yes, kAlert_Cancel, kAlert_All, kAlert_No})
        wide->SetButtonLabel(id, CString("A rather long button label"));
    Build(*wide);
    // Growth is compared on both sides with a tolerance of one, because an odd amount cannot be
    // halved: 101 splits into 50 and 51.
    const CRectL after = Content(*wide);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    // The same growth on both sides of where it would have stood.
    EXPECT_LE(std::abs((before.left - after.left) - (after.right - before.right)), 1);
    // The buttons still fit between the margins, 16 apart, the default at the right.
    const CRectL yes = Place(wide->ButtonFromID(kAlert_Yes));
    // Button edges are relative to the window, so the right margin of 20 is measured from its
    // width, not from its desktop position.
    EXPECT_EQ(yes.right, after.right - after.left - 20);
    const CRectL all = Place(wide->ButtonFromID(kAlert_All));
    const CRectL cancel = Place(wide->ButtonFromID(kAlert_Cancel));
    const CRectL no = Place(wide->ButtonFromID(kAlert_No));
    // From the right: Yes, Yes to All, No, Cancel.
    EXPECT_EQ(all.right, yes.left - 16);
    EXPECT_EQ(no.right, all.left - 16);
    EXPECT_EQ(cancel.right, no.left - 16);
    EXPECT_GE(cancel.left, 20);
}

TEST_F(MessageAlertTest, WithAnIconAOneLineMessageKeepsTheHeightALongOneGrowsIt)
{
    auto shortOne = Make(kAlertStyle_OK, kAlertIcon_Caution, "Saved.");
    Build(*shortOne);
    EXPECT_EQ(Content(*shortOne).bottom - Content(*shortOne).top, shortOne->GetContentSize().v);
    std::string text;
    // Forty copies of 29 characters make 1160, far too much for one line beside the icon.
    for (int i = 0; i < 40; ++i)
        text += "This message goes on and on. ";
    auto longOne = Make(kAlertStyle_OK, kAlertIcon_Caution, text.c_str());
    Build(*longOne);
    // GetContentSize still gives the size asked for, not the grown one, so it serves as the
    // baseline.
    EXPECT_GT(Content(*longOne).bottom - Content(*longOne).top, longOne->GetContentSize().v);
    // The text starts right of the icon.
    EXPECT_EQ(Place(longOne->GetMessageText()).left, 95);
}

TEST_F(MessageAlertTest, ThirdButtonSitsAtTheTextsLeftUnlessABoxIsShown)
{
    auto a = Make(kAlertStyle_SaveCancelDontSave, kAlertIcon_None, "Save changes?");
    Build(*a);
    // Without a box the third button stands apart at the left margin of 20. With one, it joins the
    // row, 16 to the left of Cancel.
    EXPECT_EQ(Place(a->ButtonFromID(kAlert_DontSave)).left, 20);
    auto boxed = Make(kAlertStyle_SaveCancelDontSave, kAlertIcon_None, "Save changes?", "", true);
    Build(*boxed);
    ASSERT_NE(boxed->GetCheckBox(), nullptr);
    const CRectL cancel = Place(boxed->ButtonFromID(kAlert_Cancel));
    EXPECT_EQ(Place(boxed->ButtonFromID(kAlert_DontSave)).right, cancel.left - 16);
    // The box's label fits beside its box.
    const CRectL box = Place(boxed->GetCheckBox());
    EXPECT_GE(box.right - box.left, boxed->GetCheckBox()->GetMinSize().h);
}

TEST_F(MessageAlertTest, ARunAnswersThePressedButtonOrTheNullIdAndTheBoxsValue)
{
    auto a = Make(kAlertStyle_OKCancel, kAlertIcon_Note, "Proceed?", "", true);
    auto* press = new Answer;
    press->id = kAlert_Cancel;
    press->check = true;
    // Posted before the run, because RunAlert does not return until the alert is answered. The
    // event waits in the queue and executes inside the modal loop.
    process->PostProcessEvent(press);
    bool again = false;
    EXPECT_EQ(a->RunAlert(&again), kAlert_Cancel);
    // Started as false, so true can only have been written by the run from the box's value.
    EXPECT_TRUE(again);

    auto b = Make(kAlertStyle_OKCancel, kAlertIcon_None, "Proceed?");
    // Its id is left null, so the event closes the alert without pressing a button, and the run
    // answers with the null id.
    auto* close = new Answer;
    process->PostProcessEvent(close);
    EXPECT_EQ(b->RunAlert(), CObjID());
}
