// The system alert: every style's buttons and answers, and a failure answering
// Cancel with a beep after leaving the modal state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/CProcess.h"
#include "framework/ui/CSystemAlert.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "support/RecordingAlertUI.h"
#include "support/TestProcess.h"

using namespace Kalvex;

namespace {

class SystemAlert : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        // The hooks as a desktop made by an earlier test left them.
        savedHooks = CProcess::GetHooks();
        CProcess::GetHooks().enterModalState = [this] { log += "enter "; };
        CProcess::GetHooks().exitModalState = [this] { log += "exit "; };
    }
    void TearDown() override
    {
        // The hooks capture this fixture and outlive it, and the responders capture locals of the
        // tests, so both are replaced before the fixture is destroyed.
        CProcess::GetHooks() = savedHooks;
        Native::Alert::SetResponder(nullptr);
    }
    CProcess::Hooks savedHooks;
    TestSupport::TestProcess process;
    std::string log;
};

TEST_F(SystemAlert, EveryStyleGivesItsButtonsAndAnswersEachButtonsID)
{
    struct Case {
        int style;
        std::vector<std::u16string> buttons;
        // Runs parallel to buttons: answers[i] is the id for pressing buttons[i], so both lists
        // need the same length. The label does not decide the id: No answers kAlert_No in style 3
        // but kAlert_DontSave in style 6. Styles 9 and 42 show a lone OK, as style 0 does.
        std::vector<CObjID> answers;
    } cases[] = {
        {0, {u"OK"}, {kAlert_OK}},
        {1, {u"OK", u"Cancel"}, {kAlert_OK, kAlert_Cancel}},
        {2, {u"Yes", u"No"}, {kAlert_Yes, kAlert_No}},
        {3, {u"Yes", u"Cancel", u"No"}, {kAlert_Yes, kAlert_Cancel, kAlert_No}},
        {4, {u"Retry", u"Cancel"}, {kAlert_Retry, kAlert_Cancel}},
        {5, {u"Retry", u"Abort", u"Ignore"}, {kAlert_Retry, kAlert_Abort, kAlert_Ignore}},
        {6, {u"Save", u"Cancel", u"No"}, {kAlert_Save, kAlert_Cancel, kAlert_DontSave}},
        {7, {u"Apply", u"Don\u2019t Apply"}, {kAlert_Apply, kAlert_DontApply}},
        {8, {u"Apply", u"Cancel", u"Don\u2019t Apply"}, {kAlert_Apply, kAlert_Cancel, kAlert_DontApply}},
        {9, {u"OK"}, {kAlert_OK}},
        {42, {u"OK"}, {kAlert_OK}},
    };
    for (const Case& c : cases) {
        for (std::size_t pressed = 0; pressed < c.answers.size(); ++pressed) {
            std::vector<std::u16string> shown;
            // Stands in for the user: it notes the buttons shown and presses the one at index
            // pressed. Answers count up from kAlertFirstButtonReturn, so pressed = 2 in style 3
            // picks the third button, No.
            Native::Alert::SetResponder([&](const Native::Alert& a) {
                shown = a.Buttons();
                return Native::kAlertFirstButtonReturn + int(pressed);
            });
            log.clear();
            const CObjID answer = CSystemAlert().Run(EAlertStyle(c.style), kAlertIcon_Caution, kAlertMode_Modal,
                                                     CString("message"), CString("detail"), CString("title"));
            EXPECT_EQ(shown, c.buttons) << c.style;
            EXPECT_EQ(answer, c.answers[pressed]) << c.style << " button " << pressed;
            // The log was cleared just before the run, so this demands exactly one enter followed
            // by one exit for each alert.
            EXPECT_EQ(log, "enter exit ");
        }
    }
    // The shared ids: No is Other, Yes is OK.
    EXPECT_EQ(kAlert_No, kAlert_Other);
    EXPECT_EQ(kAlert_Yes, kAlert_OK);
    // Since No and Other share an id, this also keeps Cancel distinct from No, without which the
    // second and third buttons of style 3 would give the same answer.
    EXPECT_NE(kAlert_Cancel, kAlert_Other);
}

