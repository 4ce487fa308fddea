// marrowick-host edit on the desktop back end under twm, through the toolkit's file
// chooser: the round of the 3DS export's replace question (Command-Shift-E, the name of
// an existing x.3ds typed, Return, then Escape, Escape), with the chooser's window closed
// or destroyed at each step of it, and with the keys of the round typed together. Each
// session ends with Return, exit 0 and the user's planes in OUT's sidecar, the user's
// scene kept unless Replace was typed, and the dialog after it looking as headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "host/PngFile.h"
#include "support/FakeShellAccess.h"

namespace {

// The steps of a session: the floor and the wall, the 3DS export's chooser opened by
// its key and the name "x" typed into its field (its proposed name's base selected), the
// case's steps, and once the dialog has the keys again Return presses OK.
std::string Round(const std::string& steps, const std::string& after)
{
    return std::string(support::kFloorAndWall) + "mods command shift\nkey e\nmods\nkeyboard\nkey x\n" + steps
        + "keyboard\nscreenshot " + after + "\nkey Return\n";
}

class SavePanelRound : public support::HostEditRun {
protected:
    struct Case {
        std::string name;
        std::string steps;
        bool replaced = false; // Replace answered the question
    };

    void SetUp() override
    {
        std::filesystem::create_directories(dir / "data/marrowick-host");
        headless_ = dir / "headless-after.png";
        const std::string out = dir / "headless.png";
        // Headless the panel cancels once the script has no answer for it.
        ASSERT_EQ(0,
                  Run({"edit", "-o", out, "--script", Script("headless.txt", Round("save-panel cancel\n", headless_))}))
            << messages;
    }

    // Runs each case on the desktop, bounded (a run waiting for ever is killed), with the
    // user's scene where the export's chooser shows first.
    void RunCases(const std::vector<Case>& cases)
    {
        const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
        const std::string scene = dir / "data/marrowick-host/x.3ds";
        support::FakeShellAccess shell(1.0f);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::ofstream(scene) << "the user's scene";
            const std::string& name = c.name;
            const std::string out = dir / (name + ".png");
            std::string steps = c.steps;
            for (std::size_t at = steps.find("NAME"); at != std::string::npos; at = steps.find("NAME"))
                steps.replace(at, 4, name);
            const std::string after = dir / (name + "-after.png");
            const int status =
                Run({"edit", "-o", out, "--script", Script(name + ".txt", Round(steps, after))}, Desktop(), bounded);
            ASSERT_EQ(0, status) << messages;
            EXPECT_EQ(messages.find("CRITICAL"), std::string::npos) << messages;
            EXPECT_EQ(2, support::StoredPlaneCount(out));
            const std::string kept = support::ReadText(scene);
            if (c.replaced)
                EXPECT_EQ(kept.substr(0, 2), "MM") << "a 3DS scene replaced the user's";
            else
                EXPECT_EQ(kept, "the user's scene");
            support::ExpectAsHeadless(headless_, after, "save-panel-round-" + name + "-after.png",
                                      "the dialog after the round", false);
        }
    }

    // The chooser asking again, as the run's screenshot of NAME-again.png shows it: the
    // toolkit's, in front, its name field holding the chosen name.
    void ExpectTheChooserAskedAgain(const std::string& name)
    {
        const std::string shot = dir / (name + "-again.png");
        ASSERT_TRUE(std::filesystem::exists(shot)) << name << ": the session ended before the chooser asked again";
        const Host::PngImage chooser = Host::ReadPng(shot, Host::PngForm::kColor);
        EXPECT_GT(chooser.width, 500) << name << ": no chooser asked again";
        EXPECT_GT(chooser.height, 300) << name;
        std::filesystem::copy_file(shot, std::string(ORTH_BUILD_DIR) + "/save-panel-round-" + name + "-again.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string headless_;
};

// The chooser's window destroyed by the toolkit without an answer, or closed by the
// window manager, while it asks before its Return, between its Return and the question
// (right behind the Return, with the round's Escapes typed with it), while the question
// is up and while it asks again: a chooser gone while it asks answers Cancel and the
// dialog takes the keys again, one gone behind its question is made anew when the
// question is declined, the chosen name in its field; where a destroyed chooser asked
// again was shown without its parts, printed the toolkit's criticals, and its run waited
// for ever with the user's planes.
TEST_F(SavePanelRound, OnTheDesktopTheChooserClosedOrDestroyedAtAnyStepEndsItsRunOrAsksAgain)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<Case> cases;
    for (const std::string how : {"destroy", "close"}) {
        const std::string gone = "save-panel " + how + "\n";
        cases.push_back({how + "-asking", gone});
        cases.push_back({how + "-between", "key Return\nnow " + gone + "now key Escape\nnow key Escape\n"});
        // Asked again, the chooser shows the folder chosen: the same name asks again.
        cases.push_back({how + "-question",
                         "key Return\n" + gone
                             + "keyboard\nkey Escape\nkeyboard\nscreenshot DIR/NAME-again.png\n"
                               "key Return\nkeyboard\nkey Escape\nkeyboard\nkey Escape\n"});
        cases.push_back({how + "-again", "key Return\nnow key Escape\nkeyboard\n" + gone});
    }
    RunCases(cases);
    for (const char* how : {"destroy", "close"})
        ExpectTheChooserAskedAgain(std::string(how) + "-question");
}

// Keys typed after the chooser's Return, before its question shows, as in a desktop
// toolkit's event queue: Escape declines the question once it shows and the chooser asks
// again, so that Escape cancels it (the round's Escapes typed with the Return, or with
// the question up); Return typed with it replaces the file. Where the chooser took the
// Escape, went without its question, wrote nothing and said nothing, and the user's next
// Escape cancelled the dialog, exit 1, the planes lost.
TEST_F(SavePanelRound, OnTheDesktopKeysTypedAfterTheChoosersReturnGoToItsQuestionAndTheChooserAskingAgain)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    RunCases({
        {"escape", "key Return\nnow key Escape\nkeyboard\nscreenshot DIR/NAME-again.png\nkey Escape\n"},
        {"round", "key Return\nnow key Escape\nnow key Escape\n"},
        {"question-up", "key Return\nkeyboard\nkey Escape\nnow key Escape\n"},
        {"replace", "key Return\nnow key Return\n", true},
    });
    ExpectTheChooserAskedAgain("escape");
}

} // namespace
