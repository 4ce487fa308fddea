// The flyout menu opened by a click on its button and an item chosen by a click on it,
// as a user does: in a fresh dialog, where Return 3D Layer then hands back the scene,
// and with the planes' projection broken (drawn red), where Show Edges hides their
// outlines and shows them again; the same on the desktop back end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "host/PngFile.h"

namespace {

// The flyout button at the options bar's left end and, in its menu below it, the first
// item (Show Edges) and the fifth (Return 3D Layer).
const char* const kShowEdges = "click 21 24\nwait 0.3\nscreenshot DIR/MENU.png\nclick 90 50\nwait 0.3\n";
const char* const kReturn3DLayer = "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\n";

// The floor and the back wall, the floor's corner dragged until the group breaks, then
// Show Edges chosen twice (each time with a screenshot of the open menu); Escape.
std::string BrokenGroupScript(const std::string& prefix)
{
    std::string hide = kShowEdges, show = kShowEdges;
    hide.replace(hide.find("MENU"), 4, prefix + "menu");
    show.replace(show.find("MENU"), 4, prefix + "menu-again");
    return std::string(support::kFloorAndWall) + support::kSelectTheFloor + support::kBreakTheFloor + "screenshot DIR/"
        + prefix + "broken.png\n" + hide + "move 20 600\nwait 0.2\nscreenshot DIR/" + prefix + "hidden.png\n" + show
        + "move 20 600\nwait 0.2\nscreenshot DIR/" + prefix + "shown.png\nkey Escape\n";
}

class FlyoutChoice : public support::HostEditRun {
protected:
    Host::PngImage Shot(const std::string& name) { return Host::ReadPng(dir / (name + ".png"), Host::PngForm::kColor); }

    // The outlines of the broken group: red, gone once Show Edges is chosen, back when
    // it is chosen again.
    void ExpectShowEdgesChosenTwice(const std::string& prefix)
    {
        const struct {
            const char* shot;
            int red;
            const char* what;
        } steps[] = {
            {"broken", 13, "the broken group is drawn red"},
            {"hidden", 0, "Show Edges chosen from the flyout hides the outlines"},
            {"shown", 13, "chosen again, it shows them"},
        };
        for (const auto& step : steps) {
            const Host::PngImage shot = Shot(prefix + step.shot);
            ASSERT_TRUE(shot.width > 900 && shot.height > 260) << step.shot;
            EXPECT_EQ(step.red, support::EdgeColumnsIn(shot, support::kRedOutline)) << step.what;
            EXPECT_EQ(0, support::EdgeColumnsIn(shot, support::kBlueOutline)) << step.shot;
        }
    }
};

TEST_F(FlyoutChoice, InAFreshDialogReturn3DLayerChosenByMouseHandsBackTheScene)
{
    const std::string script =
        std::string("window\nwait 0.3\n") + kReturn3DLayer + support::kCameraPlaneCorners + "key Return\n";
    ASSERT_EQ(0, Run({"edit", "-o", dir / "out.png", "--script", Script("fresh.txt", script)})) << messages;
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1);
}

TEST_F(FlyoutChoice, WithTheProjectionBrokenShowEdgesChosenByMouseHidesAndShowsTheRedOutlines)
{
    EXPECT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script("broken.txt", BrokenGroupScript("h-"))}))
        << messages;
    ExpectShowEdgesChosenTwice("h-");
}

// Under a private X server on the headless screen's size (scripts/with-xvfb): the same
// choices, and the open menu and the canvas without outlines as the headless run shows
// them.
TEST_F(FlyoutChoice, OnTheDesktopShowEdgesChosenByMouseWorksWithTheProjectionBrokenAsHeadless)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    EXPECT_EQ(1, Run({"edit", "-o", dir / "h.png", "--script", Script("h.txt", BrokenGroupScript("h-"))})) << messages;
    EXPECT_EQ(1, Run({"edit", "-o", dir / "d.png", "--script", Script("d.txt", BrokenGroupScript("d-"))}, desktop))
        << messages;
    ExpectShowEdgesChosenTwice("d-");
    const std::string keep = std::string(ORTH_BUILD_DIR) + "/flyout-choice-";
    for (const char* shot : {"menu", "hidden"})
        for (const char* side : {"h-", "d-"})
            std::filesystem::copy_file(dir / (std::string(side) + shot + ".png"), keep + side + shot + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    const Host::PngImage hm = Shot("h-menu"), dm = Shot("d-menu");
    const Host::PngImage hh = Shot("h-hidden"), dh = Shot("d-hidden");
    ASSERT_EQ(hm.width, dm.width);
    ASSERT_EQ(hm.height, dm.height);
    ASSERT_EQ(hh.width, dh.width);
    ASSERT_EQ(hh.height, dh.height);
    // The open menu under its button, and the picture without outlines.
    const int menu = support::Differing(hm, dm, 0, 30, 320, 280, false);
    const int canvas = support::Differing(hh, dh, 160, 60, 1300, 760, false);
    EXPECT_EQ(0, menu) << "the open menu";
    EXPECT_EQ(0, canvas) << "the canvas with the outlines hidden";
}

} // namespace
