#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Window.h"

namespace {

class SavePanelHeadless : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        Native::SavePanel::ClearAnswers();
        dir = std::filesystem::temp_directory_path() / ("orth-savepanel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dir = std::filesystem::canonical(dir);
        if (const char* h = std::getenv("HOME"))
            home = h;
    }
    void TearDown() override
    {
        Native::SavePanel::ClearAnswers();
        Native::SavePanel::SetResponder({});
        Native::Alert::SetResponder({});
        if (home)
            ::setenv("HOME", home->c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::optional<std::string> home;
};

TEST_F(SavePanelHeadless, WithoutAnswersThePanelCancels)
{
    Native::SavePanel panel;
    panel.SetNameFieldStringValue(u"Untitled.dxf");
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
}

TEST_F(SavePanelHeadless, QueuedAnswersChooseTheFolderAndName)
{
    Native::SavePanel::QueueAnswer({true, (dir / "plan.dxf").string()});
    Native::SavePanel::QueueAnswer({false, {}});
    Native::SavePanel panel;
    bool ran = false;
    panel.PerformWhenRunning([&](Native::SavePanel& p) { ran = p.NameFieldStringValue() == u"x"; });
    panel.SetNameFieldStringValue(u"x");
    ASSERT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(panel.Directory(), dir.string());
    EXPECT_EQ(panel.NameFieldStringValue(), u"plan.dxf");
    EXPECT_EQ(panel.Path(), (dir / "plan.dxf").string());
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
}

// The script's "save-panel" steps answer the panels in turn while the other steps
// play on; a panel that opens once the script has ended cancels.
TEST_F(SavePanelHeadless, TheEventScriptsSavePanelStepsAnswerInTurn)
{
    Native::Window window({{100, 100}, {80, 60}});
    int keys = 0;
    window.SetEventHandler([&](const Native::Event& e) { keys += e.type == Native::EventType::KeyDown; });
    window.OrderFront();
    Native::EventPlayer player(Native::ParseEventScript("window\nsave-panel save " + (dir / "a.3ds").string()
                                                        + "\nkey a\nsave-panel cancel\n"));
    player.Start();
    Native::SavePanel first;
    ASSERT_EQ(first.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(first.Path(), (dir / "a.3ds").string());
    // The key goes to the window behind the panel, which a modal panel holds back.
    Native::SavePanel second;
    EXPECT_EQ(second.RunModal(), Native::kSavePanelCancel);
    EXPECT_EQ(keys, 0);
    EXPECT_TRUE(player.IsDone());
    EXPECT_EQ(player.Failure(), "");
    Native::SavePanel third;
    EXPECT_EQ(third.RunModal(), Native::kSavePanelCancel);
}

TEST_F(SavePanelHeadless, AScriptAnswerIntoAMissingFolderStopsTheScriptAndThePanelCancels)
{
    Native::EventPlayer player(Native::ParseEventScript("save-panel save " + (dir / "missing" / "x.dxf").string()));
    player.Start();
    Native::SavePanel panel;
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
    EXPECT_EQ(player.Failure(), "event script line 1: save panel: no folder " + (dir / "missing").string());
}

// What a typed text names, from the folder shown (worked out by hand).
TEST_F(SavePanelHeadless, TypedTextsNameAFolderAndAName)
{
    std::filesystem::create_directories(dir / "sub");
    const std::string d = dir.string();
    ::setenv("HOME", d.c_str(), 1);
    const struct {
        std::string typed, folder, name;
    } cases[] = {
        {"plan.dxf", d, "plan.dxf"}, {"sub/plan.dxf", d + "/sub", "plan.dxf"}, {"/etc/x.dxf", "/etc", "x.dxf"},
        {"/x.dxf", "/", "x.dxf"},    {"sub/../sub/./y", d + "/sub", "y"},      {"~/z.3ds", d, "z.3ds"},
        {"sub", d + "/sub", ""},     {"newfolder/", d + "/newfolder", ""},     {"a b.orx", d, "a b.orx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Native::SavePanel::TypedName t = Native::SavePanel::ResolveTypedName(c.typed, d);
        EXPECT_EQ(t.folder, c.folder);
        EXPECT_EQ(t.name, c.name);
    }
}

// The folder a panel shows when given none: the document's, else home, never the
// working folder.
TEST_F(SavePanelHeadless, WithoutAFolderThePanelShowsTheDocumentsFolderElseHome)
{
    std::filesystem::create_directories(dir / "doc");
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "work");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "work");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    const struct {
        const char* document;
        std::filesystem::path shown;
    } cases[] = {
        {nullptr, dir / "home"},
        {"DOC", dir / "doc"},
        {"doc", dir / "home"}, // a relative path is not taken
        {"MISSING", dir / "home"},
    };
    for (const auto& c : cases) {
        const std::string document = c.document == nullptr ? ""
            : std::string(c.document) == "DOC"             ? (dir / "doc").string()
            : std::string(c.document) == "MISSING"         ? (dir / "missing").string()
                                                           : c.document;
        SCOPED_TRACE(document);
        if (c.document)
            ::setenv("ORTHELION_DOCUMENT_FOLDER", document.c_str(), 1);
        else
            ::unsetenv("ORTHELION_DOCUMENT_FOLDER");
        Native::SavePanel::QueueAnswer({true, "plan.dxf"});
        Native::SavePanel panel;
        ASSERT_EQ(panel.RunModal(), Native::kSavePanelOK);
        EXPECT_EQ(panel.Path(), (c.shown / "plan.dxf").string());
    }
    ::unsetenv("ORTHELION_DOCUMENT_FOLDER");
    std::filesystem::current_path(before);
}

// A chosen name gains the first allowed extension when it has none, or another while
// other types are not allowed; an allowed one (in any case) stays.
TEST_F(SavePanelHeadless, TheChosenNameGainsTheAllowedExtensionAsTheTypesAsk)
{
    const struct {
        std::vector<std::string> allowed;
        bool others;
        std::string typed, chosen;
    } cases[] = {
        {{"dxf"}, true, "plan", "plan.dxf"},
        {{"dxf"}, true, "plan.DXF", "plan.DXF"},
        {{"dxf"}, true, "plan.txt", "plan.txt"},
        {{"dxf"}, false, "plan.txt", "plan.txt.dxf"},
        {{"3ds", "orx"}, false, "scene.orx", "scene.orx"},
        {{"3ds", "orx"}, false, "scene.", "scene..3ds"},
        {{"dxf"}, true, ".hidden", ".hidden.dxf"},
        {{}, true, "plan", "plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Native::SavePanel::QueueAnswer({true, (dir / c.typed).string()});
        Native::SavePanel panel;
        panel.SetAllowedFileTypes(c.allowed);
        panel.SetAllowsOtherFileTypes(c.others);
        ASSERT_EQ(panel.RunModal(), Native::kSavePanelOK);
        EXPECT_EQ(panel.Path(), (dir / c.chosen).string());
    }
}

// While a panel runs the application's edit commands work on its name field: the
// selected base is copied, all is selected, pasted over, cleared.
TEST_F(SavePanelHeadless, EditCommandsWorkOnTheRunningPanelsName)
{
    EXPECT_FALSE(Native::SavePanel::PerformEditCommand("selectAll:"));
    std::vector<std::u16string> names;
    Native::SavePanel::SetResponder([&](Native::SavePanel& p) {
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("copy:"));
        std::string copied;
        Native::Pasteboard::GetString(copied);
        EXPECT_EQ(copied, "Untitled");
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("selectAll:"));
        EXPECT_EQ(p.NameFieldSelection(), 12u);
        Native::Pasteboard::SetString("a/b\tc.dxf");
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("paste:"));
        names.push_back(p.NameFieldStringValue());
        p.SelectNameFieldPrefix(2);
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("cut:"));
        names.push_back(p.NameFieldStringValue());
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("selectAll:"));
        EXPECT_TRUE(Native::SavePanel::PerformEditCommand("delete:"));
        names.push_back(p.NameFieldStringValue());
        EXPECT_FALSE(Native::SavePanel::PerformEditCommand("transpose:"));
        return Native::kSavePanelCancel;
    });
    Native::SavePanel panel;
    panel.SetNameFieldStringValue(u"Untitled.dxf");
    panel.SelectNameFieldPrefix(8);
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelCancel);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"abc.dxf", u"c.dxf", u""}));
    std::string cut;
    Native::Pasteboard::GetString(cut);
    EXPECT_EQ(cut, "ab");
}

