// The save panel on the desktop back end is the toolkit's file chooser: it starts in
// the folder given with the proposed name's base selected, Ctrl+A then typing an
// absolute path into the name field chooses a file in another folder, the chosen
// filter's extension is added, an existing file is replaced only when the user
// agrees (the chooser staying open after a no), the application's edit commands
// reach its name field, and the keyboard the window manager gives the window under the
// chooser comes back to the chooser, which stays in front of it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/EventPlayer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"
#include "support/HostChild.h"

namespace {

using namespace Native;

constexpr unsigned kCtrlL = 0xFFE3, kShiftL = 0xFFE1, kReturn = 0xFF0D;

// Printable ASCII typed as a hand would, capitals with Shift.
void Type(const std::string& text)
{
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        const unsigned keysym = static_cast<unsigned char>(c);
        if (upper)
            PlayKey(kShiftL, true);
        PlayKey(keysym, true);
        PlayKey(keysym, false);
        if (upper)
            PlayKey(kShiftL, false);
    }
}

void Chord(unsigned modifier, unsigned keysym)
{
    PlayKey(modifier, true);
    PlayKey(keysym, true);
    PlayKey(keysym, false);
    PlayKey(modifier, false);
}

class DesktopSavePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
        SavePanel::ClearAnswers();
    }
    void TearDown() override { Alert::SetResponder({}); }

    // A panel as the exporters make it: title, message, the folder, one type.
    void Prepare(SavePanel& panel)
    {
        panel.SetTitle(u"Export DXF");
        panel.SetMessage(u"The planes and measurements as DXF text");
        panel.SetCanCreateDirectories(true);
        panel.SetDirectory(dir.Path());
        panel.SetAllowedFileTypes({"dxf"});
        panel.SetAllowsOtherFileTypes(true);
        panel.SetNameFieldStringValue(u"Untitled.dxf");
        panel.SelectNameFieldPrefix(8);
    }

    // Once the chooser is up, the typing; a moment later Return confirms. A panel still
    // open after ten seconds is cancelled, so that a failure ends the test.
    static void TypeAndConfirm(support::TimedSteps& at, std::function<void()> typing)
    {
        at(1.5, std::move(typing));
        at(2.5, [] {
            PlayKey(kReturn, true);
            PlayKey(kReturn, false);
        });
        at(10, [] {
            if (SavePanel* running = SavePanel::Running(); running && running->Peer())
                running->Peer()->Answer(false, {});
        });
    }

    Application& app = Application::Shared();
    ScratchFolder dir;
};

TEST_F(DesktopSavePanel, CtrlAThenAnAbsolutePathChoosesAFileInAnotherFolderWithTheFiltersExtension)
{
    ::mkdir((dir / "elsewhere").c_str(), 0700);
    // A window of ours under the panel, as the dialog is.
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    SavePanel panel;
    Prepare(panel);
    Picture shown;
    Rect frame;
    bool open = false;
    support::TimedSteps at;
    TypeAndConfirm(at, [&] {
        SavePanel* running = SavePanel::Running();
        open = running && running->Peer() && running->Peer()->IsAsking() && running->Peer()->Frame(frame);
        if (open)
            shown = CaptureScreen(frame);
        Chord(kCtrlL, 'a');
        Type(dir / "elsewhere/plan");
    });
    EXPECT_EQ(panel.RunModal(), kSavePanelOK);
    ASSERT_TRUE(open);
    WritePNG(ORTH_BUILD_DIR "/savepanel-desktop.png", shown);
    EXPECT_GT(frame.size.width, 300);
    EXPECT_GT(frame.size.height, 200);
    EXPECT_EQ(panel.Directory(), dir / "elsewhere");
    EXPECT_EQ(panel.NameFieldStringValue(), u"plan.dxf");
    EXPECT_EQ(SavePanel::Running(), nullptr);
}

