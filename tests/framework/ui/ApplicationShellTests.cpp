// The stand-alone application shell: KalvexMain running a test application, its
// current document, the system's application events, the menu bar while open, and
// documents answering Close.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CFile.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/CApplication.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMenuBar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "support/RecordingAlertUI.h"
#include "support/ScratchFolder.h"

using namespace Kalvex;

namespace {

// Packs the first character into the top byte, so Code("quit") gives 0x71756974. The parameter is
// a reference to an array of five chars, so a literal must have exactly four characters plus its
// terminator, or the call does not compile.
constexpr unsigned int Code(const char (&c)[5])
{
    return unsigned(c[0]) << 24 | unsigned(c[1]) << 16 | unsigned(c[2]) << 8 | unsigned(c[3]);
}

// What the test application saw; filled while it runs.
struct Seen {
    std::vector<std::string> opened;
    std::vector<std::string> steps;
    bool barShownWhileOpen = false;
    // Set by MakeMainMenuBar and read in Steps, while the application is still running.
    CMenuBar* bar = nullptr;
};
// The factory creates the application without arguments, so results travel through this pointer.
// TestApplication uses it without a null check, which limits its run to the time between SetUp and
// TearDown.
Seen* g_seen = nullptr;
std::string g_file;

class TestApplication : public CApplication {
public:
    // Only the name is kept, not the path, so results do not depend on where the scratch folder
    // lies.
    void HandleOpenFile(const CFile& file) override { g_seen->opened.push_back(file.Name().GetUTF8String()); }
    CMenuBar* MakeMainMenuBar() override
    {
        auto* bar = new CMenuBar();
        new CMenu(bar, CString("File"), kMenu_File, 0);
        g_seen->bar = bar;
        return bar;
    }
    // Starts a one-shot timer, so Steps runs half a second later from the run loop, when the menu
    // bar should already be shown.
    void Initialize() override
    {
        // The steps run inside the application's own run.
        step = std::make_unique<Native::Timer>(0.5, false, [this](Native::Timer&) { Steps(); });
        step->Schedule(Native::kDefaultRunLoopMode);
    }
    // The value 7 comes back from KalvexMain only if Exit ran and its result was passed on.
    void Exit() override { SetMainResult(7); }

private:
    // Each check that holds adds one entry, so a failed check shows up as a gap in the list. The
    // test compares the whole vector, which makes the order of the steps part of the expectation.
    void Steps()
    {
        Seen& s = *g_seen;
        s.barShownWhileOpen = s.bar && s.bar->GetDesktop() != nullptr;
        auto* doc = new CDocument(CObjID(), true);
        doc->Target_Activate();
        if (GetCurrentDocument() == doc)
            s.steps.push_back("current");
        if (DefaultWindowOwner() == doc)
            s.steps.push_back("owner");
        // Deleted while it is still the current document: the application must forget it, or
        // GetCurrentDocument would return a dangling pointer.
        delete doc;
        if (!GetCurrentDocument())
            s.steps.push_back("cleared");

        const CAppleEvent reply;
        const CAppleEventFileList none;
        if (ReceiveApple(CAppleEventMessage(Code("aevt"), Code("odoc"), CAppleEvent(&none), reply)))
            s.steps.push_back("odoc without files");
        // The second path is never created, so one event carries a file that opens and one that
        // must be passed over.
        const CAppleEventFileList list({g_file, g_file + ".missing"});
        ReceiveApple(CAppleEventMessage(Code("aevt"), Code("odoc"), CAppleEvent(&list), reply));
        if (!ReceiveApple(CAppleEventMessage(Code("aevt"), Code("xxxx"), CAppleEvent(&none), reply)))
            s.steps.push_back("other unhandled");
        // Quit through the system's quit event.
        ReceiveApple(CAppleEventMessage(Code("aevt"), Code("quit"), CAppleEvent(&none), reply));
    }
    // Held as a member so that the timer outlives Initialize; its callback captures this, so it
    // must not outlive the application either.
    std::unique_ptr<Native::Timer> step;
};

class ApplicationShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        g_seen = &seen;
        g_file = folder / "picture.png";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a test opens it.
        std::ofstream(g_file) << "x";
        CApplication::SetFactory([]() -> CApplication* { return new TestApplication; });
    }
    void TearDown() override
    {
        // These settings are static and outlast the fixture. The stored arguments would otherwise
        // point into a finished test's local strings, and the next test would inherit the factory
        // and the result.
        CApplication::SetFactory(nullptr);
        CApplication::SetMainResult(0);
        CApplication::SetArguments(0, nullptr);
        g_seen = nullptr;
        Native::SetMainMenu(nullptr);
    }
    support::RecordingAlertUI alerts;
    ScratchFolder folder;
    Seen seen;
};