// Keys typed ahead into a window that went before the panel came answer the panel as
// its name field would: Return confirms the name shown, Escape cancels. A key for the
// window still behind the panel is held back while the panel asks, and one typed after
// the key that answered waits for what comes next instead of going with the panel.
TEST_F(SavePanelHeadless, KeysTypedAheadAnswerThePanelAndWhatFollowsWaitsForWhatComesNext)
{
    Native::Application& app = Native::Application::Shared();
    Native::Window dialog({{100, 100}, {200, 100}});
    std::vector<unsigned short> toDialog;
    dialog.SetEventHandler([&](const Native::Event& e) {
        if (e.type == Native::EventType::KeyDown)
            toDialog.push_back(e.keyCode);
    });
    dialog.OrderFront();
    const auto key = [&](unsigned short code, int window) {
        Native::Event e;
        e.type = Native::EventType::KeyDown;
        e.keyCode = code;
        e.windowNumber = window;
        app.ReceiveEvent(e);
    };
    {
        Native::Window question({{120, 120}, {100, 60}});
        key(36, question.Number());
        key(49, dialog.Number());
        key(53, question.Number());
        key(53, dialog.Number());
    }
    // A script still playing keeps the headless panels asking.
    Native::EventPlayer player(Native::ParseEventScript("wait 30\n"));
    player.Start();
    Native::SavePanel confirmed, cancelled;
    confirmed.SetDirectory(dir.string());
    confirmed.SetNameFieldStringValue(u"plan.dxf");
    ASSERT_EQ(confirmed.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(confirmed.Path(), (dir / "plan.dxf").string());
    EXPECT_EQ(cancelled.RunModal(), Native::kSavePanelCancel);
    EXPECT_TRUE(toDialog.empty()) << "the space went to the dialog behind the panel";
    while (Native::EventRef e = app.NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true))
        app.SendEvent(e);
    EXPECT_EQ(toDialog, std::vector<unsigned short>{53});
}