// The chooser's filters are called by the types' names where the panel is given them.
TEST_F(DesktopSavePanel, TheFiltersAreCalledByTheTypesNames)
{
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    SavePanel named, unnamed;
    Prepare(named);
    named.SetFileTypeNames({u"DXF (.dxf)"});
    Prepare(unnamed);
    for (SavePanel* panel : {&named, &unnamed}) {
        std::vector<std::string> filters;
        support::TimedSteps at;
        at(1.5, [&] {
            if (SavePanel* running = SavePanel::Running(); running && running->Peer()) {
                filters = running->Peer()->FilterNames();
                running->Peer()->Answer(false, {});
            }
        });
        EXPECT_EQ(panel->RunModal(), kSavePanelCancel);
        const std::string first = panel == &named ? "DXF (.dxf)" : "dxf (.dxf)";
        EXPECT_EQ(filters, (std::vector<std::string>{first, "All Files"}));
    }
}

// Plays the script while the panels run; the player's steps wait for each panel.
class Script {
public:
    explicit Script(const std::string& text) : player_(ParseEventScript(text)) { player_.Start(); }
    const EventPlayer& Player() const { return player_; }

private:
    EventPlayer player_;
};

TEST_F(DesktopSavePanel, ScriptStepsAnswerTheChooserWithANameAnAbsolutePathOrACancel)
{
    ::mkdir((dir / "elsewhere").c_str(), 0700);
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    Script script("save-panel save " + (dir / "elsewhere/two.DXF") + "\nsave-panel cancel\nsave-panel save three\n");
    SavePanel first, second, third;
    for (SavePanel* p : {&first, &second, &third})
        Prepare(*p);
    ASSERT_EQ(first.RunModal(), kSavePanelOK);
    EXPECT_EQ(first.Path(), dir / "elsewhere/two.DXF") << "an allowed extension in capitals is kept";
    EXPECT_EQ(second.RunModal(), kSavePanelCancel);
    ASSERT_EQ(third.RunModal(), kSavePanelOK);
    EXPECT_EQ(third.Path(), dir / "three.dxf") << "a bare name lies in the folder shown";
    EXPECT_TRUE(script.Player().IsDone());
    EXPECT_EQ(script.Player().Failure(), "");
}

TEST_F(DesktopSavePanel, AnExistingFileIsReplacedOnlyAfterAYesAndTheChooserStaysOpenAfterANo)
{
    std::ofstream(dir / "old.dxf") << "old";
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    int asked = 0, shownWhileAsked = 0;
    Alert::SetResponder([&](const Alert&) {
        ++asked;
        Rect frame;
        if (SavePanel* p = SavePanel::Running(); p && p->Peer() && p->Peer()->Frame(frame))
            ++shownWhileAsked;
        return asked == 1 ? kAlertSecondButtonReturn : kAlertFirstButtonReturn;
    });
    // The typed name gains the extension before the question is asked.
    Script script("save-panel save old\nsave-panel save old\n");
    SavePanel panel;
    Prepare(panel);
    ASSERT_EQ(panel.RunModal(), kSavePanelOK);
    EXPECT_EQ(panel.Path(), dir / "old.dxf");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shownWhileAsked, 2);
    EXPECT_EQ(script.Player().Failure(), "");
}

TEST_F(DesktopSavePanel, TheApplicationsEditCommandsReachTheNameField)
{
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    SavePanel panel;
    Prepare(panel);
    bool selectAll = false, unknown = true;
    support::TimedSteps at;
    TypeAndConfirm(at, [&] {
        selectAll = SavePanel::PerformEditCommand("selectAll:");
        SavePanel::PerformEditCommand("delete:");
        unknown = SavePanel::PerformEditCommand("transpose:");
        Type("fresh");
    });
    ASSERT_EQ(panel.RunModal(), kSavePanelOK);
    EXPECT_TRUE(selectAll);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(panel.NameFieldStringValue(), u"fresh.dxf");
    EXPECT_FALSE(SavePanel::PerformEditCommand("selectAll:")) << "no panel runs";
}