// Covers one whole run: launch with a file argument, the steps on the timer, the quit event, then
// Exit. No application may be left once KalvexMain returns.
TEST_F(ApplicationShell, MainRunsTheApplicationUntilItQuits)
{
    std::string program = "app", file = g_file;
    char* argv[] = {program.data(), file.data(), nullptr};
    EXPECT_EQ(KalvexMain(2, argv), 7);
    EXPECT_EQ(CApplication::Get(), nullptr);
    EXPECT_EQ(seen.steps,
              (std::vector<std::string>{"current", "owner", "cleared", "odoc without files", "other unhandled"}));
    // Once from the command line at launch, once from the event; the missing file is skipped.
    EXPECT_EQ(seen.opened, (std::vector<std::string>{"picture.png", "picture.png"}));
    EXPECT_TRUE(seen.barShownWhileOpen);
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(ApplicationShell, WithoutAFactoryThereIsNothingToRun)
{
    CApplication::SetFactory(nullptr);
    char* argv[] = {nullptr};
    EXPECT_EQ(KalvexMain(0, argv), 0);
}

// Builds the application directly, without a factory or a run, so these answers have to be right
// from construction on.
TEST_F(ApplicationShell, ApplicationAnswers)
{
    TestApplication app;
    EXPECT_EQ(CApplication::Get(), &app);
    const char* classes[] = {"KalvexApp_WindowClass",   "KalvexApp_WindowClass",   "KalvexApp_ModalClass",
                             "KalvexApp_FloatingClass", "KalvexApp_PopupClass",    "KalvexApp_LayeredClass",
                             "KalvexApp_MDIFrameClass", "KalvexApp_MDIChildClass", "KalvexApp_WindowClass"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(app.GetWindowClassName(i), CString(classes[i])) << i;
    const unsigned int signatures[] = {Code("KaWi"), Code("KaVw"), Code("KaCo"),
                                       Code("KaRp"), Code("KaCb"), Code("KaWi")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(app.GetWindowSignature(i), signatures[i]) << i;
    EXPECT_EQ(app.GetFontTheme(), 1);
    // The flag starts out false on each turn, so "quit" and "pref" must set it, while "abou" must
    // be refused and leave it false.
    for (const char* code : {"quit", "pref", "abou"}) {
        bool enabled = false;
        const bool known = std::string(code) != "abou";
        // The loop variable is a plain pointer that has lost the array length, so the cast
        // restores it. This holds only while each literal in the list has four characters.
        EXPECT_EQ(app.UpdateHICommand(Code(*reinterpret_cast<const char(*)[5]>(code)), enabled), known) << code;
        EXPECT_EQ(enabled, known) << code;
    }
    EXPECT_EQ(app.GetCmndLine(), nullptr);
    EXPECT_EQ(app.DefaultDocumentOwner(), &app);
}

// The document is given no owner and takes the application, so app has to be declared first and is
// destroyed last.
TEST_F(ApplicationShell, DocumentsAnswerClose)
{
    TestApplication app;
    CDocument doc(CObjID(), false);
    EXPECT_EQ(doc.GetOwner(), &app);
    doc.Open();
    CTextItem close(CString("Close"), kCmnd_Close, 0);
    EXPECT_TRUE(doc.HandleMenu(CMenuMessage(kCmnd_Close, &close, false)));
    EXPECT_TRUE(close.IsEnabled());
    CTextItem other(CString("Other"), kCmnd_Save, 0);
    EXPECT_FALSE(doc.HandleMenu(CMenuMessage(kCmnd_Save, &other, false)));
    // The command ID is built from the same number as the menu item's, so both routes reach the
    // same Close. The document is then only asked to close, which IsClosing shows.
    EXPECT_TRUE(doc.HandleCommand(CCommandMessage(CObjID::FromValue(kCmnd_Close.GetValue()))));
    EXPECT_TRUE(doc.IsClosing());
}

} // namespace
