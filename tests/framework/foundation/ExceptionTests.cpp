/*
 * Checks what exceptions carry and what the user gets to see of them. ReportOf sends an exception
 * through the shared reporter while a recording alert stands in for the screen, then condenses the
 * outcome to beeps, alerts and two texts. Alerts receive the localisable keys unresolved, whereas
 * the standard error output used without an alert shows resolved text. The later tests cover
 * copying between exception types, the code table of system errors and the throw helpers, which
 * depend on pending error values shared by the whole process.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/foundation/CAbort.h"
#include "framework/foundation/CAlertUI.h"
#include "framework/foundation/CDebugError.h"
#include "framework/foundation/CError.h"
#include "framework/foundation/CReporter.h"
#include "framework/foundation/CSystemError.h"
#include "platform/system/Memory.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;
using support::RecordingAlertUI;

// This default and the reporter's own have the same English wording but different keys. Comparing
// the unresolved strings therefore shows which of the two was chosen.
const char* const kDefaultTask = "$$$/Kalvex/Exception/Task=The operation could not be completed.";
const char* const kReporterDefault = "$$$/Kalvex/Reporter/Default=The operation could not be completed.";
const char* const kTitle = "$$$/Kalvex/Reporter/Title=Error";
const char* const kUnknownSystem = "$$$/Kalvex/SystemError/Mac/Unknown=An unknown operating system error has occurred.";

// The cases fill this by position, so the order of the fields matters: beeps, alerts, message,
// detail.
struct Report {
    int beeps;
    int alerts;
    std::string message, detail;
};

Report ReportOf(const CException& e)
{
    // The recorder has to exist before the report is made, since it is what collects the beeps and
    // alerts.
    RecordingAlertUI ui;
    CReporter::Get(true)->ReportError(e);
    Report r{ui.beeps, static_cast<int>(ui.alerts.size()), "", ""};
    // Only the first alert's texts are kept. A surplus alert still shows up through the count, and
    // a report without an alert leaves both texts empty.
    if (!ui.alerts.empty()) {
        const auto& a = ui.alerts[0];
        EXPECT_EQ(a.title, kTitle);
        EXPECT_EQ(a.style, 0);
        EXPECT_EQ(a.icon, 4);
        EXPECT_EQ(a.mode, 1);
        r.message = a.message;
        r.detail = a.detail;
    }
    return r;
}

TEST(Reporter, ShowsEachKindAsTheUserShouldSeeIt)
{
    struct Case {
        const char* name;
        std::function<Report()> report;
        Report expected;
    };
    // A lone text becomes the message and leaves the detail empty. The two flags of CAbort decide
    // between nothing (true, false), a beep (false, false) and an alert (false, true). In CError
    // the silent flag outweighs the alert flag, so the last case shows nothing. The text of a
    // standard exception is not passed on to the user.
    const Case cases[] = {
        {"one text moves into the message",
         [] { return ReportOf(CError("$$$/T/Only=Disk is gone.")); },
         {0, 1, "$$$/T/Only=Disk is gone.", ""}},
        {"task and error", [] { return ReportOf(CError("task", "error", false, true)); }, {0, 1, "task", "error"}},
        {"standard exception uses the reporter's default",
         [] { return ReportOf(CError(std::runtime_error("not shown"))); },
         {0, 1, kReporterDefault, ""}},
        {"silent abort", [] { return ReportOf(CAbort(true, false)); }, {0, 0, "", ""}},
        {"beeping abort", [] { return ReportOf(CAbort(false, false)); }, {1, 0, "", ""}},
        {"alerting abort",
         [] { return ReportOf(CAbort(false, true)); },
         {0, 1, "$$$/Kalvex/Abort/Task=The operation was not completed.",
          "$$$/Kalvex/Abort/Error=The operation has been canceled."}},
        {"system error",
         [] { return ReportOf(CSystemError(-43)); },
         {0, 1, kDefaultTask, "$$$/Kalvex/SystemError/Mac/fnfErr=The file or directory could not be found."}},
        {"debug error without a file",
         [] { return ReportOf(CDebugError("Broken", nullptr, 3)); },
         {0, 1, "Broken", "File not specified."}},
        {"debug error with a file",
         [] { return ReportOf(CDebugError(nullptr, "a.cpp", 42)); },
         {0, 1, "An unknown debugging error was generated.", "File a.cpp, Line 42."}},
        {"plain exception", [] { return ReportOf(CException()); }, {0, 1, kDefaultTask, ""}},
        {"silent error", [] { return ReportOf(CError("x", true, true)); }, {0, 0, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r = c.report();
        EXPECT_EQ(r.beeps, c.expected.beeps);
        EXPECT_EQ(r.alerts, c.expected.alerts);
        EXPECT_EQ(r.message, c.expected.message);
        EXPECT_EQ(r.detail, c.expected.detail);
    }
}

TEST(Reporter, UnknownFailuresGetThePlainText)
{
    RecordingAlertUI ui;
    CReporter::Get(true)->ReportUnknown();
    // Fatal on failure, because the next lines index the first alert.
    ASSERT_EQ(ui.alerts.size(), 1u);
    EXPECT_EQ(ui.alerts[0].message, kDefaultTask);
    EXPECT_EQ(ui.alerts[0].detail, "");
}

// With no alert installed the report goes to standard error as the user would read
// it: every localisable key resolved, nothing of the keys themselves.
TEST(Reporter, WithoutAnAlertPrintsTheResolvedTexts)
{
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* line;
    };
    // Each line is the resolved title, a colon, the message and then the detail after a space.
    // With an empty detail that space is left out too.
    const Case cases[] = {
        {"task and error",
         [] {
             CReporter::Get(true)->ReportError(
                 CError("$$$/T/Task=Saving failed.", "$$$/T/Why=Disk full.", false, true));
         },
         "Error: Saving failed. Disk full.\n"},
        {"the reporter's default", [] { CReporter::Get(true)->ReportError(CError(std::runtime_error("x"))); },
         "Error: The operation could not be completed.\n"},
        {"a system error", [] { CReporter::Get(true)->ReportError(CSystemError(-34)); },
         "Error: The operation could not be completed. The disk is full.\n"},
        {"plain text", [] { CReporter::Get(true)->ReportError(CError("Nothing to resolve.")); },
         "Error: Nothing to resolve.\n"},
    };
    // Removes any installed alert so that the reporter falls back to standard error.
    CAlertUI::Install(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts anew for each case, so one case's output cannot run into the next
        // comparison.
        testing::internal::CaptureStderr();
        c.report();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST(Exceptions, ErrorsCopyAnotherExceptionsTextsAndFlags)
{
    // Neither silent nor beeping, this abort carries both texts, so all four copied values can be
    // told from empty ones.
    CAbort abort(false, true);
    CError copied(abort);
    EXPECT_EQ(copied.Task().GetUTF8String(), "$$$/Kalvex/Abort/Task=The operation was not completed.");
    EXPECT_EQ(copied.Error().GetUTF8String(), "$$$/Kalvex/Abort/Error=The operation has been canceled.");
    EXPECT_FALSE(copied.IsSilent());
    EXPECT_TRUE(copied.ShowAlert());
    // The given task replaces the abort's own, while the silent and alert flags still come from
    // the abort.
    CError retitled(CString("new task"), CAbort(true, false));
    EXPECT_EQ(retitled.Task().GetUTF8String(), "new task");
    EXPECT_TRUE(retitled.IsSilent());
    EXPECT_FALSE(retitled.ShowAlert());
    // A standard exception contributes no error text, and the new error still asks for an alert.
    CError withTask(CString("doing"), std::logic_error("x"));
    EXPECT_EQ(withTask.Error().GetUTF8String(), "");
    EXPECT_TRUE(withTask.ShowAlert());
    CException plain;
    // The base class ignores the task it is given and keeps answering with the default.
    plain.SetTask("ignored");
    EXPECT_EQ(plain.Task().GetUTF8String(), kDefaultTask);
}

TEST(Exceptions, SystemErrorTextsFollowTheCodeTable)
{
    struct Case {
        int code;
        const char* text;
    };
    const char* wrPerm = "$$$/Kalvex/SystemError/Mac/wrPermErr=A write permissions error has occurred.";
    // Two codes may share one text, as -5000 and -61 do. Codes without an entry, 0 among them, get
    // the unknown-error text, even -194 and -22, which lie next to codes in use.
    const Case cases[] = {
        {-5000, wrPerm},
        {-61, wrPerm},
        {-108, "$$$/Kalvex/SystemError/Mac/memFullErr=There is not enough memory."},
        {-39, "$$$/Kalvex/SystemError/Mac/eofErr=The end of the file was prematurely reached."},
        {-23, "$$$/Kalvex/SystemError/Mac/openErr=The requested read or write permission is not allowed."},
        {-194, kUnknownSystem},
        {-22, kUnknownSystem},
        {0, kUnknownSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CSystemError(c.code).Error().GetUTF8String(), c.text);
    }
    CSystemError e;
    // Assigning a plain integer replaces the code of an existing error.
    e = -43;
    EXPECT_EQ(e.Code(), -43);
}

// Returns 0 when nothing was thrown, so a thrown code of 0 would look the same. Exceptions of
// other types pass through to the test.
int Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CSystemError& e) {
        return e.Code();
    }
    return 0;
}

TEST(Exceptions, ThrowHelpersFireOnlyOnTheirTest)
{
    int value = 0;
    // The resource helpers prefer a pending error to their own code, so a value left by another
    // test would change the results below.
    SetResError(0);
    EXPECT_EQ(Thrown([] { RSThrow(0); }), 0);
    EXPECT_EQ(Thrown([] { RSThrow(-39); }), -39);
    EXPECT_EQ(Thrown([&] { RSThrowNull(&value); }), 0);
    EXPECT_EQ(Thrown([] { RSThrowNull(nullptr); }), -108);
    Native::DisposeHandle(nullptr); // leaves a pending memory-manager error
    // The pending memory-manager error is thrown in place of the -108 that the same call gives
    // once the error is cleared.
    EXPECT_EQ(Thrown([] { RSThrowMemNull(nullptr); }), Native::kNullHandle);
    Native::Handle h = Native::NewHandle(1); // succeeds: the error is 0 again
    Native::DisposeHandle(h);
    EXPECT_EQ(Thrown([] { RSThrowMemNull(nullptr); }), -108);
    EXPECT_EQ(Thrown([] { RSThrowResNull(nullptr); }), -192);
    EXPECT_EQ(Thrown([] { RSThrowResNeg(-1); }), -193);
    EXPECT_EQ(Thrown([] { RSThrowResNeg(0); }), 0);
    SetResError(-39);
    EXPECT_EQ(Thrown([] { RSThrowResNull(nullptr); }), -39);
    // The argument is tested for its sign alone: the pending -39 is thrown, not the -5 that was
    // passed.
    EXPECT_EQ(Thrown([] { RSThrowResNeg(-5); }), -39);
    // Clears the shared error again so that it does not leak into later tests.
    SetResError(0);
    // Unlike the other null helpers this one does not fire on a null pointer.
    EXPECT_EQ(Thrown([] { RSThrowQDNull(nullptr); }), 0);
}

} // namespace