// A folder typed that is not there: the chooser's own message runs a loop of the
// toolkit's, and the script goes on through it, dismisses it and cancels. A script's
// own answer into a missing folder stops the script with the reason.
TEST_F(DesktopSavePanel, TheScriptGoesOnThroughTheChoosersOwnMessage)
{
    Window under({{100, 100}, {400, 300}});
    under.OrderFront();
    support::TimedSteps at;
    at(1.5, [&] {
        Chord(kCtrlL, 'a');
        Type(dir / "missing/x");
        PlayKey(kReturn, true);
        PlayKey(kReturn, false);
    });
    Script script("wait 3\nscreenshot " ORTH_BUILD_DIR "/savepanel-desktop-message.png\nkey Return\nwait 0.5\n"
                  "save-panel cancel\n");
    SavePanel panel;
    Prepare(panel);
    EXPECT_EQ(panel.RunModal(), kSavePanelCancel);
    EXPECT_TRUE(script.Player().IsDone());
    EXPECT_EQ(script.Player().Failure(), "");

    Script refused("save-panel save " + (dir / "missing/x") + "\n");
    support::TimedSteps later;
    later(1, [&] {
        if (SavePanel* running = SavePanel::Running(); running && running->Peer())
            running->Peer()->Answer(false, {});
    });
    SavePanel again;
    Prepare(again);
    EXPECT_EQ(again.RunModal(), kSavePanelCancel);
    EXPECT_EQ(refused.Player().Failure(), "event script line 1: save panel: no folder " + (dir / "missing"));
}

// The window manager raising the window under the chooser and giving it the keyboard,
// as twm does when the pointer goes to it (a flyout menu's choice leaves the pointer
// there) or its title bar is dragged: the chooser comes back in front of it, and what the
// user types next goes into the name field, where it went to the window, which takes no
// keys while the chooser asks, and the chooser waited for ever.
TEST_F(DesktopSavePanel, TheKeyboardTheWindowUnderTheChooserIsGivenGoesBackToTheChooser)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    Window under({{240, 200}, {800, 620}}, kTitledWindowMask, WindowKind::Window);
    under.SetTitle(u"Under The Chooser");
    under.SetDrawHandler([&under](GraphicsContext& c, const Rect&) {
        c.SetFillColor({0.8, 0.1, 0.6, 1});
        c.FillRect({{0, 0}, under.Frame().size});
    });
    under.SetNeedsDisplay();
    under.OrderFront();
    SavePanel panel;
    Prepare(panel);
    Picture shown;
    support::TimedSteps at;
    at(1.5, [] {
        std::system(support::OnWindowNamed("Under The Chooser", "xdotool windowraise $w windowfocus $w >/dev/null 2>&1")
                        .c_str());
    });
    at(2.5, [&] {
        Rect frame;
        if (SavePanel* running = SavePanel::Running(); running && running->Peer() && running->Peer()->Frame(frame))
            shown = CaptureScreen(frame);
        Chord(kCtrlL, 'a');
        Type("plan");
    });
    at(3.5, [] {
        PlayKey(kReturn, true);
        PlayKey(kReturn, false);
    });
    at(10, [] {
        if (SavePanel* running = SavePanel::Running(); running && running->Peer())
            running->Peer()->Answer(false, {});
    });
    EXPECT_EQ(panel.RunModal(), kSavePanelOK) << "the keys went elsewhere";
    EXPECT_EQ(panel.NameFieldStringValue(), u"plan.dxf");
    ASSERT_GT(shown.width, 300);
    WritePNG(ORTH_BUILD_DIR "/savepanel-over-raised-window-desktop.png", shown);
    EXPECT_NE(support::ColourAt(shown, shown.width / 2, shown.height / 2) & 0xFFFFFFu, 0xCC1A99u)
        << "the window stands over the chooser";
}

} // namespace
