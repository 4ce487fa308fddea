// The planes of marrowick-host edit drawn in their group's colour after corner drags
// and their undos, headless and on the desktop: a floor corner dragged so far that the
// group's projection breaks turns the untouched back wall red as well, a second drag
// that mends it turns it blue, and each of the two undos brings back the colour the
// model then has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "core/images/ColorConversion.h"
#include "core/images/ImagePixel.h"
#include "host/PngFile.h"

namespace {

// With the edit tool the floor is selected; its near right corner dragged up and in
// breaks the projection, its near left corner dragged in mends it again.
const std::string kDrags = std::string(support::kFloorAndWall) + support::kSelectTheFloor
    + "screenshot DIR/before.png\n" + support::kBreakTheFloor
    + "screenshot DIR/broken.png\n"
      "down 236 760\ndrag 300 740\ndrag 500 700\ndrag 700 650\nup 700 650\nwait 0.3\n"
      "screenshot DIR/mended.png\n"
      "mods command\nkey z\nmods\nwait 0.3\nscreenshot DIR/undone-once.png\n"
      "mods command\nkey z\nmods\nwait 0.3\nscreenshot DIR/undone.png\nkey Escape\n";

using support::EdgeColumnsIn;
using support::kBlueOutline;
using support::kRedOutline;

class PlaneColourUndo : public support::HostEditRun {
protected:
    void DragAndUndo(const std::vector<std::string>& display)
    {
        EXPECT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script("drags.txt", kDrags)}, display))
            << messages;
        const struct {
            const char* shot;
            Tavolin::RGBColor outline;
            const char* what;
        } steps[] = {
            {"before", kBlueOutline, "the wall starts blue"},
            {"broken", kRedOutline, "the broken group turns the untouched wall red too"},
            {"mended", kBlueOutline, "mended by the second drag, it is blue again"},
            {"undone-once", kRedOutline, "the second drag undone, red"},
            {"undone", kBlueOutline, "the first undone too, blue"},
        };
        for (const auto& step : steps) {
            const Host::PngImage shot = Host::ReadPng(dir / (std::string(step.shot) + ".png"), Host::PngForm::kColor);
            ASSERT_TRUE(shot.width > 900 && shot.height > 260) << step.shot;
            EXPECT_EQ(13, EdgeColumnsIn(shot, step.outline)) << step.what;
        }
    }
};

TEST_F(PlaneColourUndo, ABrokenGroupIsDrawnRedAndBlueAgainAfterTheUndos)
{
    DragAndUndo({});
}

TEST_F(PlaneColourUndo, OnTheDesktopTheSameDragsAndUndosDrawTheSameColours)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    DragAndUndo(desktop);
}

} // namespace
