// The colour swatch of the brush and eyedropper panels opens the host's colour picker,
// which without colour answers in the settings is the chooser the platform shows: the
// event script answers it as a user would (headless and on the desktop, where it is
// the toolkit's colour chooser), and the chosen colour paints the picture. On the
// desktop the chooser a click opened has the keys, wherever the pointer was left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "HostEditRun.h"
#include "host/PngFile.h"
#include "support/FakeShellAccess.h"

namespace {

class ColorChooserRun : public support::HostEditRun {
protected:
    // A plain gray picture of the room's size: the dialog shows it at 74.3 %, its
    // top-left corner at (143, 47) of the window.
    std::string Picture()
    {
        Host::PngImage gray;
        gray.width = 1600;
        gray.height = 1000;
        gray.pixels.assign(gray.RowBytes() * 1000, 128);
        const std::string path = dir / "gray.png";
        std::ofstream(path, std::ios::binary) << Host::EncodePng(gray, {});
        return path;
    }
};

// A plane on the picture; the eyedropper's swatch (98, 23) answered with a colour, the
// brush's (651, 23) cancelled; a stroke across the plane (window y 650, picture y 811)
// with the colour; Return. SHOTS is where the screenshots go.
const char* const kChooseAndPaint = "window\nwait 0.3\n"
                                    "move 440 716\nclick 440 716\nmove 589 567\nclick 589 567\n"
                                    "move 886 567\nclick 886 567\nmove 1035 716\nclick 1035 716\nwait 0.3\n"
                                    "key i\nwait 0.3\nclick 98 23\nwait 0.5\nscreenshot SHOTS-open.png\n"
                                    "color-panel choose 200 100 50\nwait 0.3\nscreenshot SHOTS-chosen.png\n"
                                    "key b\nwait 0.3\nclick 651 23\nwait 0.3\ncolor-panel cancel\nwait 0.3\n"
                                    "screenshot SHOTS-cancelled.png\n"
                                    "move 600 650\ndown 600 650\ndrag 700 650\ndrag 800 650\ndrag 850 650\n"
                                    "up 850 650\nwait 0.5\nkey Return\n";

std::string ShotsIn(std::string script, const std::string& prefix)
{
    for (std::size_t at = script.find("SHOTS"); at != std::string::npos; at = script.find("SHOTS", at))
        script.replace(at, 5, prefix);
    return script;
}

bool IsColour(const std::uint8_t* p, int r, int g, int b)
{
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
}

// What a run of kChooseAndPaint left: the swatch shows the chosen colour, and a
// cancelled chooser keeps it; the stroke is in the colour along its middle.
void ExpectChosenAndPainted(const std::string& shots, const std::string& out)
{
    const Host::PngImage chosen = Host::ReadPng(shots + "-chosen.png", Host::PngForm::kColor);
    const Host::PngImage cancelled = Host::ReadPng(shots + "-cancelled.png", Host::PngForm::kColor);
    EXPECT_TRUE(IsColour(support::ShotPixel(chosen, 98, 23), 200, 100, 50)) << "the eyedropper's swatch";
    EXPECT_TRUE(IsColour(support::ShotPixel(cancelled, 651, 23), 200, 100, 50)) << "the brush's swatch";
    const Host::PngImage edited = Host::ReadPng(out, Host::PngForm::kColor);
    int painted = 0;
    for (int x = 700; x <= 860; x += 20)
        painted += IsColour(support::ShotPixel(edited, x, 811), 200, 100, 50);
    EXPECT_EQ(9, painted) << "the stroke's middle, picture x 700 to 860";
    EXPECT_TRUE(IsColour(support::ShotPixel(edited, 100, 100), 128, 128, 128)) << "outside the plane";
}

TEST_F(ColorChooserRun, TheSwatchOpensAChooserTheScriptAnswersAndItsColourPaints)
{
    const std::string out = dir / "out.png", shots = dir / "headless";
    ASSERT_EQ(0, Run({"edit", Picture(), "-o", out, "--script", Script("h.txt", ShotsIn(kChooseAndPaint, shots))}))
        << messages;
    ExpectChosenAndPainted(shots, out);
}

// Scripted runs that give the picker's answers in the settings keep them: no chooser
// shows, and a run with none to give cancels.
TEST_F(ColorChooserRun, ColourAnswersInTheSettingsAnswerWithoutAChooser)
{
    const std::string settings = dir / "settings.txt";
    std::ofstream(settings) << "colorAnswers = #102030\n";
    const std::string script = "window\nwait 0.3\nkey i\nwait 0.3\nclick 98 23\nwait 0.3\nclick 98 23\nwait 0.3\n"
                               "screenshot DIR/answered.png\nkey Escape\n";
    EXPECT_EQ(1,
              Run({"edit", Picture(), "-o", dir / "out.png", "--settings", settings, "--script",
                   Script("answers.txt", script)}))
        << messages;
    EXPECT_TRUE(IsColour(support::ShotPixel(Host::ReadPng(dir / "answered.png", Host::PngForm::kColor), 98, 23), 0x10,
                         0x20, 0x30))
        << "the first answer, the second click cancelled\n"
        << messages;
    EXPECT_EQ(messages.find("still open"), std::string::npos) << messages;
}

TEST_F(ColorChooserRun, OnTheDesktopTheSwatchShowsTheToolkitsChooserOverTheDialog)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::string out = dir / "out.png", shots = dir / "desktop";
    ASSERT_EQ(
        0, Run({"edit", Picture(), "-o", out, "--script", Script("d.txt", ShotsIn(kChooseAndPaint, shots))}, desktop))
        << messages;
    // The screenshot with the chooser up is the chooser's: smaller than the dialog.
    const Host::PngImage open = Host::ReadPng(shots + "-open.png", Host::PngForm::kColor);
    const Host::PngImage chosen = Host::ReadPng(shots + "-chosen.png", Host::PngForm::kColor);
    EXPECT_LT(open.width, chosen.width / 2) << "the chooser, not the dialog";
    EXPECT_LT(open.height, chosen.height / 2);
    ExpectChosenAndPainted(shots, out);
}