// A key typed into the window behind the panel while it asks (the display gave that
// window the keyboard as one window went and the next came) answers the panel as its
// name field would: Return confirms the name shown, where the key was dropped and the
// panel asked on.
TEST_F(SavePanelHeadless, AKeyTypedIntoTheWindowBehindTheAskingPanelAnswersIt)
{
    Native::Application& app = Native::Application::Shared();
    Native::Window dialog({{100, 100}, {200, 100}});
    dialog.OrderFront();
    Native::Event e;
    e.type = Native::EventType::KeyDown;
    e.keyCode = 36;
    e.windowNumber = dialog.Number();
    app.ReceiveEvent(e);
    Native::EventPlayer player(Native::ParseEventScript("wait 30\n"));
    player.Start();
    Native::SavePanel panel;
    panel.SetDirectory(dir.string());
    panel.SetNameFieldStringValue(u"plan.dxf");
    ASSERT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(panel.Path(), (dir / "plan.dxf").string());
    EXPECT_FALSE(player.IsDone()) << "the panel asked until the script ended";
}

// The script's "save-panel close" and "save-panel destroy" stand for the panel's window
// going: headless, a panel asking cancels, and one waiting behind its question is asked
// again (the script's next answer goes to it).
TEST_F(SavePanelHeadless, ThePanelsWindowClosedOrDestroyedCancelsItWhileItAsks)
{
    std::ofstream(dir / "old.dxf") << "old";
    for (const std::string how : {"close", "destroy"}) {
        SCOPED_TRACE(how);
        int asked = 0;
        Native::Alert::SetResponder([&](const Native::Alert&) {
            // The window goes while the question is up.
            ++asked;
            EXPECT_TRUE(Native::SavePanel::Running()->Peer()->CloseWindow(how == "destroy"));
            return Native::kAlertSecondButtonReturn;
        });
        Native::EventPlayer player(Native::ParseEventScript("save-panel save " + (dir / "old.dxf").string()
                                                            + "\nsave-panel save " + (dir / "new.dxf").string()
                                                            + "\nsave-panel " + how + "\n"));
        player.Start();
        Native::SavePanel asksAgain;
        ASSERT_EQ(asksAgain.RunModal(), Native::kSavePanelOK);
        EXPECT_EQ(asksAgain.Path(), (dir / "new.dxf").string());
        Native::SavePanel goes;
        EXPECT_EQ(goes.RunModal(), Native::kSavePanelCancel);
        EXPECT_TRUE(player.IsDone());
        EXPECT_EQ(player.Failure(), "");
        EXPECT_EQ(asked, 1);
    }
}

TEST_F(SavePanelHeadless, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    std::ofstream(dir / "old.dxf") << "old";
    int asked = 0;
    std::u16string question;
    Native::Alert::SetResponder([&](const Native::Alert& alert) {
        ++asked;
        question = alert.MessageText();
        // Cancel the first time, Replace the second.
        return asked == 1 ? Native::kAlertSecondButtonReturn : Native::kAlertFirstButtonReturn;
    });
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel panel;
    EXPECT_EQ(panel.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(question, u"\u201Cold.dxf\u201D already exists. Do you want to replace it?");

    // Declined with nothing more to answer: cancelled. A new name asks nothing.
    asked = 0;
    Native::Alert::SetResponder([&](const Native::Alert&) {
        ++asked;
        return Native::kAlertSecondButtonReturn;
    });
    Native::SavePanel::QueueAnswer({true, (dir / "old.dxf").string()});
    Native::SavePanel declined;
    EXPECT_EQ(declined.RunModal(), Native::kSavePanelCancel);
    Native::SavePanel::QueueAnswer({true, (dir / "new.dxf").string()});
    Native::SavePanel fresh;
    EXPECT_EQ(fresh.RunModal(), Native::kSavePanelOK);
    EXPECT_EQ(asked, 1);
}

} // namespace