TEST_F(SystemAlert, TextsStylesAndTitleReachTheNativeAlert)
{
    struct Case {
        int icon;
        // Icons go in pairs: 0 and 1 are informational, 2 and 3 warnings, and 4 is critical. The
        // out-of-range 9 falls back to informational, and its case also runs with an empty title.
        Native::AlertStyle style;
    } cases[] = {{0, Native::kInformationalAlertStyle}, {1, Native::kInformationalAlertStyle},
                 {2, Native::kWarningAlertStyle},       {3, Native::kWarningAlertStyle},
                 {4, Native::kCriticalAlertStyle},      {9, Native::kInformationalAlertStyle}};
    for (const Case& c : cases) {
        Native::AlertStyle seen{};
        std::u16string message, detail, title;
        Native::Alert::SetResponder([&](const Native::Alert& a) {
            seen = a.Style();
            message = a.MessageText();
            detail = a.InformativeText();
            title = a.WindowTitle();
            return Native::kAlertFirstButtonReturn;
        });
        // The count runs on from one alert to the next, so only the difference across a run is
        // compared.
        const unsigned long beeps = Native::BeepCount();
        CSystemAlert().Run(kAlertStyle_OK, EAlertIcon(c.icon), kAlertMode_Modal, CString("$$$/Test/Alert/M=Message"),
                           CString("Detail"), c.icon == 9 ? CString() : CString("Title"));
        EXPECT_EQ(seen, c.style) << c.icon;
        // The message was given as a key and a default joined by an equals sign; the alert shows
        // the text after the sign.
        EXPECT_EQ(message, u"Message");
        EXPECT_EQ(detail, u"Detail");
        EXPECT_EQ(title, c.icon == 9 ? u"" : u"Title");
        EXPECT_EQ(Native::BeepCount(), beeps + 1); // the alert sounds once
    }
}

TEST_F(SystemAlert, AFailureAnswersCancelWithABeepAndLeavesTheModalState)
{
    // The exception is raised while the alert is up, after the modal state was entered. Run must
    // catch it, still call the exit hook and turn it into an answer.
    Native::Alert::SetResponder([](const Native::Alert&) -> int { throw std::runtime_error("no alert"); });
    const unsigned long beeps = Native::BeepCount();
    const CObjID answer =
        CSystemAlert().Run(kAlertStyle_OKCancel, kAlertIcon_Stop, kAlertMode_Modal, CString("m"), CString(), CString());
    EXPECT_EQ(answer, kAlert_Cancel);
    EXPECT_EQ(log, "enter exit ");
    EXPECT_EQ(Native::BeepCount(), beeps + 2); // the alert's own, then the failure's
    // A failure before the modal state leaves it alone.
    log.clear();
    // This hook logs nothing before it throws, so an empty log shows that exitModalState was not
    // called for a state that was never entered. TearDown puts the saved hooks back.
    CProcess::GetHooks().enterModalState = [] { throw std::runtime_error("no desktop"); };
    // The OK style has no Cancel button, yet a failure still answers kAlert_Cancel, so callers can
    // get that id from any style.
    EXPECT_EQ(CSystemAlert().Run(kAlertStyle_OK, kAlertIcon_Note, kAlertMode_Modal, CString("m"), CString(), CString()),
              kAlert_Cancel);
    EXPECT_EQ(log, "");
}

TEST_F(SystemAlert, TheReportersAlertsGoThroughTheSystemAlertUnlessAnotherIsInstalled)
{
    {
        support::RecordingAlertUI recording;
        // The recording UI is already in place and must stay there. Once its block ends, the same
        // call below does install the system alert.
        CSystemAlertUI::InstallIfNone();
        EXPECT_EQ(CAlertUI::Get(), &recording);
    }
    CSystemAlertUI::InstallIfNone();
    std::u16string message;
    Native::Alert::SetResponder([&](const Native::Alert& a) {
        message = a.MessageText();
        return Native::kAlertFirstButtonReturn;
    });
    CAlertUI::Get()->RunAlert(0, 4, 1, CString("$$$/Test/Alert/Task=Could not save"), CString("disk full"), CString());
    EXPECT_EQ(message, u"Could not save");
    // Read after RunAlert, whose alert makes a sound of its own, so that the difference belongs to
    // Beep alone.
    const unsigned long beeps = Native::BeepCount();
    CAlertUI::Get()->Beep();
    EXPECT_EQ(Native::BeepCount(), beeps + 1);
    // Takes the system alert out again, so that it does not stay installed for the tests that
    // follow.
    CAlertUI::Install(nullptr);
}

TEST_F(SystemAlert, AScopeInstallsTheSystemAlertForItsLifeOnlyWhereNoneIs)
{
    // Clearing first makes the next Get return the answer for nothing installed, the baseline that
    // the end of the outer scope must restore.
    CAlertUI::Install(nullptr);
    CAlertUI* const fallback = CAlertUI::Get();
    {
        CSystemAlertUI::Scope outer;
        CAlertUI* const system = CAlertUI::Get();
        EXPECT_NE(system, fallback);
        {
            // Finds the outer scope's alert and installs nothing, so its end must remove nothing
            // either; the check after this block would fail if it did.
            CSystemAlertUI::Scope inner; // an about box while the filter lives
            EXPECT_EQ(CAlertUI::Get(), system);
        }
        EXPECT_EQ(CAlertUI::Get(), system);
    }
    EXPECT_EQ(CAlertUI::Get(), fallback);
    {
        support::RecordingAlertUI recording;
        {
            // The same rule for a foreign UI: the scope leaves the recording one in place both
            // when it starts and when it ends.
            CSystemAlertUI::Scope scope;
            EXPECT_EQ(CAlertUI::Get(), &recording);
        }
        EXPECT_EQ(CAlertUI::Get(), &recording);
    }
}

} // namespace