// A swatch clicked on the desktop under twm, whose focus follows the pointer, and the
// pointer left on it, over the dialog: the chooser that comes up has the keys, so that
// Escape cancels it and the next Return ends the session with the user's plane, the
// dialog then looking as after the headless answer; where the keyboard stayed with the
// dialog, which takes no keys while the chooser asks, and the run waited for ever.
TEST_F(ColorChooserRun, OnTheDesktopTheChooserAClickOpenedHasTheKeys)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        const char* tool;
        int swatchX;
    } cases[] = {{"brush", "key b\n", 651}, {"eyedropper", "key i\n", 98}};
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "40"};
    support::FakeShellAccess shell(1.0f);
    for (const auto& c : cases)
        for (const bool desktop : {true, false}) {
            const std::string name = std::string(c.name) + (desktop ? "-desktop" : "-headless");
            const std::string answer = desktop ? "key Escape" : "color-panel cancel";
            const std::string steps = std::string(support::kFloor) + c.tool + "wait 0.3\nclick "
                + std::to_string(c.swatchX) + " 23\nwait 2\n" + answer + "\nwait 1.5\nscreenshot "
                + (dir / (name + "-after.png")) + "\nkey Return\n";
            const std::string out = dir / (name + ".png");
            ASSERT_EQ(0,
                      Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)},
                          desktop ? Desktop() : std::vector<std::string>{}, bounded))
                << name << ": " << messages;
            EXPECT_EQ(1, support::StoredPlaneCount(out)) << name;
        }
    for (const auto& c : cases) {
        const std::string name = c.name;
        support::ExpectAsHeadless(dir / (name + "-headless-after.png"), dir / (name + "-desktop-after.png"),
                                  "color-chooser-keys-" + name + "-after.png", name + ": the dialog, the chooser gone");
    }
}

} // namespace
